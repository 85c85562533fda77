// The MIDI file reader: meta events, texts, comments and lyrics.
#include "SmfTestSupport.h"

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"

using namespace SmfTest;

namespace
{
class SmfReaderMeta : public SmfSongTest
{
};

// Writes a note-on alone, with no note-off: these tests need only the time at which music starts.
Bytes Note(uint32_t delta, int chan = 0)
{
    return Ev(delta, {static_cast<uint8_t>(0x90 | chan), 60, 100});
}

// Keeps the order of the stream, so tests can compare whole lists of syllables.
std::vector<std::string> LyricsOf(const std::vector<CEvent>& events)
{
    std::vector<std::string> lyrics;
    for (const CEvent& e : events)
        if (e.GetType() == CEvent::Lyric)
            lyrics.push_back(e.GetText());
    return lyrics;
}
}

TEST_F(SmfReaderMeta, TempoMeterKeyAndSmpteOffsetFromTheFirstChunk)
{
    // Tempos are held in hundredths of a BPM: 60,000,000 / 500,000 us is 120 BPM, or 12000. The
    // last case, 8,388,607 us, is about 7.15 BPM and is raised to 8. Strings with a zero byte need
    // an explicit length, or they would end there.
    const struct
    {
        std::string tempo;
        int bpm;
    } tempos[] = {{std::string("\x07\xA1\x20", 3), 12000},   // 500,000 us: 120 BPM
                  {std::string("\x01\x86\xA0", 3), 25000},   // 100,000 us: 600 BPM, held at the fastest
                  {std::string("\x7F\xFF\xFF", 3), 800}};    // the slowest is held too
    for (const auto& t : tempos)
    {
        // Meter bytes 06 03 mean 6 over 2 to the power 3, so 6/8, and key byte FD is -3, three
        // flats. The SMPTE offset comes at tick 576 and must still count. The second chunk's 60
        // BPM at tick 0 must lose.
        ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Meta(0, 0x51, t.tempo), Meta(0, 0x58, "\x06\x03\x18\x08"),
                                                         Meta(0, 0x59, std::string("\xFD\x00", 2)), Meta(576, 0x58, "\x03\x02\x18\x08"),
                                                         Meta(0, 0x54, std::string("\x61\x01\x02\x03\x00", 5))})),
                                              Track(Meta(0, 0x51, std::string("\x0F\x42\x40", 3)))})));
        CTempoMap* tempo = song->GetTempoMap();
        ASSERT_EQ(1, tempo->GetLength()) << "the first chunk's tempo wins at its tick";
        EXPECT_EQ(t.bpm, tempo->GetAt(0).GetBPM());
    }
    // Every round reads the same meters, so checking the song of the last one is enough.
    CMeterMap* meter = song->GetMeterMap();
    ASSERT_EQ(2, meter->GetLength());
    EXPECT_EQ(6, meter->GetAt(0).GetTop());
    EXPECT_EQ(CMeterKey::Eighth, meter->GetAt(0).GetBottom());
    EXPECT_EQ(-3, meter->GetAt(0).GetKeySig());
    // 576 ticks of 6/8 at 96 are two measures: 3/4 starts in measure 3.
    EXPECT_EQ(3, meter->GetAt(1).GetMeasure());
    EXPECT_EQ(3, meter->GetAt(1).GetTop());
    // The 3/4 meter event brings no key of its own, so the key of the measure before carries on.
    EXPECT_EQ(-3, meter->GetAt(1).GetKeySig());
    // 0x61 packs the frame rate and the hour: bits 5 and 6 are 3, for 30 frames, and the low five
    // bits are hour 1. With 1 minute, 2 seconds and 3 frames the offset is 109,863 frames.
    EXPECT_EQ(CTempoMap::Smpte30, song->GetTempoMap()->GetSmpteFormat());
    EXPECT_EQ(3 + 30 * (3600 + 60 + 2), song->GetTempoMap()->GetFrameOffset());
}

TEST_F(SmfReaderMeta, AMeterTheSongCannotHoldIsPassedOver)
{
    // A 64th-note meter and a meter of no beats: the file still loads.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Meta(0, 0x58, std::string("\x05\x06\x18\x08", 4)),
                                                     Meta(0, 0x58, std::string("\x00\x02\x18\x08", 4)), Note(0)}))})));
    // Both meters are refused, which leaves the single 4/4 entry the song has without them.
    ASSERT_EQ(1, song->GetMeterMap()->GetLength());
    EXPECT_EQ(4, song->GetMeterMap()->GetAt(0).GetTop());
}

