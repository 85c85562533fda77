// Writes the seed corpus of the song file fuzz target into the folder given
// as the first argument: songs built in memory (an empty one, and one with
// texts, tempo, meter and key changes, markers, tracks with their
// properties, a percussion layout and a stave setting, events of every
// plain kind, texts, an inline system-exclusive message, a bank and a
// reference to it, bags and the tests' sample effects), each saved by
// CSeq::Save as a work file of both versions and as MIDI files. A form that
// Save refuses is not written; with no writer at all the folder stays
// empty.
#include <string>
#include <vector>

#include "fuzz/support/FuzzSongWalk.h"
#include "fuzz/support/SeedMain.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/tests/EventTestValues.h"
#include "seqeng/tests/FxStateSample.h"
#include "util/tests/FileTestFolder.h"

namespace {

void AddEvent(CStream* stream, long time, CEvent event)
{
  event.SetTime(time);
  stream->InsertAt(stream->IndexForTimeGT(time), event);
}

void FillSong(CSeq* song)
{
  song->SetPPQ(480);
  *song->GetTitleString() = "Seed song";
  *song->GetAuthorString() = "Nobody";
  *song->GetCommentsString() = "Made by the seed writer.";
  song->GetTempoMap()->Add(CTempo(0, 9000));
  song->GetTempoMap()->Add(CTempo(1920, 14050));
  song->GetMeterMap()->Add(CMeterKey(3, 6, CMeterKey::Eighth, -2));
  song->GetMarkerMap()->Add(CMarker(960, 0, "Verse"));
  song->GetMarkerMap()->Add(CMarker(3840, 1, "Chorus"));

  CTrack* lead = CTrack::Create(song, 0);
  lead->SetName("Lead");
  lead->SetChan(0);
  lead->SetPatch(19);
  lead->SetBank(2);
  lead->SetVolume(100);
  lead->SetPan(20);
  CStream* notes = CStream::Create(lead, 16, CStream::RecordInTrack);
  for (long t = 0; t < 1920; t += 240)
    AddEvent(notes, t, TestEvents::NoteAt(t, 60 + static_cast<int>(t / 240)));
  AddEvent(notes, 10, CEvent(CEvent::Control, 7, 90));
  AddEvent(notes, 20, CEvent(CEvent::Patch, 2, 19));
  AddEvent(notes, 30, CEvent(CEvent::Wheel, 9000));
  AddEvent(notes, 40, CEvent(CEvent::ChanAft, 30));
  AddEvent(notes, 50, CEvent(CEvent::KeyAft, 60, 20));
  AddEvent(notes, 60, CEvent(CEvent::RPN, 0, 12));
  AddEvent(notes, 70, CEvent(CEvent::NRPN, 300, 5));
  AddEvent(notes, 80, CEvent(CEvent::Lyric, "la"));
  AddEvent(notes, 90, CEvent(CEvent::Text, "a text"));
  AddEvent(notes, 100, CEvent(CEvent::Expression, "mf"));
  const uint8_t reset[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  AddEvent(notes, 110, CEvent(CEvent::SysxData, reset, sizeof reset));
  AddEvent(notes, 120, CEvent(CEvent::SysxBank, 4));
  CStream* later = CStream::Create(lead, 4, CStream::RecordInTrack);
  AddEvent(later, 0, TestEvents::NoteAt(0, 72));
  later->SetStartTime(3840);

  CTrack* drums = CTrack::Create(song, 9);
  drums->SetName("Drums");
  drums->SetChan(9);
  drums->SetIsMute(1);
  CPercLayout* layout = CPercLayout::Create();
  layout->SetMapping(36, 65, CPercLayout::HeadStandard, CPercLayout::ArticNone, 0);
  layout->SetMapping(42, 79, CPercLayout::HeadXAndDiamond, CPercLayout::ArticPlus, 1);
  drums->SetPercLayout(layout);
  CStaveConfig stave;
  stave.SetSplitKey(55);
  drums->SetStaveConfig(stave);
  CStream* beat = CStream::Create(drums, 8, CStream::RecordInTrack);
  for (long t = 0; t < 960; t += 120)
    AddEvent(beat, t, TestEvents::NoteAt(t, t % 240 ? 42 : 36));

  CSysxBank* bank = CSysxBank::Create(song, 4);
  bank->SetName("GM on");
  bank->SetIsAutoSend(1);
  bank->AppendData(reset, sizeof reset);

  CSeqBag* bag = CSeqBag::Create();
  bag->SetName("FILESTATS");
  bag->SetData("statistics", 10);
  if (!song->GetBags()->Add(bag))
    CSeqBag::Destroy(bag);

  FxTest::BuildSampleEffects(song);
}

struct SavedForm
{
  const char* suffix;
  CSeq::FileType type;
};

const SavedForm kForms[] = {
  {".wrk", CSeq::WorkFile}, {"-v2.wrk", CSeq::WorkFileV2}, {"-0.mid", CSeq::MidiFile0},
  {"-1.mid", CSeq::MidiFile1}, {"-1.rmi", CSeq::RiffMidi1},
};

// Writes each form of the song that Save gives; false only when a file
// cannot be written.
bool WriteForms(const std::string& folder, const char* name, void (*fill)(CSeq*))
{
  bool ok = true;
  for (const SavedForm& form : kForms) {
    CSeq* song = CSeq::Create();
    if (!song)
      return false;
    if (fill)
      fill(song);
    std::vector<unsigned char> image;
    if (FuzzSaveSong(song, form.type, &image))
      ok = ok && CTestFolder::WriteBytes(folder + name + form.suffix, std::string(image.begin(), image.end()));
    CSeq::Destroy(song);
  }
  return ok;
}

bool WriteSeeds(const std::string& folder)
{
  FxTest::Factory factory;
  CSeqAudBridge::UseFxFactory(&factory);
  const bool ok = WriteForms(folder, "empty", nullptr) && WriteForms(folder, "song", FillSong);
  CSeqAudBridge::UseAudioEngineFxFactory();
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  return RunSeedWriter(argc, argv, "seed_work_file", WriteSeeds);
}
