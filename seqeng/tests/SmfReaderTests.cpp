// The MIDI file reader: the header, where chunks and channels go, time
// scaling, notes and the channel messages.
#include "SmfTestSupport.h"

#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/instruments/Instrument.h"

using namespace SmfTest;

namespace
{
class SmfReader : public SmfSongTest
{
};

Bytes NoteOn(uint32_t delta, int chan, int key, int vel)
{
    return Ev(delta, {static_cast<uint8_t>(0x90 | chan), static_cast<uint8_t>(key), static_cast<uint8_t>(vel)});
}

Bytes NoteOff(uint32_t delta, int chan, int key, int vel = 64)
{
    return Ev(delta, {static_cast<uint8_t>(0x80 | chan), static_cast<uint8_t>(key), static_cast<uint8_t>(vel)});
}

struct NoteSeen
{
    long time;
    int key;
    int dur;
    int vel;
    bool operator==(const NoteSeen& o) const { return time == o.time && key == o.key && dur == o.dur && vel == o.vel; }
};

std::ostream& operator<<(std::ostream& out, const NoteSeen& n)
{
    return out << "{" << n.time << " key " << n.key << " dur " << n.dur << " vel " << n.vel << "}";
}

std::vector<NoteSeen> NotesOf(const std::vector<CEvent>& events)
{
    std::vector<NoteSeen> notes;
    for (const CEvent& e : events)
        if (e.GetType() == CEvent::Note)
            notes.push_back({e.GetTime(), e.GetKey(), e.GetDur(), e.GetVel()});
    return notes;
}
}

TEST_F(SmfReader, HeaderCasesGiveTheirResults)
{
    const Bytes chunk = Track(NoteOn(0, 0, 60, 100));
    const struct
    {
        const char* name;
        Bytes file;
        CSeq::FileResult result;
    } cases[] = {
        {"empty file", {}, CSeq::BadFormat},
        {"no header id", Cat({Id("MTrx"), BE32(6), {0, 0, 0, 1, 0, 96}, chunk}), CSeq::BadFormat},
        {"header of 5 bytes", Cat({Id("MThd"), BE32(5), {0, 0, 0, 1, 0}, chunk}), CSeq::BadFormat},
        {"format 3", Cat({Header(3, 1, 96), chunk}), CSeq::BadFormat},
        {"division 0", Cat({Header(0, 1, 0), chunk}), CSeq::BadFormat},
        {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, CSeq::ReadError},
        {"more chunks counted than held", Cat({Header(1, 3, 96), chunk, chunk}), CSeq::ReadError},
        {"fewer chunks counted than held", Cat({Header(1, 1, 96), chunk, Bytes{1, 2, 3}}), CSeq::Ok},
        {"longer header", Cat({Id("MThd"), BE32(8), {0, 0, 0, 1, 0, 96, 7, 7}, chunk}), CSeq::Ok},
        {"128 bytes in front", Cat({Bytes(128, 0x55), Header(0, 1, 96), chunk}), CSeq::Ok},
        {"foreign chunk skipped", Cat({Header(1, 1, 96), Id("XFIH"), BE32(3), {1, 2, 3}, chunk}), CSeq::Ok},
        {"foreign chunk longer than the file", Cat({Header(1, 1, 96), Id("XFIH"), BE32(300), {1, 2, 3}}),
         CSeq::ReadError},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result, Read(c.file)) << c.name;
        if (c.result == CSeq::Ok)
        {
            EXPECT_EQ(1u, NotesOf(EventsOf(0)).size()) << c.name;
        }
    }
}

TEST_F(SmfReader, FormatZeroSpreadsChannelsOverTracks)
{
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(0, 1, 96),
                                  Track(Cat({Ev(0, {0xC3, 5}), NoteOn(0, 0, 60, 100), NoteOn(0, 9, 36, 90),
                                             NoteOff(48, 0, 60), NoteOff(0, 9, 36)}))})));
    EXPECT_EQ(CSeq::MidiFile0, song->GetFileType());
    ASSERT_EQ(3, song->GetTracks()->GetCount());
    EXPECT_EQ(0, TrackOf(0)->GetChan());
    EXPECT_EQ(9, TrackOf(9)->GetChan());
    EXPECT_EQ((std::vector<NoteSeen>{{0, 36, 48, 90}}), NotesOf(EventsOf(9)));
    // A patch change of the set-up part becomes the track's patch, leaving
    // the track without events; a track that sets a patch is no empty
    // track, and stays unmuted.
    EXPECT_EQ(5, TrackOf(3)->GetPatch());
    EXPECT_EQ(0, StreamOf(3)->GetLength());
    EXPECT_FALSE(TrackOf(3)->GetIsMute());
    EXPECT_FALSE(TrackOf(0)->GetIsMute());
}

