// Control ids of the "NoteNameList" dialog (Note Names and Drum Mode).
#pragma once

#define IDC_NOTENAMES_ASSIGNED 900
#define IDC_NOTENAMES_THESE 901
#define IDC_NOTENAMES_LIST 702
#define IDC_NOTENAMES_CONFIGURE 711
#define IDC_NOTENAMES_DRUM 1000
