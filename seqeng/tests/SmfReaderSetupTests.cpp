// The MIDI file reader keeps how a file plays: its tempo until the first
// tempo event, conductor data of any chunk, the patch, volume and pan in
// force when the music starts, and system-exclusive changes at their times.
#include "SmfTestSupport.h"

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/sysx/SysxBank.h"

using namespace SmfTest;

namespace
{
class SmfReaderSetup : public SmfSongTest
{
protected:
    std::vector<std::pair<long, int>> Tempos() const
    {
        std::vector<std::pair<long, int>> tempos;
        const CTempoMap* map = song->GetTempoMap();
        for (int i = 0; i < map->GetLength(); ++i)
            tempos.push_back({map->GetAt(i).GetTime(), map->GetAt(i).GetBPM()});
        return tempos;
    }
    std::vector<int> KindsOf(int track) const
    {
        std::vector<int> kinds;
        for (const CEvent& e : EventsOf(track))
            kinds.push_back(e.GetType());
        return kinds;
    }
};

typedef std::vector<std::pair<long, int>> TempoList;

const std::string Tempo500000("\x07\xA1\x20", 3); // 120 BPM
const std::string Tempo600000("\x09\x27\xC0", 3); // 100 BPM
const std::string Tempo400000("\x06\x1A\x80", 3); // 150 BPM
const Bytes GmOn{0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes Fade{0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0xF7}; // master volume
const Bytes LongBody = Cat({Bytes(299, 0x11), {0xF7}});

Bytes SmfNoteAt(uint32_t delta, int chan)
{
    return Cat({Ev(delta, {static_cast<uint8_t>(0x90 | chan), 60, 100}), Ev(10, {static_cast<uint8_t>(0x80 | chan), 60, 0})});
}

Bytes Ctrl(uint32_t delta, int chan, int number, int value)
{
    return Ev(delta, {static_cast<uint8_t>(0xB0 | chan), static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
}

Bytes Program(uint32_t delta, int chan, int patch)
{
    return Ev(delta, {static_cast<uint8_t>(0xC0 | chan), static_cast<uint8_t>(patch)});
}
}

TEST_F(SmfReaderSetup, AFileWithoutATempoAtTheStartPlaysAt120UntilItsFirstTempo)
{
    const struct
    {
        const char* name;
        Bytes file;
        TempoList tempos;
    } cases[] = {
        {"no tempo", Format1(96, {Track(SmfNoteAt(0, 0))}), {{0, 12000}}},
        {"a tempo later", Format1(96, {Track(Cat({SmfNoteAt(0, 0), Meta(86, 0x51, Tempo400000)}))}), {{0, 12000}, {96, 15000}}},
        {"a tempo at 0", Format1(96, {Track(Cat({Meta(0, 0x51, Tempo600000), SmfNoteAt(0, 0)}))}), {{0, 10000}}},
        {"format 0", Cat({Header(0, 1, 96), Track(SmfNoteAt(0, 0))}), {{0, 12000}}},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(CSeq::Ok, Read(c.file)) << c.name;
        EXPECT_EQ(c.tempos, Tempos()) << c.name;
    }
}

TEST_F(SmfReaderSetup, ConductorDataOfEveryChunkOfAFormatOneFileCountsTheFirstChunkWinning)
{
    // The first chunk gives a 3/4 meter and 150 BPM at 0; the second a tempo
    // at 0 (outranked), a tempo at 192, a key of two sharps at 0 (no key of
    // the first chunk there) and a 4/4 meter at 0 (outranked); the third an
    // SMPTE offset and a key at 288 that keeps the 3/4 meter.
    ASSERT_EQ(CSeq::Ok,
              Read(Format1(96, {Track(Cat({Meta(0, 0x58, std::string("\x03\x02\x18\x08", 4)), Meta(0, 0x51, Tempo400000)})),
                                Track(Cat({Meta(0, 0x51, Tempo600000), Meta(0, 0x59, std::string("\x02\x00", 2)),
                                           Meta(0, 0x58, std::string("\x04\x02\x18\x08", 4)), SmfNoteAt(0, 1),
                                           Meta(182, 0x51, Tempo500000)})),
                                Track(Cat({Meta(0, 0x54, std::string("\x61\x01\x02\x03\x00", 5)),
                                           Meta(288, 0x59, std::string("\xFD\x00", 2))}))})));
    EXPECT_EQ((TempoList{{0, 15000}, {192, 12000}}), Tempos());
    const CMeterMap* meter = song->GetMeterMap();
    ASSERT_EQ(2, meter->GetLength());
    EXPECT_EQ(3, meter->GetAt(0).GetTop());
    EXPECT_EQ(2, meter->GetAt(0).GetKeySig());
    EXPECT_EQ(2, meter->GetAt(1).GetMeasure()); // 288 ticks of 3/4 at 96
    EXPECT_EQ(3, meter->GetAt(1).GetTop());
    EXPECT_EQ(-3, meter->GetAt(1).GetKeySig());
    EXPECT_EQ(3 + 30 * (3600 + 60 + 2), song->GetTempoMap()->GetFrameOffset());

    // Format 2 chunks are patterns of their own: only the first speaks for
    // the song.
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(2, 2, 96), Track(SmfNoteAt(0, 0)),
                                  Track(Cat({Meta(0, 0x51, Tempo600000), SmfNoteAt(0, 1)}))})));
    EXPECT_EQ((TempoList{{0, 12000}}), Tempos());
}

