// Helpers of the work-file tests that need audio: the engine open on the
// tests' driver with wave files on the disk, the songs' effects from the
// tests' own factory, clips over hand-made wave files placed in streams, and
// a comparison of saved images that sets aside the audio engine's names of
// its audio bodies (taken from memory addresses, so they differ from one
// load to the next).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EventTestValues.h"
#include "FxTestFactory.h"
#include "WorkFileImage.h"
#include "audio/engine/tests/ArchiveTestSupport.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"

namespace WorkTest
{
class AudioFixture : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        CSeqAudBridge::UseFxFactory(&factory);
    }
    void TearDown() override
    {
        // Songs hold clips and effects: they go before the engine closes.
        for (CSeq* song : m_songs)
            CSeq::Destroy(song);
        m_songs.clear();
        CSeqAudBridge::UseAudioEngineFxFactory();
        ArchiveTest::TearDown();
    }

    // A new song of the fixture's.
    CSeq* NewSong(CSeq::FileType type = CSeq::WorkFile)
    {
        CSeq* song = CSeq::Create();
        song->SetFileType(type);
        m_songs.push_back(song);
        return song;
    }
    // A song loaded from the image, kept by the fixture.
    CSeq* LoadSong(const Bytes& image, CSeq::FileResult* result, const char* path = "")
    {
        CSeq* song = Load(image, result, path);
        m_songs.push_back(song);
        return song;
    }

    // A Wave event at time holding a new handle on the clip.
    static void AddWave(CStream* stream, const CAudEvent* clip, long time, int velocity = -1)
    {
        CEvent wave(clip->CreateClone());
        wave.SetTime(time);
        if (velocity >= 0)
            wave.SetVel(velocity);
        stream->InsertAt(stream->IndexForTimeGT(time), wave);
    }

    // Gives the song something for every record the current writer makes:
    // song-wide values, texts, bags, maps, a bank, effects, and tracks with
    // notes, a patch with its bank, a parameter change, a lyric, a layout,
    // linked clips, a coloured clip, system-exclusive data and audio clips.
    // The clips' wave files are named after prefix.
    void FillWithEveryRecord(CSeq* song, const std::string& prefix = "")
    {
        SetSongWideValues(song);
        AddTracks(song, prefix);
    }

    FxTest::Factory factory;
    std::vector<CSeq*> m_songs;

