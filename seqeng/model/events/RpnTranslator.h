// RpnTranslator: folds the controller runs that MIDI uses for registered and
// non-registered parameter changes (parameter number in controllers 101/100
// or 99/98, value through data entry 6/38 or increment/decrement 96/97) into
// single RPN and NRPN events. One small parser per MIDI channel, because the
// selected parameter is per-channel state.
//
// The folding can be switched off with "TranslateRPN" (section "Options" of
// "VLWSEQ.INI", default 1), read once at the first translation in the
// process; then every controller passes through as a Control event.
#pragma once

#include <cstdint>

#include "seqeng/SeqApi.h"
#include "seqeng/model/events/Event.h"

class CStream;

class SEQENG_API RpnTranslator
{
public:
    // Results of Translate.
    enum Result
    {
        Absorbed = 0,     // nothing to store
        StoreOut = 1,     // out holds the event to store
        PrevUpdated = 2   // prev was updated in place; store it again
    };

    RpnTranslator();
    ~RpnTranslator();

    // Every channel back to idle.
    void Reset();

    // Feeds one controller of channel (0-15) to that channel's parser. prev
    // is the event last stored on the caller's path, or null. A channel
    // outside 0-15 or a controller number or value outside 0-127 is not
    // folded: it passes through as a Control event.
    int Translate(long time, int channel, int ctrlNum, int value, CEvent* prev, CEvent* out);

    // The same against a stream: prev is the stream's event at index - 1.
    // An event to store is inserted at index; an update is written back at
    // index - 1. Returns 1, or 0 when the stream could not take the event or
    // the index is outside the stream.
    int TranslateIntoStream(long time, int channel, int ctrlNum, int value, CStream* stream, int index);

    // Whether folding is on (the "TranslateRPN" setting, read once).
    static int IsTranslationEnabled();
    // Replaces the setting for the rest of the process (the engine's
    // options and tests use it).
    static void SetTranslationEnabled(int enabled);

    // How far back (in ticks) a data-entry low half still completes the
    // event its high half made.
    enum { DataEntryPairTicks = 120 };

private:
    enum Mode : int32_t
    {
        ModeRpn = 0,
        ModeNrpn = 1,
        ModeIdle = 2
    };

    struct ChannelParser
    {
        int32_t mode;
        int32_t paramHigh;
        int32_t paramLow;
        int32_t dataHigh;
        int32_t dataLow;
    };

    static void ResetParser(ChannelParser& parser);
    static void MakeControl(long time, int channel, int ctrlNum, int value, CEvent* out);
    static void MakeParameterEvent(long time, int channel, const ChannelParser& parser, CEvent* out);
    static bool CompletesPrevious(long time, int channel, const ChannelParser& parser, const CEvent* prev);

    ChannelParser m_parsers[16];
};