TEST_F(SmfReaderSetup, SetUpValuesBecomePropertiesOnlyOnTheTracksChannel)
{
    // One chunk on channels 1 and 2: the track gets no channel, and every
    // set-up value stays an event on its own channel.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Program(0, 1, 5), Ctrl(0, 1, 7, 90), Program(0, 2, 7),
                                                     Ctrl(0, 2, 10, 20), SmfNoteAt(0, 1), SmfNoteAt(0, 2)}))})));
    CTrack* track = TrackOf(0);
    EXPECT_EQ(-1, track->GetChan());
    EXPECT_EQ(-1, track->GetPatch());
    EXPECT_EQ(-1, track->GetVolume());
    EXPECT_EQ(-1, track->GetPan());
    EXPECT_EQ((std::vector<int>{CEvent::Patch, CEvent::Control, CEvent::Patch, CEvent::Control, CEvent::Note,
                                CEvent::Note}),
              KindsOf(0));
    const std::vector<CEvent> events = EventsOf(0);
    EXPECT_EQ(1, events[0].GetMidiChan());
    EXPECT_EQ(5, events[0].GetPatch());
    EXPECT_EQ(2, events[2].GetMidiChan());
    EXPECT_EQ(7, events[2].GetPatch());

    // Format 2 tracks get no channel: their set-up values stay events too.
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(2, 1, 96), Track(Cat({Program(0, 3, 5), SmfNoteAt(0, 3)}))})));
    EXPECT_EQ(-1, TrackOf(0)->GetPatch());
    EXPECT_EQ((std::vector<int>{CEvent::Patch, CEvent::Note}), KindsOf(0));
}

TEST_F(SmfReaderSetup, TheTrackTakesTheValueInForceWhenTheMusicStarts)
{
    // Patch 5 then 9, volume 100 then 50, pan 64 then 30 before the first
    // note at 20: the later ones are in force.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Program(0, 2, 5), Ctrl(0, 2, 7, 100), Ctrl(0, 2, 10, 64),
                                                     Ctrl(5, 2, 7, 50), Program(5, 2, 9), Ctrl(0, 2, 10, 30),
                                                     SmfNoteAt(10, 2)}))})));
    CTrack* track = TrackOf(0);
    EXPECT_EQ(2, track->GetChan());
    EXPECT_EQ(9, track->GetPatch());
    EXPECT_EQ(50, track->GetVolume());
    EXPECT_EQ(30, track->GetPan());
    // The set-up events the properties stand for leave the stream.
    EXPECT_EQ((std::vector<int>{CEvent::Note}), KindsOf(0));

    // A conductor chunk that sets the channel later than the track's own
    // set-up part: the properties play before every event, in track order,
    // so the conductor's values (in force when the music starts) stay
    // events that play after them at their times, and only the track's own
    // earlier values become its properties. Taken as properties as well,
    // they would play twice from a saved file, and a program change of 100
    // or more written twice reads back as a bank select. A patch change
    // after the file's first note (here in the other chunk) is music, not
    // set-up.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Meta(0, 0x51, Tempo500000), Ctrl(100, 1, 7, 40), Program(0, 1, 3),
                                                     Program(300, 1, 4)})),
                                          Track(Cat({Ctrl(0, 1, 7, 110), Program(0, 1, 8), SmfNoteAt(200, 1)}))})));
    EXPECT_EQ(110, TrackOf(1)->GetVolume());
    EXPECT_EQ(8, TrackOf(1)->GetPatch());
    EXPECT_EQ(-1, TrackOf(0)->GetVolume());
    EXPECT_EQ(-1, TrackOf(0)->GetPatch());
    EXPECT_EQ((std::vector<int>{CEvent::Control, CEvent::Patch, CEvent::Patch}), KindsOf(0));
    EXPECT_EQ(40, EventsOf(0)[0].GetCtrlVal());
    EXPECT_EQ(3, EventsOf(0)[1].GetPatch());
    EXPECT_EQ(4, EventsOf(0)[2].GetPatch());
    EXPECT_EQ(400, EventsOf(0)[2].GetTime());
    EXPECT_EQ((std::vector<int>{CEvent::Note}), KindsOf(1));
}

