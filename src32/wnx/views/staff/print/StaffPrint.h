// Printing a staff view: pages of systems justified to the paper's width,
// the spare room of a full page spread between the staves, a title block on
// the first page, the notation at one of nine rastral sizes. The print
// manager calls StaffPrintCallback in its phases.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <string>

#include "src32/wnx/shell/print/PrintCallback.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"

struct StaffLayoutView;

enum
{
    StaffRastralSizes = 9,
    StaffDefaultRastralSize = 2,
    StaffMeasureTooWideStringId = 1014,
    StaffTooManyStavesStringId = 1013,
};

// The point size of the notation font at a rastral size (0..8).
int RastralPointSize(int index);

// The staff view being printed and what its title block shows.
struct StaffPrintTarget
{
    StaffLayoutView* view = nullptr;
    StaffFonts* fonts = nullptr;
    HWND window = nullptr; // the view's window, owner of the options dialog
    int rastralSize = StaffDefaultRastralSize;
    int displayPointSize = StaffDefaultPointSize; // the screen's notation size, made again after the job
    std::string title, subtitle, author, copyright, instructions;
    std::string productLine; // shown when not empty ("StaffViewPrintDeridodText")
    std::string windowText;  // shown when not empty ("StaffViewPrintWindowText")
    bool leadingHyphen = false;
    bool beamRests = false;
    // Shows a message of a page that cannot be printed (a measure too wide,
    // too many staves); an error box in the program.
    std::function<void(const std::string&)> showError;
    // Shows the pagination progress on the status line.
    std::function<void(int page)> showProgress;
};

// The view printed by the next job (none: the callback refuses to begin).
void SetStaffPrintTarget(StaffPrintTarget* target);
int StaffPrintCallback(int phase, int page, HDC dc, PrintInfo* info);
// While a job holds the view, its pane does not paint but asks for a
// repaint afterwards.
bool StaffPrintBusy();
void RequestStaffRepaintAfterPrint();
// A dialog that changes the staff tables (Staff Layout) holds the views as
// a print job does while it is open; releasing forgets a pending repaint,
// since its owner lays the pages out again afterwards.
void HoldStaffViews(bool hold);

// Stretches the measures of the laid-out line so that it ends at width.
void JustifyLine(StaffLayoutView& view, int width);
// The number of the last measure to print, 0xFFFF when it lies beyond the
// laid-out line.
int LastMeasureToPrint(const StaffLayoutView& view);
// A line of the title block; moves y down by its height. The text length.
int DrawTitleLine(HDC dc, HFONT font, bool draw, int x, int* y, int pageWidth, int rightMargin, const std::string& text,
                  int alignment);
