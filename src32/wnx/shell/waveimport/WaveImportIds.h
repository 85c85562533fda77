// Resource ids of the wave import: the open dialog's "IMPORTWAVE" panel and
// the texts the import shows.
#pragma once

// Controls of the panel.
#define IDC_IMPORTWAVE_SPLIT 127
#define IDC_IMPORTWAVE_TAG 163
#define IDC_IMPORTWAVE_ATTRIBUTES 164
#define IDC_IMPORTWAVE_LENGTH 165
#define IDC_IMPORTWAVE_TAG_LABEL 166
#define IDC_IMPORTWAVE_ATTRIBUTES_LABEL 167
#define IDC_IMPORTWAVE_LENGTH_LABEL 168
#define IDC_IMPORTWAVE_PLAY 1000

// Strings.
#define IDS_WAVE_CANNOT_PLAY 1103
#define IDS_WAVE_FILTER 1405
#define IDS_WAVE_PLAY 1407
#define IDS_WAVE_MONO 1410
#define IDS_WAVE_STEREO 1411
#define IDS_WAVE_STOP 1464
#define IDS_WAVE_IMPORT_FAILED 1525
