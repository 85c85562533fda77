// CAudChannels: the static facade over the wave device's outputs and inputs,
// record arming, takes, meters and mixdown. Without a device every count is
// 0, every description "" and most calls answer 0.
#pragma once

#include "audio/engine/AudApi.h"

class CAudTrack;
class CAudEvent;

class VLWAUD_API CAudChannels
{
public:
  // Bus values as the driver answers them; passed on unchanged.
  enum Bus
  {
    BusNone = 0,
    BusStereoLeftInput = 1,
    BusStereoRightInput = 2,
    BusStereoOutput = 3,
    BusMonoInput = 4
  };

  // Size of the description buffers, terminator included.
  enum { DescriptionSize = 256 };

  static int GetOutputCount();
  static int GetInputCount();
  // One buffer per direction, kept by the engine and overwritten by the next
  // call for any output (input); "" when there is nothing to tell.
  static const char* GetOutputDescription(int output);
  static const char* GetInputDescription(int input);
  static Bus GetOutputBus(int output);
  static Bus GetInputBus(int input);

  // Nothing without the device's controller extension.
  static void ResetControllers();

  static int ArmRecord(int input, int track, int arm);
  static int IsRecordArmed(int input);
  // Moves the takes recorded on the input into the track; 1 without a
  // device.
  static int GetRecordEvents(int input, CAudTrack* track);

  // 0 without the device's meter extension.
  static int GetOutputMeterCount();
  static int GetInputMeterCount();
  // One level per meter into levels.
  static int GetOutputMeters(long* levels);
  static int GetInputMeters(long* levels);
  static int EnableInputMonitor(int on);

  static int IsMixdownSupported();
  // output -1: all outputs.
  static int EnableMixdown(int output, int on);
  static int GetMixdownEvents(int output, CAudEvent** left, CAudEvent** right);
};
