// The tempo view's drawing tools: each gesture of the grid tools becomes one
// rewrite of the tempo map, recorded as one "Draw Tempos" undo step. The
// range under the gesture is cleared (the song's first change stays), then
// the gesture's changes are added.
#pragma once

#include <vector>

#include "src32/wnx/views/track/grid/GridTools.h"

class CTempo;

class CTempoToolFreeDraw : public CGridToolFreeDraw
{
public:
    explicit CTempoToolFreeDraw(HCURSOR cursor) : CGridToolFreeDraw(cursor) {}
    int Apply(HWND window, long tickFrom, long tickThru) override;
};

class CTempoToolLineDraw : public CGridToolLineDraw
{
public:
    explicit CTempoToolLineDraw(HCURSOR cursor) : CGridToolLineDraw(cursor) {}
    int Apply(HWND window, long tickFrom, long tickThru, int xEnd, int yEnd) override;
};

class CTempoToolErase : public CGridToolErase
{
public:
    explicit CTempoToolErase(HCURSOR cursor) : CGridToolErase(cursor) {}
    int Apply(HWND window, long tickFrom, long tickThru) override;
};

// Rewrites tickFrom..tickThru of the current song's tempo map as one undo
// step named by string nameId: when holdAfter is given and no change lies
// just after the range, that change is added first (so the tempo after the
// range is the one given); then the range is cleared (the song's first
// change stays) and the changes are added. 1 when committed; on no memory
// "Out of memory." and the song is unchanged.
int RewriteTempoRange(int nameId, long tickFrom, long tickThru, const std::vector<CTempo>& tempos,
                      const CTempo* holdAfter = nullptr);
// The tools' rewrite, named "Draw Tempos".
int DrawTempos(long tickFrom, long tickThru, const std::vector<CTempo>& tempos);
