// The MIDI file tests whose other half runs on the host (ctest steps
// smf.tool_files, smf.check_written and smf.playback): files that midicsv's
// csvmidi and mido made are read here and their events printed for the host
// to compare with what midicsv reads in them; songs written here are read
// there by midicsv and mido; files read here are saved again for the host to
// check that they play alike. Each runs only when its host step names the
// folder.
#include "SmfSongDump.h"
#include "SmfTestSupport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "util/files/BufDiskFile.h"
#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/realtime/record/SysxChunks.h"

using namespace SmfTest;

namespace
{
std::string FolderFromEnvironment(const char* name)
{
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(name, folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(folder);
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

CEvent At(CEvent event, long time, int chan = -1)
{
    event.SetTime(time);
    if (chan >= 0)
        event.SetMidiChan(chan);
    return event;
}

CEvent NoteOf(int key, int vel, int dur)
{
    CEvent note(CEvent::Note);
    note.SetKey(key);
    note.SetVel(vel);
    note.SetDur(static_cast<uint16_t>(dur));
    return note;
}

CStream* NewStream(CSeq* song, int number)
{
    return CStream::Create(CTrack::Create(song, number), 1, CStream::RecordInTrack);
}

// The notes a song plays, one line each: its time in seconds (from the
// song's tempo map), channel and key.
std::string NotesInSeconds(CSeq* song)
{
    const long rate = 100000; // ticks become hundred-thousandths of a second
    std::string text;
    for (int t = 0; t < song->GetTracks()->GetCount(); ++t)
    {
        const CTrack* track = song->GetTracks()->GetAt(t);
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long time;
                const CEvent& e = stream->GetRefAt(i, &time);
                if (e.GetType() != CEvent::Note)
                    continue;
                const int chan = track->GetChan() >= 0 && track->GetChan() <= 15 ? track->GetChan() : e.GetMidiChan();
                char line[80];
                std::snprintf(line, sizeof line, "note %.5f %d %d\n",
                              song->GetTempoMap()->Tick2Sample(time + track->GetTimePlus(), rate) / double(rate), chan,
                              e.GetKey());
                text += line;
            }
        }
    }
    return text;
}

void Append(CStream* stream, const CEvent& event)
{
    stream->InsertAt(stream->IndexForTimeGT(event.GetTime()), event);
}

// Songs that exercise what the writer writes: notes of several tracks and
// channels (more than 127 sounding at once in one of them), the channel
// messages, parameter changes, patch changes with banks, texts, lyrics,
// markers, inline and bank system-exclusive data, tempo, meter and key
// changes.
void FillSong(CSeq* song, int which)
{
    song->SetPPQ(which == 0 ? 120 : 96);
    CTempoMap* tempo = song->GetTempoMap();
    tempo->Add(CTempo(0, 12000));
    tempo->Add(CTempo(960, 9000));
    tempo->Add(CTempo(2000, 15000));
    CMeterMap* meter = song->GetMeterMap();
    meter->Add(CMeterKey(3, 6, CMeterKey::Eighth, -3));
    meter->Add(CMeterKey(5, 6, CMeterKey::Eighth, 2));
    meter->Add(CMeterKey(7, 2, CMeterKey::Half, 2));
    for (int t = 0; t < 3; ++t)
    {
        CStream* stream = NewStream(song, t + 1);
        for (int i = 0; i < 200; ++i)
            Append(stream, At(NoteOf(30 + (i * 7 + t * 13) % 60, 1 + (i * 37) % 127, 5 + (i * 11) % 300),
                              i * 23 + t * 5, (t * 3 + i) % 12));
        Append(stream, At(CEvent(CEvent::Control, 7, 90 - t), 100, t));
        Append(stream, At(CEvent(CEvent::Patch, -1, 10 + t), 200, t));
        Append(stream, At(CEvent(CEvent::Wheel, 0x2345), 300, t));
        Append(stream, At(CEvent(CEvent::ChanAft, 44), 310, t));
        Append(stream, At(CEvent(CEvent::KeyAft, 60, 55), 320, t));
        Append(stream, At(CEvent(CEvent::RPN, 0, 256 + t), 330, t));
        Append(stream, At(CEvent(CEvent::NRPN, 130, 1000 + t), 335, t));
        CEvent banked(CEvent::Patch, 130 + t, 20 + t);
        Append(stream, At(banked, 340, t));
        Append(stream, At(CEvent(CEvent::Text, "Verse"), 150 + t));
        Append(stream, At(CEvent(CEvent::Lyric, "Hel-"), 160 + t));
        Append(stream, At(CEvent(CEvent::Lyric, "lo"), 170 + t));
    }
    CMarkerMap* markers = song->GetMarkerMap();
    for (int m = 0; m < 2; ++m)
    {
        CMarker marker(0, m, m ? "Hit" : "Chorus");
        markers->SetTickTime(marker, 700 + 480 * m);
        markers->Add(marker);
    }
    // 200 notes sounding together (channels of their own, so that no two
    // notes of one key and channel overlap: a file cannot tell such notes
    // apart).
    CStream* chord = NewStream(song, 9);
    for (int i = 0; i < 200; ++i)
        Append(chord, At(NoteOf(20 + i % 100, 100, 500 + i), 3000 + i, 12 + i / 100));
    const uint8_t inlineData[] = {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7};
    Append(chord, At(CEvent(CEvent::SysxData, inlineData, sizeof inlineData), 3500));
    CSysxBank* sent = CSysxBank::Create(song, 0);
    const BYTE setup[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x00, 0x0F, 0xF7};
    sent->AppendData(setup, sizeof setup);
    sent->SetIsAutoSend(1);
    CSysxBank* dump = CSysxBank::Create(song, 3);
    std::vector<BYTE> big(400, 0x22);
    big.front() = 0xF0;
    big.back() = 0xF7;
    dump->AppendData(big.data(), static_cast<unsigned long>(big.size()));
    Append(chord, At(CEvent(CEvent::SysxBank, 3), 4000));
    // A long message as recording keeps it: events of at most 255 bytes
    // at one time.
    std::vector<uint8_t> recorded(300);
    for (size_t i = 0; i < recorded.size(); ++i)
        recorded[i] = static_cast<uint8_t>((i * 5) & 0x7F);
    recorded.front() = 0xF0;
    recorded.back() = 0xF7;
    AppendSysxChunks(NewStream(song, 10), 4100, recorded.data(), static_cast<int>(recorded.size()));
}
}

