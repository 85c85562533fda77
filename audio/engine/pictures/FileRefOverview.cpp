// CFileRef: the overview picture and the drawing data of the views.
//
// A picture holds P points, each the minimum and maximum of 64 source
// samples, stored as a mono 16-bit RIFF wave of 2P samples. A request at low
// zoom renders from the picture, one at high zoom from the wave file itself;
// a missing picture is rendered by the background renderer meanwhile.
#include "audio/engine/pictures/FileRef.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/pictures/PictureFiles.h"
#include "audio/engine/settings/AudConfig.h"
#include "util/memory/UtilHeap.h"

namespace {

// Longest overview name before the size replaces its last characters.
const int kMaxOverviewStem = 253;
const char kOverviewExtension[] = ".WOV";

bool IsAsciiLetterOrDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// value in lower-case hexadecimal without leading zeros ("0" for 0); the
// digits written (at most 16, plus a terminator).
int FormatLowerHex(uint64_t value, char* out)
{
  char digits[16];
  int count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  for (int i = 0; i < count; ++i)
    out[i] = digits[count - 1 - i];
  out[count] = '\0';
  return count;
}

// The part of path after folder and its backslash when path lies in folder
// (compared without regard to case); path itself otherwise.
const char* StripFolder(const char* path, const char* folder)
{
  size_t length = std::strlen(folder);
  if (length > 0 && folder[length - 1] == '\\')
    --length;
  if (length == 0 || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, static_cast<int>(length),
                                    folder, static_cast<int>(length)) != CSTR_EQUAL)
    return path;
  return path[length] == '\\' ? path + length + 1 : path;
}

// Samples of a piece that fit the scratch buffer, in frames of blockAlign
// bytes, and at most left.
long PieceFrames(long left, int blockAlign)
{
  const long fit = static_cast<long>(CFileRef::ScratchSamples * sizeof(int16_t)) / blockAlign;
  return left < fit ? left : fit;
}

int BlockAlignOf(IFile* file)
{
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  if (FAILED(file->GetWaveFormat(&format, sizeof format)) || format.nBlockAlign == 0)
    return 2;
  return format.nBlockAlign;
}

// Reads count frames at position into buffer under the audio I/O lock,
// leaving the file's position as it was; the frames read or -1.
long ReadPieceAt(IFile* file, long position, char* buffer, long count)
{
  CAudIOLock lock;
  const long saved = file->Seek(0, 1);
  long got = -1;
  if (file->Seek(position, 0) == position)
    got = file->Read(buffer, count);
  if (saved >= 0)
    file->Seek(saved, 0);
  return got;
}

