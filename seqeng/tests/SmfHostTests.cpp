// The MIDI file tests whose other half runs on the host (ctest steps
// smf.tool_files and smf.written_check): files that midicsv's csvmidi and
// mido made are read here and their events printed for the host to compare
// with what midicsv reads in them; songs written here are read there by
// midicsv and mido. Each runs only when its host step names the folder.
#include "SmfSongDump.h"
#include "SmfTestSupport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <sstream>

#include "util/files/BufDiskFile.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"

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

void Append(CStream* stream, const CEvent& event)
{
    stream->InsertAt(stream->IndexForTimeGT(event.GetTime()), event);
}

// Songs that exercise what the writer writes: notes of several tracks and
// channels (more than 127 sounding at once in one of them), the channel
// messages, inline and bank system-exclusive data, tempo, meter and key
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
        EXPECT_TRUE(WriteText(folder + "\\" + name.substr(0, dot) + ".got", DumpSong(song))) << name;
        CSeq::Destroy(song);
        ++read;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    EXPECT_GE(read, 5);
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
