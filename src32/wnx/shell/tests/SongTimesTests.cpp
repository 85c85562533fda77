// Times as a user types and reads them in the running application: MIDI
// files of several resolutions and meters are opened one after another
// through File > Open, and GoTo (F5) takes a typed measure:beat:tick to the
// tick of that place in the open song and shows Now in the song's own
// measures, which follow the song's later meter and time base edits.
#include "src32/wnx/shell/tests/ApplicationFixture.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/shell/ui/PromptBox.h"

#include <algorithm>
#include <utility>

namespace {

struct MeterFrom
{
    int measure, numerator, denominator;
};

struct TimesSong
{
    const char* name;
    int ppq;
    std::vector<MeterFrom> meters; // the first from measure 1
};

std::vector<unsigned char> VarLen(unsigned long value)
{
    std::vector<unsigned char> bytes{static_cast<unsigned char>(value & 0x7F)};
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<unsigned char>(0x80 | (value & 0x7F)));
    return bytes;
}

// The tick of measure:beat:tick in the song, counted measure by measure
// from its meters (a beat is a note of the meter's denominator).
long TickOf(const TimesSong& song, int measure, int beat, int tick)
{
    long at = 0;
    int numerator = 4, denominator = 4;
    for (int m = 1;; ++m)
    {
        for (const MeterFrom& meter : song.meters)
            if (meter.measure == m)
            {
                numerator = meter.numerator;
                denominator = meter.denominator;
            }
        const long beatTicks = song.ppq * 4L / denominator;
        if (m == measure)
            return at + (beat - 1) * beatTicks + tick;
        at += numerator * beatTicks;
    }
}

// A format 0 file at the song's resolution: its meter changes as time
// signatures, one note at the start and the end of the track at measure 12.
std::vector<unsigned char> MeterSongFile(const TimesSong& song)
{
    // (tick, bytes) of every event, put in time order before writing.
    std::vector<std::pair<long, std::vector<unsigned char>>> timed;
    for (const MeterFrom& meter : song.meters)
    {
        unsigned char power = 0;
        while ((1 << power) < meter.denominator)
            ++power;
        timed.push_back({TickOf(song, meter.measure, 1, 0),
                         {0xFF, 0x58, 0x04, static_cast<unsigned char>(meter.numerator), power, 24, 8}});
    }
    timed.push_back({0, {0x90, 60, 100}});
    timed.push_back({song.ppq, {0x80, 60, 0}});
    timed.push_back({TickOf(song, 12, 1, 0), {0xFF, 0x2F, 0x00}});
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<unsigned char> events;
    long last = 0;
    for (const auto& event : timed)
    {
        const std::vector<unsigned char> delta = VarLen(static_cast<unsigned long>(event.first - last));
        events.insert(events.end(), delta.begin(), delta.end());
        events.insert(events.end(), event.second.begin(), event.second.end());
        last = event.first;
    }
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                       static_cast<unsigned char>(song.ppq >> 8),
                                       static_cast<unsigned char>(song.ppq & 0xFF),
                                       'M', 'T', 'r', 'k'};
    const size_t size = events.size();
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<unsigned char>(size >> shift));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

class SongTimes : public ApplicationFixture
{
protected:
    // F5, as the user presses it: the Go To box shows Now; typed, when not
    // null, is typed over it and confirmed. What the box showed.
    std::string GoTo(const char* typed)
    {
        std::string shown;
        DialogScript script({{"Go To", [&](HWND prompt) {
                                  char text[64] = "";
                                  ::GetDlgItemTextA(prompt, IdPromptField, text, sizeof text);
                                  shown = text;
                                  if (typed)
                                      ::SetDlgItemTextA(prompt, IdPromptField, typed);
                                  DialogScript::Command(prompt, typed ? IDOK : IDCANCEL);
                              }}});
        ::PostMessageA(FrameWindow, WM_KEYDOWN, VK_F5, 0x003F0001);
        // The box runs inside the dispatch of the key: once its step ran,
        // the box has closed again.
        EXPECT_TRUE(RunUntil([&] { return script.Done() == 1; })) << "F5 showed no Go To box";
        return shown;
    }
};

TEST_F(SongTimes, GoToReadsAndShowsTimesInTheMeasuresOfTheOpenSong)
{
    const TimesSong songs[] = {
        {"480 ticks a quarter, 3/4", 480, {{1, 3, 4}}},
        {"192 ticks a quarter, 4/4 then 7/8 from measure 3", 192, {{1, 4, 4}, {3, 7, 8}}},
        {"384 ticks a quarter, 6/8", 384, {{1, 6, 8}}},
        {"96 ticks a quarter, 5/4 then 2/2 from measure 4", 96, {{1, 5, 4}, {4, 2, 2}}},
    };
    int serial = 0;
    for (const TimesSong& song : songs)
    {
        SCOPED_TRACE(song.name);
        const std::string name = "times" + std::to_string(++serial) + ".mid";
        ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(WriteFile(name.c_str(), MeterSongFile(song))));
        ASSERT_EQ(song.ppq, CurrentSeq->GetPPQ());

        EXPECT_EQ("1:01:000", GoTo("5:01:000"));
        EXPECT_EQ(TickOf(song, 5, 1, 0), CurrentSeq->GetNow());
        EXPECT_EQ("5:01:000", GoTo("4:02:010"));
        EXPECT_EQ(TickOf(song, 4, 2, 10), CurrentSeq->GetNow());
        EXPECT_EQ("4:02:010", GoTo(nullptr));
        EXPECT_EQ(TickOf(song, 4, 2, 10), CurrentSeq->GetNow()) << "Cancel moved Now";

        // Now moved by the song's own measures is shown in them too.
        CurrentSeq->SetNow(TickOf(song, 7, 2, 5));
        EXPECT_EQ("7:02:005", GoTo(nullptr));
    }

    // Times follow the open song's own edits: a meter change added after
    // the song was opened, then a new time base, move the places GoTo reads
    // and shows without the song being opened again.
    TimesSong edited = {"480 ticks a quarter, 3/4, edited", 480, {{1, 3, 4}}};
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(WriteFile("timesedit.mid", MeterSongFile(edited))));
    ASSERT_TRUE(CurrentSeq->GetMeterMap()->Add(CMeterKey(3, 5, CMeterKey::Eighth, 0)));
    edited.meters.push_back({3, 5, 8});
    EXPECT_EQ("1:01:000", GoTo("6:03:100"));
    EXPECT_EQ(TickOf(edited, 6, 3, 100), CurrentSeq->GetNow());
    CurrentSeq->SetPPQ(96);
    ASSERT_EQ(96, CurrentSeq->GetPPQ());
    edited.ppq = 96;
    CurrentSeq->SetNow(TickOf(edited, 4, 1, 5));
    EXPECT_EQ("4:01:005", GoTo("2:02:010"));
    EXPECT_EQ(TickOf(edited, 2, 2, 10), CurrentSeq->GetNow());

    for (const Box& box : s_boxes)
        ADD_FAILURE() << "message: " << box.text;
}

} // namespace
