/*
 * Keeps two process-wide flags, both off at the start, and resolves the kinds Time and
 * BankOrNumber from them at each call, so a changed flag takes effect with the next operation.
 */
#include "src32/wnx/shell/values/ValueFlags.h"

namespace {
bool smpteTimeFormat = false;
bool bankDisplay = false;
} // namespace

bool SetSmpteTimeFormat(bool smpte)
{
    const bool previous = smpteTimeFormat;
    smpteTimeFormat = smpte;
    return previous;
}

bool IsSmpteTimeFormat()
{
    return smpteTimeFormat;
}

void SetBankDisplay(bool msbLsb)
{
    bankDisplay = msbLsb;
}

bool IsBankDisplay()
{
    return bankDisplay;
}

int RedirectValueKind(int kind)
{
    if (kind == Time)
        return smpteTimeFormat ? SmpteTime : MbtTime;
    if (kind == BankOrNumber)
        return bankDisplay ? Bank : Integer;
    return kind;
}
