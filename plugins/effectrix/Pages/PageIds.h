// Resource ids of the effect's pages.
#pragma once

#define IDD_REVERB_PAGE 129
#define IDD_CHORUS_PAGE 130
#define IDB_PAGE_LOGO 131

#define IDC_REVERB_BLEND 1000
#define IDC_REVERB_DECAY 1001
#define IDC_CHORUS_DEPTH 1002
#define IDC_CHORUS_RATE 1003
#define IDC_CHORUS_BLEND 1004
