/*
 * Starts and stops the sequencing engine and keeps g_srk.song in step with the transport's play
 * song. OpenEngine must succeed before there is a current song, and CloseEngine takes things down
 * in the reverse order.
 */
#include "playlist/app/engine/EngineBinding.h"

#include <climits>

#include "playlist/app/program/SrkGlobals.h"
#include "seqeng/model/instruments/DiatonicNoteNames.h"
#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "util/module/ModulePaths.h"

bool IsAcmVersionUsable(DWORD version)
{
    // The high word holds the major and minor version, the low word the build: 0x02000ABC is
    // refused whatever its build, 0x02010000 passes.
    return version > 0x0200FFFFu;
}

int CheckAcm()
{
    char found[MAX_PATH];
    if (!::SearchPathA(nullptr, "MSACM32.DLL", nullptr, sizeof found, found, nullptr))
        return 0;
    HMODULE acm = ::LoadLibraryA("MSACM32.DLL");
    if (!acm)
        return 0;
    int usable = 0;
    typedef DWORD(WINAPI * VersionFunction)();
    // The version is asked for while the library is still loaded; after FreeLibrary the function
    // pointer may be dangling.
    if (auto version = reinterpret_cast<VersionFunction>(::GetProcAddress(acm, "acmGetVersion")))
        usable = IsAcmVersionUsable(version()) ? 1 : 0;
    ::FreeLibrary(acm);
    return usable;
}

void GetAudioDriverPath(HINSTANCE module, char* path, int size)
{
    char ini[MAX_PATH];
    MakeExePathName(module, ini, sizeof ini, "DERIDOD.INI");
    ::GetPrivateProfileStringA("DerIdod", "AudExtDLL", "", path, size, ini);
    if (!path[0])
        MakeExePathName(module, path, size, "VLWAUDMM.DLL");
}

int OpenEngine(HINSTANCE module)
{
    char driver[MAX_PATH];
    GetAudioDriverPath(module, driver, sizeof driver);
    if (SeqOpen(driver, INT_MAX) != 0)
        return 0;
    g_srk.song = CSeq::Create();
    if (!g_srk.song)
    {
        // The engine is already open here, so a failed start closes it again and leaves nothing
        // for the caller to undo.
        SeqClose();
        return 0;
    }
    CTransport::SetPlaySeq(g_srk.song);
    return 1;
}

void ReadInstrumentFiles(HINSTANCE module)
{
    char path[MAX_PATH];
    if (MakeExePathName(module, path, sizeof path, "MASTER.INS"))
        SeqReadInstrumentFile(path);
    if (MakeExePathName(module, path, sizeof path, "INSTRMAP.INI"))
        CTheInstrMap::ReadFile(path);
}

void CloseEngine()
{
    // The transport is told to drop the song before the song is destroyed.
    CTransport::SetPlaySeq(nullptr);
    if (g_srk.song)
        CSeq::Destroy(g_srk.song);
    g_srk.song = nullptr;
    SeqSetIDiatonicString(nullptr);
    SeqClose();
}
