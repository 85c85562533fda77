// Take files: one mono wave file per armed channel for a run, named in the
// take folder or as a temporary file, and cut into one clip per record
// range on the channel's take track when the run is finished.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/mmdriver/entry/MMModule.h"

namespace {

// Every clip of a take the library made since it was loaded.
long g_takeCounter = 0;

// ctime's text with its colons as '-' and its newline as a blank.
void TakeTime(char* out, size_t size)
{
  const time_t now = time(nullptr);
  const char* text = ctime(&now);
  // ctime returns a buffer the runtime owns and reuses, so the text is copied out before it is
  // edited.
  lstrcpynA(out, text ? text : "", static_cast<int>(size));
  // A colon is not allowed in a Windows file name: 14:07:09 becomes 14-07-09.
  for (char* c = out; *c; ++c) {
    if (*c == ':')
      *c = '-';
    else if (*c == '\n')
      *c = ' ';
  }
}

} // namespace

// Only slots with a track get a file, and that track is emptied first. A temporary name that
// cannot be had fails the call, while a file that cannot be created sets m_bDiskFull and still
// returns S_OK. Both ways remove the files already opened for earlier channels.
HRESULT CMMWaveDev::OpenTakeFiles()
{
  IFileSys* fs = CAudEngine::GetFileSys();
  // 16-bit mono takes 2 bytes a sample, so 44100 samples per second give 88200 bytes per second.
  const WAVEFORMATEX mono = {WAVE_FORMAT_PCM, 1, m_pFormat->nSamplesPerSec,
                             m_pFormat->nSamplesPerSec * 2, 2, 16, 0};
  const int channels = GetInputCount();
  char stamp[64];
  TakeTime(stamp, sizeof stamp);
  for (int c = 0; c < channels && c < kTakeSlots; ++c) {
    TakeSlot& slot = m_takes[c];
    if (!slot.track)
      continue;
    slot.track->DestroyAndRemoveAll();
    if (theAudCfg.m_bSaveTakes) {
      // All channels of a run share one stamp; the channel number in brackets keeps their names
      // apart.
      _snprintf(slot.name, MAX_PATH, "%s\\%s(%d).wav", theAudCfg.m_szTakeDir, stamp, c);
      // _snprintf writes no terminator when the text fills the buffer.
      slot.name[MAX_PATH - 1] = '\0';
    } else {
      const HRESULT hr = fs ? AudGetTempName(fs, slot.name, MAX_PATH, "RC", nullptr) : E_FAIL;
      if (FAILED(hr)) {
        CloseTakeFiles(true);
        return hr;
      }
    }
    m_bRunWrites = 1;
    slot.file = new (std::nothrow) CRiffWaveFile;
    if (!slot.file || FAILED(slot.file->Open(slot.name, AUD_FILE_CREATE | AUD_FILE_UNBUFFERED, 0)) ||
        FAILED(slot.file->SetWaveFormat(&mono))) {
      // Nothing is recorded; the run goes on.
      CloseTakeFiles(true);
      m_bDiskFull = 1;
      return S_OK;
    }
  }
  return S_OK;
}

// Without remove, the files stay on disk and the slots keep their names; with it, each open file
// is closed before it is deleted, and every name is cleared.
void CMMWaveDev::CloseTakeFiles(bool remove)
{
  IFileSys* fs = CAudEngine::GetFileSys();
  for (TakeSlot& slot : m_takes) {
    if (slot.file) {
      slot.file->Close();
      delete slot.file;
      slot.file = nullptr;
      if (remove && fs && slot.name[0])
        fs->Delete(slot.name);
    }
    if (remove)
      slot.name[0] = '\0';
  }
}

HRESULT CMMWaveDev::TakesIntoClips()
{
  IFileSys* fs = CAudEngine::GetFileSys();
  char format[64];
  if (LoadStringA(MMGetInstance(), IDS_MM_TAKE, format, sizeof format) <= 0)
    lstrcpyA(format, "Take%ld/%u");
  for (int c = 0; c < kTakeSlots; ++c) {
    TakeSlot& slot = m_takes[c];
    if (!slot.track || !slot.file)
      continue;
    // The writer has to be closed before the reader below opens the same file to learn its length.
    slot.file->Close();
    delete slot.file;
    slot.file = nullptr;
    CRiffWaveFile reader;
    long length = 0;
    if (SUCCEEDED(reader.Open(slot.name, AUD_FILE_READ, 0))) {
      length = reader.GetDuration();
      reader.Close();
    }
    // An empty or unreadable take yields no clip; its file is deleted even when it lies in the
    // take folder.
    if (length <= 0) {
      if (fs)
        fs->Delete(slot.name);
      slot.name[0] = '\0';
      continue;
    }
    CAudEvent* whole = CAudEvent::Create();
    if (!whole)
      return AudSetHR(E_OUTOFMEMORY);
    if (!whole->ImportNative(slot.name, nullptr)) {
      CAudEvent::Destroy(whole);
      return AudSetHR(E_FAIL);
    }
    if (!theAudCfg.m_bSaveTakes && whole->GetImp() && whole->GetImp()->GetRegionCount() > 0)
      whole->GetImp()->GetRegion(0).GetFileRef()->SetExternal(FALSE);
    slot.name[0] = '\0';
    long used = 0;
    const long available = whole->GetDuration();
    // m_ranges holds start and end in turn, while the file holds the recorded stretches back to
    // back without the gaps. For ranges 1000-5000 and 9000-12000 and a take of 6000, the first
    // clip gets 4000 at 1000; the second wants 3000, gets the remaining 2000 and goes to 9000.
    for (size_t r = 0; r + 1 < m_ranges.size() && used < available; r += 2) {
      long n = m_ranges[r + 1] - m_ranges[r];
      if (n > available - used)
        n = available - used;
      if (n <= 0)
        continue;
      CAudEvent* clip = whole->CreateClone();
      if (!clip) {
        CAudEvent::Destroy(whole);
        return AudSetHR(E_OUTOFMEMORY);
      }
      // The front goes first, so that n below counts from the start of this clip's own stretch.
      if (used > 0)
        clip->Delete(0, used);
      if (clip->GetDuration() > n)
        clip->Delete(n, clip->GetDuration());
      if (clip->GetDuration() <= 0) {
        CAudEvent::Destroy(clip);
        continue;
      }
      char description[64];
      // A text from the resources must take a long and then an int, as the fallback does. The
      // third clip made, on channel 0, is called "Take3/0".
      _snprintf(description, sizeof description, format, ++g_takeCounter, c);
      description[sizeof description - 1] = '\0';
      clip->SetDescription(description);
      if (!slot.track->Add(m_ranges[r], clip)) {
        // Refused: the clip belongs to no track and goes now.
        CAudEvent::Destroy(clip);
        CAudEvent::Destroy(whole);
        return AudSetHR(E_OUTOFMEMORY);
      }
      used += n;
    }
    CAudEvent::Destroy(whole);
  }
  // The ranges are shared by all channels, so they are dropped only after the last slot has been
  // cut.
  m_ranges.clear();
  m_nRangeIndex = 0;
  return S_OK;
}