private:
    void AddBag(CSeq* song, const char* name, const std::string& data)
    {
        CSeqBag* bag = CSeqBag::Create();
        bag->SetName(name);
        bag->SetData(data.data(), static_cast<long>(data.size()));
        song->GetBags()->Add(bag);
    }

    void SetSongWideValues(CSeq* song)
    {
        song->SetPPQ(480);
        song->SetNow(1234);
        song->SetClockSource(CSeq::ClockSmpte);
        song->SetMarkMIDI(1);
        CSeqOutputProps output = *song->GetOutputProps();
        output.m_nLocateDelay = 3;
        output.m_bSendSongPosition = 1;
        output.m_bSendMidiSync = 1;
        output.m_bStartNeverContinue = 1;
        output.m_nSyncPort = 2;
        output.m_bMmcOn = 1;
        output.m_nMmcDeviceNumber = 17;
        song->SetOutputProps(output);
        CSeqShuttleProps shuttle = *song->GetShuttleProps();
        shuttle.m_bStopAtOn = 1;
        shuttle.m_lStopAtTime = 99999;
        shuttle.m_bRewindToOn = 1;
        shuttle.m_lRewindToTime = 480;
        shuttle.m_bRestartOn = 1;
        song->SetShuttleProps(shuttle);
        CSeqInputProps input = *song->GetInputProps();
        input.m_nEventMask = 0x7F;
        input.m_nChannelMask = 0x0F0F;
        song->SetInputProps(input);
        song->GetChan2Track()->m_bEnabled = 1;
        song->GetChan2Track()->m_abTrack[3] = 7;
        CMetronome* click = song->GetMetronome();
        click->SetIsOnDuringPlay(1);
        click->SetCountInMeasures(2);
        click->SetUsePCSpeaker(1);
        click->SetMidiHiKey(76);
        click->SetMidiDurF8(9);
        click->SetPort(3);
        CMidiEcho* echo = song->GetMidiEcho();
        echo->SetMode(CMidiEcho::ModeManual);
        echo->SetPort(2);
        echo->SetKeyPlus(-12);
        *song->GetTitleString() = "Round Trip";
        *song->GetSubTitleString() = "for the tests";
        *song->GetInstructionsString() = "play it twice";
        *song->GetAuthorString() = "A. Composer";
        *song->GetCopyrightString() = "(c) nobody";
        *song->GetKeywordsString() = "test";
        *song->GetCommentsString() = "first line\r\nsecond line";
        song->SetCommentsPopupOnFileOpen(1);
        AddBag(song, "FILESTATS", "stats");
        AddBag(song, "FADERS", "faders");
        AddBag(song, "WindowInstanceData", std::string("layout\0bytes", 12));
        song->SetSoundFontFileName(0, "C:\\SOUNDS\\GM.SF2");
        song->SetSoundFontFileName(5, "drums.sf2");

        CTempoMap* tempo = song->GetTempoMap();
        tempo->Add(CTempo(1920, 14050));
        tempo->Add(CTempo(3840, 9000));
        tempo->SetSmpteFormat(CTempoMap::Smpte25);
        tempo->SetFrameOffset(250);
        tempo->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
        CMeterMap* meter = song->GetMeterMap();
        meter->Add(CMeterKey(3, 3, CMeterKey::Quarter, -2));
        meter->Add(CMeterKey(7, 6, CMeterKey::Eighth, 3));
        CMarkerMap* markers = song->GetMarkerMap();
        markers->Add(CMarker(0, 0, "Intro"));
        CMarker locked(0, 1, "Locked");
        markers->SetTickTime(locked, 2880);
        markers->Add(locked);

        CSysxBank* bank = CSysxBank::Create(song, 3);
        const uint8_t reset[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
        bank->AppendData(reset, sizeof reset);
        bank->SetName("GM On");
        bank->SetIsAutoSend(1);
        bank->SetPort(1);

        IFxLoop* loop = nullptr;
        IFxChain* chain = nullptr;
        song->GetFxLoop(1, &loop, &chain, 0);
        loop->SetPostFader(1);
        const FxPlugInInfo echoPlugIn = FxTest::PlugInInfo(1, "Echo");
        chain->Insert(0, &echoPlugIn);
        static_cast<FxTest::Chain*>(chain)->At(0)->state = "loop state";
    }

    void AddTracks(CSeq* song, const std::string& prefix)
    {
        CTrack* piano = CTrack::Create(song, 1);
        piano->SetName("Piano");
        piano->SetPatch(5);
        piano->SetBank(1);
        piano->SetVolume(100);
        piano->SetPan(20);
        piano->SetChan(0);
        piano->SetTimePlus(-10);
        piano->SetBankSelectMethod(1);
        CStaveConfig staff;
        staff.SetSplitKey(60);
        piano->SetStaveConfig(staff);
        CStream* notes = CStream::Create(piano, 1, CStream::RecordInTrack);
        notes->SetName("verse");
        for (long t = 0; t < 3840; t += 240)
            notes->Append(TestEvents::NoteAt(t, 60 + static_cast<int>(t / 240)));
        CEvent patch(CEvent::Patch, 2, 7);
        patch.SetTime(3840);
        notes->Append(patch);
        CEvent rpn(CEvent::RPN, 0, 300);
        rpn.SetTime(3900);
        notes->Append(rpn);
        CEvent lyric(CEvent::Lyric, "la");
        lyric.SetTime(3900);
        notes->Append(lyric);

        CTrack* drums = CTrack::Create(song, 10);
        drums->SetName("Drums");
        drums->SetChan(9);
        drums->SetIsMute(1);
        CPercLayout* layout = CPercLayout::Create();
        layout->SetMapping(36, 65, 2, 1, 0);
        drums->SetPercLayout(layout);
        CStream* beat = CStream::Create(drums, 1, CStream::RecordInTrack);
        beat->SetColor(0x00C08040);
        for (long t = 0; t < 1920; t += 480)
            beat->Append(TestEvents::NoteAt(t, 36));
        // The same beat again on two tracks.
        beat->CreateCopy(drums, CStream::CopyEventsLink, CStream::CopyPropsAll)->SetStartTime(1920);
        CTrack* more = CTrack::Create(song, 11);
        more->SetIsArchived(1);
        beat->CreateCopy(more, CStream::CopyEventsLink, CStream::CopyPropsAll)->SetStartTime(3840);
        CStream* sysx = CStream::Create(more, 1, CStream::RecordInTrack);
        const uint8_t message[] = {0xF0, 0x43, 0x10, 0xF7};
        CEvent data(CEvent::SysxData, message, sizeof message);
        data.SetTime(100);
        sysx->Append(data);
        CEvent bankRef(CEvent::SysxBank, 3);
        bankRef.SetTime(0);
        sysx->InsertAt(0, bankRef);

        CTrack* vocals = CTrack::Create(song, 20);
        vocals->SetName("Vocals");
        vocals->SetPort(-1);
        vocals->SetVolume(110);
        IFxInsert* insert = nullptr;
        IFxChain* chain = nullptr;
        vocals->GetFxInsert(&insert, &chain, 1);
        insert->SetValue(4);
        const FxPlugInInfo reverb = FxTest::PlugInInfo(2, "Reverb");
        chain->Insert(0, &reverb);
        static_cast<FxTest::Chain*>(chain)->At(0)->state = "insert state";
        CStream* takes = CStream::Create(vocals, 1, CStream::RecordInTrack);
        CAudEvent* first = RampClip(prefix + "vocal1.wav", 100, 200);
        first->SetDescription("take 1");
        AddWave(takes, first, 0, 90);
        AddWave(takes, RampClip(prefix + "vocal2.wav", -500, 300), 1920);
        AddWave(takes, first, 3840);
    }
};

// The image with each audio body's identifier (as the audio chunk lists
// them) replaced by its place in the chunk, wherever the identifier stands.
inline Bytes WithBodiesNumbered(Bytes image)
{
    std::vector<int32_t> ids;
    for (const Record& r : Records(image))
        if (r.id == 33)
            for (const auto& body : ArchiveTestParse(r.payload).bodies)
                ids.push_back(body.id);
    for (size_t n = 0; n < ids.size(); ++n)
    {
        const int32_t marker = static_cast<int32_t>(0x0B0D0000 + n);
        for (size_t at = 0; at + 4 <= image.size(); ++at)
            if (std::memcmp(&image[at], &ids[n], 4) == 0)
                std::memcpy(&image[at], &marker, 4);
    }
    return image;
}
}
