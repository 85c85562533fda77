// Resource and control ids of the effect properties view.
#pragma once

// Strings.
#define IDS_FXPROPS_PRESETS 1769      // "Presets:"
#define IDS_FXPROPS_SAVE 1904         // tool tip of the Save button
#define IDS_FXPROPS_DELETE 1905       // tool tip of the Delete button
#define IDS_FXPROPS_LOOP_TITLE 1967   // "Effects Loop %d - %s"
#define IDS_FXPROPS_INSERT_TITLE 1968 // "Track %d Insert - %s"

// Controls of the view window.
#define IDC_FXPROPS_TABS 100
#define IDC_FXPROPS_PRESET_COMBO 101
#define IDC_FXPROPS_SAVE 102
#define IDC_FXPROPS_DELETE 103
