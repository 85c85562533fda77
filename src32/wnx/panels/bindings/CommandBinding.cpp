/*
 * Turns a stored binding word into an action: the low half is looked up in the command table, and
 * a positive id presses a dialog button, toggles the loop or is posted as WM_COMMAND. Words that
 * give no id go on to the atom in the high half, whose text names a script or layout that is run
 * before the call returns. RunCommandBinding adds a flag that refuses a binding started while
 * another runs; direct calls to ExecuteCommandBinding bypass it.
 */
#include "src32/wnx/panels/bindings/CommandBinding.h"

#include <cstdio>

#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Panels store the index: this table is part of their file format.
const int16_t kCommandTable[kCommandBindingCount] = {
    -1,  102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    151, 152, 153, 154, 155, 156, 157, 170, -1,  -1,  174, 175, 176, 177, 178, 179,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 251, 254, 255, 256, 257, 258, 259,
    260, 261, 262, 263, 264, 265, 266, 355, 371, 372, 373, 374, 375, 376, 377, 379,
    380, 382, 383, 384, 385, 386, 387, 388, 389, 390, 302, 303, 304, -1,  315, 316,
    317, 318, 319, 320, 481, 482, 483, 484, 485, 401, 402, 403, 405, 406, 407, 408,
    409, 410, 411, 416, 412, 413, 414, 306, 307, 308, 309, 310, 311, 312, 158, 268,
    404, 159, 1,   6,   7,   2,   351, 352, 353, 354, -1,  356, 269, 117, 381, 314,
    313, 486, 221, 222, 230, 223, 224, 225, 226, 227, 228, 229, 231, 232, 180, 171,
    118, 119, 120, 321, 322, 415, 325, 357, 252, 323, 324, 161, 162, 163, 305, 123,
};

const int kLoopCommand = 157;
const int kRunScriptCommand = 266;
// These lie beyond the table's last index, 159, so CommandBindingId gives -1 for them and
// ExecuteCommandBinding goes on to the atom.
const uint16_t kScriptWord = 0xFFFF;
const uint16_t kWindowLayoutWord = 0xFFFE;
const uint16_t kPanelLayoutWord = 0xFFFD;

bool g_running = false;

HINSTANCE module()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

int loadByName(const std::string& dir, const char* name, int extensionId, const char* extension, int keepViews)
{
    const char* ext = LoadStringPtr(module(), extensionId);
    char path[MAX_PATH];
    const int n = std::snprintf(path, sizeof path, "%s\\%s%s", dir.c_str(), name, ext && *ext ? ext : extension);
    // snprintf returns the full length it needed, so a path of 260 characters or more is refused
    // instead of being loaded cut short.
    if (n < 0 || n >= static_cast<int>(sizeof path))
        return 0;
    return LoadLayoutFile(path, keepViews);
}

} // namespace

int CommandBindingId(unsigned index)
{
    return index < kCommandBindingCount ? kCommandTable[index] : -1;
}

int PressDialogButton(int id)
{
    HWND active = ::GetActiveWindow();
    // Only an active window owned by the frame can count as the dialog.
    if (!active || !FrameWindow || active == FrameWindow || ::GetWindow(active, GW_OWNER) != FrameWindow)
        return 0;
    if (active == MdiClientWindow || active == ControlBarWindow)
        return 0;
    HWND control = ::GetDlgItem(active, id);
    if (!control)
        return 0;
    // Posted, so the dialog handles the click after this returns; the high word 0 is BN_CLICKED.
    return ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control)) ? 1 : 0;
}

// As from the Window Layouts dialog: the panels of a panel layout take its
// name, those of a window layout none.
int LoadWindowLayoutByName(const char* name)
{
    SetLastLayoutName("");
    return loadByName(Settings.layoutFileDir, name, 1691, ".NorvantaWindowLayout", 0);
}

int LoadPanelLayoutByName(const char* name)
{
    SetLastLayoutName(name);
    return loadByName(Settings.panorixFileDir, name, 1795, ".NorvantaPanorix", 1);
}

int ExecuteCommandBinding(HWND window, uint32_t word)
{
    const uint16_t w = static_cast<uint16_t>(word & 0xFFFF);
    const ATOM atom = static_cast<ATOM>(word >> 16);
    const int id = CommandBindingId(w);
    if (!window)
        window = FrameWindow;
    // The standard OK, Cancel, Yes and No ids must be taken here, before the general branch below
    // would post them to the window as commands.
    if (id == 1 || id == 2 || id == 6 || id == 7)
        return PressDialogButton(id) ? 2 : 1;
    if (id == kLoopCommand)
    {
        if (!IsCommandEnabled(static_cast<UINT>(id)))
            return 1;
        ToggleLoopButton();
        return 2;
    }
    if (id >= 1)
    {
        if (!IsCommandEnabled(static_cast<UINT>(id)))
            return 1;
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 1), 0);
        // The command is queued, not finished; the high word 1 is how Windows marks accelerator
        // commands.
        return 2;
    }
    if (atom == 0 || (w != kScriptWord && w != kWindowLayoutWord && w != kPanelLayoutWord))
        return 0;
    char name[260] = "";
    // The limits count the terminator, so names hold up to 128 or 256 characters and both fit the
    // 260-byte buffer.
    const int limit = w == kScriptWord ? 129 : 257;
    if (::GlobalGetAtomNameA(atom, name, limit) == 0)
        return 1;
    if (w == kScriptWord)
    {
        if (!IsCommandEnabled(kRunScriptCommand))
            return 1;
        const unsigned long previous = SetHelpContext(kRunScriptCommand);
        qsl::RunQslFile(name);
        SetHelpContext(previous);
        return 2;
    }
    if (w == kWindowLayoutWord)
        return LoadWindowLayoutByName(name) ? 2 : 1;
    return LoadPanelLayoutByName(name) ? 2 : 1;
}

void RunCommandBinding(HWND window, uint32_t word)
{
    if (g_running)
    {
        const PanelHost& host = GetPanelHost();
        if (host.Beep)
            host.Beep();
        else
            ::MessageBeep(MB_OK);
        return;
    }
    g_running = true;
    struct Clear
    {
        // Resets the flag on every way out, exceptions included. Posted commands are handled
        // later, so the guard covers only work done inside the call.
        ~Clear() { g_running = false; }
    } clear;
    ExecuteCommandBinding(window, word);
}
