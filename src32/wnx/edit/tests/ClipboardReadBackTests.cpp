// Copy seen from another program: a second process (nxclipreader.exe) opens
// the Windows clipboard after a Copy of a song region and writes each
// format it finds there into a folder; the formats read back into songs
// holding the copied region. The host-side check reads the "Standard MIDI
// File" form with midicsv.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/tests/ClipEditFixture.h"
#include "src32/wnx/edit/tests/ClipboardTestSong.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "tests/support/process/PumpedProcess.h"
#include "util/files/MemFile.h"

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A song read from a clipboard image, or null when it does not read.
CSeq* LoadImage(const std::string& bytes)
{
    CSeq* song = CSeq::Create();
    if (!song || bytes.empty())
        return song ? (CSeq::Destroy(song), nullptr) : nullptr;
    CMemFile file(256);
    file.Open(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), static_cast<long>(bytes.size()));
    const bool loaded = song->Load(file, nullptr) == CSeq::Ok;
    unsigned char* block = nullptr;
    long length = 0;
    file.Close(&block, &length);
    if (!loaded)
    {
        CSeq::Destroy(song);
        return nullptr;
    }
    return song;
}

// Times and keys of a clip's events, "time:key" each.
std::string TimesAndKeys(const CStream* clip)
{
    std::string text;
    for (int i = 0; clip && i < clip->GetLength(); ++i)
        text += std::to_string(clip->GetAt(i).GetTime()) + ":" + std::to_string(clip->GetAt(i).GetKey()) + " ";
    return text;
}

class ClipboardReadBack : public ClipEdit
{
protected:
    void SetUp() override
    {
        ClipEdit::SetUp();
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "nxedit-clipread-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const char* name : {"formats.txt", "CF_NORVANTA_40.bin", "CF_VLWSEQ.bin", "Standard MIDI File.bin"})
            ::DeleteFileA((m_folder + "\\" + name).c_str());
        ::RemoveDirectoryA(m_folder.c_str());
        ClipEdit::TearDown();
    }

    // Runs the reader beside the test program and pumps this thread's
    // messages meanwhile: the frame renders each format the reader asks for.
    void RunReader()
    {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        folder = folder.substr(0, folder.find_last_of("\\/") + 1);
        const vlwtest::PumpedProcessResult reader =
            vlwtest::RunPumpingMessages("\"" + folder + "nxclipreader.exe\" \"" + m_folder + "\"", 60000);
        ASSERT_TRUE(reader.started) << "the reader did not start";
        EXPECT_TRUE(reader.ended) << "the reader did not end";
        EXPECT_EQ(0u, reader.exitCode) << "the reader failed";
    }
    std::string Format(const char* name) { return ReadBytes(m_folder + "\\" + name + ".bin"); }

    std::string m_folder;
};

TEST_F(ClipboardReadBack, ASecondProgramGetsTheCopiedRegionInEachFormat)
{
    // Three notes of the lead (62, 63, 64 at 960..2399) and the marker
    // "Intro" at From.
    SelectTrackRange(1, 960, 2399);
    CCmdCopy copy;
    ASSERT_TRUE(copy.Execute(sel));
    ASSERT_NE(nullptr, ClipboardSong.song);
    EXPECT_EQ(frame.m_frame, ::GetClipboardOwner());
    const std::string copied = DumpSong(ClipboardSong.song);

    RunReader();
    EXPECT_EQ("CF_NORVANTA_40\nCF_VLWSEQ\nStandard MIDI File\n", ReadBytes(m_folder + "\\formats.txt"));

    const std::string expected = "0:62 480:63 960:64 ";
    struct
    {
        const char* format;
        bool texts; // the older work format leaves the song's texts out
        bool midi;
        int lead; // the lead's track number read back (a MIDI file's tracks count from 0)
    } const kForms[] = {
        {"CF_NORVANTA_40", true, false, 1}, {"CF_VLWSEQ", false, false, 1}, {"Standard MIDI File", true, true, 0}};
    for (const auto& form : kForms)
    {
        SCOPED_TRACE(form.format);
        const std::string image = Format(form.format);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(form.midi, image.compare(0, 4, "MThd") == 0);
        CSeq* song = LoadImage(image);
        ASSERT_NE(nullptr, song);
        EXPECT_EQ(480, song->GetPPQ());
        EXPECT_EQ(expected, TimesAndKeys(ClipOfTrack(song, form.lead))) << DumpSong(song);
        EXPECT_EQ(1, song->GetTracks()->GetCount()) << "the bass was not selected";
        ASSERT_EQ(1, song->GetMarkerMap()->GetLength());
        EXPECT_EQ(0, song->GetMarkerMap()->GetAt(0).GetRawTime());
        if (form.texts)
        {
            EXPECT_STREQ("Intro", song->GetMarkerMap()->GetAt(0).GetName());
        }
        if (!form.midi && form.texts)
        {
            EXPECT_EQ(copied, DumpSong(song));
        }
        CSeq::Destroy(song);
    }
    // Copy changed nothing, and rendering left the clipboard song as it was.
    EXPECT_EQ(dump0, DumpSong(frame.m_song));
    EXPECT_EQ(copied, DumpSong(ClipboardSong.song));

    // For the host-side check: the MIDI form as the second program got it.
    if (const char* out = std::getenv("VLW_CLIPBOARD_OUT"))
    {
        const std::string midi = Format("Standard MIDI File");
        std::ofstream(std::string(out) + "\\copy.mid", std::ios::binary)
            .write(midi.data(), static_cast<long>(midi.size()));
    }
}

} // namespace
