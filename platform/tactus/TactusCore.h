// The sequencer core of the NT family: plays the engine's double buffers on
// real MIDI ports from a timer thread of its own, timed by the
// high-resolution counter; records input into the record ring; plays the
// metronome, echoes input, sends and follows MIDI clock, follows MIDI time
// code.
#pragma once

#include "platform/tactus/AudioTimeline.h"
#include "platform/tactus/CoreDevices.h"
#include "platform/tactus/TickClock.h"
#include "platform/tactus/TimerSleep.h"
#include "platform/tactus/TimingTrace.h"
#include "platform/tactus/WakeMargin.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

class CAudCoreAdvise;

namespace tactus {

class TactusCore final : public SeqCoreObject {
public:
    TactusCore();
    // At process end the timer thread is gone already; it is never joined
    // under the loader's lock.
    ~TactusCore();

    // The benchmarks' timing trace (see TimingTrace.h).
    void StartTimingTrace(TimingRecord* records, long capacity);
    long StopTimingTrace();

    unsigned long Open(SeqCoreCallback callback) override;
    unsigned long Close() override;
    SeqCoreAddress GetPlayBuffers() override;
    SeqCoreAddress GetRecordBuffers() override;
    unsigned long OpenMidiOut(unsigned long* handle, unsigned long device16) override;
    unsigned long CloseMidiOut(unsigned long handle16) override;
    unsigned long ReservedSlot6(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long ReservedSlot7(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long SendMidiOut(unsigned long handle16, unsigned long message) override;
    unsigned long ReservedSlot9(unsigned long, unsigned long, unsigned long) override { return 0; }
    unsigned long ReservedSlot10(unsigned long, unsigned long, unsigned long, unsigned long) override { return 0; }
    unsigned long ReservedSlot11(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long ResetMidiOut(unsigned long handle16) override;
    unsigned long CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches,
                                      unsigned long flags16) override;
    unsigned long CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys,
                                          unsigned long flags16) override;
    unsigned long ReservedSlot15(unsigned long, unsigned long*) override { return 0; }
    unsigned long OpenMidiIn(unsigned long* handle, unsigned long device16) override;
    unsigned long CloseMidiIn(unsigned long handle16) override;
    unsigned long StartMidiIn(unsigned long handle16) override;
    unsigned long StopMidiIn(unsigned long handle16) override;
    unsigned long ReservedSlot20(unsigned long, unsigned long*) override { return 0; }
    unsigned long GetMidiActivity(unsigned long residue) override;
    unsigned long StartClock(unsigned long source16, const void* smpteInfo) override;
    unsigned long SeekClock(long tick) override;
    unsigned long RunClock(long tick) override;
    unsigned long StopClock() override;
    unsigned long AckSyncPosition() override;
    unsigned long GetSyncPosition(long* tick) override;
    unsigned long IsSyncRunning() override;
    unsigned long IsSyncStopped() override;
    long GetSyncQuarterFrames() override;
    long GetPosition() override;
    unsigned long QueryPlayDone() override;
    unsigned long SetPlayEnable(unsigned long enable) override;
    unsigned long SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16,
                                unsigned long velPlus16) override;
    unsigned long SetNoteMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override;
    unsigned long SetKeyAftMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override;
    unsigned long SetCtrlMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long ctrl16) override;
    unsigned long SetRpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long rpn16) override;
    unsigned long SetNrpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long nrpn16) override;
    unsigned long SetWheelMute(unsigned long track16, unsigned long mute, unsigned long chan16) override;
    unsigned long SetChanAftMute(unsigned long track16, unsigned long mute, unsigned long chan16) override;
    unsigned long SetTempo(unsigned long tempo16) override;
    unsigned long SetTempoRatio(unsigned long ratio16) override;
    unsigned long SetTimebase(unsigned long ppq16) override;
    unsigned long SetTempoClock(unsigned long time) override;
    unsigned long SetMeterBeats(unsigned long beats16) override;
    unsigned long SetBeatClocks(unsigned long clocks16) override;
    unsigned long StartMetronome(unsigned long clocksIntoMeasure16, const void* block) override;
    unsigned long StopMetronome() override;
    unsigned long SetCountIn(unsigned long ticks16) override;
    unsigned long GetCountInRemaining() override;
    unsigned long GetClockCount() override;
    unsigned long GetClockPeriod() override;
    unsigned long GetClockRate() override;
    unsigned long SetTimerParam(unsigned long audioTakesPart) override;
    unsigned long GetTimeMasterCookie() override { return kTimeMasterCookie; }
    unsigned long GetTimeAdviseCookie() override { return kTimeAdviseCookie; }
    unsigned long SetAudioSampleRate(unsigned long rate) override;
    unsigned long SetCoreAdvise(void* advise) override;
    unsigned long PrepareAudioClock() override;
    unsigned long AdvanceAudioClock(unsigned long count) override;
    unsigned long SetAudioClockOrigin(unsigned long count) override;
    unsigned long ResetAudioClock(unsigned long count) override;
    unsigned long SetAudioClockPosition(unsigned long count) override;
    unsigned long RunAudioClock() override;
    unsigned long SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue,
                                 unsigned long handle16) override;
    unsigned long SetInputProps(unsigned long eventMask16, unsigned long channelMask16) override;
    unsigned long SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16, unsigned long keyPlus16,
                              unsigned long velPlus16, unsigned long localOnHandle16) override;
    unsigned long SetLoop(unsigned long on, long start, long end) override;
    unsigned long EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16) override;
    unsigned long DisableMidiMacro() override;
    unsigned long GetLastMidiKeyPressed(unsigned long* key) override;
    unsigned long AllocSysxBuffers(unsigned long total16) override;
    unsigned long AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16) override;
    unsigned long RemoveSysxBuffer(unsigned long handle16) override;
    unsigned long GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long remove) override;
    unsigned long ReservedSlot77() override { return 0; }
    unsigned long FreeSysxBuffers() override;
    unsigned long SendSysx(unsigned long handle16, const void* data, unsigned long length) override;
    void* MapPointer(SeqCoreAddress address, unsigned long size, unsigned long mode) override;

    static const unsigned long kTimeMasterCookie = 0x54430001;
    static const unsigned long kTimeAdviseCookie = 0x54430002;