TEST(SmfToolFiles, LoadWithTheRightEvents)
{
    const std::string folder = FolderFromEnvironment("VLW_SMF_TOOLS");
    if (folder.empty())
        GTEST_SKIP() << "VLW_SMF_TOOLS is not set: the ctest step smf.tool_files runs this";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    int read = 0;
    do
    {
        const std::string name = found.cFileName;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string kind = name.substr(dot);
        if (kind != ".mid" && kind != ".rmi")
            continue;
        CBufDiskFile file;
        ASSERT_TRUE(file.Open((folder + "\\" + name).c_str(), CFile::OpenRead)) << name;
        CSeq* song = CSeq::Create();
        CSeq::FileResult result = CSeq::Ok;
        if (kind == ".rmi")
            ReadRmid(file, song, result);
        else
            ReadSmf(file, song, result);
        file.Close();
        EXPECT_EQ(CSeq::Ok, result) << name;
        EXPECT_TRUE(WriteText(folder + "\\" + name.substr(0, dot) + ".got", DumpSong(song, true))) << name;
        EXPECT_TRUE(WriteText(folder + "\\" + name.substr(0, dot) + ".ppq", std::to_string(song->GetPPQ()))) << name;
        CSeq::Destroy(song);
        ++read;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    EXPECT_GE(read, 9);
}

TEST(SmfHostOutput, WritesFilesForTheToolCheck)
{
    const std::string folder = FolderFromEnvironment("VLW_SMF_OUT");
    if (folder.empty())
        GTEST_SKIP() << "VLW_SMF_OUT is not set: the ctest step smf.written_check runs this";
    SmfOptionsGuard guard;
    SetSmfOptions(DefaultSmfOptions());
    for (int which = 0; which < 2; ++which)
    {
        for (int format = 0; format < 2; ++format)
        {
            CSeq* song = CSeq::Create();
            FillSong(song, which);
            const std::string base = folder + "\\song" + std::to_string(which) + "-format" + std::to_string(format);
            CBufDiskFile file;
            ASSERT_TRUE(file.Open((base + ".mid").c_str(), CFile::OpenCreate));
            CSeq::FileResult result = CSeq::Ok;
            if (format == 0)
                WriteSmf0(file, song, result);
            else
                WriteSmf1(file, song, result);
            EXPECT_TRUE(file.Close());
            EXPECT_EQ(CSeq::Ok, result);
            EXPECT_TRUE(WriteText(base + ".expect", DumpSong(song)));
            CSeq::Destroy(song);
        }
    }
}

TEST(SmfPlayback, LoadsPlaysAndSavesInBothFormats)
{
    const std::string folder = FolderFromEnvironment("VLW_SMF_PLAY");
    if (folder.empty())
        GTEST_SKIP() << "VLW_SMF_PLAY is not set: the ctest step smf.playback runs this";
    SmfOptionsGuard guard;
    SetSmfOptions(DefaultSmfOptions());
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.mid").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    int read = 0;
    do
    {
        const std::string name = found.cFileName;
        const std::string base = folder + "\\" + name.substr(0, name.rfind('.'));
        CSeq* song = CSeq::Create();
        CBufDiskFile file;
        ASSERT_TRUE(file.Open((folder + "\\" + name).c_str(), CFile::OpenRead)) << name;
        CSeq::FileResult result = CSeq::Ok;
        ReadSmf(file, song, result);
        file.Close();
        EXPECT_EQ(CSeq::Ok, result) << name;
        EXPECT_TRUE(WriteText(base + ".song", NotesInSeconds(song))) << name;
        for (int format = 0; format < 2; ++format)
        {
            CBufDiskFile saved;
            ASSERT_TRUE(saved.Open((base + ".format" + std::to_string(format)).c_str(), CFile::OpenCreate)) << name;
            result = CSeq::Ok;
            if (format == 0)
                WriteSmf0(saved, song, result);
            else
                WriteSmf1(saved, song, result);
            EXPECT_TRUE(saved.Close()) << name;
            EXPECT_EQ(CSeq::Ok, result) << name << " format " << format;
        }
        CSeq::Destroy(song);
        ++read;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    EXPECT_GE(read, 6);
}

// Each file is opened and saved in format 0 and in format 1 as a user does
// it (CSeq::Load, CSeq::Save), then each save is opened and saved again,
// three saves in all: NAME.f0-1.mid to NAME.f0-3.mid, NAME.f1-1.mid to
// NAME.f1-3.mid, in each folder of VLW_SMF_FIXED (separated by ';'). The
// host step smf.fixed_point compares them by bytes and by what plays.
TEST(SmfFixedPoint, SavesEachFileThreeTimesInBothFormats)
{
    const std::string folders = FolderFromEnvironment("VLW_SMF_FIXED");
    if (folders.empty())
        GTEST_SKIP() << "VLW_SMF_FIXED is not set: the ctest step smf.fixed_point runs this";
    SmfOptionsGuard guard;
    SetSmfOptions(DefaultSmfOptions());
    std::vector<std::pair<std::string, std::string>> files; // folder, name
    for (size_t start = 0; start < folders.size();)
    {
        const size_t end = std::min(folders.find(';', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((folder + "\\*.mid").c_str(), &found);
        ASSERT_NE(INVALID_HANDLE_VALUE, find) << folder;
        do
            files.push_back({folder, found.cFileName});
        while (FindNextFileA(find, &found));
        FindClose(find);
    }
    int saved = 0;
    for (const auto& [folder, name] : files)
    {
        const std::string base = folder + "\\" + name.substr(0, name.rfind('.'));
        for (int format = 0; format < 2; ++format)
        {
            std::string from = folder + "\\" + name;
            for (int round = 1; round <= 3; ++round)
            {
                const std::string to = base + ".f" + std::to_string(format) + "-" + std::to_string(round) + ".mid";
                CSeq* song = CSeq::Create();
                CBufDiskFile in;
                ASSERT_TRUE(in.Open(from.c_str(), CFile::OpenRead)) << from;
                EXPECT_EQ(CSeq::Ok, song->Load(in, from.c_str())) << from;
                in.Close();
                song->SetFileType(format == 0 ? CSeq::MidiFile0 : CSeq::MidiFile1);
                CBufDiskFile out;
                ASSERT_TRUE(out.Open(to.c_str(), CFile::OpenCreate)) << to;
                EXPECT_EQ(CSeq::Ok, song->Save(out)) << to;
                EXPECT_TRUE(out.Close()) << to;
                CSeq::Destroy(song);
                from = to;
                ++saved;
            }
        }
    }
    EXPECT_GE(saved, 6 * 7);
}
