/*
 * Hands the file of the current song to the system's mail interface, which is looked up at run
 * time instead of being linked. MailLibrary loads the DLL for the length of one call and finds the
 * sending function in it. IsMailAvailable stops at that lookup, while SendSongByMail goes on to
 * save a changed song and pass its path and name. The program thus starts normally on a system
 * without the DLL.
 */
#include "src32/wnx/shell/commands/SendByMail.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

const char kMailLibrary[] = "MAPI32.DLL";
const char kSendDocuments[] = "MAPISendDocuments";

typedef ULONG(WINAPI* SendDocumentsFn)(ULONG_PTR window, LPSTR delimiters, LPSTR paths, LPSTR names,
                                        ULONG reserved);

// The library stays loaded for as long as the object lives.
class MailLibrary
{
public:
    MailLibrary() : m_module(::LoadLibraryA(kMailLibrary)) {}
    ~MailLibrary()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    // A copy would hold the same module handle, and both destructors would then free it, so
    // copying is ruled out.
    MailLibrary(const MailLibrary&) = delete;
    MailLibrary& operator=(const MailLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    SendDocumentsFn SendDocuments() const
    {
        if (!m_module)
            return nullptr;
        // Null when the DLL lacks the function. The returned pointer is valid only while this
        // object lives, because the destructor unloads the code it points to.
        return reinterpret_cast<SendDocumentsFn>(reinterpret_cast<void*>(::GetProcAddress(m_module, kSendDocuments)));
    }

private:
    HMODULE m_module;
};

// A modified song goes to disk first: the mail carries the file.
bool saveIfChanged()
{
    // True means that the mail may go ahead: the song was unchanged or the save succeeded. A
    // ChangeCounter of 0 skips the question, and an answer other than OK gives false without
    // saving.
    if (!ChangeCounter)
        return true;
    const std::string question = std::string(GetSongFileName(SongTitle)) + LoadProgramString(IDS_SEND_CHANGED);
    if (ShellCustomMessageBox(FrameWindow, question.c_str(), AppMessageCaption, MB_OKCANCEL | MB_ICONQUESTION,
                              CMD_FILE_SEND) != IDOK)
        return false;
    return SaveSongFileAs(false, nullptr);
}

} // namespace

int IsMailAvailable()
{
    MailLibrary mail;
    return mail.SendDocuments() != nullptr;
}

void SendSongByMail()
{
    // Must live to the end of the function, as the call to send below runs code inside the loaded
    // library.
    MailLibrary mail;
    if (!mail.Loaded())
    {
        ErrorBoxId(IDS_MAIL_MISSING);
        return;
    }
    const SendDocumentsFn send = mail.SendDocuments();
    // The function is tested before saveIfChanged, so the user is not asked to save a song that
    // cannot be sent.
    if (!send || !saveIfChanged())
        return;
    // MAPI takes its strings as writable LPSTR, so it gets local copies. Path and name are read
    // after the save, so they match the file as it stands then.
    std::string delimiter = ";";
    std::string path = GetSongFileName(SongFullPath);
    std::string name = GetSongFileName(SongFileName);
    send(0, &delimiter[0], &path[0], &name[0], 0);
}
