// The MIDI file writer: chunks, song data, the merge of maps, notes and
// events, running status, track properties and the set-up measure.
#include "SmfTestSupport.h"
#include "SmfParse.h"

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/record/SysxChunks.h"

#include <algorithm>
#include <functional>

using namespace SmfTest;

namespace
{
class SmfWriter : public SmfSongTest
{
protected:
    SmfParsed Write(int format)
    {
        ByteFile file;
        CSeq::FileResult result = CSeq::Ok;
        if (format == 0)
            WriteSmf0(file, song, result);
        else
            WriteSmf1(file, song, result);
        EXPECT_EQ(CSeq::Ok, result);
        written = file.data;
        SmfParsed parsed = ParseSmf(file.data);
        EXPECT_TRUE(parsed.ok);
        return parsed;
    }
    CStream* NewTrack(int number, int chan = -1)
    {
        CTrack* track = CTrack::Create(song, number);
        track->SetChan(chan);
        return CStream::Create(track, 1, CStream::RecordInTrack);
    }
    // The General MIDI reset as a bank sent when the song opens: the song
    // gets a set-up measure when saved.
    void AddGmReset()
    {
        CSysxBank* reset = CSysxBank::Create(song, 0);
        const BYTE gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
        reset->AppendData(gmOn, sizeof gmOn);
        reset->SetIsAutoSend(1);
    }
    static void Add(CStream* stream, CEvent event, long time)
    {
        event.SetTime(time);
        stream->InsertAt(stream->IndexForTimeGT(time), event);
    }
    static CEvent Note(int chan, int key, int vel, int dur)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(chan);
        note.SetKey(key);
        note.SetVel(vel);
        note.SetDur(static_cast<uint16_t>(dur));
        return note;
    }
    static CEvent Ctrl(int chan, int number, int value)
    {
        CEvent event(CEvent::Control, number, value);
        event.SetMidiChan(chan);
        return event;
    }
    Bytes written;
};

const std::vector<uint8_t> Tempo100{0xFF, 0x51, 0x09, 0x27, 0xC0};
const std::vector<uint8_t> Meter44{0xFF, 0x58, 0x04, 0x02, 0x18, 0x08};
const std::vector<uint8_t> KeyC{0xFF, 0x59, 0x00, 0x00};
}

TEST_F(SmfWriter, AnEmptySongIsOneChunkOfSongData)
{
    for (int format : {0, 1})
    {
        const SmfParsed parsed = Write(format);
        EXPECT_EQ(format, parsed.format);
        EXPECT_EQ(1, parsed.chunkCount);
        EXPECT_EQ(120, parsed.division);
        ASSERT_EQ(1u, parsed.chunks.size());
        EXPECT_EQ((std::vector<SmfItem>{TextItem(0, 3, "untitled"), Item(0, Meter44), Item(0, KeyC), Item(0, Tempo100)}),
                  parsed.chunks[0]);
    }
    // The exact bytes of format 1.
    const Bytes expected = Cat({Header(1, 1, 120), Id("MTrk"), BE32(37),
                                {0x00, 0xFF, 0x03, 0x08, 'u', 'n', 't', 'i', 't', 'l', 'e', 'd', 0x00, 0xFF, 0x58, 0x04,
                                 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x51, 0x03,
                                 0x09, 0x27, 0xC0, 0x00, 0xFF, 0x2F, 0x00}});
    EXPECT_EQ(expected, written);
}

TEST_F(SmfWriter, FormatOneWritesAChunkPerTrackInTrackOrder)
{
    NewTrack(5, 0);
    CStream* bass = NewTrack(2, 1);
    bass->GetParentTrack()->SetName("Bass");
    bass->GetParentTrack()->SetPort(3);
    Add(bass, Note(0, 40, 100, 10), 0);
    NewTrack(9, 9);
    const SmfParsed parsed = Write(1);
    EXPECT_EQ(4, parsed.chunkCount);
    ASSERT_EQ(4u, parsed.chunks.size());
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 3}), TextItem(0, 3, "Bass"), Item(0, {0x91, 40, 100}),
                                    Item(10, {0x91, 40, 0})}),
              parsed.chunks[1]);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 0})}), parsed.chunks[2]);
    EXPECT_TRUE(ChannelItems(parsed.chunks[0]).empty());
}

