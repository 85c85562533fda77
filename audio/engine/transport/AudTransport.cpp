// The transport facade: each call goes to the open wave device, or answers
// as a transport without audio hardware would.
#include "audio/engine/transport/AudTransport.h"

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/transport/TransportTracks.h"

CAudTrackDict* CAudTransport::m_pTracks = nullptr;
CAudFxInsertDict* CAudTransport::m_pFxInserts = nullptr;
IFxLoop** CAudTransport::m_apIFxLoop = nullptr;
// Taken from the tracks by SetTracks and compared with the play position in IsMoreAudioRemaining.
long CAudTransport::m_lDuration = 0;
int CAudTransport::m_bLoopPlay = 0;
// Holds the rate while no device is open; with one, GetSampleRate refreshes it.
long CAudTransport::m_lSampleRate = CAudTransport::DefaultSampleRate;

namespace {

// 1 for a device result that is no failure.
int AudTransportSucceeded(HRESULT hr)
{
  return hr >= 0 ? 1 : 0;
}

} // namespace

// Keeps the pointer, so the dictionary must outlive its use here. The duration is measured once:
// after an edit that changes the longest track, call this again or IsMoreAudioRemaining goes by
// the old end.
int CAudTransport::SetTracks(CAudTrackDict* tracks)
{
  m_pTracks = tracks;
  m_lDuration = AudLongestTrackDuration(tracks);
  return 1;
}

// Nothing is remembered here: an advise given before a device is open is dropped and has to be
// given again. A null advise is ignored and does not reach the device.
void CAudTransport::SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (device && advise)
    device->SetTimeAdvise(advise, cookie);
}

int CAudTransport::SetTimeMaster(CAudTimeMaster* master, unsigned long cookie)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->SetTimeMaster(master, cookie)) : 1;
}

int CAudTransport::SetPosition(long position)
{
  // Tested before the device, so a negative position fails the same way with and without audio
  // hardware.
  if (position < 0)
    return AudFailWith(E_INVALIDARG);
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->SetPosition(position, 0)) : 1;
}

// -1 stands for both no device and a device that cannot tell; valid positions start at 0.
long CAudTransport::GetPosition()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return -1;
  long position = -1;
  if (device->GetPosition(&position) < 0)
    return -1;
  return position;
}

int CAudTransport::IsPlaying()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? device->IsPlaying() : 0;
}

int CAudTransport::IsRecording()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? device->IsRecording() : 0;
}

int CAudTransport::EnableScrubbing(int on)
{
  // Scrubbing needs the device's extension, so its absence answers 0, where the plain transport
  // calls answer 1 without a device.
  IScrub* scrub = CAudEngine::GetWaveDev() ? CAudEngine::GetScrub() : nullptr;
  return scrub ? AudTransportSucceeded(scrub->EnableScrubbing(on)) : 0;
}

int CAudTransport::ScrubTo(long position)
{
  IScrub* scrub = CAudEngine::GetWaveDev() ? CAudEngine::GetScrub() : nullptr;
  return scrub ? AudTransportSucceeded(scrub->ScrubTo(position)) : 0;
}

int CAudTransport::PreRoll()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->PreRoll()) : 1;
}

int CAudTransport::Start()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->Start()) : 1;
}

int CAudTransport::PumpData()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  // Held until the function returns, so the device call runs under it. StartRecord and StopRecord
  // take the same kind of lock.
  CAudIOLock lock;
  return AudTransportSucceeded(device->PumpData());
}

int CAudTransport::IsMoreAudioRemaining()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 0;
  // A recording has no end known in advance, so the duration is not consulted.
  if (device->IsRecording())
    return 1;
  // With a duration of 88200, position 88199 still gives 1 and 88200 gives 0. A position that
  // cannot be read is -1, below any duration, so a playing device then counts as having audio
  // left.
  return device->IsPlaying() && GetPosition() < m_lDuration ? 1 : 0;
}

int CAudTransport::Stop()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  // Stopping takes two steps: FinishStop runs only after the device has accepted Stop.
  if (device->Stop() < 0)
    return 0;
  return AudTransportSucceeded(device->FinishStop());
}

int CAudTransport::EnableLoopPlay(long from, long to)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  // The flag follows the device's answer, so a refused range also clears a flag set by an earlier
  // call. Without a device the flag is left alone although the call answers 1.
  m_bLoopPlay = AudTransportSucceeded(device->EnableLoopPlay(from, to));
  return m_bLoopPlay;
}

int CAudTransport::DisableLoopPlay()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  // Cleared before the device is asked, so the flag is 0 even when the device reports a failure.
  m_bLoopPlay = 0;
  return AudTransportSucceeded(device->DisableLoopPlay());
}

int CAudTransport::EnableAutoPunch(long from, long to)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->EnableAutoPunch(from, to)) : 1;
}

int CAudTransport::DisableAutoPunch()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudTransportSucceeded(device->DisableAutoPunch()) : 1;
}

int CAudTransport::StartRecord()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  CAudIOLock lock;
  return AudTransportSucceeded(device->StartRecord());
}

int CAudTransport::StopRecord()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 1;
  CAudIOLock lock;
  return AudTransportSucceeded(device->StopRecord());
}

// A rate the device refuses leaves the stored one unchanged. Without a device any value is stored,
// and GetSampleRate deals with values below 1.
int CAudTransport::SetSampleRate(long rate)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (device && device->SetSampleRate(rate) < 0)
    return 0;
  m_lSampleRate = rate;
  return 1;
}

// Asking also stores the device's rate, so the last one read still answers after the device is
// closed.
long CAudTransport::GetSampleRate()
{
  if (IWaveDev* device = CAudEngine::GetWaveDev())
    m_lSampleRate = device->GetSampleRate();
  // A stored rate of 0 or less is answered with DefaultSampleRate, so callers may divide by the
  // result.
  return m_lSampleRate < 1 ? static_cast<long>(DefaultSampleRate) : m_lSampleRate;
}

// Without a device or its SMPTE extension this and the two calls below answer 1 but keep nothing,
// so the settings must be made again once a device is open.
int CAudTransport::SetSmpteMode(SmpteMode mode)
{
  ISmpte* smpte = CAudEngine::GetWaveDev() ? CAudEngine::GetSmpte() : nullptr;
  return smpte ? AudTransportSucceeded(smpte->SetSmpteMode(mode)) : 1;
}

int CAudTransport::SetSmpteFormat(FrameRate rate)
{
  ISmpte* smpte = CAudEngine::GetWaveDev() ? CAudEngine::GetSmpte() : nullptr;
  return smpte ? AudTransportSucceeded(smpte->SetSmpteFormat(rate)) : 1;
}

int CAudTransport::SetSmpteOffset(int hours, int minutes, int seconds, int frames, int subframes)
{
  ISmpte* smpte = CAudEngine::GetWaveDev() ? CAudEngine::GetSmpte() : nullptr;
  return smpte ? AudTransportSucceeded(smpte->SetSmpteOffset(hours, minutes, seconds, frames, subframes)) : 1;
}
