// Every box of the programs takes Return: each dialog resource of the
// modules a person runs (the main program, the playlist and keyboard
// programs and the libraries they load) that is a window of its own, not a
// page inside another, has exactly one default push button, and Return,
// with the focus where the dialog manager puts it first, presses that
// button. The dialogs are made from their resources with a procedure that
// only records the commands they send.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The modules tools/wine/prepare-program.sh puts in the program folder.
const char* const kPersonsModules[] = {"NORVBRIX.EXE", "SRK.EXE",       "KSCAPE32.exe", "SEQENG.DLL",  "VLWAUD.DLL",
                                       "VLWUTIL.DLL",  "VLWAUDMM.DLL",  "Tactus32.DLL", "Netcaster.DLL",
                                       "PNC32301.DLL", "VLWHYPH.DLL",   "Effectrix.DLL", "NXPlug.DLL"};

struct BoxButton
{
    int id = 0;
    UINT kind = 0; // BS_PUSHBUTTON or BS_DEFPUSHBUTTON
};

struct BoxTemplate
{
    std::string name;
    DWORD style = 0;
    std::vector<BoxButton> pushButtons;
};

// Reads the 16-bit words of a template: ordinals, strings and the rest.
class TemplateReader
{
public:
    TemplateReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    bool Good() const { return m_good; }
    size_t At() const { return m_at; }
    WORD Word()
    {
        if (m_at + 2 > m_size)
        {
            m_good = false;
            return 0;
        }
        WORD w;
        std::memcpy(&w, m_bytes + m_at, 2);
        m_at += 2;
        return w;
    }
    DWORD Dword()
    {
        const DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    // An ordinal (0xFFFF then a word) or a string ending in 0; the
    // ordinal, or 0 for a string.
    WORD NameOrOrdinal()
    {
        const WORD first = Word();
        if (first == 0xFFFF)
            return Word();
        for (WORD w = first; w != 0 && m_good;)
            w = Word();
        return 0;
    }
    void Skip(size_t bytes) { m_at += bytes; }
    void AlignDword() { m_at = (m_at + 3) & ~static_cast<size_t>(3); }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_good = true;
};

// The window style and the push buttons of a dialog template (DIALOG or
// DIALOGEX); false when it cannot be read.
bool ReadBoxTemplate(const uint8_t* bytes, size_t size, BoxTemplate* box)
{
    TemplateReader r(bytes, size);
    const bool extended = size >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    WORD items = 0;
    if (extended)
    {
        r.Skip(4 + 4 + 4); // version and signature, help id, extended style
        box->style = r.Dword();
    }
    else
    {
        box->style = r.Dword();
        r.Skip(4); // extended style
    }
    items = r.Word();
    r.Skip(8); // x, y, cx, cy
    r.NameOrOrdinal(); // menu
    r.NameOrOrdinal(); // class
    r.NameOrOrdinal(); // caption
    if (box->style & (DS_SETFONT | DS_SHELLFONT))
    {
        r.Word(); // point size
        if (extended)
            r.Skip(4); // weight, italic, character set
        r.NameOrOrdinal();
    }
    for (WORD i = 0; i < items && r.Good(); ++i)
    {
        r.AlignDword();
        DWORD style = 0;
        int id = 0;
        if (extended)
        {
            r.Skip(4 + 4); // help id, extended style
            style = r.Dword();
            r.Skip(8);
            id = static_cast<int>(static_cast<int32_t>(r.Dword()));
        }
        else
        {
            style = r.Dword();
            r.Skip(4 + 8);
            id = static_cast<short>(r.Word());
        }
        const WORD atom = r.NameOrOrdinal();
        r.NameOrOrdinal(); // text
        const WORD extra = r.Word();
        r.Skip(extra);
        const UINT kind = style & BS_TYPEMASK;
        if (atom == 0x0080 && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON))
            box->pushButtons.push_back({id, kind});
    }
    return r.Good();
}

// The commands a box made from a template sent to its procedure.
std::vector<int> g_boxCommands;

INT_PTR CALLBACK RecordingBoxProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND)
        g_boxCommands.push_back(LOWORD(wParam));
    return FALSE;
}

// The command Return sends in the box made from the template, with the
// focus where the dialog manager puts it; -1 when the box cannot be made,
// 0 when Return sends nothing.
int CommandOfReturn(const DLGTEMPLATE* dialogTemplate)
{
    g_boxCommands.clear();
    HWND box = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), dialogTemplate, nullptr, RecordingBoxProc, 0);
    if (!box)
        return -1;
    g_boxCommands.clear();
    HWND focus = ::GetFocus();
    MSG keyDown = {focus && ::IsChild(box, focus) ? focus : box, WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {0, 0}};
    ::IsDialogMessageA(box, &keyDown);
    ::DestroyWindow(box);
    return g_boxCommands.empty() ? 0 : g_boxCommands.front();
}

BOOL CALLBACK CollectDialogName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found)
{
    auto* names = reinterpret_cast<std::vector<std::string>*>(found);
    names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

// The boxes with buttons whose only push button is Cancel: progress boxes,
// where a stray Return must not end the work.
bool OnlyCancel(const BoxTemplate& box)
{
    return box.pushButtons.size() == 1 && box.pushButtons.front().id == IDCANCEL;
}

TEST(BoxDefaultButton, EveryBoxOfThePersonsModulesHasOneThatReturnPresses)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    int checked = 0;
    for (const char* moduleName : kPersonsModules)
    {
        const std::string path = ProgramFile(moduleName);
        HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << path;
        std::vector<std::string> names;
        ::EnumResourceNamesA(module, MAKEINTRESOURCEA(5), CollectDialogName, reinterpret_cast<LONG_PTR>(&names));
        for (const std::string& name : names)
        {
            SCOPED_TRACE(std::string(moduleName) + " dialog " + name);
            LPCSTR resourceName =
                name[0] == '#' ? MAKEINTRESOURCEA(std::stoul(name.substr(1))) : name.c_str();
            HRSRC found = ::FindResourceA(module, resourceName, MAKEINTRESOURCEA(5));
            ASSERT_NE(nullptr, found);
            const auto* bytes = static_cast<const uint8_t*>(::LockResource(::LoadResource(module, found)));
            const size_t size = ::SizeofResource(module, found);
            BoxTemplate box;
            box.name = name;
            ASSERT_TRUE(bytes && ReadBoxTemplate(bytes, size, &box));
            // Pages and panes live inside a box of their own.
            if ((box.style & WS_CHILD) || (box.style & DS_CONTROL) || box.pushButtons.empty() || OnlyCancel(box))
                continue;
            int defaults = 0, defaultId = 0;
            for (const BoxButton& button : box.pushButtons)
                if (button.kind == BS_DEFPUSHBUTTON)
                {
                    ++defaults;
                    defaultId = button.id;
                }
            EXPECT_EQ(1, defaults) << "default push buttons";
            if (defaults == 1)
            {
                EXPECT_EQ(defaultId, CommandOfReturn(reinterpret_cast<const DLGTEMPLATE*>(bytes)))
                    << "Return does not press the default button";
            }
            ++checked;
        }
        ::FreeLibrary(module);
    }
    // The main program alone has dozens.
    EXPECT_GT(checked, 50);
}

} // namespace