TEST_F(SmfReader, ChunksOfFormatsOneAndTwoGoToTracks)
{
    const Bytes conductor = Track(Meta(0, 0x51, std::string("\x07\xA1\x20", 3)));
    const Bytes withNote = Track(NoteOn(0, 2, 60, 100));
    const struct
    {
        int format;
        Bytes first;
        std::vector<int> tracks;
    } cases[] = {
        // A first chunk without events leaves track 0 to the next chunk.
        {1, conductor, {0, 1}},
        // A first chunk with events keeps track 0.
        {1, withNote, {0, 1, 2}},
        {2, withNote, {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        Bytes file = Cat({Header(c.format, 3, 96), c.first, withNote, withNote});
        ASSERT_EQ(CSeq::Ok, Read(file)) << c.format;
        EXPECT_EQ(CSeq::MidiFile1, song->GetFileType());
        std::vector<int> numbers;
        for (int i = 0; i < song->GetTracks()->GetCount(); ++i)
            numbers.push_back(song->GetTracks()->GetAt(i)->GetTrackNumber());
        EXPECT_EQ(c.tracks, numbers) << c.format;
        // Formats 1 and 2 differ in what the chunk's end sets on a track.
        EXPECT_EQ(c.format == 1 ? 2 : -1, TrackOf(c.tracks.back())->GetChan()) << c.format;
    }
}

TEST_F(SmfReader, TimesAreScaledToTheSongsTicksIn64Bits)
{
    // Division 100 gives 96 ticks to the quarter; 50,000,000 file ticks are
    // past the largest song time once scaled (a 32-bit product would wrap).
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(1, 1, 100), Track(Cat({NoteOn(0, 0, 60, 100), NoteOff(100, 0, 60),
                                                                  NoteOn(50, 0, 62, 100), NoteOff(1, 0, 62),
                                                                  NoteOn(50000000, 0, 64, 100)}))})));
    EXPECT_EQ(96, song->GetPPQ());
    const std::vector<NoteSeen> notes = NotesOf(EventsOf(0));
    ASSERT_EQ(3u, notes.size());
    EXPECT_EQ((NoteSeen{0, 60, 96, 100}), notes[0]);
    EXPECT_EQ((NoteSeen{144, 62, 0, 100}), notes[1]); // 150 and 151 file ticks: 144 and 144
    EXPECT_EQ(CEvent::MaxTime, notes[2].time);
}

TEST_F(SmfReader, NotesPairOldestFirstAndEveryNoteEnds)
{
    ASSERT_EQ(CSeq::Ok,
              Read(Cat({Header(1, 1, 96),
                        Track(Cat({NoteOn(0, 1, 60, 100), NoteOn(10, 1, 60, 90), NoteOff(10, 1, 60),
                                   NoteOn(10, 1, 60, 0),   // velocity 0: a note-off
                                   NoteOff(5, 1, 61, 33),  // no note open: nothing to end
                                   NoteOn(5, 1, 62, 80),   // never switched off: ends with the chunk
                                   NoteOff(20, 1, 99),     // none open either
                                   NoteOn(0, 1, 60, 0)}))})));  // one more off than on
    EXPECT_EQ((std::vector<NoteSeen>{{0, 60, 20, 100}, {10, 60, 20, 90}, {40, 62, 20, 80}}), NotesOf(EventsOf(0)));
    // A note-off without a note leaves nothing behind that could sound.
    EXPECT_EQ(3u, EventsOf(0).size());
}

TEST_F(SmfReader, LongNotesAreHeldAtTheLongestDuration)
{
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(1, 1, 96), Track(Cat({NoteOn(0, 0, 60, 100), NoteOff(70000, 0, 60),
                                                                 NoteOn(0, 0, 61, 100), NoteOff(65535, 0, 61)}))})));
    EXPECT_EQ((std::vector<NoteSeen>{{0, 60, 65535, 100}, {70000, 61, 65535, 100}}), NotesOf(EventsOf(0)));
}

TEST_F(SmfReader, NotesPairInStreamsOfMoreThan65534Events)
{
    // A note held open across 70,000 controller events: its index can no
    // longer be kept in 16 bits.
    Bytes events = NoteOn(0, 0, 60, 100);
    events.insert(events.end(), {0x00, 0x90, 0x40, 0x64});
    for (int i = 0; i < 70000; ++i)
        events.insert(events.end(), {0x01, 0xD0, static_cast<uint8_t>(i & 0x7F)});
    const Bytes offs = Cat({NoteOff(0, 0, 64), NoteOff(0, 0, 60)});
    events.insert(events.end(), offs.begin(), offs.end());
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(1, 1, 96), Track(events)})));
    const std::vector<CEvent> read = EventsOf(0);
    ASSERT_EQ(70002u, read.size());
    EXPECT_EQ((std::vector<NoteSeen>{{0, 60, 65535, 100}, {0, 64, 65535, 100}}), NotesOf(read));
    EXPECT_EQ(0u, NotesOf({read.back()}).size());
}

