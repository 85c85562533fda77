/*
 * Lays out and prints the text of one lyrics view, driven by the print job through
 * LyricPrintCallback. SetLyricPrintView has to name the view before the job starts, since layOut
 * reports no page without one. Each request for page n breaks the text again from page 1, because
 * no page positions are kept. Only the highest page laid out and the last page are remembered
 * between calls, in file-wide variables, so one job can run at a time.
 */
#include "src32/wnx/views/track/lyrics/LyricPrint.h"

#include <algorithm>
#include <cstdio>

#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/views/track/listpane/ListViewChildren.h"
#include "src32/wnx/views/track/lyrics/LyricView.h"
#include "src32/wnx/views/track/lyrics/LyricsIds.h"
#include "util/window/MatchingFont.h"

namespace {

// Stands for a last page not found yet; it is high enough that the page test in PrintPrepare lets
// requests through to layOut.
const int kNoLastPage = 0x7FFF;

CLyricView* printedView = nullptr;
int laidOut = 0;
int lastPage = kNoLastPage;

int lyricPrintWidthOf(HDC dc, const std::string& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The next printed line from pos: leading spaces skipped, words (each with
// the space after it) added while the line without its last space stays
// narrower than room; a word too wide stands alone; a line break ends the
// line and is consumed.
std::string nextLine(HDC dc, const std::string& text, size_t* pos, int room)
{
    size_t at = *pos;
    while (at < text.size() && text[at] == ' ')
        ++at;
    std::string line;
    while (at < text.size() && text[at] != '\r' && text[at] != '\n')
    {
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end < text.size() && text[end] == ' ')
            ++end;
        std::string candidate = line + text.substr(at, end - at);
        std::string measured = candidate;
        if (!measured.empty() && measured.back() == ' ')
            measured.pop_back();
        // The first word is accepted whatever its width, so a call always moves forward and the
        // page loop cannot stall. The trailing space is left out of the measurement, so it cannot
        // push a fitting word to the next line.
        if (!line.empty() && lyricPrintWidthOf(dc, measured) >= room)
            break;
        line = candidate;
        at = end;
    }
    // A carriage return and line feed pair is taken as one break; an empty line in the text comes
    // back as an empty string and still uses up a line's height.
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    *pos = at;
    return line;
}

int layOut(int n, bool draw, HDC dc, PrintInfo* info)
{
    if (!printedView)
        return 0;
    HWND edit = printedView->GetEdit();
    const int length = ::GetWindowTextLengthA(edit);
    std::string raw(length + 1, '\0');
    // The length reported by Windows may be larger than the text, so the string is cut to the
    // count really copied.
    raw.resize(::GetWindowTextA(edit, &raw[0], length + 1));
    const std::string text = JoinLyricSyllables(raw);

    const LyricFont& lyricFont = printedView->GetCurrentFont();
    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading: 12 points at 600
    // pixels per inch gives -100.
    font.lfHeight = -::MulDiv(lyricFont.points, info->pixelsPerInchY, 72);
    font.lfWeight = FW_NORMAL;
    font.lfItalic = lyricFont.italic ? 1 : 0;
    lstrcpynA(font.lfFaceName, lyricFont.face, LF_FACESIZE);
    HFONT referenceFont = ::CreateFontIndirectA(&font);
    if (!referenceFont)
        return 0;
    HDC reference = info->hdc;
    HGDIOBJ oldReference = ::SelectObject(reference, referenceFont);
    // The reference font must already be selected here, as the match is made from the reference
    // context. Lines are broken with that context's widths in both passes, so preparing and
    // drawing agree on where pages end.
    HFONT matching = CreateMatchingFont(reference, dc);
    if (!matching)
    {
        ::SelectObject(reference, oldReference);
        ::DeleteObject(referenceFont);
        return 0;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, matching);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(reference, &metrics);
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    // Half an inch is kept free on each side: at 600 pixels per inch, 300 pixels.
    const int margin = info->pixelsPerInchY / 2;
    const int room = info->pageWidth - 2 * margin;
    const int bottom = info->pageHeight - margin;

    size_t pos = 0;
    int page = 0;
    // Page 1 is laid out even for empty text, so such a job still prints its title.
    for (int p = 1; p <= n && (pos < text.size() || p == 1); ++p)
    {
        page = p;
        const bool drawThis = draw && p == n;
        int y = margin;
        char title[600];
        std::snprintf(title, sizeof title, ListViewString(IDS_LYRICS_PRINT_TITLE), GetSongDisplayTitle(), n);
        if (drawThis)
            ::TextOutA(dc, (info->pageWidth - lyricPrintWidthOf(reference, title)) / 2, y, title, lstrlenA(title));
        y += 3 * lineHeight / 2;
        int lines = 0;
        // At least one line goes on each page, even if the page is too short for it; otherwise pos
        // would not advance.
        while (pos < text.size() && (lines == 0 || y + lineHeight <= bottom))
        {
            const std::string line = nextLine(reference, text, &pos, room);
            if (drawThis && !line.empty())
                ::TextOutA(dc, margin, y, line.c_str(), static_cast<int>(line.size()));
            y += lineHeight;
            ++lines;
        }
    }
    laidOut = std::max(laidOut, page);
    // The end of the text fixes the last page, also when page n was asked for and the text ran out
    // earlier.
    if (pos >= text.size())
        lastPage = page;
    ::SelectObject(dc, oldFont);
    ::SelectObject(reference, oldReference);
    ::DeleteObject(matching);
    ::DeleteObject(referenceFont);
    // Zero tells the caller that the text ended before page n.
    return page == n;
}

} // namespace

void SetLyricPrintView(CLyricView* view)
{
    printedView = view;
}

std::string JoinLyricSyllables(const std::string& text)
{
    // "A-ma-zing grace" becomes "Amazing grace". The lone hyphens that stand for notes without a
    // lyric vanish too: "love - - me" becomes "love me".
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '-')
        {
            joined.push_back(text[i]);
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return joined;
}

int LyricPrintCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    switch (code)
    {
    case PrintBegin:
        // The view's text or font may have changed since the last job, so what was learned about
        // its pages is dropped.
        laidOut = 0;
        lastPage = kNoLastPage;
        return 1;
    case PrintPrepare:
        // A page up to laidOut is known to exist, so it needs no second layout; drawing always
        // goes through layOut.
        if (page <= laidOut)
            return 1;
        if (page > lastPage)
            return 0;
        return layOut(page, false, info->hdc, info);
    case PrintDraw: return layOut(page, true, hdc, info);
    case PrintEnd: return 1;
    default: return 0;
    }
}
