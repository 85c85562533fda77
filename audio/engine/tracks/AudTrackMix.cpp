// Offline rendering of tracks: the mixing loop, mixdown of one track into a
// clip and export of several tracks to a stereo wave file.
#include "audio/engine/tracks/AudTrack.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/mixing/WaveNarrow.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudProgress.h"
#include "util/memory/UtilHeap.h"

namespace {

// Samples mixed per block, and what the offline mixer is given for them.
const long kBlockSamples = 8192;
const int kMixChannels = 2;
const int kMixVoices = 32;
// One 16-bit sample per position: 8192 * 2 = 16384 bytes.
const int kVoiceBytes = kBlockSamples * 2;
// Two 16-bit samples per stereo frame: 8192 * 4 = 32768 bytes.
const int kBlockBytes = kBlockSamples * 4;

// Room for any format the tracks' files may carry.
const int kAudTrackMixFormatBufferBytes = 64;

// Null tracks are skipped; without any track the result is 0.
long LongestDuration(CDict<int, CAudTrack*>* tracks)
{
  long longest = 0;
  for (int i = 0; i < tracks->GetCount(); ++i) {
    const CAudTrack* track = tracks->GetAt(i);
    if (track && track->GetDuration() > longest)
      longest = track->GetDuration();
  }
  return longest;
}

}  // namespace

// An empty range (from == to) passes the checks, writes nothing and returns 1.
int CAudTrackImp::Mix(IFile* file, CDict<int, CAudTrack*>* tracks, long from, long to, int poly, int monoOut)
{
  if (!file || !tracks || from < 0 || to < from)
    return AudFailWith(E_INVALIDARG);
  CAudMixer* mixer = new CAudMixer(kMixChannels, kMixVoices, 1, kVoiceBytes, poly);
  void* block = UtilAlloc(kBlockBytes);
  if (!mixer || mixer->GetNumBuffers() < 1 || !block) {
    delete mixer;
    UtilFree(block);
    return AudFailWith(E_OUTOFMEMORY);
  }
  CAudProgress progress(IDS_AUD_PROCESSING, 1);
  // The tracks' play state is set once here and then carried from block to block, so the blocks
  // must be mixed in ascending order without gaps. Whatever play position the tracks had before is
  // lost.
  for (int i = 0; i < tracks->GetCount(); ++i) {
    if (CAudTrack* track = tracks->GetAt(i))
      track->GetImp()->SetPlayPosition(from);
  }
  int ok = 1;
  for (long start = from; start < to && ok; start += kBlockSamples) {
    // The last block may be short: 20000 samples are mixed as 8192, 8192 and 3616.
    const long count = to - start < kBlockSamples ? to - start : kBlockSamples;
    // A 0 from the progress counts as a cancel and ends the mix with E_ABORT; blocks already
    // written stay in the file for the caller to deal with.
    if (!progress.Update(start - from, to - from)) {
      ok = AudFailWith(E_ABORT);
      break;
    }
    HRESULT hr = mixer->Flatten(0, tracks, start, count);
    if (SUCCEEDED(hr))
      hr = mixer->Mix(block, 0, 0, static_cast<int>(count));
    if (FAILED(hr)) {
      ok = AudFailWith(hr);
      break;
    }
    // Narrows in place, so it must come after the mix and before the write.
    if (monoOut)
      WaveMix_Narrow(static_cast<uint32_t*>(block), static_cast<int>(count));
    if (file->Write(static_cast<char*>(block), count) != count)
      ok = AudFailWith(AUD_E_WRITE);
  }
  delete mixer;
  UtilFree(block);
  return ok;
}

