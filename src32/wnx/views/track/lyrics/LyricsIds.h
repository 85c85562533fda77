// Ids of the lyrics view: its child controls and strings.
#pragma once

// Child controls.
#define IDC_LYRICS_EDIT 1
#define IDC_LYRICS_FONT 2
#define IDC_LYRICS_FONT_A 3
#define IDC_LYRICS_FONT_B 4
#define IDC_LYRICS_HYPHENATE 5
#define IDC_LYRICS_TRACK 7

// Strings.
#define IDS_LYRICS_FONT_A 1333
#define IDS_LYRICS_FONT_B 1334
#define IDS_LYRICS_FONT 1335
#define IDS_LYRICS_HYPHENATE 1336
#define IDS_LYRICS_FALLBACK_FONT 1337
#define IDS_LYRICS_PRINT_TITLE 1338
#define IDS_LYRICS_NO_SPACE 1339
#define IDS_LYRICS_DEFAULT_FONT 1351
#define IDS_LYRICS_TRACK_BUTTON 1562
#define IDS_LYRICS_TRACK_TIP 1783

// The commit timer of the edit.
#define LYRICS_COMMIT_TIMER 1
// Help context of the track dialog opened from the view.
#define HELP_LYRICS_VIEW 314
