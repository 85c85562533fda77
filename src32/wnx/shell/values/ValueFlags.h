// The two process-wide switches that redirect value kinds before any
// operation: the program's time format (Time shows as SMPTE or as
// measure:beat:tick) and the bank display (BankOrNumber as Bank or Integer).
#pragma once

#include "src32/wnx/shell/values/ValueKind.h"

// Sets the SMPTE time format flag; returns its previous value.
bool SetSmpteTimeFormat(bool smpte);
bool IsSmpteTimeFormat();

void SetBankDisplay(bool msbLsb);
bool IsBankDisplay();

// Time becomes MbtTime or SmpteTime, BankOrNumber becomes Bank or Integer;
// every other kind stays.
int RedirectValueKind(int kind);