int CAudTrack::Mixdown(CAudEvent* dest, long from, long to, int poly)
{
  if (!dest || from < 0 || to < from)
    return AudFailWith(E_INVALIDARG);
  if (from == to)
    return 1;
  unsigned char formatBuffer[kAudTrackMixFormatBufferBytes];
  WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(formatBuffer);
  // GetWaveFormat can return 0 without recording an error (no clip with audio and no device); only
  // then is AUD_E_BADFORMAT set, so an error already recorded is kept.
  if (!m_pImp->GetWaveFormat(format, sizeof formatBuffer))
    return theAudHR ? 0 : AudFailWith(AUD_E_BADFORMAT);
  IFileSys* fs = CAudEngine::GetFileSys();
  if (!fs)
    fs = &AudGetOwnFileSys();
  char name[MAX_PATH];
  HRESULT hr = AudGetTempName(fs, name, sizeof name, "MX", nullptr);
  if (FAILED(hr))
    return AudFailWith(hr);
  CRegion output;
  if (!output.OpenOutput(name, to - from, format))
    return 0;

  // Hard left for the mix: the mono result keeps the left samples only.
  const int pan = m_nPan;
  // The mix reads this track itself, not a copy, so its own pan has to change for the duration of
  // the call.
  m_nPan = 0;
  CDict<int, CAudTrack*> alone;
  int ok = alone.Add(0, this) ? 1 : AudFailWith(E_OUTOFMEMORY);
  if (ok)
    ok = CAudTrackImp::Mix(output.GetFileRef()->GetFile(), &alone, from, to, poly, 1);
  // Restored before any result is tested, so a failed mix leaves the track's pan as it was too.
  m_nPan = pan;

  // Closes the output after a failed mix as well; a failed close turns a good mix into a failure.
  if (!output.CloseOutput())
    ok = 0;
  if (!ok)
    return 0;
  // dest is first touched here, once the whole file is written and closed, so a failed or
  // cancelled mix leaves it unchanged.
  if (!CAudEventImp::AllocImp(dest->GetImpRef()))
    return 0;
  return dest->GetImp()->PasteRegion(output, 0);
}

int CAudTrack::ExportRiffWave(const char* path, CDict<int, CAudTrack*>* tracks, long from, long to)
{
  if (!path || !tracks || tracks->GetCount() == 0)
    return AudFailWith(E_INVALIDARG);
  // Must come before the range check, which would refuse -1. With tracks of 44100 and 88200
  // samples, to becomes 88200.
  if (to == -1)
    to = LongestDuration(tracks);
  if (from < 0 || to < from || !tracks->GetAt(0))
    return AudFailWith(E_INVALIDARG);
  unsigned char formatBuffer[kAudTrackMixFormatBufferBytes];
  WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(formatBuffer);
  if (!tracks->GetAt(0)->GetImp()->GetWaveFormat(format, sizeof formatBuffer))
    return theAudHR ? 0 : AudFailWith(AUD_E_BADFORMAT);
  // The first track's format supplies the sample rate; the layout is set to the mixer's 4-byte
  // stereo frames. At 44100 samples per second that is 176400 bytes per second.
  format->nChannels = 2;
  format->nBlockAlign = 4;
  format->nAvgBytesPerSec = 4 * format->nSamplesPerSec;

  CDosFileSys& fs = AudGetOwnFileSys();
  IFile* file = nullptr;
  HRESULT hr = fs.Open(path, AUD_FILE_CREATE, 2 * (to - from), &file);
  // A success code without a file object counts as a failure too.
  if (FAILED(hr) || !file)
    return AudFailWith(FAILED(hr) ? hr : AUD_E_CREATE);
  int ok = 1;
  hr = file->SetWaveFormat(format);
  if (FAILED(hr))
    ok = AudFailWith(hr);
  if (ok)
    ok = CAudTrackImp::Mix(file, tracks, from, to, 1, 0);
  // The file is closed whatever happened before, but a close error is reported only if nothing
  // failed earlier, so the first cause stands.
  hr = file->Close();
  if (ok && FAILED(hr))
    ok = AudFailWith(hr);
  file->Release();
  if (!ok) {
    // Saved because the delete may record a result of its own; the caller should see why the
    // export failed.
    const HRESULT cause = theAudHR;
    fs.Delete(path);
    AudSetHR(cause);
  }
  return ok;
}
