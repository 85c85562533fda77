// The MIDI file reader: system-exclusive messages as inline events and as
// banks, sent when the song opens or named by events.
#include "SmfTestSupport.h"

#include "seqeng/model/sysx/SysxBank.h"

using namespace SmfTest;

namespace
{
class SmfReaderSysx : public SmfSongTest
{
protected:
    std::vector<CSysxBank*> Banks() const
    {
        std::vector<CSysxBank*> banks;
        for (int i = 0; i < song->GetSysxBanks()->GetCount(); ++i)
            banks.push_back(song->GetSysxBanks()->GetAt(i));
        return banks;
    }
    static Bytes DataOf(const CSysxBank* bank) { return Bytes(bank->GetData(), bank->GetData() + bank->GetLength()); }
};

const Bytes kSysxGmOn{0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes Short{0x43, 0x10, 0x01, 0xF7};

Bytes NoteAfter(uint32_t delta)
{
    return Ev(delta, {0x90, 60, 100});
}

// A message of n bytes in all (F0 and F7 included).
Bytes MessageBody(size_t n)
{
    Bytes body(n - 1, 0x11);
    body.back() = 0xF7;
    return body;
}
}

TEST_F(SmfReaderSysx, AResetAtTheStartIsANamedBankSentWhenTheSongOpens)
{
    // The other chunk's note comes with this one's, so the message at 240
    // lies before the file's first note.
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({Sysx(0, kSysxGmOn), Sysx(240, Short), NoteAfter(240)})), Track(NoteAfter(480))})));
    const std::vector<CSysxBank*> banks = Banks();
    ASSERT_EQ(2u, banks.size());
    EXPECT_STREQ("Turn General MIDI System On", banks[0]->GetName());
    EXPECT_TRUE(banks[0]->GetIsAutoSend());
    // With "GeneralMidiSMFs" a later bank of the set-up part is sent too.
    EXPECT_TRUE(banks[1]->GetIsAutoSend());
    EXPECT_EQ(Cat({{0xF0}, Short}), DataOf(banks[1]));
    for (const CEvent& e : EventsOf(0))
        EXPECT_EQ(CEvent::Note, e.GetType());

    // Without it the set-up part ends at the first time above 0: the reset
    // is stored only when the next event comes, at 240, when the set-up part
    // is over: it is an inline message.
    SmfOptions options = DefaultSmfOptions();
    options.generalMidiSmfs = 0;
    SetSmfOptions(options);
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({Sysx(0, kSysxGmOn), Sysx(240, Short), NoteAfter(240)}))})));
    EXPECT_EQ(0u, Banks().size());
    const std::vector<CEvent> events = EventsOf(0);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(CEvent::SysxData, events[0].GetType());
    EXPECT_EQ(0, events[0].GetTime());
    EXPECT_EQ(CEvent::SysxData, events[1].GetType());
    EXPECT_EQ(240, events[1].GetTime());
}

TEST_F(SmfReaderSysx, MessagesAfterTheFirstNoteAreEventsUnlessLong)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({Ev(0, {0x92, 60, 100}), Sysx(10, MessageBody(254)),
                                                      Sysx(500, MessageBody(255))}))})));
    const std::vector<CEvent> events = EventsOf(0);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(CEvent::SysxData, events[1].GetType());
    EXPECT_EQ(254, events[1].GetSysxDataLength());
    EXPECT_EQ(0xF0, events[1].GetSysxData()[0]);
    EXPECT_EQ(CEvent::SysxBank, events[2].GetType());
    EXPECT_EQ(510, events[2].GetTime());
    ASSERT_EQ(1u, Banks().size());
    EXPECT_EQ(255u, Banks()[0]->GetLength());
    EXPECT_FALSE(Banks()[0]->GetIsAutoSend());
}

TEST_F(SmfReaderSysx, MessagesWithinABeatJoinOneBank)
{
    // A beat is the file's own quarter note, also where the song takes
    // fewer ticks per quarter than the file (960 becomes 480).
    const struct
    {
        int sameBeat;
        int division;
        uint32_t gap;
        size_t banks;
    } cases[] = {{1, 120, 100, 1}, {1, 120, 120, 2}, {0, 120, 0, 1}, {0, 120, 1, 2}, {1, 960, 700, 1}, {1, 960, 960, 2}};
    const Bytes other{0x43, 0x10, 0x02, 0xF7};
    for (const auto& c : cases)
    {
        SmfOptions options = DefaultSmfOptions();
        options.bankSysxInSameBeat = c.sameBeat;
        SetSmfOptions(options);
        ASSERT_EQ(CSeq::Ok, Read(Format1(c.division, {Track(Cat({Sysx(0, Short), Sysx(c.gap, other), NoteAfter(10)}))})));
        ASSERT_EQ(c.banks, Banks().size()) << c.sameBeat << " " << c.gap;
        if (c.banks == 1)
        {
            EXPECT_EQ(Cat({{0xF0}, Short, {0xF0}, other}), DataOf(Banks()[0]));
        }
    }
}

