#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/fileinfo/FileInfoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "util/window/MatchingFont.h"

namespace {

const int kNoLastPage = 0x7FFF;

// The print font lasts for the run; its height follows the printer at
// each begin.
LOGFONTA g_font;
bool g_fontSet = false;
int g_points = 12;
HFONT g_printFont = nullptr;
// The last page laid out, and the last page of the text once found.
int g_laidOut = 0;
int g_lastPage = kNoLastPage;

std::string SongText(CString* text)
{
    const char* chars = *text;
    return chars ? chars : "";
}

int TextWidth(HDC dc, const std::string& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Takes one line of the Comments from pos: leading blanks skipped, whole
// words added while the line and both margins stay narrower than the page,
// trailing blanks dropped; a word too wide for an empty line stands alone;
// a line break ends the line and is consumed (*broke tells it, as the
// print follows a typed line break with an empty line).
std::string NextLine(HDC measure, const std::string& text, size_t* pos, int room, bool* broke)
{
    size_t at = *pos;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::string line;
    while (at < text.size() && !IsBreak(text[at]))
    {
        size_t end = at;
        while (end < text.size() && IsBlank(text[end]))
            ++end;
        const size_t wordStart = end;
        while (end < text.size() && !IsBlank(text[end]) && !IsBreak(text[end]))
            ++end;
        if (wordStart == end)
        {
            at = end; // blanks before a break or the end
            break;
        }
        const std::string candidate = line + text.substr(at, end - at);
        if (!line.empty() && TextWidth(measure, candidate) >= room)
            break;
        line = candidate;
        at = end;
        if (TextWidth(measure, line) >= room)
            break; // a single word wider than the page
    }
    *broke = at < text.size() && IsBreak(text[at]);
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    *pos = at;
    return line;
}

void PutText(HDC dc, bool draw, int x, int y, const std::string& text)
{
    if (draw)
        ::TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Lays the pages out from page 1 to n, drawing page n on dc when draw is
// set. Returns whether page n was reached.
int LayOut(int n, bool draw, HDC dc, PrintInfo* info)
{
    HDC printer = info->hdc;
    HGDIOBJ oldPrinterFont = ::SelectObject(printer, g_printFont);
    HFONT matching = CreateMatchingFont(printer, dc);
    if (!matching)
    {
        ::SelectObject(printer, oldPrinterFont);
        return 0;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, matching);

    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(printer, &metrics);
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    const int left = info->pixelsPerInchX / 2, right = left;
    const int top = info->pixelsPerInchY / 2, bottom = top;
    const int room = info->pageWidth - left - right;
    const int limit = info->pageHeight - bottom;

    CSeq* song = CurrentSeq;
    const std::string comments = song ? SongText(song->GetCommentsString()) : std::string();
    const std::string header = LoadProgramString(IDS_FILEINFO_PRINT_HEADER);
    const int indent = TextWidth(printer, LoadProgramString(IDS_FILEINFO_PRINT_INDENT));
    size_t pos = 0;
    bool emptyLineDue = false;
    int page = 0;
    bool ended = false;
    for (int p = 1; p <= n && (pos < comments.size() || p == 1); ++p)
    {
        page = p;
        const bool drawThis = draw && p == n;
        int y = top;
        char title[512];
        std::snprintf(title, sizeof title, header.c_str(), GetSongDisplayTitle(), p);
        PutText(dc, drawThis, (info->pageWidth - TextWidth(printer, title)) / 2, y, title);
        y += 3 * lineHeight / 2;
        if (p == 1 && song)
        {
            CString* values[6] = {song->GetTitleString(),     song->GetSubTitleString(),
                                  song->GetInstructionsString(), song->GetAuthorString(),
                                  song->GetCopyrightString(), song->GetKeywordsString()};
            for (int i = 0; i < 6; ++i)
            {
                PutText(dc, drawThis, left, y, LoadProgramString(IDS_FILEINFO_PRINT_TITLE + i));
                PutText(dc, drawThis, left + indent, y, SongText(values[i]));
                y += 3 * lineHeight / 2;
            }
            if (drawThis)
                DrawBlackRect(dc, left, y, info->pageWidth - right, y + 1);
            y += 3 * lineHeight / 2;
        }
        // At least one line a page, so a page too small still moves on. A
        // line ended by a line break is followed by one empty line, which
        // takes its place on the page like any other.
        int lines = 0;
        while (pos < comments.size() && (lines == 0 || y + lineHeight <= limit))
        {
            if (emptyLineDue)
                emptyLineDue = false;
            else
                PutText(dc, drawThis, left, y, NextLine(printer, comments, &pos, room, &emptyLineDue));
            y += lineHeight;
            ++lines;
        }
        ended = pos >= comments.size();
    }
    g_laidOut = std::max(g_laidOut, page);
    if (ended)
        g_lastPage = page;

    ::SelectObject(dc, oldFont);
    ::SelectObject(printer, oldPrinterFont);
    ::DeleteObject(matching);
    return page == n;
}

int Begin(PrintInfo* info)
{
    if (!g_fontSet)
    {
        std::memset(&g_font, 0, sizeof g_font);
        g_font.lfWeight = FW_NORMAL;
        g_font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpynA(g_font.lfFaceName, LoadProgramString(IDS_FILEINFO_PRINT_FACE).c_str(), LF_FACESIZE);
        g_fontSet = true;
    }
    g_font.lfHeight = -::MulDiv(g_points, info->pixelsPerInchY, 72);
    if (g_printFont)
        ::DeleteObject(g_printFont);
    g_printFont = ::CreateFontIndirectA(&g_font);
    if (!g_printFont)
        return 0;
    g_laidOut = 0;
    g_lastPage = kNoLastPage;
    return 1;
}

int Options(HDC hdc, PrintInfo* info)
{
    const LONG oldHeight = g_font.lfHeight;
    g_font.lfHeight = ::MulDiv(g_font.lfHeight, ::GetDeviceCaps(hdc, LOGPIXELSY), info->pixelsPerInchY);
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = ::GetActiveWindow();
    choose.hDC = info->hdc;
    choose.lpLogFont = &g_font;
    choose.Flags = CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT;
    const BOOL chosen = ::ChooseFontA(&choose);
    if (chosen)
        g_points = std::max(1, choose.iPointSize / 10);
    else
        g_font.lfHeight = oldHeight;
    return chosen;
}

} // namespace

int FileInfoPrintCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    switch (code)
    {
    case PrintBegin:
        return Begin(info);
    case PrintHasOptions:
        return 1;
    case PrintOptions:
        return Options(hdc, info);
    case PrintPageCount:
        return 0;
    case PrintPrepare:
        if (page <= g_laidOut)
            return 1;
        if (page > g_lastPage)
            return 0;
        return LayOut(page, false, info->hdc, info);
    case PrintDraw:
        return LayOut(page, true, hdc, info);
    case PrintEnd:
        if (g_printFont)
            ::DeleteObject(g_printFont);
        g_printFont = nullptr;
        return 1;
    default:
        return 0;
    }
}
