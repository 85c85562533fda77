/*
 * Opens the sequencing engine with its audio driver, creates the current song, and takes both down
 * again. OpenEngine settles the registry and the driver path first, because the engine is opened
 * with that path. All opening and closing goes through the replaceable entry g_engine, while
 * g_engineOpen records whether there is anything to close. CloseEngine stops the users of the
 * engine and the song before it destroys the song and closes the engine.
 */
#include "src32/wnx/shell/nxinit/Engine.h"

#include <cstring>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/migration/MigrationWizard.h"
#include "src32/wnx/shell/nxinit/NoteSpeller.h"
#include "src32/wnx/shell/program/EngineServices.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/ProductKeys.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

const EngineEntry kSeqEngine = {SeqOpen, SeqClose};
const EngineEntry* g_engine = &kSeqEngine;
bool g_engineOpen = false;

} // namespace

void (*MigrationWizardStep)() = RunMigrationWizard;

namespace {
// The frame closes the engine at the end of a Windows session through the
// program's engine entry.
const bool engineEntryFilledIn = [] {
    // Runs during static initialisation, so the entry is filled in before WinMain begins.
    CloseEngineEntry = CloseEngine;
    return true;
}();
} // namespace

const EngineEntry* SetEngineEntry(const EngineEntry* entry)
{
    const EngineEntry* previous = g_engine;
    g_engine = entry ? entry : &kSeqEngine;
    return previous;
}

std::string AudioDriverPath()
{
    char path[MAX_PATH] = "";
    GetIniString(nullptr, "AudExtDLL", "", path, sizeof path);
    // The name is matched with its case, anywhere in the path: "C:\APP\vlwaudmm.dll" in small
    // letters counts as another library and is replaced.
    if (!path[0] || !std::strstr(path, "VLWAUDMM.DLL"))
    {
        const std::string beside = ProgramFile("VLWAUDMM.DLL");
        PutIniString(nullptr, "AudExtDLL", beside.c_str());
        return beside;
    }
    return path;
}

int OpenEngine()
{
    UpgradeRegistryKeys();
    {
        CRegKey machine("", CRegKey::Write, CRegKey::Machine, 1);
        // Offered once per machine, whatever the user chose.
        if (machine.GetDword("Migrated Existing Preferences", 0) == 0)
        {
            if (MigrationWizardStep)
                MigrationWizardStep();
            // Set only after the wizard returns, so a program that ends during the wizard offers
            // it again at the next start.
            machine.SetDword("Migrated Existing Preferences", 1);
        }
    }

    const std::string driver = AudioDriverPath();
    // The audio failures show their message and break, so the program goes on with the engine
    // open. An engine already open and an unknown result return 0 with g_engineOpen still false,
    // which makes a later CloseEngine do nothing.
    switch (g_engine->open(driver.c_str(), 4))
    {
    case SeqOpenOk:
        break;
    case SeqOpenAlreadyOpen:
        ErrorBoxId(IDS_ENGINE_ALREADY_OPEN);
        return 0;
    case SeqOpenNoAudioDriver:
        ErrorBoxId(IDS_AUDIO_DRIVER_MISSING);
        break;
    case SeqOpenBadAudioVersion:
        ErrorBoxId(IDS_AUDIO_DRIVER_VERSION);
        break;
    case SeqOpenAudioOutOfMemory:
        ErrorBoxId(IDS_AUDIO_OUT_OF_MEMORY);
        break;
    case SeqOpenAudioDeviceFailed:
        ErrorBoxId(IDS_AUDIO_DEVICE_FAILED);
        break;
    default:
        ErrorBoxId(IDS_UNKNOWN_ENGINE_ERROR);
        return 0;
    }
    g_engineOpen = true;

    MidiActivityInit();
    SeqSetIDiatonicString(&IOurDiatonicString);
    LoadSoundFontSupport();

    CurrentSeq = CSeq::Create();
    if (!CurrentSeq)
    {
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        // What started above stops again before the engine closes: the
        // activity monitor's thread would otherwise poll a closed engine.
        UnloadSoundFontSupport();
        MidiActivityShutdown();
        SeqSetIDiatonicString(nullptr);
        g_engine->close();
        g_engineOpen = false;
        return 0;
    }
    // The value code gets the same song pointer, which CloseEngine clears before the song is
    // destroyed.
    SetValueSong(CurrentSeq);
    return 1;
}

void CloseEngine()
{
    if (!g_engineOpen)
        return;
    // Cleared before the work starts, so a second call, even one made during the shutdown, returns
    // at once.
    g_engineOpen = false;
    UnloadSoundFontSupport();
    // Its thread asks the engine: it ends before the engine closes.
    MidiActivityShutdown();
    // The transport lets go of the song before it is destroyed below.
    CTransport::SetPlaySeq(nullptr);
    // The selection over the song goes with it.
    DestroyAppSelection();
    SetValueSong(nullptr);
    if (CurrentSeq)
    {
        CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
    }
    // The speller is withdrawn while the engine is still open, before the last step closes it.
    SeqSetIDiatonicString(nullptr);
    g_engine->close();
}
