// The controls and strings of the "AudEvtParams" dialog.
#pragma once

#define IDC_AEP_TIME 117
#define IDC_AEP_SAMPLE 118
#define IDC_AEP_VELOCITY 119
#define IDC_AEP_NAME 120
#define IDC_AEP_MATERIAL 153
#define IDC_AEP_DURATION 163
#define IDS_AEP_SAMPLES 1518
#define AEP_HELP_CONTEXT 233
