// Reading the events of an event record into a stream: MIDI messages are
// folded back (controllers into RPN and NRPN events, bank-select messages
// into their patch) as they are appended; the other kinds by their readers.
#pragma once

#include <cstdint>

#include "seqeng/files/work/WorkEventCodec.h"

class CStream;
class CTrack;
class RpnTranslator;
class CWorkReader;
struct CWorkLoad;

// Which kind bytes below 0x90 an event list uses.
enum WorkEventKinds
{
    KindsOfClipRecords = 0, // records 35, 45, 48 and 49: the kind numbers
    KindsOfRecord18 = 1     // record 18: the kind ids of record 22
};

// Reads count events of the work encoding into the (new, empty) stream and
// sorts it by time. Stops at the first failure.
void ReadWorkEvents(CWorkLoad& load, CTrack* track, CStream* stream, uint32_t count, WorkEventKinds kinds);
// The same for count packed events (record 2).
void ReadPackedEvents(CWorkLoad& load, CTrack* track, CStream* stream, uint32_t count);
// Unpacks one MIDI message and appends it to the stream: a controller
// through the translator, a patch folding the bank-select messages before
// it when an instrument plays the track's port and channel.
void InsertLoadedEvent(const uint8_t packed[PackedEventSize], CTrack* track, CStream* stream,
                       RpnTranslator& translator, CWorkReader& in);
