// Writes the seed corpus of the work-file fuzzer into the folder given as the
// first argument: songs saved by the writers of both versions (tracks, clips
// of every event kind, linked and coloured clips, maps, banks, bags, texts)
// and images of the read-only and older records made by the tests'
// generator.
#include <cstdio>
#include <string>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/tests/ByteFile.h"
#include "seqeng/tests/WorkFileGenerator.h"

using namespace WorkTest;

namespace
{
// Writes the bytes to a new or emptied file in folder, which must already exist because fopen
// creates no directories. Binary mode keeps the images byte for byte. The result is true only when
// the whole image was written and the close succeeded.
bool Put(const std::string& folder, const char* name, const Bytes& bytes)
{
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may only reach the disk, and fail, at the close.
    return std::fclose(file) == 0 && ok;
}

// Works on its own copy of the event, so a caller's event such as chord keeps its time. The
// channel is set only on kinds that have one; for the others chan is ignored.
CEvent At(CEvent event, long time, int chan = 0)
{
    event.SetTime(time);
    if (event.HasMidiChan())
        event.SetMidiChan(chan);
    return event;
}

// A song of most of what the writers store.
CSeq* MakeSong()
{
    CSeq* song = CSeq::Create();
    // With 240 ticks to the quarter note, the tempo change at 960 falls four quarters into the
    // song and the marker at 480 two quarters.
    song->SetPPQ(240);
    *song->GetCommentsString() = "two\r\nlines";
    *song->GetAuthorString() = "someone";
    CSeqBag* bag = CSeqBag::Create();
    bag->SetName("FILESTATS");
    // The length 5 covers the letters of "stats" without the terminating NUL.
    bag->SetData("stats", 5);
    song->GetBags()->Add(bag);
    song->GetTempoMap()->Add(CTempo(960, 14000));
    song->GetMeterMap()->Add(CMeterKey(3, 6, CMeterKey::Eighth, -3));
    song->GetMarkerMap()->Add(CMarker(480, 0, "Chorus"));
    // The last entry of the events table below carries the same number 70, so the two have to
    // change together.
    CSysxBank* bank = CSysxBank::Create(song, 70);
    const uint8_t message[] = {0xF0, 0x41, 0x10, 0xF7};
    bank->AppendData(message, sizeof message);

    CTrack* track = CTrack::Create(song, 1);
    track->SetName("Lead");
    track->SetPatch(3);
    CPercLayout* layout = CPercLayout::Create();
    layout->SetMapping(38, 62, 1, 0, 0);
    track->SetPercLayout(layout);
    CStream* clip = CStream::Create(track, 1, CStream::RecordInTrack);
    // The events table passes this message's length as a literal 3, so a longer message needs that
    // number changed as well.
    const uint8_t sysx[] = {0xF0, 0x7E, 0xF7};
    CEvent chord(CEvent::Chord, "G");
    chord.SetGridStringCount(3);
    // The times rise from 0 to 100 in steps of 10, so the events are appended in time order.
    const CEvent events[] = {At(CEvent(CEvent::Note), 0, 1),          At(CEvent(CEvent::RPN, 1, 300), 10),
                             At(CEvent(CEvent::Patch, 5, 9), 20, 2),   At(CEvent(CEvent::Text, "words"), 30),
                             At(CEvent(CEvent::Lyric, "la"), 40),      At(CEvent(CEvent::Expression, "mf"), 50),
                             At(CEvent(CEvent::Hairpin), 60),          At(chord, 70),
                             At(CEvent(CEvent::SysxData, sysx, 3), 80), At(CEvent(CEvent::Wheel, 9000), 90, 3),
                             At(CEvent(CEvent::SysxBank, 70), 100)};
    for (const CEvent& e : events)
        clip->Append(e);
    CStream* linked = CStream::Create(CTrack::Create(song, 2), 1, CStream::RecordInTrack);
    linked->Append(At(CEvent(CEvent::Note), 0));
    linked->SetColor(0x00FF0000);
    // The copy goes into the first track, beside clip, sharing its events by link. The note and
    // the colour are set before it is made, and only the copy is moved to 960.
    linked->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll)->SetStartTime(960);
    return song;
}

// The file type stays set on the song after the call, so each call sets it again; main saves the
// same song first in one version, then in the other.
Bytes Saved(CSeq* song, CSeq::FileType type)
{
    song->SetFileType(type);
    ByteFile file;
    song->Save(file);
    return file.data;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: seed_work_file FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    CSeq* empty = CSeq::Create();
    CSeq* song = MakeSong();
    // The && chain stops at the first file that fails, and ok carries that on, so the generated
    // images below are then skipped too. Both songs are still destroyed.
    bool ok = Put(folder, "empty-current", Saved(empty, CSeq::WorkFile)) &&
              Put(folder, "empty-older", Saved(empty, CSeq::WorkFileV2)) &&
              Put(folder, "song-current", Saved(song, CSeq::WorkFile)) &&
              Put(folder, "song-older", Saved(song, CSeq::WorkFileV2));
    CSeq::Destroy(song);
    CSeq::Destroy(empty);

    // Images are built field by field, and the numbers before a list go with it: in record 18,
    // U32(3) is followed by three Head entries, and in record 2, U16(2) by two. Adding or removing
    // an entry means changing that number as well.
    ok = ok &&
         Put(folder, "read-only-records",
             Image(0x0200)
                 .Record(4).U16(1).I32(0).Zeros(4).U16(120).Zeros(8)
                 .Record(5).U16(1).Zeros(4).U16(2).U8(3).U8(2).Zeros(4)
                 .Record(6).U8(5).U16(4).U8(1).Short("GS").U8(0xF0).U8(1).U8(2).U8(0xF7)
                 .Record(20).I16(100).U32(3).U8(0x31).Short("XG").U8(0xF0).U8(3).U8(0xF7)
                 .Record(17).I16(1).I16(9).I16(37).I16(99).U16(12).Zeros(4)
                 .Record(43).U16(1).U16(0).U16(2).U16(0).U16(7).U16(7).U16(1).U16(0).I16(76).I16(120).I16(77).I16(90).I16(2).I16(9)
                 .Record(22).U16(3).Short("Text").U8(9).Short("Lyric").U8(1).Short("Wave").U8(7)
                 .Record(1).U16(4).Short("Bass").Short("Left").I8(0).I8(0).I8(0).I8(0).U8(0x12)
                 .Record(18).U16(4).U32(3).Head(0, 9).Long("words").Head(1, 0x90).U8(60).U8(64).U16(10).Head(2, 4).Long("x")
                 .Record(2).U16(5).U16(2).Head(0, 0xB0).U8(7).U8(100).U16(0).Head(5, 0x90).U8(60).U8(64).U16(20)
                 .Record(12).U16(5).I16(9999)
                 .End()) &&
         Put(folder, "clip-records",
             Image()
                 .Record(35).U16(1).Short("a").U32(1).Head(0, 0x90).U8(60).U8(64).U16(10)
                 .Record(48).U16(1).Short("b").U32(2).Head(0, 0x20).Long("skip").Head(3, 0xC0).U8(5)
                 .Record(49).U16(2).I32(0).U32(7).U32(1).Short("c").U32(0xFF).Zeros(16).U32(1).Head(0, 0x90).U8(61).U8(64).U16(10)
                 .Record(49).U16(3).I32(480).U32(7).U32(0)
                 .Record(7).Raw("skip me")
                 .End());
    return ok ? 0 : 1;
}
