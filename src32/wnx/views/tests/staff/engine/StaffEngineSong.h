// A song built in code for the layout engine's tests, a staff view state
// over it with fixed glyph metrics, a host that records what the layout
// reported, and a compact text form of a laid-out staff measure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"

// Records the layout's reports; text is 6 pixels a character.
class RecordingStaffHost : public IStaffLayoutHost
{
public:
    int LyricTextWidth(const char*, int length) override { return 6 * length; }
    void ShowErrorId(int id) override { errors.push_back(id); }
    void CloseView() override { ++closed; }
    std::vector<int> errors;
    int closed = 0;
};

class StaffEngineSong : public ::testing::Test
{
protected:
    enum
    {
        MiddleCStep = 35, // the step of key 60 in C
    };

    void SetUp() override
    {
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        view.song = song;
        view.ppq = song->GetPPQ();
        view.host = &host;
        view.settings.chanSeparateVoices = true;
        StaffGlyphMetrics& g = view.metrics;
        g.doubleFlat = {12, 20};
        g.halfHead = {11, 8};
        g.blackHead = {10, 8};
        g.sharp = {7, 22};
        g.bassClef = {24, 26};
        g.wholeHead = {14, 8};
        g.pedal = {30, 14};
    }
    void TearDown() override
    {
        DiscardPageLists(view);
        CSeq::Destroy(song);
    }

    void UsePPQ(int ppq)
    {
        song->SetPPQ(ppq);
        view.ppq = song->GetPPQ();
    }
    void SetMeter(int top, CMeterKey::MeterBottom bottom, int key = 0, int measure = 1)
    {
        CMeterMap* map = song->GetMeterMap();
        CMeterKey k(measure, top, bottom, key);
        if (measure == 1)
            ASSERT_TRUE(map->SetAt(0, k, TRUE));
        else
            ASSERT_TRUE(map->Add(k));
    }

    CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        if (song->GetTracks()->Lookup(number, &track))
            return track;
        track = CTrack::Create(song, number);
        EXPECT_NE(nullptr, track);
        CStream* s = CStream::Create(track, 16, CStream::RecordInTrack);
        EXPECT_NE(nullptr, s);
        return track;
    }
    CStream* Stream(int track) { return Track(track)->GetStreams()->GetAt(0); }

    // Shows a track on the page: one staff, or two split at a key.
    void ShowTrack(int track, int clef = ClefTreble, int splitKey = 0)
    {
        Track(track);
        StaffPage& page = view.page;
        StaffTrackEntry& e = page.tracks[page.trackCount++];
        e.track = track;
        e.firstStaff = page.staffCount;
        e.splitKey = splitKey;
        page.staves[page.staffCount].clef = clef;
        page.staves[page.staffCount].topLineStep = MiddleCStep + (IsPercussionClef(clef) ? 10 : clef);
        ++page.staffCount;
        if (splitKey)
        {
            page.staves[page.staffCount].clef = ClefBass;
            page.staves[page.staffCount].topLineStep = MiddleCStep + ClefBass;
            ++page.staffCount;
        }
    }

    int AddEvent(int track, const CEvent& ev)
    {
        CStream* s = Stream(track);
        const int index = s->IndexForTimeGT(ev.GetTime());
        EXPECT_TRUE(s->InsertAt(index, ev));
        return index;
    }
    void Note(int track, long time, int key, int dur, int chan = 0, int vel = 100)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(chan);
        note.SetTime(time);
        note.SetKey(key);
        note.SetVel(vel);
        note.SetDur(static_cast<uint16_t>(dur));
        AddEvent(track, note);
    }
    void Text(int track, CEvent::Type type, long time, const char* text)
    {
        CEvent ev(type, text);
        ev.SetTime(time);
        AddEvent(track, ev);
    }

    int Layout(int first = 1, int width = 100000, int filter = -1)
    {
        return LayoutStaffPage(view, filter, first, width);
    }

    // A staff measure as text: voices split by " | ", slots by spaces; a rest
    // "r<len>", a note "<len>(steps)", "t" after the length on the triplet
    // grid, "^" before a piece tied from the previous one, "~" after one tied
    // to the next, a drawn accidental before its step.
    std::string Measure(int slot, int staff = 0) const
    {
        std::string out;
        for (const VoiceRecord* v = view.page.measures[slot].voices[staff]; v; v = v->next)
        {
            if (!out.empty())
                out += " | ";
            bool firstSlot = true;
            for (const SlotRecord* s = v->slots; s; s = s->next)
            {
                if (!firstSlot)
                    out += ' ';
                firstSlot = false;
                if (!s->notes)
                {
                    out += "r" + std::to_string(s->length) + (s->grid == 48 ? "t" : "");
                    continue;
                }
                if (s->notes->noteFlags & NoteTiedFromPrevious)
                    out += '^';
                out += std::to_string(s->length) + (s->grid == 48 ? "t" : "") + "(";
                for (const NoteRecord* n = s->notes; n; n = n->next)
                {
                    if (n != s->notes)
                        out += ',';
                    if (!(n->accidental & AccidentalHidden) && (n->accidental & 0x7F) != ' ')
                        out += static_cast<char>(n->accidental & 0x7F);
                    else if (!(n->accidental & AccidentalHidden))
                        out += 'n';
                    out += std::to_string(n->step);
                }
                out += ')';
                if (SlotHasTieOut(s))
                    out += '~';
            }
        }
        return out;
    }

    int Tick(int measure, int beat = 1, int tick = 0) const
    {
        return static_cast<int>(song->GetMeterMap()->Mbt2Tick(measure, beat, tick));
    }

    CSeq* song = nullptr;
    RecordingStaffHost host;
    StaffLayoutView view;
};
