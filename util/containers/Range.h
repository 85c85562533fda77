// A half-open range of long values: from <= x < to.
#pragma once

struct Range
{
    long from;
    long to;
};
