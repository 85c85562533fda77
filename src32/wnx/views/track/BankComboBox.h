// The bank box of the track dialogs: "---" for no bank, then the banks that
// the instrument assigned to a port and channel names, each as its number
// and the title of its patch names.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Fills the combo box (item data: the bank, -1 for "---") and selects bank
// when it is listed; no selection otherwise.
void FillBankComboBox(HWND combo, int port, int channel, int bank);
// What a bank box's text stands for: -1 unless it starts with a digit,
// else its leading number, at most 16383.
int ReadBankText(const char* text);
