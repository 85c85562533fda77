/*
 * Creates the shared fonts, the halftone palette and the text metrics, and installs the notation
 * font. CreateGdiObjects measures the screen's resolution first, makes the fonts from it, and then
 * takes the character width and line height from the bold font. A font that cannot be made ends
 * the work with 0, while trouble with the notation font only shows a message. DeleteGdiObjects
 * releases the same globals and sets them to null.
 */
#include "src32/wnx/shell/nxinit/GdiObjects.h"

#include <cstdio>
#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

// The height is negative, which asks GDI for the character height without internal leading. At 96
// dpi, 8 points give MulDiv(8, 96, 72) = 11, passed as -11.
HFONT makeFont(int points, int weight, BOOL italic, BYTE family, const std::string& face, int dpi)
{
    return ::CreateFontA(-::MulDiv(points, dpi, 72), 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         static_cast<BYTE>(VARIABLE_PITCH | family), face.c_str());
}

// Gives the folder in its short form with the closing backslash: "C:\PROGRA~1\APP\VLWNOTE.TTR"
// becomes "C:\PROGRA~1\APP\". When Windows has no short path, for instance because the file does
// not exist, the program folder is used.
std::string shortFolderOf(const std::string& path)
{
    char shortPath[MAX_PATH] = "";
    if (!::GetShortPathNameA(path.c_str(), shortPath, MAX_PATH))
        return ProgramFolder();
    std::string result = shortPath;
    return result.substr(0, result.find_last_of('\\') + 1);
}

// The staff view's symbol font: "VLWNOTE.TTR" beside the program becomes
// the font resource "VLWNOTE.FOR" there. None of its failures stops the
// start.
void addNotationFont()
{
    ::DeleteFileA(ProgramFile("VLWNOTE.FOR").c_str());
    // The old resource file is deleted first because CreateScalableFontResource fails when its
    // target already exists.
    const std::string ttr = ProgramFile("VLWNOTE.TTR");
    const std::string folder = shortFolderOf(ttr);
    char shortTtr[MAX_PATH] = "";
    if (!::GetShortPathNameA(ttr.c_str(), shortTtr, MAX_PATH))
        std::snprintf(shortTtr, sizeof shortTtr, "%s", ttr.c_str());
    const std::string forPath = folder + "VLWNOTE.FOR";
    // A missing TTEnable entry counts as 1, so only an explicit 0 reports TrueType as switched
    // off.
    if (::GetProfileIntA("TrueType", "TTEnable", 1) == 0)
        ErrorBoxId(IDS_TRUETYPE_OFF);
    else if (!::CreateScalableFontResourceA(0, forPath.c_str(), shortTtr, nullptr))
        ErrorBoxId(IDS_FONT_RESOURCE_FAILED);
    else if (!::AddFontResourceA(forPath.c_str()))
        ErrorBoxId(IDS_ADD_FONT_FAILED);
}

} // namespace

int CreateGdiObjects()
{
    HDC display = ::GetDC(nullptr);
    HalftonePalette = ::CreateHalftonePalette(display);
    const int dpi = ::GetDeviceCaps(display, LOGPIXELSY);

    // The size is in points, and the small font takes 2 less: the default 8 gives 6.
    const int size = GetIniInt(nullptr, "BaseFontSize", 8);
    const std::string sans = LoadProgramString(IDS_FACE_SANS);
    const std::string serif = LoadProgramString(IDS_FACE_SERIF);
    const std::string small = LoadProgramString(IDS_FACE_SMALL);
    struct
    {
        HFONT* font;
        int points, weight;
        BOOL italic;
        BYTE family;
        const std::string* face;
        // Points into the strings above, which have to outlive this table.
        const char* what;
    } fonts[] = {
        {&UiFont, size, FW_NORMAL, FALSE, FF_SWISS, &sans, sans.c_str()},
        {&UiBoldFont, size, FW_SEMIBOLD, FALSE, FF_SWISS, &sans, sans.c_str()},
        {&UiItalicFont, size, FW_NORMAL, TRUE, FF_SWISS, &sans, sans.c_str()},
        {&UiSerifFont, size, FW_SEMIBOLD, FALSE, FF_ROMAN, &serif, serif.c_str()},
        {&UiSmallFont, size - 2, FW_NORMAL, FALSE, FF_SWISS, &small, "Tiny font"},
    };
    for (auto& f : fonts)
    {
        *f.font = makeFont(f.points, f.weight, f.italic, f.family, *f.face, dpi);
        if (!*f.font)
        {
            ::ReleaseDC(nullptr, display);
            // Fonts made before the failing one stay in their globals, where DeleteGdiObjects
            // finds them.
            AssertBox(f.what, __FILE__, __LINE__);
            return 0;
        }
    }

    // The bold font is selected only for measuring; the former font goes back before the screen's
    // context is released.
    HGDIOBJ old = ::SelectObject(display, UiBoldFont);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(display, &metrics);
    ::SelectObject(display, old);
    ::ReleaseDC(nullptr, display);
    AveCharWidth = metrics.tmAveCharWidth;
    LineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    // A floor for very small fonts: a height of 6 with 1 of external leading gives 7 and is raised
    // to 8.
    if (LineHeight < 8)
        LineHeight = 8;

    addNotationFont();
    return 1;
}

void DeleteGdiObjects()
{
    if (HalftonePalette)
        ::DeleteObject(HalftonePalette);
    HalftonePalette = nullptr;
    // Setting each handle to null means a second call finds no font left to delete.
    for (HFONT* font : {&UiFont, &UiBoldFont, &UiItalicFont, &UiSerifFont, &UiSmallFont})
    {
        if (*font)
            ::DeleteObject(*font);
        *font = nullptr;
    }
    ::RemoveFontResourceA(ProgramFile("VLWNOTE.FOR").c_str());
}
