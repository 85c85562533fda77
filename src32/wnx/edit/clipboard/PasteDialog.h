// The "Paste" dialog over its field table, with its advanced part shown or
// hidden by the user (remembered in "PasteAdvanced").
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;
class IScriptArgs;

struct PasteChoices
{
    long start;
    int track; // internal (0-based) number
    bool oneTrack;
    int repetitions;
    long interval;
    bool intoExisting;
    bool events, tempos, meters, markers;
    int existing;
    bool splitAudio, align, linkRepetitions;
};

// Sets the defaults of this paste (start at Now, first clipboard track,
// the clipboard's length as interval, kinds the clipboard lacks off) and
// asks; false on Cancel.
bool RunPasteDialog(CSeq* song);
PasteChoices GetPasteChoices();
// 10 values (start, track, one track, repetitions, interval, clip radio,
// the four kinds), 13 (plus existing material, split, align) or 14 (plus
// link repetitions); the track is taken as the internal number.
void FillPasteChoicesFromScript(const IScriptArgs& args);

// Shows or hides the advanced part and fits the dialog around what shows.
void LayoutPasteDialog(HWND dialog, bool advanced);
// Whether the advanced part shows (read from the registry the first time).
bool IsPasteAdvancedShown();
