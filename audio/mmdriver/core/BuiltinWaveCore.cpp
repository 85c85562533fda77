// The built-in core's records and its multimedia wrappers.
#include "audio/mmdriver/core/BuiltinWaveCore.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "util/memory/UtilHeap.h"

// Keeps the mixer's volume and pan values, allocates and frees the buffer sets handed to the wave
// devices, and measures how much an input device writes at a time. The advise object only forwards
// to the core: a channel controller ends in SetController, and a start request raises a flag in
// the synchronisation block. Buffer sets point to that same block, so the completion work and the
// driver share one state.
void CWaveCoreAdvise::SetChannelController(int channel, DWORD message)
{
  m_pCore->SetChannelController(channel, message);
}

void CWaveCoreAdvise::RequestStart()
{
  m_pCore->RequestStart();
}

CBuiltinWaveCore::CBuiltinWaveCore()
    : m_format(), m_sync(), m_controllers(), m_advise(this), m_nInitCount(0)
{
}

CBuiltinWaveCore& CBuiltinWaveCore::Instance()
{
  static CBuiltinWaveCore core;
  return core;
}

int CBuiltinWaveCore::Init()
{
  // Only the first of nested Init calls writes the defaults, so a later user does not reset
  // controllers in use. Once Term has brought the count back to 0, the next Init writes them
  // again.
  if (m_nInitCount++ == 0) {
    for (int c = 0; c < WaveControllerTable::Channels; ++c) {
      m_controllers.channel[c].volume = 127;
      m_controllers.channel[c].pan = 64;
      for (int k = 0; k < WaveControllerTable::Sends; ++k)
        m_controllers.channelSend[k][c].pan = 64;
    }
    for (int k = 0; k < WaveControllerTable::Sends; ++k)
      m_controllers.send[k].pan = 64;
    m_controllers.linkSendPan = 1;
  }
  return 1;
}

int CBuiltinWaveCore::Term()
{
  if (m_nInitCount == 0)
    return 0;
  --m_nInitCount;
  return 1;
}

WaveBufferSet* CBuiltinWaveCore::AllocBufferSet(int count, long bytes)
{
  if (count <= 0 || count > 0x7FFF || bytes < 0)
    return nullptr;
  WaveBufferSet* set = static_cast<WaveBufferSet*>(UtilAllocZero(WaveBufferSetBytes(count)));
  if (!set)
    return nullptr;
  // Set before the other allocations, because FreeBufferSet walks count entries when one of them
  // fails; entries not reached yet are still null.
  set->count = static_cast<int16_t>(count);
  set->sync = &m_sync;
  set->tableA = static_cast<long*>(UtilAllocZero(count * sizeof(long)));
  set->tableB = static_cast<long*>(UtilAllocZero(count * sizeof(long)));
  set->data = static_cast<char**>(UtilAllocZero(count * sizeof(char*)));
  if (!set->tableA || !set->tableB || !set->data) {
    FreeBufferSet(set);
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    // A length of 0 still takes one byte, so a null pointer can only mean a failed allocation.
    set->data[i] = static_cast<char*>(UtilAllocZero(bytes > 0 ? bytes : 1));
    if (!set->data[i]) {
      FreeBufferSet(set);
      return nullptr;
    }
    WAVEHDR& header = set->Header(i);
    header.lpData = set->data[i];
    header.dwBufferLength = static_cast<DWORD>(bytes);
  }
  return set;
}

void CBuiltinWaveCore::FreeBufferSet(WaveBufferSet* set)
{
  if (!set)
    return;
  if (set->data)
    for (int i = 0; i < set->count; ++i)
      UtilFree(set->data[i]);
  UtilFree(set->data);
  UtilFree(set->tableA);
  UtilFree(set->tableB);
  UtilFree(set);
}