TEST_F(SmfWriter, ItemsMergeInTimeOrder)
{
    CStream* stream = NewTrack(1);
    Add(stream, Note(0, 60, 100, 96), 0);
    Add(stream, Note(0, 62, 90, 24), 48);
    Add(stream, Note(0, 64, 80, 10), 72);
    CMeterMap* meter = song->GetMeterMap();
    meter->Add(CMeterKey(2, 3, CMeterKey::Quarter, 2));
    song->GetTempoMap()->Add(CTempo(480, 12000));
    CMarker marker(0, 0, "Two");
    song->GetMarkerMap()->SetTickTime(marker, 480);
    song->GetMarkerMap()->Add(marker);
    Add(stream, Note(0, 65, 70, 1), 480);
    const SmfParsed parsed = Write(0);
    ASSERT_EQ(1u, parsed.chunks.size());
    const std::vector<SmfItem> expected{
        TextItem(0, 3, "untitled"), Item(0, Meter44), Item(0, KeyC), Item(0, Tempo100),
        Item(0, {0x90, 60, 100}), Item(48, {0x90, 62, 90}),
        // A note-off and a note-on of one tick: the note-off first.
        Item(72, {0x90, 62, 0}), Item(72, {0x90, 64, 80}), Item(82, {0x90, 64, 0}), Item(96, {0x90, 60, 0}),
        // Meter, then key, tempo and marker, all before the events of the tick.
        Item(480, {0xFF, 0x58, 3, 2, 0x18, 0x08}), Item(480, {0xFF, 0x59, 2, 0}), Item(480, {0xFF, 0x51, 0x07, 0xA1, 0x20}),
        TextItem(480, 6, "Two"), Item(480, {0x90, 65, 70}), Item(481, {0x90, 65, 0})};
    EXPECT_EQ(expected, parsed.chunks[0]);
}

TEST_F(SmfWriter, RunningStatusAndParameterChanges)
{
    CStream* stream = NewTrack(1);
    Add(stream, Ctrl(0, 1, 10), 0);
    Add(stream, Ctrl(0, 1, 11), 5);
    Add(stream, CEvent(CEvent::Text, "mid"), 6);
    Add(stream, Ctrl(0, 1, 12), 7);
    CEvent rpn(CEvent::RPN, 0, 256);
    rpn.SetMidiChan(0);
    Add(stream, rpn, 10);
    CEvent nrpn(CEvent::NRPN, 0x81, 5);
    nrpn.SetMidiChan(0);
    Add(stream, nrpn, 20);
    const std::vector<SmfItem> items = Write(1).chunks[1];
    std::vector<bool> running;
    for (const SmfItem& item : items)
        running.push_back(item.running);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 0}), Item(0, {0xB0, 1, 10}), Item(5, {0xB0, 1, 11}),
                                    TextItem(6, 1, "mid"), Item(7, {0xB0, 1, 12}), Item(10, {0xB0, 101, 0}),
                                    Item(10, {0xB0, 100, 0}), Item(10, {0xB0, 6, 2}), Item(10, {0xB0, 38, 0}),
                                    Item(20, {0xB0, 99, 1}), Item(20, {0xB0, 98, 1}), Item(20, {0xB0, 6, 0}),
                                    Item(20, {0xB0, 38, 5})}),
              items);
    // A meta event in between makes the next message repeat its status.
    EXPECT_EQ((std::vector<bool>{false, false, true, false, false, true, true, true, true, true, true, true, true}),
              running);
}

TEST_F(SmfWriter, ABankNoMessageCanCarryLeavesThePatchChangeAlone)
{
    CStream* stream = NewTrack(1);
    CEvent good(CEvent::Patch, 300, 10);
    good.SetMidiChan(2);
    Add(stream, good, 0);
    CEvent tooLarge(CEvent::Patch, 20000, 11);
    tooLarge.SetMidiChan(2);
    Add(stream, tooLarge, 10);
    CEvent badMethod(CEvent::Patch, 5, 12);
    badMethod.SetMidiChan(2);
    badMethod.SetBankSelectMethod(9);
    Add(stream, badMethod, 20);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 0}), Item(0, {0xB2, 0, 2}), Item(0, {0xB2, 32, 44}),
                                    Item(0, {0xC2, 10}), Item(10, {0xC2, 11}), Item(20, {0xC2, 12})}),
              Write(1).chunks[1]);
}

