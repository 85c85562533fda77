/*
 * Lets the user choose an output port from a list drawn item by item, and folds script port
 * numbers into the existing range. List positions and port numbers differ by the count of audio
 * ports: with two audio ports, positions 0, 1, 2 are ports -2, -1, 0. Filling, drawing and reading
 * the list all use this offset, so they must change together. The choice travels through g_field
 * to DoTrackPortDialog.
 */
#include "src32/wnx/edit/tracks/TrackPortDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

const char* const kMidiPicture = "DSTMIDI1";
const char* const kAudioPicture = "DSTAUD1";

DialogField g_field = {IDC_TRACK_PORT_LIST, Custom, 0, 0, 0};

SIZE bitmapSize(const char* name)
{
    SIZE size = {0, 0};
    HBITMAP bitmap = ::LoadBitmapA(g_hInstance, name);
    // A missing picture counts as 0 by 0, which leaves the item height to the font or the other
    // picture.
    if (!bitmap)
        return size;
    BITMAP info;
    if (::GetObjectA(bitmap, sizeof info, &info))
        size = {info.bmWidth, info.bmHeight};
    ::DeleteObject(bitmap);
    return size;
}

void drawItem(HWND dialog, const DRAWITEMSTRUCT* item)
{
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // An item number of -1 means that the list is empty; only the focus rectangle may then be
    // drawn.
    if (item->itemID != static_cast<UINT>(-1))
    {
        const int audioPorts = CTheOutPorts::GetAudioPortCount();
        const int index = static_cast<int>(item->itemID);
        const bool audio = index < audioPorts;
        ::SetBkColor(item->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        ::SetTextColor(item->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::ExtTextOutA(item->hDC, 0, 0, ETO_OPAQUE, &item->rcItem, nullptr, 0, nullptr);

        // The width moves the text to the right of the picture; it is 0 when there is no picture.
        const int pictureWidth = DrawPortListPicture(item->hDC, audio, item->rcItem.left + 2, item->rcItem.top + 1);
        const int port = index - audioPorts;
        std::string text = LoadStringPtr(g_hInstance, audio ? IDS_PORT_AUDIO_PREFIX : IDS_PORT_MIDI_PREFIX);
        const char* name = CTheOutPorts::GetName(port);
        // A port without a name shows just its prefix; appending null to the string would be
        // undefined.
        text += name ? name : "";
        HGDIOBJ oldFont = ::SelectObject(item->hDC, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
        ::TextOutA(item->hDC, item->rcItem.left + pictureWidth + 4, item->rcItem.top, text.c_str(),
                   static_cast<int>(text.size()));
        ::SelectObject(item->hDC, oldFont);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(item->hDC, &item->rcItem);
}

INT_PTR CALLBACK trackPortProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int audioPorts = CTheOutPorts::GetAudioPortCount();
    HWND list = ::GetDlgItem(dialog, IDC_TRACK_PORT_LIST);
    switch (message)
    {
    case WM_INITDIALOG:
    {
        const int midiPorts = CTheOutPorts::GetMidiPortCount();
        // Sends the port number in place of a string pointer, which suits an owner-drawn list that
        // stores no strings. The order matters, since drawItem works out the port from the
        // position.
        for (int port = -audioPorts; port < midiPorts; ++port)
            ::SendMessageA(list, CB_ADDSTRING, 0, static_cast<LPARAM>(port));
        if (DialogFieldSet* set = GetFieldSet(dialog))
            ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(audioPorts + set->fields[0].value), 0);
        break;
    }
    // Windows can ask for the height of an owner-drawn combo box before WM_INITDIALOG, so nothing
    // prepared there is used.
    case WM_MEASUREITEM:
        if (wParam == IDC_TRACK_PORT_LIST)
        {
            MeasurePortListItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_DRAWITEM:
        if (wParam == IDC_TRACK_PORT_LIST)
        {
            drawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            // The choice is stored before CommonDlgHandler sees the OK. With no item chosen the
            // field keeps its old value.
            const LRESULT chosen = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
            if (DialogFieldSet* set = GetFieldSet(dialog))
                if (chosen != CB_ERR)
                    set->fields[0].value = static_cast<int>(chosen) - audioPorts;
        }
        break;
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

void MeasurePortListItem(HWND dialog, MEASUREITEMSTRUCT* item)
{
    int height = 0;
    HDC dc = ::GetDC(dialog);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    if (::GetTextMetricsA(dc, &metrics))
        height = metrics.tmHeight;
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    // The 2 leaves a pixel above and below the picture, matching the offset of 1 in drawItem: a
    // font of 13 and pictures of 16 give a height of 18.
    height = std::max(height, static_cast<int>(bitmapSize(kMidiPicture).cy) + 2);
    height = std::max(height, static_cast<int>(bitmapSize(kAudioPicture).cy) + 2);
    item->itemHeight = static_cast<UINT>(height);
}

int DrawPortListPicture(HDC dc, bool audio, int x, int y)
{
    HBITMAP bitmap = ::LoadBitmapA(g_hInstance, audio ? kAudioPicture : kMidiPicture);
    if (!bitmap)
        return 0;
    BITMAP info;
    ::GetObjectA(bitmap, sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc);
    // The old bitmap is selected back before clean-up, because a bitmap still selected into a
    // device context cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
    return info.bmWidth;
}

bool DoTrackPortDialog(int* port)
{
    // g_field outlives the call, so the previous choice is cleared first. The caller's port is
    // written only on OK.
    g_field.value = 0;
    if (DoFieldDialog(MessageOwner(), "TRACK_PORT", &g_field, 1, trackPortProc) != 1)
        return false;
    *port = static_cast<int>(g_field.value);
    return true;
}

int WrapScriptPort(long value, int audioPorts, int midiPorts)
{
    // With two audio ports, -1 and -2 stay, -3 becomes -1 and -4 becomes -2. Subtracting from -1
    // cannot overflow, even for LONG_MIN.
    if (value < 0)
        return audioPorts > 0 ? static_cast<int>(-1 - ((-1 - value) % audioPorts)) : 0;
    // With three MIDI ports, 5 becomes 2.
    return midiPorts > 0 ? static_cast<int>(value % midiPorts) : 0;
}
