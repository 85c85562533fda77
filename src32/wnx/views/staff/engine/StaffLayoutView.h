// What the layout engine reads and writes of a staff view: the song, the
// display settings, the glyph metrics, the page with its heap, and the host
// through which it measures text, reports errors and closes the view. The
// view window fills it; tests fill it directly.
#pragma once

#include "src32/wnx/views/staff/engine/LayoutHeap.h"
#include "src32/wnx/views/staff/engine/StaffGlyphMetrics.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"

class CSeq;
class CStream;

// The window side of a layout.
class IStaffLayoutHost
{
public:
    virtual ~IStaffLayoutHost() = default;
    // Width in pixels of text in the view's lyric font.
    virtual int LyricTextWidth(const char* text, int length) = 0;
    // Shows the error box with a string of the program.
    virtual void ShowErrorId(int stringId) = 0;
    // Closes the staff view's window (after running out of memory).
    virtual void CloseView() = 0;
    // The view's window is being destroyed: lay nothing out.
    virtual bool IsClosing() { return false; }
};

// Settings the view reads from the registry and the INI file.
struct StaffLayoutSettings
{
    int preScanMeasures = 16;     // "StaffViewPreScanMeasures", 1..1024
    bool chanSeparateVoices = true; // "StaffViewChanSeparateVoices"
    bool showPedalEvents = false; // "ShowPedalEvents"
    bool showChordGrids = true;   // "ShowChordGrids"
};

struct StaffLayoutView
{
    CSeq* song = nullptr;
    int ppq = 480;                // ticks per quarter note as the view keeps it
    int resolution = 2;           // 0 quarter, 1 eighth, 2 16th, 3 32nd
    bool fillRests = false;
    bool trimNotes = false;
    long firstTime = 0;
    bool lineStart = true;
    int originX = 0;
    int originY = 0;
    int topStaff = 0;
    int noteGrid = 32;
    // x of the Now line as drawn on the screen; 0x80000000 while none is.
    int nowLineX = static_cast<int>(0x80000000u);
    // The staves' drawn extents (upperMarkY, lowerMarkY) are those of the
    // page as it is laid out now: a whole page was drawn since the layout.
    bool extentsDrawn = false;
    // Counts the layouts: what was drawn of an earlier one is out of date.
    unsigned layoutGeneration = 0;
    StaffGlyphMetrics metrics{};
    StaffLayoutSettings settings;
    // The stream the transport records into while it records (else none).
    CStream* recordStream = nullptr;
    bool recording = false;
    IStaffLayoutHost* host = nullptr;

    LayoutHeap heap;
    StaffPage page{};

    int headWidth() const { return metrics.headWidth(); }
    int staffSpace() const { return metrics.staffSpace(); }
    int quantumTicks() const { return ppq >> resolution; }
    int halfQuantumTicks() const { return ppq >> (resolution + 1); }
};