TEST_F(SmfWriter, TrackPropertiesBecomeSetUpEventsAndShapeTheNotes)
{
    CStream* stream = NewTrack(1, 2);
    CTrack* track = stream->GetParentTrack();
    track->SetPatch(5);
    track->SetBank(130);
    track->SetBankSelectMethod(0);
    track->SetVolume(100);
    track->SetPan(64);
    track->SetKeyPlus(5);
    track->SetVelPlus(30);
    track->SetTimePlus(-10);
    Add(stream, Note(7, 125, 120, 10), 0);
    Add(stream, Note(7, 60, 50, 10), 20);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xB2, 0, 1}), Item(0, {0xB2, 32, 2}), Item(0, {0xC2, 5}),
                                    Item(0, {0xB2, 7, 100}), Item(0, {0xB2, 10, 64}), Item(0, {0x92, 118, 127}),
                                    Item(10, {0x92, 118, 0}), Item(10, {0x92, 65, 80}), Item(20, {0x92, 65, 0})}),
              ChannelItems(Write(1).chunks[1]));

    track->SetKeyPlus(-10);
    track->SetVelPlus(-100);
    track->SetTimePlus(0);
    stream->RemoveAll();
    Add(stream, Note(7, 4, 20, 10), 0);
    const std::vector<SmfItem> items = ChannelItems(Write(1).chunks[1]);
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ(Item(0, {0x92, 6, 1}), items[5]);
}

TEST_F(SmfWriter, AResetBankGetsASetUpMeasure)
{
    AddGmReset();
    song->GetTempoMap()->Add(CTempo(240, 12000));
    CMarker marker(0, 0, "M");
    song->GetMarkerMap()->SetTickTime(marker, 0);
    song->GetMarkerMap()->Add(marker);
    CStream* piano = NewTrack(1, 0);
    piano->GetParentTrack()->SetPatch(1);
    piano->GetParentTrack()->SetVolume(90);
    Add(piano, Ctrl(0, 91, 40), 0);
    Add(piano, Note(0, 60, 100, 10), 0);
    CStream* bass = NewTrack(2, 1);
    bass->GetParentTrack()->SetPan(20);
    Add(bass, Note(1, 40, 100, 10), 240);

    const SmfParsed parsed = Write(1);
    // The reset in the song data, then one 4/4 measure of 480 ticks before
    // the music; the first tempo stays at 0, the later one moves.
    const std::vector<SmfItem>& data = parsed.chunks[0];
    EXPECT_EQ((std::vector<SmfItem>{TextItem(0, 3, "untitled"), Item(0, {0xFF, 0x21, 0}), Item(0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                                    Item(0, {0xFF, 0x21, 0}), Item(0, Meter44), Item(0, KeyC), Item(0, Tempo100),
                                    TextItem(480, 6, "M"), Item(720, {0xFF, 0x51, 0x07, 0xA1, 0x20})}),
              data);
    // Each channel's set-up on beat 2, five ticks per channel apart.
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xB0, 91, 40}), Item(122, {0xC0, 1}), Item(123, {0xB0, 7, 90}),
                                    Item(480, {0x90, 60, 100}), Item(490, {0x90, 60, 0})}),
              ChannelItems(parsed.chunks[1]));
    EXPECT_EQ((std::vector<SmfItem>{Item(128, {0xB1, 10, 20}), Item(720, {0x91, 40, 100}), Item(730, {0x91, 40, 0})}),
              ChannelItems(parsed.chunks[2]));
}

