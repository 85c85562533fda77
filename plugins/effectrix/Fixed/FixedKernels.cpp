// The delay elements' fixed-point entry points: 32-bit integer cells and
// 16.16 gains.
#include "plugins/effectrix/Fixed/FixedCell.h"
#include "plugins/effectrix/Reverb/AllpassFilter.h"
#include "plugins/effectrix/Reverb/CombKernels.h"
#include "plugins/effectrix/Reverb/EarlyReflections.h"

// Explicit instantiation emits the bank's integer code in this translation unit, so a caller that
// sees only the template's declaration still links.
template void CCombFilter::RunBank<CFixedCell>(CCombFilter*, const int32_t*, int32_t*, int);

int CCombFilter::ProcessFixed(const int32_t* in, int32_t* out, int count)
{
    return RunSingle<CFixedCell>(in, out, count);
}

int CCombFilter::TailFixed(int32_t* out, int capacity, int* produced)
{
    return RunTail<CFixedCell>(out, capacity, produced);
}

// Products made by CFixedCell::Scale round down, not toward zero, because the shift is arithmetic:
// gain 32768 (0.5) on cell -3 gives -2.
int CAllpassFilter::ProcessFixed(const int32_t* in, int32_t* out, int count)
{
    return RunBlock<CFixedCell>(in, out, count);
}

int CAllpassFilter::TailFixed(int32_t* out, int capacity, int* produced)
{
    return RunTail<CFixedCell>(out, capacity, produced);
}

// Input is 16-bit samples, not cells; CFixedCell::FromSample keeps the number, so 16384 stays
// 16384.
int CEarlyReflections::ProcessFixed(const short* in, int32_t* out, int count)
{
    return RunBlock<CFixedCell>(in, out, count);
}

int CEarlyReflections::TailFixed(int32_t* out, int capacity, int* produced)
{
    return RunTail<CFixedCell>(out, capacity, produced);
}
