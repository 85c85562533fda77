// The lyrics of a track as text and back, without a window: placeholders
// for notes without lyrics, syllables on successive notes, hyphens that
// join syllables, line breaks, sentence ends, extra syllables after the
// last note, linked clips, and the word-by-word hyphenation of a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/track/lyrics/Hyphenation.h"
#include "src32/wnx/views/track/lyrics/LyricPrint.h"
#include "src32/wnx/views/track/lyrics/LyricText.h"

namespace {

class LyricTextTest : public ListViewsFixture
{
protected:
    std::string Text(CTrack* track)
    {
        std::string text;
        std::vector<LyricSpan> spans;
        EXPECT_TRUE(BuildLyricText(track, &text, &spans));
        return text;
    }
    // "tick:text" of every lyric event of the track, in time order.
    static std::string Lyrics(CTrack* track)
    {
        std::string list;
        CStreamPtrArray* streams = track->GetStreams();
        std::vector<std::pair<long, std::string>> found;
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent e = streams->GetAt(s)->GetAt(i);
                if (e.GetType() == CEvent::Lyric)
                    found.emplace_back(e.GetTime(), e.GetText());
            }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& f : found)
        {
            std::string text = f.second;
            for (char& c : text)
                if (c == '\n')
                    c = '|';
            list += (list.empty() ? "" : " ") + std::to_string(f.first) + ":" + text;
        }
        return list;
    }
};

TEST_F(LyricTextTest, NotesWithoutLyricsShowOnePlaceholderEachAndChordsCountOnce)
{
    // 960 and 965 are one chord (within (480 + 8) / 16 = 30 ticks).
    CTrack* track = MakeTrack(0, {0, 480, 960, 965, 1440});
    std::string text;
    std::vector<LyricSpan> spans;
    ASSERT_TRUE(BuildLyricText(track, &text, &spans));
    EXPECT_EQ("- - - -", text);
    ASSERT_EQ(4u, spans.size());
    EXPECT_EQ(960, spans[2].time);
    EXPECT_EQ(4, spans[2].first);
    EXPECT_EQ(5, spans[2].end);
}

TEST_F(LyricTextTest, SyllablesLandOnSuccessiveNotesAndReadTheSameWhenRebuilt)
{
    const struct
    {
        const char* typed;
        const char* lyrics;
        const char* rebuilt;
    } cases[] = {
        {"Hap-py birth-day", "0:Hap- 480:py 960:birth- 1440:day", "Hap-py birth-day"},
        {"Hap-py  - day", "0:Hap- 480:py 1440:day", "Hap-py - day"},
        {"Stop. Go", "0:Stop. 480:Go", "Stop.  Go - -"},
        {"one\r\ntwo three", "0:one| 480:two 960:three", "one\r\ntwo three -"},
        {"a b c d e f", "0:a 480:b 960:c 1440:d 1920:e 2400:f", "a b c d e f"},
    };
    for (const auto& c : cases)
    {
        CTrack* track = MakeTrack(1, {0, 480, 960, 1440});
        ASSERT_EQ(LyricWriteResult::Written, WriteLyricText(track, c.typed));
        EXPECT_EQ(c.lyrics, Lyrics(track)) << c.typed;
        EXPECT_EQ(c.rebuilt, Text(track)) << c.typed;
        CTrack::Destroy(track);
    }
}

TEST_F(LyricTextTest, WritingAgainReplacesTheLyricsAndLinkedClipsKeepTheirEvents)
{
    CTrack* track = MakeTrack(0, {0, 480});
    CStream* linked = track->GetStreams()->GetAt(0)->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, linked);
    linked->SetStartTime(960);
    ASSERT_EQ(LyricWriteResult::Written, WriteLyricText(track, "la la la la"));
    EXPECT_EQ(3, track->GetStreams()->GetCount());
    EXPECT_EQ(2, track->GetStreams()->GetAt(0)->GetLength());
    EXPECT_EQ(2, linked->GetLength());
    EXPECT_EQ("0:la 480:la 960:la 1440:la", Lyrics(track));
    ASSERT_EQ(LyricWriteResult::Written, WriteLyricText(track, "so"));
    EXPECT_EQ("0:so", Lyrics(track));
}

TEST_F(LyricTextTest, SyllablesSplitAtSpacesHyphensAndLineBreaks)
{
    const std::vector<std::string> expected = {"Hap-", "py\n", "birth-\n", "day", "-"};
    EXPECT_EQ(expected, SplitLyricSyllables("  Hap-py\r\nbirth- \r\nday   -"));
    EXPECT_TRUE(SplitLyricSyllables("   ").empty());
}

TEST_F(LyricTextTest, PrintingJoinsTheSyllablesIntoWords)
{
    EXPECT_EQ("Happy birthday to you", JoinLyricSyllables("Hap- py birth-day to you"));
}

// The library's part in these tests: a word of z gets a break after its
// first letter; others come back as they were.
void fakeHyphenate(char* word)
{
    if (word[0] == 'z' && word[1] == 'z')
    {
        std::memmove(word + 2, word + 1, std::strlen(word));
        word[1] = '-';
    }
}

TEST_F(LyricTextTest, HyphenatingCutsWordsAt64LettersAndKeepsTheDelimiters)
{
    std::string result;
    const std::string seventy(70, 'z');
    ASSERT_TRUE(HyphenateText("ab, " + seventy + ".\r\n", fakeHyphenate, nullptr, &result));
    EXPECT_EQ("ab, z-" + std::string(63, 'z') + "z-zzzzz.\r\n", result);
}

TEST_F(LyricTextTest, AResultThatWouldNotFitIsRefusedByItsHyphenatedLength)
{
    // 1,300 words of 5 letters and a space: 7,800 characters before, 9,100
    // after hyphenation. Counting the words' own lengths would let it pass.
    std::string text;
    for (int i = 0; i < 1300; ++i)
        text += "zzzzz ";
    std::string result;
    int progress = 0;
    EXPECT_FALSE(HyphenateText(text, fakeHyphenate, [&](long, long) { ++progress; }, &result));
    EXPECT_GT(progress, 0);
    text.resize(6 * 1000);
    EXPECT_TRUE(HyphenateText(text, fakeHyphenate, nullptr, &result));
    EXPECT_EQ(7000u, result.size());
}

} // namespace
