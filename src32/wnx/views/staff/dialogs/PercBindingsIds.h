// Ids of the percussion bindings dialog ("PercBindings").
#pragma once

#define IDC_PERC_MIDI_NOTES 144
#define IDC_PERC_DEFAULT 145
#define IDC_PERC_DISPLAY_NOTES 146
#define IDC_PERC_PREVIEW_FRAME 513
#define IDC_PERC_RECOMMENDED 717
#define IDC_PERC_BIND 716
#define IDC_PERC_UNBIND 288
#define IDC_PERC_DEFAULT_NOTE 32537
#define IDC_PERC_ZAP_ALL 5776
#define IDC_PERC_CIRCLED 127
#define IDC_PERC_HEAD_FIRST 900 // 900..904 standard, X and diamond, triangle, square, diamond
#define IDC_PERC_HEAD_LAST 904
#define IDC_PERC_ARTIC_FIRST 910 // 910..913 none, circle, plus, circle with a line
#define IDC_PERC_ARTIC_LAST 913
#define IDS_PERC_ZAP_ALL 1729
#define IDS_PERC_CAPTION 1730
#define IDS_PERC_RECOMMENDED_FIRST 1711 // 1711..1728 by staff step above middle C
#define IDS_PERC_DEFAULT 1767
