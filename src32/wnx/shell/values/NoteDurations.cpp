/*
 * Looks up note durations and snap units, by index or by name, in one fixed table. The snap
 * functions put "Measure" in front as index 0 and pass the rest to the duration functions with the
 * index lowered by one. Both kinds of lookup report an unknown entry as 0 or false.
 */
#include "src32/wnx/shell/values/NoteDurations.h"

#include <cstdio>
#include <cctype>

namespace {

struct NoteDurationsDuration
{
    const char* name;
    int divisor;
};

const NoteDurationsDuration durations[] = {
    {"Whole", 1},           {"Half", 2},       {"Half Triplet", 3},      {"Quarter", 4},
    {"Quarter Triplet", 6}, {"Eighth", 8},     {"Eighth Triplet", 12},   {"Sixteenth", 16},
    {"Sixteenth Triplet", 24}, {"32nd", 32},   {"32nd Triplet", 48},
};
const int durationCount = sizeof(durations) / sizeof(durations[0]);

bool sameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter name, so this is true only if both ended together:
    // "Half" does not match "Half Triplet".
    return *a == *b;
}

bool noteDurationsCopyName(const char* name, char* text, int size)
{
    if (!text || size <= 0)
        return false;
    // A name too long for the buffer is cut and still terminated, and the result is still true.
    std::snprintf(text, static_cast<size_t>(size), "%s", name);
    return true;
}

} // namespace

int GetDurationCount()
{
    return durationCount;
}

bool LoadDurationName(int index, char* text, int size)
{
    if (index < 0 || index >= durationCount)
        return false;
    return noteDurationsCopyName(durations[index].name, text, size);
}

int GetDurationDivisor(int index)
{
    return index < 0 || index >= durationCount ? 0 : durations[index].divisor;
}

int FindDurationByName(const char* text)
{
    for (const NoteDurationsDuration& d : durations)
        if (text && sameName(text, d.name))
            return d.divisor;
    return 0;
}

int GetSnapUnitCount()
{
    return durationCount + 1;
}

bool LoadSnapUnitName(int index, char* text, int size)
{
    if (index == 0)
        return noteDurationsCopyName("Measure", text, size);
    return LoadDurationName(index - 1, text, size);
}

int GetSnapUnitValue(int index)
{
    if (index == 0)
        return 1;
    // Index 4 is duration 3, "Quarter", so its value is 4 * 1000 = 4000. An index out of range
    // gives divisor 0 and so value 0.
    const int divisor = GetDurationDivisor(index - 1);
    return divisor * 1000;
}

int FindSnapUnitByName(const char* text)
{
    if (text && sameName(text, "Measure"))
        return 1;
    return FindDurationByName(text) * 1000;
}