TEST_F(SmfWriter, ChangesAfterTheSongsFirstNoteMoveWithTheMusic)
{
    // The song plays each track's properties first, then its events: a
    // value that a track's event sets after the song's first note, even
    // before the track's own first note, is the one in force at that note,
    // and the change lies where it does in the music.
    AddGmReset();
    CStream* lead = NewTrack(1, 1);
    Add(lead, Note(1, 72, 100, 10), 20);
    CStream* pads = NewTrack(2, 0);
    CTrack* track = pads->GetParentTrack();
    track->SetPan(34);
    track->SetPatch(4);
    Add(pads, Ctrl(0, 10, 34), 0);
    Add(pads, Ctrl(0, 91, 50), 20);   // at the first note: set-up still
    Add(pads, Ctrl(0, 10, 64), 96);
    CEvent patch(CEvent::Patch, -1, 9);
    patch.SetMidiChan(0);
    Add(pads, patch, 110);
    Add(pads, Note(0, 60, 100, 10), 240);
    for (int format : {0, 1})
    {
        const SmfParsed parsed = Write(format);
        std::vector<SmfItem> pad;
        for (const SmfItem& item : ChannelItems(parsed.chunks[format == 0 ? 0 : 2]))
            if ((item.bytes[0] & 0x0F) == 0)
                pad.push_back(item);
        // Channel 0's properties from tick 120 on; the music one measure
        // (480 ticks) later.
        // The pan kept before the music follows the pan property. A format
        // 0 file holds the song as it opens, one track per channel: there
        // the kept pan, which repeats the property, is part of it.
        std::vector<SmfItem> expected{Item(20, {0xB0, 91, 50}), Item(122, {0xC0, 4}), Item(123, {0xB0, 10, 34}),
                                      Item(124, {0xB0, 10, 34}), Item(576, {0xB0, 10, 64}), Item(590, {0xC0, 9}),
                                      Item(720, {0x90, 60, 100}), Item(730, {0x90, 60, 0})};
        if (format == 0)
            expected.erase(expected.begin() + 3);
        EXPECT_EQ(expected, pad) << "format " << format;
    }
}

// A note as a player of the file sounds it: the values in force on its
// channel when it starts, every chunk's events in time order (the earlier
// chunk first at one tick).
struct Sounding
{
    int key;
    int pan;
    int volume;
    int program;
    int bankMsb;
    bool operator==(const Sounding& o) const
    {
        return key == o.key && pan == o.pan && volume == o.volume && program == o.program && bankMsb == o.bankMsb;
    }
};

std::ostream& operator<<(std::ostream& out, const Sounding& s)
{
    return out << "{key " << s.key << ", pan " << s.pan << ", volume " << s.volume << ", program " << s.program
               << ", bank " << s.bankMsb << "}";
}

std::vector<Sounding> NotesAsPlayed(const SmfParsed& parsed)
{
    struct At
    {
        long time;
        size_t chunk;
        size_t index;
    };
    std::vector<At> order;
    for (size_t c = 0; c < parsed.chunks.size(); ++c)
        for (size_t i = 0; i < parsed.chunks[c].size(); ++i)
            order.push_back({parsed.chunks[c][i].time, c, i});
    std::stable_sort(order.begin(), order.end(), [](const At& a, const At& b) { return a.time < b.time; });
    Sounding state[16];
    for (Sounding& s : state)
        s = {-1, -1, -1, -1, -1};
    std::vector<Sounding> notes;
    for (const At& at : order)
    {
        const std::vector<uint8_t>& b = parsed.chunks[at.chunk][at.index].bytes;
        if (b[0] >= 0xF0)
            continue;
        Sounding& s = state[b[0] & 0x0F];
        const int kind = b[0] & 0xF0;
        if (kind == 0xB0 && b[1] == 10)
            s.pan = b[2];
        else if (kind == 0xB0 && b[1] == 7)
            s.volume = b[2];
        else if (kind == 0xB0 && b[1] == 0)
            s.bankMsb = b[2];
        else if (kind == 0xC0)
            s.program = b[1];
        else if (kind == 0x90 && b[2] > 0)
            notes.push_back({b[1], s.pan, s.volume, s.program, s.bankMsb});
    }
    return notes;
}

