// Registers the program's window classes; 0 when one fails.
#pragma once

int RegisterWindowClasses();
