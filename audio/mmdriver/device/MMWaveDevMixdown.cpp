// Mixdown capture: what a run writes to the chosen outputs also goes into
// mono wave files, one per channel, which become clips afterwards.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <new>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/mmdriver/device/DeviceWriteLock.h"

// Captures chosen outputs into temporary mono files and hands them over as clips. The choice made
// here takes effect when CreateMixdownFiles next opens the files; AppendMixdown then adds each
// header's frames, and CloseMixdownFiles ends the capture. Only after that does GetMixdownEvents
// return clips, since it skips files still open. A name left in a stream marks a temporary file
// the device still has to delete, which DeleteMixdownFiles does before a new capture and when the
// buffers are released.
HRESULT CMMWaveDev::EnableMixdown(int output, int on)
{
  if (output < -1 || output >= m_pairing.outputs)
    return AudSetHR(E_INVALIDARG);
  // Fits the flags to the paired outputs: new entries start at 0, existing ones keep their value.
  m_mixdownFlags.resize(m_pairing.outputs > 0 ? m_pairing.outputs : 0, 0);
  if (output == -1) {
    m_bMixdownAll = on ? 1 : 0;
    for (char& flag : m_mixdownFlags)
      flag = 0;
  } else {
    m_bMixdownAll = 0;
    m_mixdownFlags[output] = on ? 1 : 0;
  }
  return S_OK;
}

void CMMWaveDev::CreateMixdownFiles()
{
  DeleteMixdownFiles();
  IFileSys* fs = CAudEngine::GetFileSys();
  const int channels = m_pFormat->nChannels;
  // One 16-bit channel at the run's rate: 2 bytes a frame, so 44100 Hz makes 88200 bytes per
  // second.
  WAVEFORMATEX mono = {WAVE_FORMAT_PCM, 1, m_pFormat->nSamplesPerSec,
                       m_pFormat->nSamplesPerSec * 2, 2, 16, 0};
  bool failed = false;
  for (int o = 0; o < m_nOutputs && !failed; ++o) {
    CMMStream& stream = m_pOutputs[o];
    const bool flagged = o < static_cast<int>(m_mixdownFlags.size()) && m_mixdownFlags[o];
    // An output without tracks is not captured even if flagged, and the choice of -1 covers just
    // the active output.
    stream.mixdown = stream.HasTracks() && (flagged || (m_bMixdownAll && &stream == m_pActiveOut));
    if (!stream.mixdown)
      continue;
    m_bRunWrites = 1;
    for (int c = 0; c < channels && !failed; ++c) {
      char* name = stream.mixdownName[c];
      CRiffWaveFile* file = nullptr;
      failed = !fs || FAILED(AudGetTempName(fs, name, MAX_PATH, "MX", nullptr)) ||
               !(file = new (std::nothrow) CRiffWaveFile);
      stream.mixdownFile[c] = file;
      if (!failed)
        failed = FAILED(file->Open(name, AUD_FILE_CREATE | AUD_FILE_UNBUFFERED, 0)) ||
                 FAILED(file->SetWaveFormat(&mono));
    }
  }
  // All or nothing: one file that cannot be made removes those already made. The caller gets no
  // result, only the m_bDiskFull flag.
  if (failed) {
    DeleteMixdownFiles();
    m_bDiskFull = 1;
  }
  // The capture flag goes up only once every file is open and has its format.
  for (int o = 0; o < m_nOutputs && !failed; ++o)
    if (m_pOutputs[o].mixdown)
      InterlockedExchange(&m_bCapturing, 1);
}

void CMMWaveDev::CloseMixdownFiles()
{
  // Lowered before the files are closed and deleted, the reverse of the order in
  // CreateMixdownFiles.
  InterlockedExchange(&m_bCapturing, 0);
  for (int o = 0; o < m_nOutputs; ++o)
    for (CRiffWaveFile*& file : m_pOutputs[o].mixdownFile) {
      if (file) {
        file->Close();
        delete file;
      }
      file = nullptr;
    }
}

