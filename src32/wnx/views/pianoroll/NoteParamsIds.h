// Control ids of the "NoteParams" dialog (Note Properties).
#pragma once

#define IDC_NOTEPARAMS_PITCH 513
#define IDC_NOTEPARAMS_VELOCITY 514
#define IDC_NOTEPARAMS_DURATION 515
#define IDC_NOTEPARAMS_CHANNEL 5168
