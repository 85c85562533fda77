// The delay elements' floating-point entry points: 32-bit float cells in
// units of full scale.
#include "plugins/effectrix/Float/FloatCell.h"
#include "plugins/effectrix/Reverb/AllpassFilter.h"
#include "plugins/effectrix/Reverb/CombKernels.h"
#include "plugins/effectrix/Reverb/EarlyReflections.h"

// The float twin of the fixed instantiation; without it, callers that see only the declaration
// would fail to link.
template void CCombFilter::RunBank<CFloatCell>(CCombFilter*, const float*, float*, int);

int CCombFilter::ProcessFloat(const float* in, float* out, int count)
{
    return RunSingle<CFloatCell>(in, out, count);
}

int CCombFilter::TailFloat(float* out, int capacity, int* produced)
{
    return RunTail<CFloatCell>(out, capacity, produced);
}

// A value passed through CFloatCell::Store loses anything far below 1e-18, so a decaying loop
// reaches exact zero instead of lingering in slow subnormals.
int CAllpassFilter::ProcessFloat(const float* in, float* out, int count)
{
    return RunBlock<CFloatCell>(in, out, count);
}

int CAllpassFilter::TailFloat(float* out, int capacity, int* produced)
{
    return RunTail<CFloatCell>(out, capacity, produced);
}

// Takes 16-bit samples like the fixed version, but CFloatCell::FromSample scales them: 16384
// becomes 0.5 and -32768 becomes -1.0.
int CEarlyReflections::ProcessFloat(const short* in, float* out, int count)
{
    return RunBlock<CFloatCell>(in, out, count);
}

int CEarlyReflections::TailFloat(float* out, int capacity, int* produced)
{
    return RunTail<CFloatCell>(out, capacity, produced);
}