// With a set-up measure the track properties lie on beat 2 of the first
// measure; the song plays them before any event. An event kept before the
// music, also at the song's first note or on another track of the channel,
// leaves its value in force at the notes, in the file as in the song.
TEST_F(SmfWriter, EveryNoteOfAFileWithASetUpMeasurePlaysWithTheSongsValues)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
        std::vector<Sounding> expected;
    };
    const Case cases[] = {
        {"a pan event at tick 0 under a pan property",
         [this] {
             CStream* s = NewTrack(1, 0);
             s->GetParentTrack()->SetPan(100);
             Add(s, Ctrl(0, 10, 34), 0);
             Add(s, Note(0, 60, 100, 10), 480);
         },
         {{60, 34, -1, -1, -1}}},
        {"a pan event at the song's first note, ahead of it",
         [this] {
             CStream* s = NewTrack(1, 0);
             s->GetParentTrack()->SetPan(34);
             Add(s, Ctrl(0, 10, 64), 120);
             Add(s, Note(0, 60, 100, 10), 120);
             Add(s, Note(0, 62, 100, 10), 240);
         },
         {{60, 64, -1, -1, -1}, {62, 64, -1, -1, -1}}},
        {"pan and volume events of two tracks of one channel, the later track's first",
         [this] {
             CStream* a = NewTrack(1, 0);
             a->GetParentTrack()->SetPan(10);
             a->GetParentTrack()->SetVolume(100);
             Add(a, Ctrl(0, 10, 50), 60);
             Add(a, Note(0, 60, 100, 10), 480);
             CStream* b = NewTrack(2, 0);
             b->GetParentTrack()->SetVolume(90);
             Add(b, Ctrl(0, 10, 20), 0);
             Add(b, Ctrl(0, 7, 80), 30);
         },
         {{60, 50, 80, -1, -1}}},
        {"a lone bank select ahead of a later track's patch property",
         [this] {
             CStream* a = NewTrack(1, 0);
             Add(a, Ctrl(0, 0, 5), 0);
             Add(a, Note(0, 60, 100, 10), 480);
             CEvent patch(CEvent::Patch, -1, 9);
             patch.SetMidiChan(0);
             Add(a, patch, 960);
             Add(a, Note(0, 62, 100, 10), 1000);
             CStream* b = NewTrack(2, 0);
             b->GetParentTrack()->SetBank(2);
             b->GetParentTrack()->SetPatch(7);
         },
         {{60, -1, -1, 7, 5}, {62, -1, -1, 9, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSeq::Destroy(song);
        song = CSeq::Create();
        CSysxBank* reset = CSysxBank::Create(song, 0);
        const BYTE gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
        reset->AppendData(gmOn, sizeof gmOn);
        reset->SetIsAutoSend(1);
        c.make();
        for (int format : {0, 1})
            EXPECT_EQ(c.expected, NotesAsPlayed(Write(format))) << "format " << format;
    }
}

TEST_F(SmfWriter, ARecordedMessageLongerThanAnEventIsWrittenWhole)
{
    // Recording keeps a long message as events of at most 255 bytes at one
    // time; the file holds it as one message.
    std::vector<uint8_t> message(300);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<uint8_t>(i % 0x70);
    message.front() = 0xF0;
    message.back() = 0xF7;
    CStream* stream = NewTrack(1);
    Add(stream, Note(0, 60, 100, 10), 0);
    ASSERT_EQ(2, AppendSysxChunks(stream, 30, message.data(), static_cast<int>(message.size())));
    const uint8_t stray[] = {0x11, 0x22, 0xF7}; // a piece of nothing: left out
    Add(stream, CEvent(CEvent::SysxData, stray, 3), 40);
    const uint8_t shortOne[] = {0xF0, 0x01, 0xF7};
    Add(stream, CEvent(CEvent::SysxData, shortOne, 3), 40);
    for (int format : {0, 1})
    {
        const SmfParsed parsed = Write(format);
        std::vector<SmfItem> sysx;
        for (const SmfItem& item : parsed.chunks[format])
            if (item.bytes[0] == 0xF0)
                sysx.push_back(item);
        EXPECT_EQ((std::vector<SmfItem>{Item(30, message), Item(40, {0xF0, 0x01, 0xF7})}), sysx) << "format " << format;
    }
}

TEST_F(SmfWriter, SysxLyricsTextsAndComments)
{
    *song->GetCommentsString() = "@First line\r\n\r\nSecond";
    *song->GetAuthorString() = "Me";
    CSysxBank* bank = CSysxBank::Create(song, 7);
    const BYTE two[] = {0xF0, 0x43, 0xF7, 0xF0, 0x44, 0x45, 0xF7, 0xF0, 0x46};
    bank->AppendData(two, sizeof two);
    bank->SetPort(2);
    CStream* stream = NewTrack(1);
    Add(stream, CEvent(CEvent::SysxBank, 7), 10);
    Add(stream, CEvent(CEvent::SysxBank, 8), 11); // no such bank
    const uint8_t inline_[] = {0xF0, 0x01, 0xF7};
    Add(stream, CEvent(CEvent::SysxData, inline_, 3), 12);
    Add(stream, CEvent(CEvent::Lyric, "Hel-"), 20);
    Add(stream, CEvent(CEvent::Lyric, "lo"), 30);
    Add(stream, CEvent(CEvent::Lyric, "world\n"), 40);
    Add(stream, CEvent(CEvent::Text, ""), 45);
    Add(stream, CEvent(CEvent::Expression, "ff"), 46);
    const SmfParsed parsed = Write(1);
    EXPECT_EQ((std::vector<SmfItem>{TextItem(0, 3, "untitled"), TextItem(0, 1, "Me"), TextItem(0, 1, "First line\n"),
                                    TextItem(0, 1, "Second\n"), Item(0, Meter44), Item(0, KeyC), Item(0, Tempo100)}),
              parsed.chunks[0]);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 0}), Item(10, {0xFF, 0x21, 2}), Item(10, {0xF0, 0x43, 0xF7}),
                                    Item(10, {0xF0, 0x44, 0x45, 0xF7}), Item(10, {0xFF, 0x21, 2}),
                                    Item(12, {0xF0, 0x01, 0xF7}), TextItem(20, 5, "Hel"), TextItem(30, 5, "lo "),
                                    TextItem(40, 5, "world "), TextItem(40, 5, "\r")}),
              parsed.chunks[1]);
}