TEST_F(SmfReaderMeta, NamesTextsAndMarkers)
{
    ASSERT_EQ(CSeq::Ok,
              Read(Format1(96, {Track(Cat({Meta(0, 0x03, "Title"), Meta(0, 0x03, "Sub"), Meta(0, 0x03, "Third"),
                                           Meta(0, 0x02, "(c) "), Meta(0, 0x02, "Us"), Meta(0, 0x01, "Line1\nLine2"),
                                           Meta(0, 0x01, "\x84"), // OEM a-umlaut
                                           Meta(96, 0x06, "Verse"), Meta(96, 0x07, "Cue"), Meta(0, 0x01, "Later"),
                                           Meta(0, 0x7F, std::string("\x00\x00\x41", 3))})),
                                Track(Cat({Meta(0, 0x03, "Bass"), Meta(0, 0x03, "Bass 2"), Note(0, 1),
                                           Meta(10, 0x04, "Fretless"), Meta(0, 0x06, "m")}))})));
    // Names at the start of the first chunk fill the title, then the subtitle. The third finds no
    // place left and opens the comments.
    EXPECT_STREQ("Title", *song->GetTitleString());
    EXPECT_STREQ("Sub", *song->GetSubTitleString());
    EXPECT_STREQ("Third\r\nLine1\r\nLine2\r\n\xE4", *song->GetCommentsString());
    EXPECT_STREQ("(c) Us", *song->GetCopyrightString());
    EXPECT_TRUE(song->GetCommentsPopupOnFileOpen());
    EXPECT_TRUE(song->GetMarkMIDI());
    CMarkerMap* markers = song->GetMarkerMap();
    // "Later" is a plain text, but it comes after time 0 in the first chunk and so becomes a
    // marker. The "m" marker of the second chunk is not among the three.
    ASSERT_EQ(3, markers->GetLength());
    EXPECT_STREQ("Verse", markers->GetAt(0).GetName());
    EXPECT_FALSE(markers->GetAt(0).GetIsLocked());
    EXPECT_EQ(96, markers->GetTickTime(markers->GetAt(0)));
    EXPECT_STREQ("Cue", markers->GetAt(1).GetName());
    EXPECT_TRUE(markers->GetAt(1).GetIsLocked());
    EXPECT_EQ(192, markers->GetTickTime(markers->GetAt(1)));
    EXPECT_STREQ("Later", markers->GetAt(2).GetName());
    // A later chunk: the last name names the track and its stream; its
    // texts are events.
    EXPECT_STREQ("Bass 2", TrackOf(0)->GetName());
    EXPECT_STREQ("Bass 2", StreamOf(0)->GetName());
    std::vector<std::string> texts;
    for (const CEvent& e : EventsOf(0))
        if (e.GetType() == CEvent::Text)
            texts.push_back(e.GetText());
    EXPECT_EQ((std::vector<std::string>{"Fretless", "m"}), texts);
}

TEST_F(SmfReaderMeta, ACuePointAfterATempoChangeKeepsItsTick)
{
    // A cue point keeps its place in real time, which the tempos give: it
    // is placed once every tempo of the file is known, in whichever chunk.
    const std::string tempo90("\x0A\x2C\x2B", 3); // 666,667 microseconds
    // In both rounds the cue lies at tick 288, as 96 + 192 or as 288 alone. Placed at 120 BPM it
    // would get 1.5 seconds, and the change to 90 BPM at tick 96 would then move it to tick 240.
    for (bool tempoInLaterChunk : {false, true})
    {
        SCOPED_TRACE(tempoInLaterChunk ? "tempo in a later chunk" : "tempo before the cue point");
        const Bytes tempo = Meta(96, 0x51, tempo90);
        const Bytes cue = Meta(tempoInLaterChunk ? 96 * 3 : 96 * 2, 0x07, "Hit");
        ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(tempoInLaterChunk ? cue : Cat({tempo, cue})),
                                              Track(tempoInLaterChunk ? Cat({tempo, Note(0, 1)}) : Note(0, 1))})));
        CMarkerMap* markers = song->GetMarkerMap();
        ASSERT_EQ(1, markers->GetLength());
        EXPECT_TRUE(markers->GetAt(0).GetIsLocked());
        EXPECT_EQ(96 * 3, markers->GetTickTime(markers->GetAt(0)));
    }
}

TEST_F(SmfReaderMeta, LineBreaksOfCommentsAreNormalised)
{
    // A CR and LF next to each other count as one break in either order, while the same character
    // twice counts as two.
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {{"a\rb", "a\r\nb"}, {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\n\rb", "a\r\nb"},
                 {"a\n\nb", "a\r\n\r\nb"}, {"a\r\rb", "a\r\n\r\nb"}, {"\n", "\r\n"}, {"", ""}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Meta(0, 0x01, c.in))})));
        EXPECT_EQ(c.out, std::string(*song->GetCommentsString())) << c.in;
    }
}

TEST_F(SmfReaderMeta, OpeningTextsOfAChunkWithoutEarlyMusicGoToTheComments)
{
    // Texts and lyrics at time 0 of a chunk whose first note lies more than
    // a beat later are song comments, not events.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Meta(0, 0x01, "Notes")),
                                          Track(Cat({Meta(0, 0x04, "Piano"), Meta(0, 0x05, "Intro"), Note(200)})),
                                          Track(Cat({Meta(0, 0x04, "Organ"), Meta(0, 0x05, "Sing"), Note(50)}))})));
    // The first chunk holds only a text and takes no track, so EventsOf(1) is the Organ chunk. Its
    // note at 50 is within a beat of 96 ticks, which keeps "Sing" a lyric, yet the instrument name
    // still goes to the comments. "Intro" already has its hyphen when it is moved.
    EXPECT_STREQ("Notes\r\n\r\nPiano\r\n\r\nIntro-\r\n\r\nOrgan", *song->GetCommentsString());
    EXPECT_EQ((std::vector<std::string>{"Sing-"}), LyricsOf(EventsOf(1)));
}

