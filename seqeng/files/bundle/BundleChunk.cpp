#include "seqeng/files/bundle/BundleChunk.h"

#include <mmsystem.h>

namespace {

const FOURCC kWaveForm = mmioFOURCC('W', 'A', 'V', 'E');
const FOURCC kSongChunk = mmioFOURCC('w', 'r', 'k', '4');

// Closes the multimedia file when it goes out of scope.
class CMmioFile
{
public:
  CMmioFile(const char* path, DWORD flags)
      : m_file(mmioOpenA(const_cast<char*>(path), nullptr, flags))
  {
  }
  ~CMmioFile()
  {
    if (m_file)
      mmioClose(m_file, 0);
  }
  HMMIO Get() const { return m_file; }
  // Closes now; false when writing out what is buffered failed.
  bool Close()
  {
    const MMRESULT result = mmioClose(m_file, 0);
    m_file = nullptr;
    return result == MMSYSERR_NOERROR;
  }

  CMmioFile(const CMmioFile&) = delete;
  CMmioFile& operator=(const CMmioFile&) = delete;

private:
  HMMIO m_file;
};

// Finds the RIFF "WAVE" form from the start of the file and steps out of
// it, to the first byte after the form.
bool SkipWaveForm(HMMIO file)
{
  MMCKINFO form = {};
  form.fccType = kWaveForm;
  return mmioDescend(file, &form, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
         mmioAscend(file, &form, 0) == MMSYSERR_NOERROR;
}

}  // namespace

bool AppendWrk4Chunk(const char* path, const void* image, long length)
{
  if (!path || (!image && length > 0) || length < 0)
    return false;
  CMmioFile file(path, MMIO_READWRITE);
  if (!file.Get() || !SkipWaveForm(file.Get()))
    return false;
  MMCKINFO chunk = {};
  chunk.ckid = kSongChunk;
  if (mmioCreateChunk(file.Get(), &chunk, 0) != MMSYSERR_NOERROR)
    return false;
  if (mmioWrite(file.Get(), static_cast<const char*>(image), length) != length)
    return false;
  // Stepping out writes the chunk's final size and the pad byte.
  chunk.dwFlags |= MMIO_DIRTY;
  if (mmioAscend(file.Get(), &chunk, 0) != MMSYSERR_NOERROR)
    return false;
  return file.Close();
}

bool ReadWrk4Chunk(const char* path, HGLOBAL* block, long* length)
{
  *block = nullptr;
  *length = 0;
  if (!path)
    return false;
  CMmioFile file(path, MMIO_READ);
  if (!file.Get() || !SkipWaveForm(file.Get()))
    return false;
  MMCKINFO chunk = {};
  chunk.ckid = kSongChunk;
  if (mmioDescend(file.Get(), &chunk, nullptr, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
    return false;
  // The stated size must lie within the file: a cut-off bundle claims more
  // than it holds, and must not make us ask for that much memory.
  const LONG here = mmioSeek(file.Get(), 0, SEEK_CUR);
  const LONG end = mmioSeek(file.Get(), 0, SEEK_END);
  if (here < 0 || end < here || chunk.cksize > static_cast<DWORD>(end - here) ||
      mmioSeek(file.Get(), here, SEEK_SET) != here)
    return false;
  const long size = static_cast<long>(chunk.cksize);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size > 0 ? size : 1);
  if (!memory)
    return false;
  char* data = static_cast<char*>(GlobalLock(memory));
  if (!data || mmioRead(file.Get(), data, size) != size) {
    if (data)
      GlobalUnlock(memory);
    GlobalFree(memory);
    return false;
  }
  *block = memory;
  *length = size;
  return true;
}
