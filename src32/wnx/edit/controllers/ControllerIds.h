// Control ids of the "CONTROL_FILL" dialog.
#pragma once

#define IDC_FILL_NUMBER 102
#define IDC_FILL_BEGIN 103
#define IDC_FILL_END 104
#define IDC_FILL_CHANNEL 4117
#define IDC_FILL_WHEEL 900
#define IDC_FILL_CONTROLLER 901
#define IDC_FILL_RPN 902
#define IDC_FILL_NRPN 903
