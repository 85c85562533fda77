// Fills the file-name field of a common file dialog that the code under test
// opens on the test's thread and presses OK (or Cancel). A thread timer runs
// inside the dialog's own modal loop, so nothing waits by sleeping.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/file/FileDialogs.h"

class FileDialogDriver
{
public:
    // The name that presses OK on what the dialog offers, typing nothing.
    static constexpr const char* kAsOffered = "<as offered>";
    // What a dialog showed when it was met: the text of its name field and
    // the file type chosen in its list.
    struct Offer
    {
        std::string name, type;
    };

    // Each dialog met gets the next name; an empty name presses Cancel.
    explicit FileDialogDriver(std::vector<std::string> names) : m_names(std::move(names))
    {
        s_driver = this;
        m_timer = ::SetTimer(nullptr, 0, 50, onTimer);
    }
    ~FileDialogDriver()
    {
        ::KillTimer(nullptr, m_timer);
        s_driver = nullptr;
    }
    // Dialogs answered so far, with the caption each had.
    const std::vector<std::string>& Captions() const { return m_captions; }
    // What each of them offered.
    const std::vector<Offer>& Offers() const { return m_offers; }

    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;

private:
    static BOOL CALLBACK findDialog(HWND window, LPARAM found)
    {
        char cls[16] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        if (::IsWindowVisible(window) && lstrcmpA(cls, "#32770") == 0 && !::GetPropA(window, kAnswered) &&
            (::GetDlgItem(window, cmb13) || ::GetDlgItem(window, edt1)) && ::GetDlgItem(window, cmb1))
        {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static Offer offerOf(HWND dialog)
    {
        Offer offer;
        char text[MAX_PATH] = "";
        ::GetWindowTextA(FileDialogNameField(dialog), text, sizeof text);
        offer.name = text;
        HWND types = ::GetDlgItem(dialog, cmb1);
        const LRESULT chosen = ::SendMessageA(types, CB_GETCURSEL, 0, 0);
        text[0] = '\0';
        if (chosen != CB_ERR && ::SendMessageA(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0) < MAX_PATH)
            ::SendMessageA(types, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
        offer.type = text;
        return offer;
    }

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        FileDialogDriver* self = s_driver;
        if (!self || self->m_busy)
            return;
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            return;
        self->m_busy = true;
        ::SetPropA(dialog, kAnswered, reinterpret_cast<HANDLE>(1));
        char caption[128] = "";
        ::GetWindowTextA(dialog, caption, sizeof caption);
        self->m_captions.push_back(caption);
        self->m_offers.push_back(offerOf(dialog));
        const std::string name = self->m_next < self->m_names.size() ? self->m_names[self->m_next++] : "";
        if (name.empty())
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        else if (name == kAsOffered)
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        else
        {
            // Set as typing would: the field tells its dialog of the change.
            ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }
        self->m_busy = false;
    }

    static constexpr const char* kAnswered = "FileDialogDriverAnswered";
    static inline FileDialogDriver* s_driver = nullptr;
    std::vector<std::string> m_names;
    std::vector<std::string> m_captions;
    std::vector<Offer> m_offers;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    bool m_busy = false;
};
