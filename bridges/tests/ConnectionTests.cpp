// A thunk connection that fails at attach: the bridge does not load, and
// the libraries that load it report what they report for a missing core.
#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/core/WaveCoreChoice.h"
#include "bridges/tests/BridgeTestSupport.h"

#include <fstream>

using namespace bridge_test;

namespace {

const struct
{
    const char* bridge;
    const char* library16;
    const char* recorder;
    const char* otherRecorder;
} kBridges[] = {
    {"Bridge16.DLL", "VLWSEQ16", "RecordSeq16.DLL", "RecordWave16.DLL"},
    {"WaveBridge16.DLL", "WAVECORE16", "RecordWave16.DLL", "RecordSeq16.DLL"},
};

TEST(BridgeConnection, AFailedConnectionMakesTheBridgeFailToLoad)
{
    for (const auto& b : kBridges) {
        SCOPED_TRACE(b.bridge);
        // No 16-bit side at all.
        ChooseSixteenBitSide(b.library16, ProgramFolder() + "NoSuchCore16.DLL");
        EXPECT_EQ(LoadLibraryA(b.bridge), nullptr);
        // A 16-bit side whose record belongs to another thunk description.
        ChooseSixteenBitSide(b.library16, ProgramFolder() + b.otherRecorder);
        EXPECT_EQ(LoadLibraryA(b.bridge), nullptr);
        // Its own side connects.
        ChooseSixteenBitSide(b.library16, ProgramFolder() + b.recorder);
        HMODULE loaded = LoadLibraryA(b.bridge);
        EXPECT_NE(loaded, nullptr);
        if (loaded)
            FreeLibrary(loaded);
    }
}

TEST(BridgeConnection, WithoutItsSixteenBitSideTheEngineLibraryDoesNotLoad)
{
    // A copy of the engine library in a folder of this process, whose
    // settings name the bridge as the core.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%sbridges_seqeng_%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    const std::string engine = std::string(folder) + "\\SEQENG.DLL";
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "SEQENG.DLL").c_str(), engine.c_str(), FALSE));
    {
        std::ofstream ini(std::string(folder) + "\\VLWSEQ.INI");
        ini << "[Options]\r\nCore=" << ProgramFolder() << "Bridge16.DLL\r\n";
    }
    ChooseSixteenBitSide("VLWSEQ16", ProgramFolder() + "NoSuchCore16.DLL");
    EXPECT_EQ(LoadLibraryA(engine.c_str()), nullptr) << "the engine's attach fails without its core";
    ChooseSixteenBitSide("VLWSEQ16", ProgramFolder() + "RecordSeq16.DLL");
    HMODULE loaded = LoadLibraryA(engine.c_str());
    EXPECT_NE(loaded, nullptr);
    if (loaded)
        FreeLibrary(loaded);
    DeleteFileA(engine.c_str());
    DeleteFileA((std::string(folder) + "\\VLWSEQ.INI").c_str());
    RemoveDirectoryA(folder);
}

TEST(BridgeConnection, WithoutItsSixteenBitSideTheDriverHasNoWaveCore)
{
    ChooseSixteenBitSide("WAVECORE16", ProgramFolder() + "NoSuchCore16.DLL");
    WaveCoreChoice choice;
    EXPECT_EQ(ChooseWaveCore(16, VER_PLATFORM_WIN32_NT, &choice), E_FAIL);
    EXPECT_EQ(choice.core, nullptr);

    // Connected, the bridge is the core once its Init answers nonzero.
    ChooseSixteenBitSide("WAVECORE16", ProgramFolder() + "RecordWave16.DLL");
    Recorder recorder(ProgramFolder() + "RecordWave16.DLL");
    ASSERT_TRUE(recorder.Loaded());
    recorder.Clear();
    EXPECT_EQ(ChooseWaveCore(16, VER_PLATFORM_WIN32_NT, &choice), E_FAIL) << "Init answered 0";
    recorder.Answer(27, 1);
    ASSERT_EQ(ChooseWaveCore(16, VER_PLATFORM_WIN32_NT, &choice), S_OK);
    EXPECT_EQ(choice.kind, WaveCore16);
    ReleaseWaveCore(&choice);
}

} // namespace
