// The channels facade: outputs, inputs, arming, takes, meters and mixdown of
// the open wave device.
#include "audio/engine/transport/AudChannels.h"

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"

namespace {

// The last answers, handed out as they stand; the next call overwrites them.
char g_szOutputDescription[CAudChannels::DescriptionSize];
// Kept apart from the output text, so asking for an input description leaves an output description
// already handed out intact. A caller that needs a text past the next call for the same direction
// must copy it.
char g_szInputDescription[CAudChannels::DescriptionSize];

// Every non-negative HRESULT counts as success, so S_FALSE gives 1 just as S_OK does.
int AudChannelsSucceeded(HRESULT hr)
{
  return hr >= 0 ? 1 : 0;
}

// Folds "no device" and "device without meters" into one null, so the callers need a single test.
// The extension is asked for only while a device is open.
IVUMeter* Meters()
{
  return CAudEngine::GetWaveDev() ? CAudEngine::GetVUMeter() : nullptr;
}

// Same rule as Meters: null covers both a missing device and a missing extension.
IMixdown* Mixdown()
{
  return CAudEngine::GetWaveDev() ? CAudEngine::GetMixdown() : nullptr;
}

} // namespace

int CAudChannels::GetOutputCount()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? device->GetOutputCount() : 0;
}

int CAudChannels::GetInputCount()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? device->GetInputCount() : 0;
}

const char* CAudChannels::GetOutputDescription(int output)
{
  // Emptied first, so without a device, or with one that writes nothing, the caller gets "" and
  // not the text of an earlier call.
  g_szOutputDescription[0] = '\0';
  if (IWaveDev* device = CAudEngine::GetWaveDev()) {
    device->GetOutputDescription(output, g_szOutputDescription, DescriptionSize);
    // A device that fills the whole buffer still leaves a terminated text.
    g_szOutputDescription[DescriptionSize - 1] = '\0';
  }
  return g_szOutputDescription;
}

const char* CAudChannels::GetInputDescription(int input)
{
  g_szInputDescription[0] = '\0';
  if (IWaveDev* device = CAudEngine::GetWaveDev()) {
    device->GetInputDescription(input, g_szInputDescription, DescriptionSize);
    g_szInputDescription[DescriptionSize - 1] = '\0';
  }
  return g_szInputDescription;
}

CAudChannels::Bus CAudChannels::GetOutputBus(int output)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? static_cast<Bus>(device->GetOutputBus(output)) : BusNone;
}

CAudChannels::Bus CAudChannels::GetInputBus(int input)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? static_cast<Bus>(device->GetInputBus(input)) : BusNone;
}

void CAudChannels::ResetControllers()
{
  IMidiController* controller =
    CAudEngine::GetWaveDev() ? CAudEngine::GetMidiController() : nullptr;
  if (controller)
    controller->ResetControllers();
}

int CAudChannels::ArmRecord(int input, int track, int arm)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudChannelsSucceeded(device->ArmRecord(input, track, arm)) : 0;
}

// Passes on the device's own value, unlike ArmRecord, which reduces the result to 0 or 1.
int CAudChannels::IsRecordArmed(int input)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? device->IsRecordArmed(input) : 0;
}

// Without a device there are no takes to move, so this answers 1 where ArmRecord answers 0.
int CAudChannels::GetRecordEvents(int input, CAudTrack* track)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  return device ? AudChannelsSucceeded(device->GetRecordEvents(input, track)) : 1;
}

int CAudChannels::GetOutputMeterCount()
{
  IVUMeter* meters = Meters();
  return meters ? meters->GetOutputMeterCount() : 0;
}

int CAudChannels::GetInputMeterCount()
{
  IVUMeter* meters = Meters();
  return meters ? meters->GetInputMeterCount() : 0;
}

// levels needs room for GetOutputMeterCount values. The meters are tested first: without them a
// null levels gives a plain 0, and only with them is E_POINTER recorded.
int CAudChannels::GetOutputMeters(long* levels)
{
  IVUMeter* meters = Meters();
  if (!meters)
    return 0;
  if (!levels)
    return AudFailWith(E_POINTER);
  return AudChannelsSucceeded(meters->GetOutputMeters(levels));
}

// Same order of tests as GetOutputMeters, with room needed for GetInputMeterCount values.
int CAudChannels::GetInputMeters(long* levels)
{
  IVUMeter* meters = Meters();
  if (!meters)
    return 0;
  if (!levels)
    return AudFailWith(E_POINTER);
  return AudChannelsSucceeded(meters->GetInputMeters(levels));
}

int CAudChannels::EnableInputMonitor(int on)
{
  IVUMeter* meters = Meters();
  return meters ? AudChannelsSucceeded(meters->EnableInputMonitor(on)) : 0;
}

// Tells only whether the open device has the mixdown extension, not whether a given output can use
// it.
int CAudChannels::IsMixdownSupported()
{
  return Mixdown() ? 1 : 0;
}

int CAudChannels::EnableMixdown(int output, int on)
{
  IMixdown* mixdown = Mixdown();
  return mixdown ? AudChannelsSucceeded(mixdown->EnableMixdown(output, on)) : 0;
}

// 0 stands for a missing extension as well as for a failed call; IsMixdownSupported tells the two
// apart.
int CAudChannels::GetMixdownEvents(int output, CAudEvent** left, CAudEvent** right)
{
  IMixdown* mixdown = Mixdown();
  return mixdown ? AudChannelsSucceeded(mixdown->GetMixdownEvents(output, left, right)) : 0;
}