TEST_F(SmfReaderSetup, SystemExclusiveChangesAfterTheFilesFirstNoteKeepTheirTimes)
{
    // A chunk without notes: a reset and a message before the other chunk's
    // first note (at 480) set the song up; the fades after it are timed.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Sysx(0, GmOn), Sysx(240, Fade), Sysx(480, Fade), Sysx(480, Fade),
                                                     Sysx(1000, LongBody)})),
                                          Track(SmfNoteAt(480, 0))})));
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    ASSERT_EQ(3, banks->GetCount());
    EXPECT_TRUE(banks->GetAt(0)->GetIsAutoSend());
    EXPECT_TRUE(banks->GetAt(1)->GetIsAutoSend());
    EXPECT_FALSE(banks->GetAt(2)->GetIsAutoSend()); // too long for an event
    const std::vector<CEvent> events = EventsOf(0);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(CEvent::SysxData, events[0].GetType());
    EXPECT_EQ(720, events[0].GetTime());
    EXPECT_EQ(CEvent::SysxData, events[1].GetType());
    EXPECT_EQ(1200, events[1].GetTime());
    EXPECT_EQ(CEvent::SysxBank, events[2].GetType());
    EXPECT_EQ(2200, events[2].GetTime());
}

TEST_F(SmfReaderSetup, ATrackTakesTheBankItsProgramChangesLeaveInForce)
{
    // After a reset, each case's chunk sets its channel 5 up at the first
    // note (tick 96) and the patch property is the bank and program the
    // note plays with.
    const struct
    {
        const char* name;
        Bytes setup;
        int method;
        int bank;
        int patch;
    } cases[] = {
        {"controller 32 before controller 0",
         Cat({Ctrl(96, 5, 32, 2), Ctrl(0, 5, 0, 1), Program(0, 5, 35)}), CInstrument::BankSelNormal, 130, 35},
        {"bank and program twice, a volume between",
         Cat({Ctrl(96, 5, 32, 0), Ctrl(0, 5, 0, 0), Program(0, 5, 105), Ctrl(0, 5, 7, 80), Ctrl(0, 5, 32, 0),
              Ctrl(0, 5, 0, 0), Program(0, 5, 105)}),
         CInstrument::BankSelNormal, 0, 105},
        {"a later program change selects only the lower half",
         Cat({Ctrl(96, 5, 0, 1), Program(0, 5, 20), Ctrl(0, 5, 32, 3), Program(0, 5, 21)}),
         CInstrument::BankSelNormal, 131, 21},
        {"a later program change selects no bank",
         Cat({Ctrl(96, 5, 0, 8), Program(0, 5, 20), Program(0, 5, 22)}), CInstrument::BankSelCtrl0, 8, 22},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Sysx(0, GmOn)), Track(Cat({c.setup, SmfNoteAt(0, 5)}))})))
            << c.name;
        const CTrack* track = TrackOf(0);
        EXPECT_EQ(c.method, track->GetBankSelectMethod()) << c.name;
        EXPECT_EQ(c.bank, track->GetBank()) << c.name;
        EXPECT_EQ(c.patch, track->GetPatch()) << c.name;
        EXPECT_EQ((std::vector<int>{CEvent::Note}), KindsOf(0)) << c.name;
    }

    // A program change that selects its bank by a program number of 100 or
    // more cannot carry the bank a controller selected before it, which the
    // device keeps: it stays an event after the property.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Sysx(0, GmOn)),
                                          Track(Cat({Ctrl(96, 5, 0, 1), Program(0, 5, 105), Program(0, 5, 103),
                                                     Program(0, 5, 5), SmfNoteAt(0, 5)}))})));
    EXPECT_EQ(105, TrackOf(0)->GetPatch());
    EXPECT_EQ(1, TrackOf(0)->GetBank());
    ASSERT_EQ((std::vector<int>{CEvent::Patch, CEvent::Note}), KindsOf(0));
    EXPECT_EQ(CInstrument::BankSelPatch100, EventsOf(0)[0].GetBankSelectMethod());
    EXPECT_EQ(3, EventsOf(0)[0].GetBank());
}

TEST_F(SmfReaderSetup, BankSelectsFoldIntoTheirProgramChangeWhileANoteSounds)
{
    // Format 0: channel 2's note sounds while channel 4 selects its bank;
    // format 1: the chunk's own note sounds. Either way the bank selects
    // become the patch change's bank and leave the stream, and the notes
    // still get their lengths.
    for (int format : {0, 1})
    {
        const Bytes events = Cat({Ev(0, {0x92, 60, 90}), Ctrl(10, 4, 0, 1), Ctrl(0, 4, 32, 2), Program(0, 4, 9),
                                  Ev(0, {0x94, 64, 90}), Ev(20, {0x82, 60, 0}), Ev(10, {0x84, 64, 0})});
        ASSERT_EQ(CSeq::Ok, Read(format == 0 ? Cat({Header(0, 1, 96), Track(events)}) : Format1(96, {Track(events)})));
        std::vector<CEvent> all = format == 0 ? EventsOf(4) : EventsOf(0);
        std::vector<CEvent> patches;
        for (const CEvent& e : all)
        {
            EXPECT_NE(CEvent::Control, e.GetType()) << "format " << format;
            if (e.GetType() == CEvent::Patch)
                patches.push_back(e);
            if (e.GetType() == CEvent::Note)
            {
                EXPECT_EQ(30, e.GetDur()) << "format " << format;
            }
        }
        ASSERT_EQ(1u, patches.size()) << "format " << format;
        EXPECT_EQ(130, patches[0].GetBank()) << "format " << format;
    }
}