TEST_F(SmfReaderSysx, MessagesInsideTheMusicJoinOnlyAtOneTick)
{
    // After the first note each message keeps its time: only messages at
    // the same tick still make one bank.
    const struct
    {
        uint32_t gap;
        size_t events;  // after the note
        size_t banks;
    } cases[] = {{10, 2, 0}, {1, 2, 0}, {0, 1, 1}};
    const Bytes other{0x43, 0x10, 0x02, 0xF7};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gap);
        ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({NoteAfter(0), Sysx(20, Short), Sysx(c.gap, other)}))})));
        const std::vector<CEvent> events = EventsOf(0);
        ASSERT_EQ(1 + c.events, events.size());
        ASSERT_EQ(c.banks, Banks().size());
        if (c.banks == 0)
        {
            EXPECT_EQ(CEvent::SysxData, events[1].GetType());
            EXPECT_EQ(20, events[1].GetTime());
            EXPECT_EQ(CEvent::SysxData, events[2].GetType());
            EXPECT_EQ(20 + static_cast<long>(c.gap), events[2].GetTime());
        }
        else
        {
            EXPECT_EQ(CEvent::SysxBank, events[1].GetType());
            EXPECT_EQ(Cat({{0xF0}, Short, {0xF0}, other}), DataOf(Banks()[0]));
        }
    }
}

TEST_F(SmfReaderSysx, AJoinedBankIsNoResetMessage)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({Sysx(0, kSysxGmOn), Sysx(0, Short), NoteAfter(10)}))})));
    ASSERT_EQ(1u, Banks().size());
    EXPECT_EQ(Cat({{0xF0}, kSysxGmOn, {0xF0}, Short}), DataOf(Banks()[0]));
    EXPECT_STREQ("", Banks()[0]->GetName());
}

TEST_F(SmfReaderSysx, PacketsContinueAMessageAndEscapesAreDropped)
{
    ASSERT_EQ(CSeq::Ok,
              Read(Format1(120, {Track(Cat({NoteAfter(0), Sysx(10, {0x43, 0x10}), Sysx(5, {0x4C, 0x00}, 0xF7),
                                            Sysx(5, {0x7E, 0xF7}, 0xF7), Sysx(10, {0xF8}, 0xF7), NoteAfter(10)}))})));
    const std::vector<CEvent> events = EventsOf(0);
    ASSERT_EQ(3u, events.size());
    ASSERT_EQ(CEvent::SysxData, events[1].GetType());
    EXPECT_EQ(Bytes({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x7E, 0xF7}),
              Bytes(events[1].GetSysxData(), events[1].GetSysxData() + events[1].GetSysxDataLength()));
    EXPECT_EQ(10, events[1].GetTime());
}

TEST_F(SmfReaderSysx, AMessageAtTheEndOfAChunkWithoutEndOfTrackIsKept)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({NoteAfter(0), Sysx(10, Short)}), false), Track(NoteAfter(0))})));
    const std::vector<CEvent> events = EventsOf(0);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(CEvent::SysxData, events[1].GetType());
}

TEST_F(SmfReaderSysx, BanksTakeTheChunksPort)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(Cat({Meta(0, 0x21, "\x04"), Sysx(0, Short), NoteAfter(0)}))})));
    ASSERT_EQ(1u, Banks().size());
    EXPECT_EQ(4, Banks()[0]->GetPort());
}

TEST_F(SmfReaderSysx, GroupsBeyondTheLastBankNumberAreDropped)
{
    Bytes events = NoteAfter(0);
    for (int i = 0; i < 260; ++i)
    {
        const Bytes message = Sysx(200, MessageBody(300));
        events.insert(events.end(), message.begin(), message.end());
    }
    ASSERT_EQ(CSeq::Ok, Read(Format1(120, {Track(events)})));
    EXPECT_EQ(256u, Banks().size());
    EXPECT_EQ(257u, EventsOf(0).size());
}
