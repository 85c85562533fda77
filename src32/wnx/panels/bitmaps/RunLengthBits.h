// The run-length-encoded bits of a bottom-up picture (RLE8 at 8 bits a
// pixel, RLE4 at 4), walked code by code with every write and every read
// bounded: encoded runs, absolute runs with their word padding, end of line,
// delta and end of bitmap. Pixels the codes skip are left as they were. The
// same walk checks a picture read from a file and decodes the one drawn, so
// what is drawn is what was checked.
#pragma once

#include <cstddef>
#include <cstdint>

// Walks size bytes of codes for a picture of width x height pixels at
// bitCount (8 or 4). With rows, writes each pixel's colour index, one byte
// a pixel, into rows of stride bytes, the bottom row first. False where a
// run would set a pixel outside the picture or a code reads past the bits;
// bits that end between codes end the picture as an end of bitmap does.
bool WalkRunLengthBits(const uint8_t* bits, size_t size, int bitCount, int32_t width, int32_t height,
                       uint8_t* rows, size_t stride);
