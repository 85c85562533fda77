// Resource ids of the dialog the configuration dialog tests run.
#pragma once

#define IDD_CONFIG_TEST      9100
#define IDC_CONFIG_EDIT      9101
#define IDC_CONFIG_COMBO     9102
#define IDC_CONFIG_LIST      9103
#define IDC_CONFIG_CHECK     9104
#define IDC_CONFIG_RADIO0    9110
#define IDC_CONFIG_RADIO1    9111
#define IDC_CONFIG_RADIO2    9112