private:
    struct Pending {
        double tick;
        unsigned device;
        DWORD message;
    };
    struct TrackProps {
        bool mute = false;
        int keyPlus = 0;
        int velPlus = 0;
    };
    // A per-kind mute: track, kind (MIDI status kind or 2/3 for RPN/NRPN),
    // channel (0xFFFF all), number (key, controller, parameter; 0 for none).
    using MuteKey = std::tuple<unsigned, unsigned, unsigned, unsigned>;

    // Timer thread (TactusCorePlayback.cpp).
    void TimerThread();
    int64_t PlayPass(int64_t now);
    void WaitForNext(int64_t next, LONG mark);
    // Ends the timer thread's wait, to look at a change at once.
    void WakeTimer();
    seqcore::PlayBuffer* CurrentBuffer();
    void Render(const seqcore::PlayEntry& entry);
    void RenderShort(const seqcore::PlayEntry& entry);
    void RenderParameter(const seqcore::PlayEntry& entry, bool registered);
    bool IsMuted(unsigned track, unsigned kind, unsigned chan, unsigned number) const;
    void SendPendingUpTo(double tick, bool all);
    void MetronomeUpTo(double tick);
    void ClockOutUpTo(double tick);
    void SendMidiOutNow(unsigned device, DWORD message);

    // Input (TactusCoreInput.cpp).
    static void OnInput(void* owner, unsigned handle, UINT message, DWORD_PTR param1, DWORD_PTR param2);
    void OnShortInput(unsigned handle, DWORD message);
    void OnSysexInput(unsigned handle, MIDIHDR* header);
    void Record(int32_t tick, uint32_t data);
    size_t RecordRoom() const;
    void LoseInput(const char* what);
    void Echo(DWORD message);

    double PositionNow();

    // Following the audio that leads a run (TactusCoreAudio.cpp).
    void StartFollowingAudio(long tick);
    void OnAudioReport(unsigned long count, bool wentBack, int64_t time);
    void FollowAudio(double heardUs, int64_t time);
    double AudioReachedBy(int64_t time) const;
    double NextTempoChange(double tick);
    void FollowAudioAfterTempoChange();
    void CatchUpWithAudioAfterWrap(int64_t now);
    void NoteClockPace(double tick);
    void StopWaitingForSilentAudio(int64_t now);
    double MicrosecondsOf(int64_t counts) const;

    // Following an external master (TactusCoreSync.cpp). The handlers run
    // under stateLock_ and take inputLock_ for the flags the engine reads.
    void OnSyncInput(DWORD message);
    void OnMidiClockInput(DWORD message, int64_t now);
    // Returns true when a full time has come in while the clock waits for a
    // position to chase to: the caller translates it outside the lock.
    bool OnTimeCodeInput(DWORD message, int64_t now);
    void ChaseTimeCode(long quarterFrames);
    // A full-frame message: the master's time when it locates.
    void OnSyncSysexInput(const uint8_t* bytes, size_t count);
    bool OnFullFrameInput(const uint8_t* bytes, size_t count, int64_t now);
    long FrameOfTime(long hours, long minutes, long seconds, long frames) const;
    // Takes a full time in quarter frames; one far from the time followed
    // restarts the chase.
    void TakeFullTime(long quarterFrames, int64_t now);
    void RestartChase(int64_t now);
    void FollowTimeCode(int64_t now);
    void ArmSlave(long tick);
    void LocateSlave(long tick);
    void DisarmSlave();
    bool MasterSetsTempo() const;
    // Stops the clock when the master's messages stopped arriving.
    void CheckSyncDropout(int64_t now);
    double TicksPerQuarterFrame() const;
    void SetSyncFlags(bool running, bool stopped);

    CoreDevices devices_;
    SeqCoreCallback callback_ = nullptr;
    bool open_ = false;

    // The shared buffers.
    seqcore::PlayBufferPair* pair_ = nullptr;
    seqcore::PlayBuffer* buffers_[2] = {};
    seqcore::RecordRing* ring_ = nullptr;

    // Playback state, under stateLock_.
    std::recursive_mutex stateLock_;
    TickClock clock_;
    bool playEnabled_ = true;
    int clockSource_ = 0;
    seqcore::SmpteInfo smpte_{};
    bool loopOn_ = false;
    long loopStart_ = 0;
    long loopEnd_ = 0x7FFFFFFF;
    long runTick_ = 0;
    long countIn_ = 0;
    std::map<unsigned, TrackProps> trackProps_;
    std::set<MuteKey> mutes_;
    // Note-offs to come, by tick; equal ticks keep the order they came in.
    std::multimap<double, Pending> pending_;
    int beatsPerMeasure_ = 4;
    int clocksPerBeat_ = 24;
    bool metronomeOn_ = false;
    seqcore::MetronomeBlock metronome_{};
    double metronomeNextBeat_ = 0;
    int metronomeBeat_ = 0;
    bool transmitClock_ = false;
    bool useStartNeverContinue_ = false;
    unsigned syncOut_ = 0;
    double nextClockOut_ = 0;
    CAudCoreAdvise* advise_ = nullptr;
    unsigned long audioRate_ = 44100;
    bool audioClock_ = false;
    unsigned long audioOrigin_ = 0;
    unsigned long audioPosition_ = 0;
    // The audio leads this run: the clock waits for its first report
    // (waitingForAudio_), then follows its reports, placed in the song by
    // audioTimeline_. The last report: the loop pass it belongs to, where
    // it is unfolded (microseconds since the run began) and when it came. A
    // report before the run began is kept for it.
    bool audioLeads_ = false;
    bool waitingForAudio_ = false;
    AudioTimeline audioTimeline_;
    bool audioReported_ = false;
    int audioReportPass_ = 0;
    double audioReportUs_ = 0;
    int64_t audioReportTime_ = 0;
    // The latest reports, unfolded, with their times.
    struct AudioReport {
        double us;
        int64_t time;
    };
    static const int kAudioRecentReports = 3;
    AudioReport audioRecent_[kAudioRecentReports] = {};
    int audioRecentNext_ = 0;
    int audioRecentCount_ = 0;
    bool audioEarlyReport_ = false;
    unsigned long audioEarlyCount_ = 0;
    int64_t audioEarlyTime_ = 0;
    // A report found the audio in the pass after the clock's: the clock
    // catches up with it as it wraps.
    bool audioAheadOfWrap_ = false;
    // A report found the audio past a tempo change the clock had yet to
    // play: the clock stopped at the change and follows on once it has
    // played it.
    bool audioBeyondTempoChange_ = false;
    static const int kLongestAudioWaitMs = 2000;
    unsigned long tempoClock_ = 0;
    int64_t runStartTime_ = 0;

    // Input state, under inputLock_.
    std::mutex inputLock_;
    uint16_t eventMask_ = 0xFFFF;
    uint16_t channelMask_ = 0xFFFF;
    unsigned echoMode_ = 0;
    unsigned echoDevice_ = 0;
    unsigned echoChan_ = 0;
    int echoKeyPlus_ = 0;
    int echoVelPlus_ = 0;
    unsigned localOnDevice_ = 0;
    // The engine takes a message in 256-byte pieces, one record-ring entry
    // each: a longer message than the ring can ever hold is never whole.
    static constexpr size_t kLongestSysexInput = (seqcore::kRecordEntries - 1) * size_t(256);
    std::map<unsigned, std::vector<uint8_t>> sysexPartial_;
    // Inputs whose message was dropped as too long: their bytes are passed
    // over up to its F7 or the next message.
    std::set<unsigned> sysexDropping_;
    std::deque<std::vector<uint8_t>> sysexReady_;
    unsigned long inputLost_ = 0;  // input the record ring had no room for
    long lastKey_ = -1;
    HWND macroWindow_ = nullptr;
    UINT macroMessage_ = 0;
    WPARAM macroValue_ = 0;
    // External sync as the engine sees it, under inputLock_.
    bool syncRunning_ = false;
    bool syncStopped_ = false;
    bool syncPositionAnnounced_ = false;
    long syncPosition_ = 0;

    // Following the master, under stateLock_. RunClock on a master's clock
    // arms the clock: it stands at its tick until the master runs, then
    // follows the master's messages.
    bool slaveArmed_ = false;
    bool following_ = false;
    double masterTick_ = 0;
    uint32_t songTempo_ = 12000;
    // MIDI clock: the tick of the first clock after a start or continue, the
    // clocks since then, and the arrival times of the latest clocks, from
    // which the master's tempo is taken.
    long clockBase_ = 0;
    long clocksSinceStart_ = 0;
    std::deque<int64_t> clockArrivals_;
    int64_t lastClock_ = 0;
    // MIDI time code: the pieces of the time being put together, how many
    // came in order since piece 0, the incoming time in quarter frames, and
    // the position chased to (its tick and quarter frame).
    uint8_t mtcPieces_[8] = {};
    int mtcPiecesInOrder_ = 0;
    bool timeCodeKnown_ = false;
    long quarterFrames_ = 0;
    int64_t lastTimeCode_ = 0;
    bool chaseAsked_ = false;
    bool chaseSet_ = false;
    long chaseTick_ = 0;
    long chaseQuarterFrames_ = 0;
    // Where the core and the engine's callback exchange a frame and a tick:
    // the callback takes 32-bit addresses, so the block lies below 4 GB.
    long* callbackBlock_ = nullptr;
    std::mutex callbackLock_;

    // The trace (under stateLock_), and what the timer thread did before the
    // current pass (the timer thread's own).
    TimingTrace trace_;
    TimingRecord passTrace_{};
    // The last pass found the buffer being played not filled yet (the timer
    // thread's own).
    bool waitingForEngine_ = false;
    // How the timer thread sleeps, and how early it wakes (the margin is
    // the timer thread's own).
    TimerSleep sleep_;
    WakeMargin wakeMargin_;
    // The process may run on one processor only: the wait before an entry's
    // time hands the processor to any thread that is ready until its last
    // half millisecond, since a time-critical thread that spins there would
    // keep the user interface from running during a dense passage.
    bool oneProcessor_ = false;
    // The external master jumped: the buffers wait for the engine's locate.
    bool awaitingLocate_ = false;

    std::thread timer_;
    std::atomic<bool> stopTimer_{false};
    HANDLE wake_ = nullptr;
};

} // namespace tactus