TEST_F(SmfReaderMeta, LyricsFollowTheSongsHyphenConvention)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Note(0), Meta(0, 0x05, "Hel"), Meta(10, 0x05, "lo "),
                                                     Meta(10, 0x05, "world"), Meta(0, 0x05, "\r"),
                                                     Meta(10, 0x05, "again\r"), Meta(10, 0x05, "-x-"),
                                                     Meta(10, 0x05, "")}))})));
    // A syllable without a closing space gets a hyphen, and a closing space is removed. The lone
    // "\r" joins the syllable before it as "\n", a syllable ending in a break gets no hyphen, and
    // "-x-" loses only its leading one.
    EXPECT_EQ((std::vector<std::string>{"Hel-", "lo", "world-\n", "again\n", "x-", ""}), LyricsOf(EventsOf(0)));

    // With the option off the text keeps its space and gets no hyphen, but a lone line break still
    // joins the syllable before it. The options must be set before the read they apply to.
    SmfOptions options = DefaultSmfOptions();
    options.rolandStyleLyrics = 0;
    SetSmfOptions(options);
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Note(0), Meta(0, 0x05, "lo "), Meta(0, 0x05, "\n")}))})));
    EXPECT_EQ((std::vector<std::string>{"lo \n"}), LyricsOf(EventsOf(0)));
}

TEST_F(SmfReaderMeta, LyricsOfAFormatZeroFileGoToTheLyricTrack)
{
    const Bytes file = Cat({Header(0, 1, 96), Track(Cat({Note(0, 1), Meta(0, 0x05, "la"), Meta(0, 0x21, "\x02")}))});
    ASSERT_EQ(CSeq::Ok, Read(file));
    // The note on channel 1 goes to track 1, while the lyric goes to track 3, the default lyric
    // track.
    EXPECT_EQ((std::vector<std::string>{"la-"}), LyricsOf(EventsOf(3)));
    // The port meta event of a chunk of one channel sets that track's port.
    EXPECT_EQ(2, TrackOf(1)->GetPort());

    SmfOptions options = DefaultSmfOptions();
    // 15 is the highest track the option can name. The bytes are the same as before, so only the
    // option can move the lyric.
    options.lyricTrack = 15;
    SetSmfOptions(options);
    ASSERT_EQ(CSeq::Ok, Read(file));
    EXPECT_EQ((std::vector<std::string>{"la-"}), LyricsOf(EventsOf(15)));
}

TEST_F(SmfReaderMeta, PortMetaEventsSetTheTracksPort)
{
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Note(0)), Track(Cat({Meta(0, 0x21, "\x03"), Note(0)})),
                                          Track(Cat({Note(0), Meta(10, 0x21, "\x05")}))})));
    // The first chunk has a note and takes track 0, so the two chunks with ports are tracks 1 and
    // 2.
    EXPECT_EQ(3, TrackOf(1)->GetPort());
    EXPECT_EQ(0, TrackOf(2)->GetPort()) << "only a port at time 0 is the track's";
}

TEST_F(SmfReaderMeta, ASyllableAtTheStartOfTheMusicStaysALyric)
{
    // A chunk of lyrics alone, the melody's first note at 0 or a beat
    // later: its first syllable is sung with it. A chunk read after a
    // syllable's chunk does not take that syllable to the comments however
    // late its own music starts.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Meta(0, 0x05, "Twin")), Track(Note(0))})));
    EXPECT_EQ((std::vector<std::string>{"Twin-"}), LyricsOf(EventsOf(0)));
    EXPECT_STREQ("", *song->GetCommentsString());
    // A note at 96 is exactly one beat in, which still counts as early. The note at 200 in the
    // next case does not, and there the syllable leaves the stream for the comments.
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Meta(0, 0x05, "Twin")), Track(Note(96))})));
    EXPECT_EQ((std::vector<std::string>{"Twin-"}), LyricsOf(EventsOf(0)));
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Meta(0, 0x05, "Title")), Track(Note(200))})));
    EXPECT_TRUE(LyricsOf(EventsOf(0)).empty());
    EXPECT_STREQ("Title-", *song->GetCommentsString());
    ASSERT_EQ(CSeq::Ok, Read(Format1(96, {Track(Cat({Meta(0, 0x05, "Twin"), Note(0)})),
                                          Track(Cat({Meta(0, 0x05, "Bass"), Note(300, 1)}))})));
    // Each syllable is judged before the next chunk can affect it: "Twin" has a note at 0 in its
    // own chunk, while the music of "Bass" starts at 300.
    EXPECT_EQ((std::vector<std::string>{"Twin-"}), LyricsOf(EventsOf(0)));
    EXPECT_STREQ("Bass-", *song->GetCommentsString());
}
