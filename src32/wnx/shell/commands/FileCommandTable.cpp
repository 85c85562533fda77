// File menu and its run-time items.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/commands/SendByMail.h"
#include "src32/wnx/edit/audio/CmdAudMixdown.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/audio/AudioPrompters.h"
#include "src32/wnx/edit/audio/CleanAudioDiskDialog.h"
#include "src32/wnx/edit/audio/CmdCompactAudio.h"
#include "src32/wnx/edit/audioexport/ExportAudioCommand.h"
#include "src32/wnx/effects/soundfont/SoundFontsDialog.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/print/PrintSetup.h"
#include "src32/wnx/shell/startup/AboutBox.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

void New(HWND, UINT) { NewSongFromTemplate(nullptr); }
void Open(HWND, UINT) { OpenFileCommand(nullptr); }
// Save and Save As share one function, and the flag alone tells them apart.
void Save(HWND, UINT) { SaveSongFileAs(false, nullptr); }
void SaveAs(HWND, UINT) { SaveSongFileAs(true, nullptr); }
void Merge(HWND, UINT) { LoadMergeFile(nullptr); }
void Extract(HWND, UINT) { ExtractClipboardSong(nullptr); }
// The id is passed as 0 because EnabledWhenStopped ignores it.
int StoppedWithAClipboardSong(UINT) { return EnabledWhenStopped(0) && IsClipboardSongAvailable(); }

// The active view is looked up again when the command runs, not kept from the enabling check;
// without one, nothing happens.
void PrintPreview(HWND, UINT)
{
    if (CAppView* view = GetActiveAppView())
        view->PrintPreview();
}

void PrinterSetup(HWND frame, UINT) { PrintSetup(frame); }

void Print(HWND, UINT)
{
    if (CAppView* view = GetActiveAppView())
        view->Print();
}

// The order matters: the view is tested for null before CanPrint is called on it, so the command
// is grey without an active view.
int StoppedAndPrintable(UINT)
{
    CAppView* view = GetActiveAppView();
    return EnabledWhenStopped(0) && view && view->CanPrint();
}

// Posted, so the command finishes before the frame starts closing.
void Exit(HWND frame, UINT) { ::PostMessageA(frame, WM_CLOSE, 0, 0); }
void About(HWND frame, UINT) { ShowAboutBox(frame); }
// The row covers ids 113 to 116, so the index runs from 0 to 3: id 115 opens entry 2. The 113 here
// must stay equal to the first id of that row.
void RecentFile(HWND, UINT id) { OpenRecentFile(static_cast<int>(id - 113)); }

// The file information view, once its type is registered.
void Info(HWND, UINT id) { OpenAppView(static_cast<int>(id)); }
// The command id is also the view's type id, so the row is grey until a factory is registered
// under 117.
int InfoViewAvailable(UINT id) { return FindViewFactory(static_cast<int>(id)) != nullptr; }

void Send(HWND, UINT) { SendSongByMail(); }

void CompactAudio(HWND, UINT) { CompactAudioData(); }
void CleanAudioDisk(HWND, UINT) { CleanAudioDiskDialog(); }
void ExportAudio(HWND, UINT) { ExportSelectedAudio(); }
// Export Audio: audio in the active selection, while the transport stands.
int StoppedWithSelectedAudio(UINT id) { return EnabledWhenStopped(id) && AudioCommandEnabled(id); }

// There is a file to send, or one to save and send; and a mail system to
// take it.
int StoppedWithASongToMail(UINT)
{
    // Only a song that is both untitled and unchanged has nothing to send: a ChangeCounter of 0
    // passes if the song has a title, and an untitled song passes once the counter is not 0. The
    // mail system is asked last, only when the other tests hold.
    return EnabledWhenStopped(0) && (ChangeCounter != 0 || !IsSongUntitled()) && IsMailAvailable();
}

// Ids must not overlap between rows, here or in another group, because the lookup stops at the
// first match. Mixdown shares its handler with rows of the Edit group, so the id passed to run is
// what tells those commands apart.
const CommandEntry kFileCommandTableRows[] = {
    {102, 102, "New", New, EnabledWhenStopped},
    {103, 103, "Open", Open, EnabledWhenStopped},
    {104, 104, "Save", Save, EnabledWhenStopped},
    {105, 105, "Save As", SaveAs, EnabledWhenStopped},
    {106, 106, "Merge", Merge, EnabledWhenStopped},
    {107, 107, "Extract", Extract, StoppedWithAClipboardSong},
    {108, 108, "Print Preview", PrintPreview, StoppedAndPrintable},
    {109, 109, "Print", Print, StoppedAndPrintable},
    {110, 110, "Print Setup", PrinterSetup, EnabledAlways},
    {111, 111, "Exit", Exit, EnabledWhenStopped},
    {112, 112, "About", About, EnabledAlways},
    {113, 116, "Recent file", RecentFile, EnabledWhenStopped},
    {117, 117, "Info", Info, InfoViewAvailable},
    {118, 118, "Compact Audio Data", CompactAudio, EnabledWhenStopped},
    {119, 119, "Clean Audio Disk", CleanAudioDisk, EnabledWhenStopped},
    {120, 120, "Export Audio", ExportAudio, StoppedWithSelectedAudio},
    {121, 121, "Send", Send, StoppedWithASongToMail},
    {122, 122, "SoundFonts", SoundFontsCommand, SoundFontsCommandEnabled},
    {123, 123, "Mixdown", RunCatalogueCommand, MixdownEnabled},
    {124, 124, "(panel binding)", nullptr, StoppedWithSelectedAudio},
};

} // namespace

// The macro counts the rows with sizeof, so it needs the array itself and not a pointer. It stands
// outside the unnamed namespace, and the extern declaration in CommandTable.h gives the const
// object the external linkage that FindCommandEntry relies on.
COMMAND_GROUP(FileCommandGroup, kFileCommandTableRows);
