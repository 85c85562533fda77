// Why a view could not read its saved record. A view whose LoadState
// refuses its data may answer why, and under what name the user knows the
// window (CAppView::LoadProblem); a view that says nothing refused a
// damaged record. The window data reader asks after each refusal.
#pragma once

enum class ViewLoadProblem
{
    // The record's data does not read: the file is damaged there.
    Damaged,
    // The record asks for more than one file may have the program take.
    TooLarge,
    // Memory or the system's resources ran out.
    NoMemory,
};
