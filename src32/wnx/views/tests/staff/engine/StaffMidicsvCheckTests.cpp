// An independent check of the layout: a MIDI file made by csvmidi from a
// note list is read into a song, laid out page after page, and every note
// that midicsv lists in it must appear on the pages at its pitch, its tied
// pieces adding up to its duration. Runs where the host's tools are at hand
// (the native build).
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/files/smf/SmfReader.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"
#include "util/files/BufDiskFile.h"

namespace
{
// Compares two readings of one generated MIDI file: the text midicsv prints for it and the notes
// of the laid-out pages. The test builds a note plan, writes it as CSV, has csvmidi turn that into
// a file, then feeds the file both to midicsv and to ReadSmf. ListedNotes turns the listing into
// time, key and duration, and the page walk sums piece lengths per stream event. The two meet in
// the last loop, which finds the event for a listed note by time, key and duration and uses its
// index to look up the sums.
struct ListedNote
{
    long time;
    int key;
    long duration;
};

// Returns what the command wrote to standard output, read until the pipe ends. The result is also
// empty when the pipe can't be opened, and the exit status is not passed on, so callers judge by
// the text alone.
std::string RunHostCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// Note on/off pairs of a midicsv listing.
std::vector<ListedNote> ListedNotes(const std::string& csv)
{
    std::vector<ListedNote> notes;
    // Holds indices into notes rather than pointers, since notes grows and may move while a note
    // is still open.
    std::map<std::tuple<int, int, int>, std::vector<size_t>> open;
    std::istringstream in(csv);
    std::string line;
    while (std::getline(in, line))
    {
        int track = 0, chan = 0, key = 0, vel = 0;
        long time = 0;
        char kind[32] = "";
        // Header and Time_signature lines also yield six fields, so passing this test doesn't make
        // a line a note; the kind is compared below.
        if (std::sscanf(line.c_str(), "%d, %ld, %31[A-Za-z_], %d, %d, %d", &track, &time, kind, &chan, &key, &vel) != 6)
            continue;
        const std::string k = kind;
        const auto id = std::make_tuple(track, chan, key);
        if (k == "Note_on_c" && vel > 0)
        {
            open[id].push_back(notes.size());
            // The duration stays -1 until an off arrives, so a note that is never closed can't
            // match an event of real length.
            notes.push_back({time, key, -1});
        }
        else if ((k == "Note_off_c" || k == "Note_on_c") && !open[id].empty())
        {
            notes[open[id].front()].duration = time - notes[open[id].front()].time;
            open[id].erase(open[id].begin());
        }
    }
    return notes;
}

class StaffMidicsvCheck : public StaffEngineSong
{
protected:
    void SetUp() override
    {
        StaffEngineSong::SetUp();
        // mkdtemp writes the finished name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/staff-midicsv-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(name));
        folder = name;
    }
    void TearDown() override
    {
        // The files go first because rmdir removes only an empty directory.
        for (const char* f : {"/notes.csv", "/notes.mid"})
            std::remove((folder + f).c_str());
        ::rmdir(folder.c_str());
        StaffEngineSong::TearDown();
    }
    std::string folder;
};

TEST_F(StaffMidicsvCheck, EveryListedNoteIsOnThePagesWithItsPitchAndDuration)
{
    if (RunHostCommand("command -v csvmidi midicsv").empty())
        GTEST_SKIP() << "csvmidi and midicsv are not installed";
    // A melody of 32nds to whole notes, with notes across bar lines, a chord
    // and an overlapping second line.
    std::ostringstream csv;
    csv << "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n1, 0, Time_signature, 4, 2, 24, 8\n";
    std::vector<std::tuple<long, int, long>> plan;
    const long lengths[] = {480, 240, 120, 60, 720, 1920, 360, 960, 180, 1440};
    long t = 0;
    for (int i = 0; i < 60; ++i)
    {
        // 7 and 10 share no factor, so ten steps use each length once. They add up to 6480 ticks,
        // and six rounds end the melody at 38880.
        const long len = lengths[(i * 7) % 10];
        // The melody cycles through 55, 60, 65, 70, 75 and 80. The chord notes lie from 73 to 79
        // and the low line from 48 to 52, and neither doubles a melody key struck at the same
        // time.
        plan.emplace_back(t, 55 + (i * 5) % 30, len);
        if (i % 9 == 0)
            plan.emplace_back(t, 79 - i % 7, len);
        if (i % 13 == 5)
            plan.emplace_back(t + 240, 48 + i % 5, 1920);
        t += len;
    }
    // The margin of 1920 keeps the track end behind the last low note, which stops at 39180, after
    // the melody's 38880.
    csv << "1, " << t + 1920 << ", End_track\n2, 0, Start_track\n";
    std::vector<std::tuple<long, int, int>> events;
    for (const auto& n : plan)
    {
        events.emplace_back(std::get<0>(n), 1, std::get<1>(n));
        events.emplace_back(std::get<0>(n) + std::get<2>(n), 0, std::get<1>(n));
    }
    // csvmidi needs a track's events in time order. At equal times the 0 of an off sorts before
    // the 1 of an on, so a note ends before the next one begins.
    std::sort(events.begin(), events.end());
    for (const auto& e : events)
        csv << "2, " << std::get<0>(e) << (std::get<1>(e) ? ", Note_on_c, 0, " : ", Note_off_c, 0, ") << std::get<2>(e)
            << ", " << (std::get<1>(e) ? 90 : 0) << "\n";
    csv << "2, " << t + 1920 << ", End_track\n0, 0, End_of_file\n";
    {
        std::ofstream out(folder + "/notes.csv");
        out << csv.str();
    }
    RunHostCommand("csvmidi '" + folder + "/notes.csv' '" + folder + "/notes.mid'");
    const std::vector<ListedNote> listed = ListedNotes(RunHostCommand("midicsv '" + folder + "/notes.mid'"));
    // Confirms that the plan survived both tools before the layout is judged by the listing.
    ASSERT_EQ(plan.size(), listed.size());

    CSeq::Destroy(song);
    song = CSeq::Create();
    // The view must be pointed at the new song, as the one it held has just been destroyed.
    view.song = song;
    CBufDiskFile file;
    ASSERT_TRUE(file.Open((folder + "/notes.mid").c_str(), CFile::OpenRead));
    CSeq::FileResult result = CSeq::Ok;
    ReadSmf(file, song, result);
    file.Close();
    ASSERT_EQ(CSeq::Ok, result);
    // Taken after reading, because the song now has the file's resolution and the piece lengths
    // below are converted with it.
    view.ppq = song->GetPPQ();
    view.resolution = 3;
    view.settings.chanSeparateVoices = true;
    for (int i = 0; i < song->GetTracks()->GetCount(); ++i)
    {
        CTrack* track = song->GetTracks()->GetAt(i);
        // One stream with events is enough to show a track; the break keeps a track with several
        // from being shown twice. The meter track has no notes and is expected to stay out,
        // leaving one.
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
            if (track->GetStreams()->GetAt(s)->GetLength())
            {
                ShowTrack(track->GetTrackNumber());
                break;
            }
    }
    ASSERT_EQ(1, view.page.trackCount);

    // Page after page: the pieces of each note event and their steps.
    std::map<std::pair<CStream*, int>, long> pieces;
    std::map<std::pair<CStream*, int>, int> steps;
    const int lastMeasure = song->GetMeterMap()->Tick2Meas(t) + 1;
    for (int first = 1; first <= lastMeasure;)
    {
        ASSERT_EQ(StaffLayoutWholePage, Layout(first, 1500));
        // Without at least one measure on the page, first would not advance and the loop would not
        // end.
        ASSERT_GE(view.page.lastSlot, 1);
        for (int s = 1; s <= view.page.lastSlot; ++s)
            for (const VoiceRecord* v = view.page.measures[s].voices[0]; v; v = v->next)
                for (const SlotRecord* c = v->slots; c; c = c->next)
                    for (const NoteRecord* n = c->notes; n; n = n->next)
                    {
                        // A length counts units of 1/grid of a whole note. At 480 ticks a quarter,
                        // length 3 on grid 8 is 3 * 1920 / 8 = 720 ticks.
                        pieces[{n->stream, n->index}] += c->length * view.ppq * 4 / c->grid;
                        steps[{n->stream, n->index}] = n->step;
                    }
        // Slot s holds measure first + s - 1, so a page from measure 1 with four slots is followed
        // by one from measure 5.
        first += view.page.lastSlot;
    }
    CStream* stream = Stream(view.page.tracks[0].track);
    int found = 0;
    for (const ListedNote& n : listed)
    {
        int index = -1;
        // Chord notes share a time, so the events at that tick are walked until key and duration
        // match too.
        for (int i = stream->IndexForTimeGE(n.time); i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetTime() != n.time)
                break;
            if (e.GetType() == CEvent::Note && e.GetKey() == n.key && e.GetDur() == n.duration)
                index = i;
        }
        ASSERT_GE(index, 0) << "note " << n.key << " at " << n.time;
        const auto id = std::make_pair(stream, index);
        // Checked with count first, since operator[] would insert a zero entry for a missing note.
        ASSERT_TRUE(pieces.count(id)) << "note " << n.key << " at " << n.time << " is not on the pages";
        EXPECT_EQ(n.duration, pieces[id]) << "note " << n.key << " at " << n.time;
        EXPECT_EQ(NoteToStaffPitch(n.key, 0, 0) & 0xFF, steps[id]) << "note " << n.key << " at " << n.time;
        ++found;
    }
    EXPECT_EQ(static_cast<int>(listed.size()), found);
}
} // namespace

#endif