// The message holds the send in its low four bits, the controller in the second byte and a signed
// value in the third: 0x00400A02 gives controller 10 and value 64, which pans the channel and,
// when linked, its four sends.
void CBuiltinWaveCore::SetController(int index, DWORD message)
{
  if (index < 0 || index >= WaveControllerTable::Channels)
    return;
  const int send = (message & 0x0F) % WaveControllerTable::Sends;
  const int controller = (message >> 8) & 0xFF;
  const int16_t value = static_cast<signed char>((message >> 16) & 0xFF);
  WaveControllerTable& t = m_controllers;
  switch (controller) {
  case 7:
    t.channel[index].volume = value;
    break;
  case 10:
    t.channel[index].pan = value;
    if (t.linkSendPan)
      for (int k = 0; k < WaveControllerTable::Sends; ++k)
        t.channelSend[k][index].pan = value;
    break;
  case 91:
    t.channelSend[send][index].volume = value;
    break;
  case 92:
    t.send[send].volume = value;
    break;
  case 93:
    t.send[send].pan = value;
    break;
  case 94:
    if (!t.linkSendPan)
      t.channelSend[send][index].pan = value;
    break;
  default:
    break;
  }
}

void CBuiltinWaveCore::SetChannelController(int index, DWORD message)
{
  SetController(static_cast<int16_t>(index), message);
}

void CBuiltinWaveCore::RequestStart()
{
  m_sync.startRequest = 1;
}

// Sorting a copy puts equal sizes side by side, so the longest run wins: 512, 256, 512, 256 gives
// 256. Sizes after the first 16 are ignored.
long WaveMostFrequentSize(const long* sizes, int count)
{
  if (!sizes || count <= 0)
    return 0;
  long sorted[16];
  if (count > 16)
    count = 16;
  std::memcpy(sorted, sizes, count * sizeof(long));
  std::qsort(sorted, count, sizeof(long), [](const void* a, const void* b) {
    long x = *static_cast<const long*>(a), y = *static_cast<const long*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  long best = sorted[0];
  int bestRun = 0;
  for (int i = 0; i < count;) {
    int j = i;
    while (j < count && sorted[j] == sorted[i])
      ++j;
    if (j - i > bestRun) {  // strictly more: the smallest wins a tie
      bestRun = j - i;
      best = sorted[i];
    }
    i = j;
  }
  return best;
}

// Buffer 0 must already be with the device, since the loop ends once outstanding is 0. If polling
// sees a stereo input write 1024 bytes and then 1024 more, point moves to 1024 and 2048, and both
// distances are recorded as 1024.
long CBuiltinWaveCore::MeasureDmaFill(WaveBufferSet* set)
{
  if (!set || set->count < 1 || !set->data || !set->data[0])
    return 0;
  const bool stereo = m_format.nChannels == 2;
  const DWORD width = stereo ? 4 : 2;
  const volatile unsigned char* buffer = reinterpret_cast<unsigned char*>(set->data[0]);
  const DWORD length = set->Header(0).dwBufferLength;
  long sizes[8];
  int recorded = 0;
  DWORD point = 0;
  const DWORD started = timeGetTime();
  while (timeGetTime() - started < 3000 && recorded < 8 && set->outstanding > 0 &&
         point < length) {
    // The distance to the first sentinel still in the buffer: what the
    // device has written since the last transfer was seen.
    DWORD at = point;
    for (; at + width <= length; at += width) {
      bool sentinel = true;
      for (DWORD b = 0; b < width; ++b)
        sentinel = sentinel && buffer[at + b] == 0x7F;
      if (sentinel)
        break;
    }
    // No whole sentinel is left, so the rest counts as written; point then reaches length and ends
    // the loop.
    if (at + width > length)
      at = length;
    const DWORD distance = at - point;
    if (distance != 0) {
      sizes[recorded++] = static_cast<long>(distance);
      point = at;
    } else {
      Sleep(0);
    }
  }
  return WaveMostFrequentSize(sizes, recorded);
}