TEST_F(SmfReader, StreamsEndWithTheCapacityTheirCountNeeds)
{
    // Room reserved ahead while reading is given back: every stream ends with
    // the first multiple of 256 above its count, and shrinks again, whether
    // the read succeeded or failed part way.
    auto notes = [](int count, int chans) {
        Bytes events;
        for (int i = 0; i < count; ++i)
        {
            const Bytes on = NoteOn(1, i % chans, 40 + i % 40, 100);
            const Bytes off = NoteOff(1, i % chans, 40 + i % 40);
            events.insert(events.end(), on.begin(), on.end());
            events.insert(events.end(), off.begin(), off.end());
        }
        return events;
    };
    const Bytes many = Track(notes(1500, 1));
    // System-exclusive messages after the music starts, a beat apart: each
    // becomes an event that the channel messages counted ahead do not
    // foresee, so the stream grows.
    Bytes loneSysx = NoteOn(0, 0, 60, 100);
    for (int i = 0; i < 700; ++i)
    {
        const Bytes message = Ev(96, {0xF0, 0x03, 0x43, 0x10, 0xF7});
        loneSysx.insert(loneSysx.end(), message.begin(), message.end());
    }
    Bytes cut = Cat({Header(1, 2, 96), Track(notes(700, 1)), many});
    cut.resize(cut.size() - 100);
    const struct
    {
        const char* name;
        Bytes file;
        CSeq::FileResult result;
    } cases[] = {
        {"format 0 over three channels", Cat({Header(0, 1, 96), Track(notes(1300, 3))}), CSeq::Ok},
        {"format 1", Cat({Header(1, 2, 96), many, Track(notes(10, 1))}), CSeq::Ok},
        {"a stream that grows", Cat({Header(1, 2, 96), Track(notes(10, 1)), Track(loneSysx)}), CSeq::Ok},
        {"a second chunk cut short", cut, CSeq::ReadError},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(c.result, Read(c.file)) << c.name;
        int streams = 0;
        for (int t = 0; t < song->GetTracks()->GetCount(); ++t)
        {
            const CStreamPtrArray* list = song->GetTracks()->GetAt(t)->GetStreams();
            for (int s = 0; s < list->GetCount(); ++s, ++streams)
            {
                CStream* stream = list->GetAt(s);
                EXPECT_EQ((stream->GetLength() + 256) / 256 * 256, stream->GetCapacity()) << c.name;
                EXPECT_EQ(CStream::AutoShrinkOn, stream->GetAutoShrink()) << c.name;
            }
        }
        EXPECT_GE(streams, 2) << c.name;
    }
}

TEST_F(SmfReader, ChannelMessagesWithRunningStatus)
{
    RpnTranslator::SetTranslationEnabled(1);
    ASSERT_EQ(CSeq::Ok,
              Read(Cat({Header(1, 1, 96),
                        Track(Cat({Ev(0, {0x45}),             // a data byte before any status
                                   NoteOn(0, 3, 60, 100),     // sets the set-up part off
                                   Ev(10, {0xA3, 60, 50}),    // key pressure
                                   Ev(0, {61, 51}),           // running status
                                   Ev(0, {0xF8}),             // a real-time byte, ignored
                                   Ev(0, {62, 52}),           // still running
                                   Ev(10, {0xD3, 40}),        // channel pressure
                                   Ev(10, {0xE3, 0x01, 0x40}),// wheel
                                   Ev(10, {0xB3, 7, 90}),     // a controller after the set-up part
                                   Ev(0, {101, 0}), Ev(0, {100, 0}), Ev(0, {6, 2}), Ev(0, {38, 0}), // RPN 0 = 256
                                   Ev(10, {0xB3, 0, 1}), Ev(0, {32, 2}), Ev(0, {0xC3, 7}), // bank 130, patch 7
                                   Ev(10, {0x93, 0x80}),      // a data byte with bit 7: dropped
                                   NoteOff(10, 3, 60)}))})));
    const std::vector<CEvent> events = EventsOf(0);
    std::vector<int> kinds;
    for (const CEvent& e : events)
        kinds.push_back(e.GetType());
    EXPECT_EQ((std::vector<int>{CEvent::Note, CEvent::KeyAft, CEvent::KeyAft, CEvent::KeyAft, CEvent::ChanAft,
                                CEvent::Wheel, CEvent::Control, CEvent::RPN, CEvent::Patch}),
              kinds);
    for (const CEvent& e : events)
        EXPECT_EQ(3, e.GetMidiChan());
    EXPECT_EQ(61, events[2].GetKey());
    EXPECT_EQ(52, events[3].GetPressure());
    EXPECT_EQ(40, events[4].GetPressure());
    EXPECT_EQ(0x2001, events[5].GetWheel());
    EXPECT_EQ(256, events[7].GetCtrlVal());
    // The bank selects are folded into the patch change also while a note
    // sounds; the open note still gets its length.
    EXPECT_EQ(130, events[8].GetBank());
    EXPECT_EQ(CInstrument::BankSelNormal, events[8].GetBankSelectMethod());
    EXPECT_EQ(7, events[8].GetPatch());
    EXPECT_EQ(70, events[0].GetDur());
    // Controller 7 after the first note is no track volume.
    EXPECT_EQ(-1, TrackOf(0)->GetVolume());
    EXPECT_EQ(3, TrackOf(0)->GetChan());
}

