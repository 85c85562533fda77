// The decimal numbers of the settings file's texts: digits read as far as
// they go, a value past the int range standing at its end instead of
// wrapping around.
#pragma once

namespace kscape {

// Reads the decimal digits at p (none give 0) and moves p past them.
int ReadDecimalDigits(const char*& p);

} // namespace kscape
