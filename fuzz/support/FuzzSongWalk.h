// What the song file fuzz targets do with a song a reader made: every event
// of every stream of every track is visited with its time, text and
// system-exclusive bytes, its end and its place on the song's meter and
// tempo maps asked, and every bank written as text; then the song is written
// in the form asked and what was written is handed back.
#pragma once

#include <cstring>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "util/tests/GlobalMemFile.h"

// The results after which the hosts keep a loaded song.
inline bool FuzzIsSongKept(CSeq::FileResult result)
{
  return result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
         result == CSeq::EffectsLost;
}

inline void FuzzWalkSong(CSeq* song)
{
  const long end = song->GetEndTime();
  int measure, beat, tick;
  song->GetMeterMap()->Tick2Mbt(end, &measure, &beat, &tick);
  song->GetTempoMap()->Tick2Sample(end, 44100);
  CIntToTrackPtrDict* tracks = song->GetTracks();
  for (int t = 0; t < tracks->GetCount(); ++t) {
    CTrack* track = tracks->GetAt(t);
    track->GetEndTime();
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s) {
      const CStream* stream = streams->GetAt(s);
      for (int i = 0; i < stream->GetLength(); ++i) {
        long time;
        const CEvent& event = stream->GetRefAt(i, &time);
        volatile size_t seen = std::strlen(event.GetText());
        const uint8_t* bytes = event.GetSysxData();
        for (int b = 0; bytes && b < event.GetSysxDataLength(); ++b)
          seen = seen + bytes[b];
      }
    }
  }
  CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
  for (int b = 0; b < banks->GetCount(); ++b) {
    const CSysxBank* bank = banks->GetAt(b);
    std::vector<char> text(bank->GetTextLength(16));
    bank->ConvertDataToText(text.data(), 16);
  }
}

// The song written by Save in the file type given; false when Save refuses.
// (Only the programs that link the work-file writer call it.)
inline bool FuzzSaveSong(CSeq* song, CSeq::FileType type, std::vector<unsigned char>* image)
{
  song->SetFileType(type);
  CGlobalMemFile file;
  if (song->Save(file.File()) != CSeq::Ok)
    return false;
  *image = file.Bytes(file.File().GetPosition());
  return true;
}