TEST_F(SmfReader, RunningStatusSurvivesTextsLyricsAndSystemExclusiveMessages)
{
    // After the conductor chunk, a chunk whose note-ons and note-offs after
    // a text, a lyric and a system-exclusive message carry no status byte.
    ASSERT_EQ(CSeq::Ok,
              Read(Format1(96, {Track(Meta(0, 0x51, std::string("\x07\xA1\x20", 3))),
                                Track(Cat({NoteOn(0, 1, 60, 100), Meta(5, 0x01, "text"), Ev(0, {62, 90}),
                                           Meta(5, 0x05, "la"), Ev(0, {64, 80}), Sysx(5, {0x43, 0x10, 0x01, 0xF7}),
                                           Ev(0, {60, 0}), Ev(5, {62, 0}), Ev(0, {64, 0})}))})));
    const std::vector<CEvent> events = EventsOf(0);
    std::vector<int> kinds;
    for (const CEvent& e : events)
        kinds.push_back(e.GetType());
    ASSERT_EQ((std::vector<int>{CEvent::Note, CEvent::Text, CEvent::Note, CEvent::Lyric, CEvent::Note,
                                CEvent::SysxData}),
              kinds);
    EXPECT_EQ((std::vector<NoteSeen>{{0, 60, 15, 100}, {5, 62, 15, 90}, {10, 64, 10, 80}}), NotesOf(events));
    for (int i : {0, 2, 4})
        EXPECT_EQ(1, events[i].GetMidiChan()) << i;
    EXPECT_STREQ("text", events[1].GetText());
    EXPECT_EQ(5, events[1].GetTime());
    EXPECT_STREQ("la-", events[3].GetText());
    EXPECT_EQ(15, events[5].GetTime());
    EXPECT_EQ(1, TrackOf(0)->GetChan());
}

TEST_F(SmfReader, SetUpPartGivesTheTrackItsProperties)
{
    ASSERT_EQ(CSeq::Ok, Read(Cat({Header(1, 1, 96),
                                  Track(Cat({Ev(0, {0xB2, 0, 1}), Ev(0, {32, 2}), Ev(0, {0xC2, 5}), Ev(0, {0xB2, 7, 100}),
                                             Ev(0, {10, 64}), Ev(0, {7, 50}), Ev(10, {0xC2, 9}),
                                             NoteOn(10, 2, 60, 100), NoteOff(10, 2, 60)}))})));
    // The values in force at the first note: patch 9 in the bank that the
    // first patch change selected, the second volume.
    CTrack* track = TrackOf(0);
    EXPECT_EQ(9, track->GetPatch());
    EXPECT_EQ(130, track->GetBank());
    EXPECT_EQ(0, track->GetBankSelectMethod());
    EXPECT_EQ(50, track->GetVolume());
    EXPECT_EQ(64, track->GetPan());
    // The set-up events went into the track, whose properties the writer
    // sends in their place.
    std::vector<int> kinds;
    for (const CEvent& e : EventsOf(0))
        kinds.push_back(e.GetType());
    EXPECT_EQ((std::vector<int>{CEvent::Note}), kinds);
}

TEST_F(SmfReader, ChunkLengthsThatAreWrongAreTolerated)
{
    const Bytes events = Cat({NoteOn(0, 0, 60, 100), NoteOff(10, 0, 60)});
    // A length that is too small: read on to the end-of-track event.
    Bytes small = Track(events);
    small[7] = 3;
    // A length that is too large: the bytes after the end-of-track event
    // are passed over.
    Bytes large = Cat({Id("MTrk"), BE32(static_cast<uint32_t>(events.size() + 4 + 5)), events,
                       {0x00, 0xFF, 0x2F, 0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x00}});
    // No end-of-track event, the next chunk follows.
    const Bytes open = Track(events, false);
    for (const Bytes& first : {small, large, open})
    {
        ASSERT_EQ(CSeq::Ok, Read(Cat({Header(1, 2, 96), first, Track(events)})));
        EXPECT_EQ(2u, NotesOf(EventsOf(0)).size() + NotesOf(EventsOf(1)).size());
    }
}