TEST_F(SmfWriter, CommentsTravelAsDosTextAndTheirLettersComeBack)
{
    // "Grüße, café" in the Windows character set.
    const char* comments = "Gr\xFC\xDF" "e\r\ncaf\xE9";
    *song->GetCommentsString() = comments;
    const SmfParsed parsed = Write(0);
    // The same text in the DOS character set the reader expects.
    EXPECT_EQ(TextItem(0, 1, "Gr\x81\xE1" "e\n"), parsed.chunks[0][1]);
    EXPECT_EQ(TextItem(0, 1, "caf\x82\n"), parsed.chunks[0][2]);
    ASSERT_EQ(CSeq::Ok, Read(written));
    // Each text event ends its line, and the reader puts a line break
    // between texts.
    EXPECT_STREQ("Gr\xFC\xDF" "e\r\n\r\ncaf\xE9\r\n", *song->GetCommentsString());
}

TEST_F(SmfWriter, EveryOneOfManySoundingNotesIsSwitchedOff)
{
    CStream* stream = NewTrack(1);
    for (int i = 0; i < 300; ++i)
        Add(stream, Note(i / 128, i % 128, 100, 1000), i);
    const std::vector<SmfItem> items = ChannelItems(Write(1).chunks[1]);
    ASSERT_EQ(600u, items.size());
    for (int i = 0; i < 300; ++i)
    {
        const SmfItem& off = items[300 + i];
        EXPECT_EQ(1000 + i, off.time);
        EXPECT_EQ(0, off.bytes[2]);
    }
    EXPECT_EQ(Item(1299, {0x92, 299 % 128, 0}), items[599]);
}

TEST_F(SmfWriter, RmidFilesCarryThePaddedDataChunk)
{
    *song->GetTitleString() = "ab"; // the format 0 file is odd in length
    for (int format : {0, 1})
    {
        ByteFile file;
        CSeq::FileResult result = CSeq::Ok;
        WriteRmid(file, song, format, result);
        ASSERT_EQ(CSeq::Ok, result);
        const Bytes& data = file.data;
        ASSERT_GE(data.size(), 20u);
        EXPECT_EQ(Id("RIFF"), Bytes(data.begin(), data.begin() + 4));
        EXPECT_EQ(Id("RMID"), Bytes(data.begin() + 8, data.begin() + 12));
        EXPECT_EQ(Id("data"), Bytes(data.begin() + 12, data.begin() + 16));
        const uint32_t riffSize = data[4] | data[5] << 8 | data[6] << 16 | data[7] << 24;
        const uint32_t dataSize = data[16] | data[17] << 8 | data[18] << 16 | data[19] << 24;
        EXPECT_EQ(data.size() - 8, riffSize);
        EXPECT_EQ(data.size() - 20 - (dataSize & 1), dataSize);
        const SmfParsed parsed = ParseSmf(Bytes(data.begin() + 20, data.begin() + 20 + dataSize));
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(format, parsed.format);
        if (format == 0)
        {
            EXPECT_EQ(1u, dataSize & 1);
        }
    }
}

