// CAudTransport: the static facade through which the sequencing engine and
// the main program drive audio playback and recording.
//
// Every member forwards to the wave device the engine holds since AudOpen
// (or to one of its extension tables). Without a device most calls succeed
// and do nothing, so the sequencer runs the same with or without audio
// hardware. The facade also keeps the song's audio collections, which the
// driver reads while it streams; the song owns them.
#pragma once

#include "audio/engine/AudApi.h"
#include "util/containers/TypedDict.h"

class CAudTrack;
class CAudTimeAdvise;
class CAudTimeMaster;
struct IFxInsert;
struct IFxLoop;

// The song's audio tracks keyed by track number.
typedef CDict<int, CAudTrack*> CAudTrackDict;
// The tracks' effect inserts keyed by track number (keys below 256).
typedef CDict<int, IFxInsert*> CAudFxInsertDict;

class VLWAUD_API CAudTransport
{
public:
  // How the driver follows an outside time code; passed on unchanged.
  enum SmpteMode
  {
    SmpteFreewheel = 0,
    SmpteNormal = 1,
    SmpteHighQuality = 2
  };
  // Frame rates, numbered like the song's time-code format.
  enum FrameRate
  {
    Frames24 = 0,
    Frames25 = 1,
    Frames2997Drop = 2,
    Frames30 = 3
  };

  // Number of entries of the effect-loop array.
  enum { MaxFxLoops = 4 };
  // The rate assumed while no device tells another.
  enum { DefaultSampleRate = 44100 };

  // The song's collections (null detaches). SetTracks also notes the longest
  // track duration in m_lDuration. Always 1.
  static int SetTracks(CAudTrackDict* tracks);
  static CAudTrackDict* GetTracks() { return m_pTracks; }
  static void SetFxInserts(CAudFxInsertDict* inserts) { m_pFxInserts = inserts; }
  static CAudFxInsertDict* GetFxInserts() { return m_pFxInserts; }
  // An array of MaxFxLoops pointers, entries may be null.
  static void SetFxLoops(IFxLoop** loops) { m_apIFxLoop = loops; }
  static IFxLoop** GetFxLoops() { return m_apIFxLoop; }

  // Nothing without a device or for a null advise.
  static void SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie);
  static int SetTimeMaster(CAudTimeMaster* master, unsigned long cookie);

  // 0 for a negative position (the device is not asked).
  static int SetPosition(long position);
  // -1 without a device or when the device fails.
  static long GetPosition();
  static int IsPlaying();
  static int IsRecording();

  // 0 without a device or its scrub extension.
  static int EnableScrubbing(int on);
  static int ScrubTo(long position);

  static int PreRoll();
  static int Start();
  // One streaming step under the audio I/O lock.
  static int PumpData();
  // 1 while recording, or while playing short of the longest track's end.
  static int IsMoreAudioRemaining();
  // Stop, then FinishStop; the finishing call is skipped after a failed Stop.
  static int Stop();

  static int EnableLoopPlay(long from, long to);
  static int DisableLoopPlay();
  static int IsLoopPlayEnabled() { return m_bLoopPlay; }

  static int EnableAutoPunch(long from, long to);
  static int DisableAutoPunch();
  // Both under the audio I/O lock.
  static int StartRecord();
  static int StopRecord();

  static int SetSampleRate(long rate);
  // With a device its current rate (asked anew on every call), else the
  // last rate known; DefaultSampleRate when the known rate is below 1.
  static long GetSampleRate();

  // 1 also without a device or its time-code extension.
  static int SetSmpteMode(SmpteMode mode);
  static int SetSmpteFormat(FrameRate rate);
  static int SetSmpteOffset(int hours, int minutes, int seconds, int frames, int subframes);

  // Read by the driver and the mixer while the song plays.
  static CAudTrackDict* m_pTracks;
  static CAudFxInsertDict* m_pFxInserts;
  static IFxLoop** m_apIFxLoop;
  // The longest duration among m_pTracks, in samples.
  static long m_lDuration;

private:
  static int m_bLoopPlay;
  static long m_lSampleRate;
};
