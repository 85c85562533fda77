// Names the user gives layouts: they become file names in the layout
// folder.
#pragma once

// Trims white space at both ends in place; 1 when what is left is not
// empty and holds none of " * + , . / : ; < = > ? [ \ ] |.
int IsValidLayoutName(char* name);