void CMMWaveDev::DeleteMixdownFiles()
{
  // The files are closed before they are deleted by name.
  CloseMixdownFiles();
  IFileSys* fs = CAudEngine::GetFileSys();
  for (int o = 0; o < m_nOutputs; ++o)
    for (char* name : m_pOutputs[o].mixdownName) {
      if (name[0] && fs)
        fs->Delete(name);
      name[0] = '\0';
    }
}

HRESULT CMMWaveDev::AppendMixdown(CMMStream& stream, int header)
{
  // The scratch is shared with the writing of recorded buffers.
  CDeviceWriteLock lock(&m_lock);
  // Bytes to frames: 8192 bytes of stereo at 4 bytes a frame are 2048 frames.
  const long frames = static_cast<long>(stream.set->Header(header).dwBufferLength) /
                      m_pFormat->nBlockAlign;
  if (frames <= 0)
    return S_OK;
  char* data = stream.set->data[header];
  int16_t* channel[2] = {reinterpret_cast<int16_t*>(data), nullptr};
  if (m_pFormat->nChannels == 2) {
    int16_t* scratch = reinterpret_cast<int16_t*>(m_pScratch);
    // The scratch holds all left samples, then all right ones: with 2048 frames the right channel
    // starts at sample 2048. Mono data skip this and are written straight from the header.
    WaveMix_Deinterleave(reinterpret_cast<const uint32_t*>(data), scratch, frames, frames);
    channel[0] = scratch;
    channel[1] = scratch + frames;
  }
  for (int c = 0; c < m_pFormat->nChannels; ++c) {
    CRiffWaveFile* file = stream.mixdownFile[c];
    // Write's result is compared in frames, so a short write counts as a failure too.
    if (file && file->Write(reinterpret_cast<char*>(channel[c]), frames) != frames) {
      m_bDiskFull = 1;
      return AudSetHR(AUD_E_WRITE);
    }
  }
  return S_OK;
}

HRESULT CMMWaveDev::GetMixdownEvents(int output, CAudEvent** left, CAudEvent** right)
{
  if (left)
    *left = nullptr;
  if (right)
    *right = nullptr;
  // Here -1 means the first output that was captured, and it is an error if there is none.
  if (output == -1) {
    for (int o = 0; o < m_nOutputs && output < 0; ++o)
      if (m_pOutputs[o].mixdown)
        output = o;
    if (output < 0)
      return AudSetHR(E_FAIL);
  }
  if (output < 0 || output >= m_nOutputs)
    return AudSetHR(E_INVALIDARG);
  CMMStream& stream = m_pOutputs[output];
  if (!stream.mixdown)
    return S_OK;
  CAudEvent** out[2] = {left, right};
  for (int c = 0; c < 2; ++c) {
    char* name = stream.mixdownName[c];
    // A mono run names only the first file, so the right clip stays null.
    if (!name[0])
      continue;
    if (stream.mixdownFile[c]) {
      // Still being written: the run has not finished.
      continue;
    }
    CAudEvent* clip = CAudEvent::Create();
    if (!clip)
      return AudSetHR(E_OUTOFMEMORY);
    if (!clip->ImportNative(name, nullptr)) {
      CAudEvent::Destroy(clip);
      return AudSetHR(E_FAIL);
    }
    // The file now lives as long as the clips that use it.
    if (clip->GetImp() && clip->GetImp()->GetRegionCount() > 0)
      clip->GetImp()->GetRegion(0).GetFileRef()->SetExternal(FALSE);
    // With the name gone DeleteMixdownFiles leaves the file to the clip, and a second call returns
    // no clip for this channel.
    name[0] = '\0';
    // The clip passes to the caller; one nobody asked for is destroyed here.
    if (out[c])
      *out[c] = clip;
    else
      CAudEvent::Destroy(clip);
  }
  return S_OK;
}
