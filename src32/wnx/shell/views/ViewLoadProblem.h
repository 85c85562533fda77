// Why a view could not read its saved record. A view whose LoadState
// refuses its data may say why, and under what name the user knows the
// window, before it returns 0; a view that says nothing refused a damaged
// record. The window data reader asks after each refusal.
#pragma once

#include <string>

enum class ViewLoadProblem
{
    // The record's data does not read: the file is damaged there.
    Damaged,
    // The record asks for more than one file may have the program take.
    TooLarge,
    // Memory or the system's resources ran out.
    NoMemory,
};

// Said by the view; window is empty when its caption names it well enough.
void SayViewLoadProblem(ViewLoadProblem problem, const std::string& window);

struct SaidViewLoadProblem
{
    bool said = false;
    ViewLoadProblem problem = ViewLoadProblem::Damaged;
    std::string window;
};

// Forgets what was said; done before a view reads its record.
void ForgetViewLoadProblem();
// What the last view said since then.
SaidViewLoadProblem TakeViewLoadProblem();