TEST_F(SmfWriter, AFullDiskGivesAWriteError)
{
    CStream* stream = NewTrack(1);
    Add(stream, Note(0, 60, 100, 10), 0);
    for (long limit : {1L, 10L, 30L, 70L})
    {
        for (int rmid : {0, 1})
        {
            ByteFile file;
            file.writeLimit = limit;
            CSeq::FileResult result = CSeq::Ok;
            if (rmid)
                WriteRmid(file, song, 1, result);
            else
                WriteSmf1(file, song, result);
            EXPECT_EQ(CSeq::WriteError, result) << limit << " " << rmid;
        }
    }
}

TEST_F(SmfWriter, WordsAndTheFirstNotesOfLaterTracksMoveWithTheMusic)
{
    // A reset gives the song a set-up measure of 480 ticks. The lead sings
    // its first syllable and names its verse at its first note; the bass
    // plays its first note at the same time, and its volume there comes
    // after the lead's note on the same channel.
    AddGmReset();
    CStream* lead = NewTrack(1, 1);
    CEvent lyric(CEvent::Lyric, "Twin-");
    Add(lead, lyric, 96);
    CEvent text(CEvent::Text, "verse");
    Add(lead, text, 96);
    Add(lead, Note(1, 72, 100, 10), 96);
    CStream* bass = NewTrack(2, 1);
    Add(bass, Ctrl(1, 7, 70), 96);
    Add(bass, Note(1, 40, 100, 10), 96);
    const SmfParsed parsed = Write(1);
    EXPECT_EQ((std::vector<SmfItem>{Item(0, {0xFF, 0x21, 0}), TextItem(576, 1, "verse"), Item(576, {0x91, 72, 100}),
                                    TextItem(576, 5, "Twin"), Item(586, {0x91, 72, 0})}),
              parsed.chunks[1]);
    EXPECT_EQ((std::vector<SmfItem>{Item(576, {0xB1, 7, 70}), Item(576, {0x91, 40, 100}), Item(586, {0x91, 40, 0})}),
              ChannelItems(parsed.chunks[2]));
}

TEST_F(SmfWriter, SystemExclusiveDataBeforeTheMusicFollowsItsTracksProperties)
{
    // A track that sets a part up by system-exclusive data after its
    // patch: in the file the data still comes after the patch, which the
    // set-up measure places on beat 2.
    AddGmReset();
    CStream* part = NewTrack(1, 2);
    part->GetParentTrack()->SetPatch(33);
    CEvent data(CEvent::SysxData);
    const BYTE reverb[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7};
    data.SetSysxData(reverb, sizeof reverb);
    Add(part, data, 20);
    Add(part, Note(2, 40, 100, 10), 96);
    const std::vector<SmfItem> items = Write(1).chunks[1];
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(Item(132, {0xC2, 33}), items[1]);
    EXPECT_EQ(134, items[2].time);
    EXPECT_EQ(0xF0, items[2].bytes[0]);
    EXPECT_EQ(Item(576, {0x92, 40, 100}), items[3]);
}

TEST_F(SmfWriter, AFormatZeroFileHoldsTextsAsTexts)
{
    // Karaoke players read syllables from text events: a format 0 file
    // keeps them so, at their times, though it opens with them as markers.
    CStream* words = NewTrack(1);
    for (long time : {96L, 192L})
    {
        CEvent text(CEvent::Text, time == 96 ? "Twin" : "kle");
        Add(words, text, time);
    }
    CStream* melody = NewTrack(2, 0);
    Add(melody, Note(0, 60, 100, 90), 96);
    CMarker marker(0, 0, "Verse");
    song->GetMarkerMap()->SetTickTime(marker, 96);
    song->GetMarkerMap()->Add(marker);
    const SmfParsed parsed = Write(0);
    std::vector<SmfItem> metas;
    for (const SmfItem& item : parsed.chunks[0])
        if (item.bytes[0] == 0xFF && (item.bytes[1] == 1 || item.bytes[1] == 6))
            metas.push_back(item);
    EXPECT_EQ((std::vector<SmfItem>{TextItem(96, 6, "Verse"), TextItem(96, 1, "Twin"), TextItem(192, 1, "kle")}),
              metas);
}