// Byte offset of the audio of a RIFF WAVE image: just past the "data"
// chunk's header; 0 when there is none within size bytes.
uint64_t FindDataOffset(const char* image, uint64_t size)
{
  uint64_t at = 12;
  while (at + 8 <= size) {
    uint32_t length;
    std::memcpy(&length, image + at + 4, sizeof length);
    if (std::memcmp(image + at, "data", 4) == 0)
      return at + 8;
    at += 8 + length + (length & 1);
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture's name

HRESULT CFileRef::MakeOverviewFileName()
{
  const char* pictureDir = theAudCfg.m_szPictureDir;
  char name[PathSize];
  int at = lstrlenA(pictureDir);
  uint64_t waveBytes = 0;
  if (!PictureFileSize(m_pszName, &waveBytes))
    waveBytes = 0;
  char size[24];
  const int sizeLength = FormatLowerHex(waveBytes, size);

  // The stem is cut so that the size and the extension still fit the path.
  int limit = PathSize - 1 - (sizeLength - 3) - (static_cast<int>(sizeof kOverviewExtension) - 1);
  if (limit > kMaxOverviewStem)
    limit = kMaxOverviewStem;
  if (at + 2 > limit)
    return AudSetHR(E_INVALIDARG);
  std::memcpy(name, pictureDir, at);
  if (at == 0 || name[at - 1] != '\\')
    name[at++] = '\\';

  const int stemStart = at;
  for (const char* c = StripFolder(m_pszName, theAudCfg.m_szDataDir); *c && at < limit; ++c)
    name[at++] = IsAsciiLetterOrDigit(*c) ? *c : '-';
  // The size replaces the last three characters of the stem (of the stem
  // only, should it be shorter), so a changed file gets a new picture.
  const int cut = at - stemStart < 3 ? at - stemStart : 3;
  at -= cut;
  std::memcpy(name + at, size, sizeLength);
  at += sizeLength;
  std::memcpy(name + at, kOverviewExtension, sizeof kOverviewExtension);

  char* copy = static_cast<char*>(UtilAlloc(std::strlen(name) + 1));
  if (!copy)
    return AudSetHR(E_OUTOFMEMORY);
  std::strcpy(copy, name);
  UtilFree(m_pszOverviewName);
  m_pszOverviewName = copy;
  return S_OK;
}

// ---------------------------------------------------------------------------
// Finding or queuing the picture

HRESULT CFileRef::GetOverview()
{
  if (m_pRenderState)
    return 1;
  if (!IsOpen()) {
    const HRESULT hr = Open();
    if (FAILED(hr))
      return hr;
  }
  const long total = m_pFile->GetDuration();
  if (total <= 0)
    return 0;

  RenderState* state = static_cast<RenderState*>(UtilAllocZero(sizeof(RenderState)));
  if (!state)
    return AudSetHR(E_OUTOFMEMORY);
  const HRESULT named = MakeOverviewFileName();
  if (FAILED(named)) {
    UtilFree(state);
    return named;
  }

  uint64_t pictureBytes = 0;
  if (PictureFileSize(m_pszOverviewName, &pictureBytes)) {
    IFile* picture = nullptr;
    const HRESULT hr = AudGetOwnFileSys().Open(m_pszOverviewName, AUD_FILE_READ, 0, &picture);
    if (FAILED(hr) || !picture) {
      UtilFree(state);
      return AudSetHR(FAILED(hr) ? hr : E_FAIL);
    }
    m_lPoints = picture->GetDuration() / 2;
    picture->Release();
    // A picture in use counts as new, so the trim keeps it.
    PictureTouchFile(m_pszOverviewName);
    m_pRenderState = state;
    return 1;
  }

  m_lPoints = total / SamplesPerPoint;
  m_pRenderState = state;
  if (!m_renderer.Add(this)) {
    // Not queued: the next request tries again.
    m_pRenderState = nullptr;
    UtilFree(state);
    return AudSetHR(E_OUTOFMEMORY);
  }
  return 0;
}

BOOL CFileRef::IsRendering(CFileRef* ref)
{
  return m_renderer.Contains(ref);
}

// ---------------------------------------------------------------------------
// Drawing data

HRESULT CFileRef::GetRenderData(long start, long end, char*& cells, long count)
{
  if (!cells)
    return AudSetHR(E_POINTER);
  if (!IsOpen()) {
    const HRESULT hr = Open();
    if (FAILED(hr))
      return hr;
  }
  const long duration = m_pFile->GetDuration();
  if (duration <= 0)
    return 0;
  if (start < 0 || start >= end || end > duration || count < 1)
    return AudSetHR(E_INVALIDARG);

  const HRESULT overview = GetOverview();
  if (FAILED(overview))
    return overview;
  if (IsRendering(this))
    return 1;

  // Fewer cells than samples per point: the picture is detailed enough.
  if (m_lPoints > 0 && m_lPoints < duration && FractCmp(end - start, count, duration, m_lPoints) > 0) {
    IFile* picture = nullptr;
    HRESULT hr = AudGetOwnFileSys().Open(m_pszOverviewName, AUD_FILE_READ, 0, &picture);
    if (FAILED(hr) || !picture)
      return AudSetHR(FAILED(hr) ? hr : E_FAIL);
    const long long points2 = 2LL * m_lPoints;
    const long from = static_cast<long>(start * points2 / duration);
    const long to = static_cast<long>(end * points2 / duration);
    hr = Render(picture, from, to, cells, count);
    picture->Release();
    return hr;
  }
  return Render(m_pFile, start, end, cells, count);
}

// The cells are rendered into a buffer of the class's own, one cell longer
// than asked (the primitive stores the unfinished cell after the last), and
// start empty, so the caller's buffer is written exactly count cells. With
// more cells than samples each sample is rendered into a cell of its own and
// then spread over the cells it lies under, so a view zoomed in far shows
// the waveform across its whole width.
HRESULT CFileRef::Render(IFile* file, long start, long end, char*& cells, long count)
{
  if (!m_pScratch)
    return AudSetHR(E_UNEXPECTED);
  if (start >= end || count < 1)
    return AudSetHR(E_INVALIDARG);
  const long wanted = count;
  const long spread = end - start;
  if (count > spread)
    count = spread;
  uint32_t* out = static_cast<uint32_t*>(UtilAlloc((static_cast<size_t>(wanted) + 1) * sizeof(uint32_t)));
  if (!out)
    return AudSetHR(E_OUTOFMEMORY);
  for (long i = 0; i <= wanted; ++i)
    out[i] = kOverviewEmptyPair;

  // Counted in 16-bit words, so a file of wider frames cannot make more
  // cells than asked.
  const int blockAlign = BlockAlignOf(file);
  OverviewRender16 render;
  render.period = static_cast<int32_t>(static_cast<long long>(end - start) * blockAlign / 2);
  render.step = count;
  render.counter = render.period;
  render.pOut = out;
  for (long at = start; at < end;) {
    const long got = ReadPieceAt(file, at, reinterpret_cast<char*>(m_pScratch), PieceFrames(end - at, blockAlign));
    if (got <= 0) {
      UtilFree(out);
      return AudSetHR(AUD_E_READ);
    }
    render.pSource = m_pScratch;
    render.nSource = static_cast<int32_t>(got * blockAlign / 2);
    Render_16M(&render);
    at += got;
  }
  // From the back, so no sample cell is overwritten before it is spread.
  if (wanted > count) {
    for (long k = wanted - 1; k >= 0; --k)
      out[k] = out[static_cast<long long>(k) * count / wanted];
  }
  std::memcpy(cells, out, static_cast<size_t>(wanted) * sizeof(uint32_t));
  cells += static_cast<size_t>(wanted) * sizeof(uint32_t);
  UtilFree(out);
  return S_OK;
}

// ---------------------------------------------------------------------------
// Background rendering, one step per renderer tick

HRESULT CFileRef::BeginBkRender()
{
  if (!m_pBkScratch || !m_pRenderState || !m_pszOverviewName)
    return E_UNEXPECTED;
  ResizePictureCache();

  const long points = m_lPoints;
  IFile* picture = nullptr;
  HRESULT hr = AudGetOwnFileSys().Open(m_pszOverviewName, AUD_FILE_CREATE, 2 * points + 2, &picture);
  if (FAILED(hr) || !picture)
    return AudSetHR(FAILED(hr) ? hr : AUD_E_CREATE);
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  m_pFile->GetWaveFormat(&format, sizeof format);
  format.nChannels = 1;
  format.nBlockAlign = 2;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  hr = picture->SetWaveFormat(&format);
  // Seeking past the points makes Close write a data length of 4P bytes.
  if (SUCCEEDED(hr) && picture->Seek(2 * points, 0) != 2 * points)
    hr = AUD_E_SEEK;
  if (SUCCEEDED(hr))
    hr = picture->Close();
  picture->Release();
  if (FAILED(hr))
    return AudSetHR(hr);

  PictureMapping mapping;
  hr = PictureMapForWriting(m_pszOverviewName, &mapping);
  if (FAILED(hr))
    return AudSetHR(hr);
  const uint64_t dataOffset = FindDataOffset(mapping.view, mapping.size);
  if (dataOffset == 0 || dataOffset + 4ULL * points + 4 > mapping.size) {
    PictureUnmap(&mapping);
    return AudSetHR(AUD_E_CREATE);
  }
  m_hOverviewFile = mapping.file;
  m_hOverviewMapping = mapping.mapping;
  m_pView = mapping.view;

  OverviewRender16& render = m_pRenderState->render;
  render.period = static_cast<int32_t>(static_cast<long long>(m_pFile->GetDuration()) * BlockAlignOf(m_pFile) / 2);
  render.pSource = nullptr;
  render.nSource = 0;
  render.pOut = reinterpret_cast<uint32_t*>(m_pView + dataOffset);
  *render.pOut = 0;  // the first point's range includes 0
  render.step = points;
  render.counter = render.period;
  m_pRenderState->done = 0;
  return 0;
}

HRESULT CFileRef::StepBkRender()
{
  if (!m_pBkScratch || !m_pRenderState)
    return E_UNEXPECTED;
  RenderState& state = *m_pRenderState;
  const long total = m_pFile->GetDuration();
  if (state.done >= total)
    return 1;
  const int blockAlign = BlockAlignOf(m_pFile);
  const long got = ReadPieceAt(m_pFile, state.done, reinterpret_cast<char*>(m_pBkScratch),
                               PieceFrames(total - state.done, blockAlign));
  if (got <= 0)
    return AudSetHR(AUD_E_READ);
  state.render.pSource = m_pBkScratch;
  state.render.nSource = static_cast<int32_t>(got * blockAlign / 2);
  Render_16M(&state.render);
  state.done += got;
  return 0;
}

void CFileRef::EndBkRender(int failed)
{
  m_renderer.Remove(this);
  ClosePictureView();
  if (m_pRenderState)
    m_pRenderState->render.pOut = nullptr;
  if (failed && m_pszOverviewName)
    AudGetOwnFileSys().Delete(m_pszOverviewName);
}

void CFileRef::ClosePictureView()
{
  PictureMapping mapping;
  mapping.file = m_hOverviewFile;
  mapping.mapping = m_hOverviewMapping;
  mapping.view = m_pView;
  mapping.size = 0;
  PictureUnmap(&mapping);
  m_hOverviewFile = INVALID_HANDLE_VALUE;
  m_hOverviewMapping = nullptr;
  m_pView = nullptr;
}
