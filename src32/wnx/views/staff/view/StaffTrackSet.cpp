/*
 * Turns a dictionary of tracks into the staves of a page. BuildStaffTracks walks the dictionary in
 * order, gets each track's clef or split key from AutoStaveConfig, and writes one track entry and
 * one or two staff records until the page is full. AutoStaveConfig scans the notes while a track's
 * clef is automatic and stores its answer in the track. A percussion staff whose track has no
 * layout gets one from MakeDefaultPercLayout.
 */
#include "src32/wnx/views/staff/view/StaffTrackSet.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"

namespace {

const int kSplitAtMiddleC = 60;

// Binds the key a note plays (real) to the key whose place it is drawn at (display). Keys 42 and
// 46 share place 79 and head 1, and differ just in the circle.
struct PercBinding
{
    int real, display, head, circled;
};

// The five-line drum staff: where each drum of the general set is drawn.
const PercBinding kFiveLineBindings[] = {
    {35, 64, 0, 0}, {36, 65, 0, 0}, {38, 72, 0, 0}, {40, 72, 0, 0}, {41, 67, 0, 0}, {42, 79, 1, 0},
    {43, 69, 0, 0}, {44, 62, 1, 0}, {45, 71, 0, 0}, {46, 79, 1, 1}, {47, 74, 0, 0}, {48, 76, 0, 0},
    {49, 81, 1, 0}, {50, 77, 0, 0}, {51, 77, 1, 0}, {52, 86, 1, 0}, {53, 74, 1, 0}, {55, 84, 1, 0},
    {56, 76, 2, 0}, {57, 83, 1, 0}, {59, 74, 1, 0},
};

bool isDrumTrack(const CTrack* track)
{
    // The instrument on the track's port and channel decides by bank and patch; with none there,
    // the track counts as melodic.
    const CInstrument* instrument = CTheInstrMap::Get(track->GetPort(), track->GetChan());
    return instrument && instrument->GetIsDrum(track->GetBank(), track->GetPatch());
}

// Whether a staff code draws itself; any other code is shown as treble.
bool isKnownClef(int clef)
{
    switch (clef)
    {
    case ClefBass:
    case ClefTenor:
    case ClefOctaveTreble:
    case ClefAlto:
    case ClefTreble:
    case ClefPercussionOneLine:
    case ClefPercussionFiveLine: return true;
    default: return false;
    }
}

} // namespace

CStaveConfig AutoStaveConfig(CTrack* track, int* defaultKey)
{
    CStaveConfig config = track->GetStaveConfig();
    if (config.GetSplitKey() != 0 || config.GetClef() != StaffClefAutomatic)
        return config;
    const CStreamPtrArray* streams = track->GetStreams();
    // Nothing is stored here, so the track stays automatic and a later call can still decide.
    if (streams->GetCount() == 0)
        return config;
    // Both start outside the key range 0 to 127. Without notes highest stays negative, and as the
    // two differ, an empty drum track gets five lines.
    int lowest = 128;
    int highest = -1;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent event = stream->GetAt(i);
            if (event.GetType() != CEvent::Note)
                continue;
            const int key = event.GetKey();
            if (key < lowest)
                lowest = key;
            if (key > highest)
                highest = key;
        }
    }
    // Keys 40 to 76 reach both limits and split at 60. Keys 50 to 70 sum to 120 and give treble;
    // 45 to 70 sum to 115 and give bass.
    if (isDrumTrack(track))
    {
        if (lowest == highest)
        {
            config.SetClef(ClefPercussionOneLine);
            if (defaultKey)
                *defaultKey = lowest;
        }
        else
            config.SetClef(ClefPercussionFiveLine);
    }
    else if (highest < 0)
        config.SetClef(ClefTreble);
    else if (lowest <= 48 && highest >= 72)
        config.SetSplitKey(kSplitAtMiddleC);
    else
        config.SetClef(lowest + highest >= 120 ? ClefTreble : ClefBass);
    // Once stored, the choice is final for later calls: they return early, do not look at notes
    // added since, and leave *defaultKey alone.
    track->SetStaveConfig(config);
    return config;
}

CPercLayout* MakeDefaultPercLayout(int kind)
{
    CPercLayout* layout = CPercLayout::Create();
    if (!layout)
        return nullptr;
    if (kind == StaffPercLayoutOneLine)
    {
        layout->SetDefaultMapping(58, 64, 0, 0, 0);
        return layout;
    }
    for (const PercBinding& b : kFiveLineBindings)
        if (!layout->SetMapping(b.real, b.display, b.head, 0, b.circled))
        {
            // A half-filled layout is never handed out; the caller gets null instead.
            CPercLayout::Destroy(layout);
            return nullptr;
        }
    layout->SetDefaultMapping(58, 60, 2, 0, 0);
    return layout;
}

int BuildStaffTracks(StaffPage& page, CIntToTrackPtrDict& dict, int middleCStep, StaffEnsureTrack ensure)
{
    page.trackCount = 0;
    page.staffCount = 0;
    int position = 0;
    for (; position < dict.GetCount(); ++position)
    {
        int number = 0;
        CTrack* track = nullptr;
        dict.GetAt(position, &number, &track);
        if (ensure && !ensure(number))
            return 0;
        int defaultKey = -1;
        const CStaveConfig config = AutoStaveConfig(track, &defaultKey);
        const int splitKey = config.GetSplitKey();
        const int need = splitKey ? 2 : 1;
        // With 23 staves used, a split track would need 25, so the loop ends here, even if a later
        // track needs just one staff.
        if (page.staffCount + need > StaffMaxStaves)
            break;
        StaffTrackEntry& entry = page.tracks[page.trackCount];
        entry.track = number;
        entry.firstStaff = page.staffCount;
        entry.splitKey = splitKey & 0xFF;

        int clef = splitKey ? static_cast<int>(ClefTreble) : config.GetClef();
        if (!isKnownClef(clef))
            clef = ClefTreble;
        StaffRecord& staff = page.staves[page.staffCount];
        // For the other clefs the code itself is the distance in steps from middle C to the top
        // line; the percussion clefs need their own distances.
        if (clef == ClefPercussionOneLine)
            staff.topLineStep = middleCStep + 2;
        else if (clef == ClefPercussionFiveLine)
            staff.topLineStep = middleCStep + 10;
        else
            staff.topLineStep = middleCStep + clef;
        if (IsPercussionClef(clef))
        {
            if (!track->GetPercLayout())
                track->SetPercLayout(MakeDefaultPercLayout(clef == ClefPercussionOneLine ? StaffPercLayoutOneLine
                                                                                          : StaffPercLayoutFiveLine));
            CPercLayout* layout = track->GetPercLayout();
            // A drum track with a single key takes that key as the layout's default, unless the
            // layout maps it already.
            if (clef == ClefPercussionOneLine && defaultKey >= 0 && layout && !layout->IsMappedRealPitch(defaultKey))
                layout->SetDefaultRealPitch(defaultKey);
        }
        staff.clef = clef;
        if (splitKey)
        {
            StaffRecord& lower = page.staves[page.staffCount + 1];
            lower.clef = ClefBass;
            lower.topLineStep = middleCStep + ClefBass;
        }
        page.staffCount += need;
        ++page.trackCount;
    }
    // position is the number of tracks shown. Removing from the end keeps their places, so dict
    // and page.tracks stay in step.
    while (dict.GetCount() > position)
        dict.RemoveAt(dict.GetCount() - 1);
    return 1;
}
