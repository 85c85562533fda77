// The "TranslateRPN" option of the engine's settings file, read from
// section "Options" of "VLWSEQ.INI" beside the engine library.
#pragma once

namespace RpnSetting
{
// The value of "TranslateRPN", or defaultValue when it is missing.
int ReadTranslateRpn(int defaultValue);
}
