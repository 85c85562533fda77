// CSysxRecorder: system-exclusive input. Gives the sequencer core its
// input buffers for every input port, fetches each buffer the core has
// filled when the record ring signals it, records whole messages into the
// current take while the transport records, and passes every buffer on to
// the MIDI input monitor. Options "SysxRecordEnabled" and
// "SysxRecordBuffers" (buffers per input port, at least 2).
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The transport's side: whether it plays and records, and the take that
// receives a recorded message.
class ISysxRecordTarget
{
public:
    virtual BOOL IsPlayingAndRecording() = 0;
    virtual void AppendRecordedSysx(long time, const BYTE* data, int length) = 0;

protected:
    ~ISysxRecordTarget() = default;
};

class SEQENG_API CSysxRecorder
{
public:
    enum { AreaSize = 256, DefaultBuffers = 128, CoreBufferSize = 255 };

    // Engine open (after the port tables opened): reads the options and
    // starts. Engine close (before they close): stops.
    static void OnSeqOpen();
    static void OnSeqClose();

    static BOOL GetIsEnabled();
    static int GetBuffersDesired();
    static BOOL IsOn();
    // Both restart the recorder and write their option when the value
    // changes; counts of 2 or less become 2.
    static void SetIsEnabled(BOOL enabled);
    static void SetBuffersDesired(int count);

    // Nothing when disabled or without input ports; expects the recorder
    // off (every caller stops it first).
    static void Start();
    static void Stop();
    // The core's side of Start and Stop for the given input devices' core
    // handles.
    static void StartWith(SeqCoreObject* core, const unsigned long* handles, int ports);
    static void StopWith(SeqCoreObject* core, const unsigned long* handles, int ports);

    // Input thread: one record-ring entry signalled system-exclusive data
    // at time (ticks).
    static void OnData(long time);

    // The transport connects here; null disconnects.
    static void SetRecordTarget(ISysxRecordTarget* target);
};
