// The note durations the program offers by name (a whole note divided by a
// divisor), and the snap units: a measure, then the same durations.
#pragma once

int GetDurationCount();
// Names and divisors by index (0..10); false for an index out of range.
bool LoadDurationName(int index, char* text, int size);
int GetDurationDivisor(int index);
// The divisor of a duration name (case ignored), or 0.
int FindDurationByName(const char* text);

// Snap units: "Measure" with value 1, then the durations with 1000 times
// their divisor. A unit is PPQ * 4000 / value ticks.
int GetSnapUnitCount();
bool LoadSnapUnitName(int index, char* text, int size);
int GetSnapUnitValue(int index);
int FindSnapUnitByName(const char* text);
