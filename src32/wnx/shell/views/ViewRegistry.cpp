/*
 * Maps command ids to view factories and drives them through start-up, opening and shut-down.
 * StartViewRegistry fills the map first, since the later passes visit only what is registered,
 * then has window classes registered before any type's Init runs. OpenAppView looks a factory up
 * by id and passes state between views of one type through the registry value that SaveViewData
 * writes and LoadViewData reads. Shut-down closes the views before their factories are terminated.
 */
#include "src32/wnx/shell/views/ViewRegistry.h"

#include <map>

#include "src32/wnx/panels/view/PanelViewFactory.h"
#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/fileinfo/FileInfoViewFactory.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"
#include "src32/wnx/views/track/TrackViewFactory.h"
#include "src32/wnx/views/track/lyrics/LyricView.h"
#include "src32/wnx/views/track/markers/MarkerView.h"
#include "src32/wnx/views/track/meterkey/MeterView.h"
#include "src32/wnx/views/track/tempo/TempoGridView.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/staff/view/StaffView.h"

int LoadFromWrkFiles = 1;
int OnLoadCloseOld = 1;

namespace {

// Ascending ids, so the track view (kTrackViewKey) comes last in every pass.
std::map<int, CAppViewFactory*>& ViewFactoryRegistry()
{
    // Being local to the function, the map is built on first use, so registration works even
    // during static initialisation.
    static std::map<int, CAppViewFactory*> registry;
    return registry;
}

} // namespace

void RegisterViewFactory(int id, CAppViewFactory* factory)
{
    // The map holds plain pointers and never deletes them, so a factory must outlive its entry.
    ViewFactoryRegistry()[id] = factory;
}

void UnregisterViewFactory(int id)
{
    ViewFactoryRegistry().erase(id);
}

CAppViewFactory* FindViewFactory(int id)
{
    auto found = ViewFactoryRegistry().find(id);
    return found == ViewFactoryRegistry().end() ? nullptr : found->second;
}

CAppViewFactory* FindViewFactoryOfRecord(const GUID* guid, long length)
{
    for (auto& entry : ViewFactoryRegistry())
        if (entry.second->IsClassGuid(guid, length))
            return entry.second;
    return nullptr;
}

void RegisterViewFactories()
{
    // Each view type enters itself here as it is built; until then its
    // command finds no type and is not available.
    RegisterViewFactory(CMD_FILE_INFO, &FileInfoViewFactory());
    // The order of these calls does not set the order of the passes; the map sorts by id, so this
    // second entry is still visited last.
    RegisterViewFactory(kTrackViewKey, &GetTrackViewFactory());
    RegisterViewFactory(CMD_QSL_VIEW, &GetQslViewFactory());
    RegisterViewFactory(CMD_VIEW_TEMPO, &GetTempoGridViewFactory());
    RegisterViewFactory(CMD_VIEW_EVENT_LIST, &GetEventViewFactory());
    RegisterViewFactory(kPanelViewTypeId, &GetPanelViewFactory());
    RegisterViewFactory(CMD_VIEW_AUDIO, &GetAudioViewFactory());
    RegisterViewFactory(CMD_VIEW_AUDIO_METERS, &GetAudioMetersViewFactory());
    TransportMetersHook = UpdateMetersForTransport;
    RegisterViewFactory(CMD_VIEW_METER, &GetMeterViewFactory());
    RegisterViewFactory(CMD_VIEW_MARKERS, &GetMarkerViewFactory());
    RegisterViewFactory(CMD_VIEW_LYRICS, &GetLyricViewFactory());
    RegisterViewFactory(CMD_VIEW_PIANO_ROLL, &GetNoteViewFactory());
    RegisterViewFactory(CMD_VIEW_STAFF, &GetStaffViewFactory());
}

int RegisterViewClasses()
{
    // The first failure ends the pass, and types with higher ids are then not asked.
    for (auto& entry : ViewFactoryRegistry())
        if (!entry.second->RegisterClasses())
            return 0;
    return 1;
}

int InitViewFactories()
{
    CRegKey layouts("Window Layouts", CRegKey::Read, CRegKey::User);
    // Both flags are read before the Init calls, so a factory can already rely on them there. Each
    // is 1 when the setting is absent.
    LoadFromWrkFiles = static_cast<int>(layouts.GetDword("LoadFromWrkFiles", 1));
    OnLoadCloseOld = static_cast<int>(layouts.GetDword("OnLoadCloseOld", 1));
    for (auto& entry : ViewFactoryRegistry())
        if (!entry.second->Init())
            return 0;
    return 1;
}

int TermViewFactories()
{
    // Views go first because they still use their factories. One whose CanCloseAll returns 0 stays
    // open through the Terminate calls.
    CloseClosableViews();
    for (auto& entry : ViewFactoryRegistry())
        if (!entry.second->Terminate())
            return 0;
    return 1;
}

int OpenAppView(int id)
{
    CAppViewFactory* factory = FindViewFactory(id);
    if (!factory)
        return 0;
    // Read before CreateOrActivate, which may change the active child and with it the answer.
    const int showMode = ActiveChildIsMaximised() ? 3 : 1;
    ::LockWindowUpdate(FrameWindow);
    if (CAppView* view = factory->CreateOrActivate())
    {
        // The view open so far hands its state to the new one.
        if (CAppView* other = factory->FindOtherView(view))
            other->SaveViewData();
        // With a second view open, this reads back what that view has just saved; otherwise it
        // reads the type's last stored state. Swapping the two steps would give the new view older
        // data.
        view->LoadViewData();
        view->ShowViewWindow(showMode);
    }
    ::LockWindowUpdate(nullptr);
    return 1;
}

int IsAppViewOpen(int id)
{
    CAppViewFactory* factory = FindViewFactory(id);
    return factory ? factory->IsOpen() : 0;
}

int HasLiveView(int id)
{
    CAppViewFactory* factory = FindViewFactory(id);
    if (!factory)
        return 0;
    // This looks for actual view objects, whereas IsAppViewOpen asks the factory, whose IsOpen
    // returns 0 unless the type overrides it.
    for (int i = 0; i < LiveViews.GetCount(); ++i)
        if (LiveViews.GetAt(i)->GetFactory() == factory)
            return 1;
    return 0;
}

int StartViewRegistry()
{
    RegisterViewFactories();
    // If a window class fails to register, InitViewFactories does not run and the two layout flags
    // keep their initial values.
    return RegisterViewClasses() && InitViewFactories();
}

void TerminateViewRegistry()
{
    TermViewFactories();
}
