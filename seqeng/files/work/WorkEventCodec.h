// How events travel in the work file. Every event starts with a 4-byte head:
// the 24-bit time in ticks and the kind byte (for MIDI messages the status
// byte, message and channel). MIDI messages follow with their data bytes
// (4 for a note, 2 for key aftertouch, controllers and the wheel, 1 for
// patches, channel aftertouch and bank references); the other kinds with
// bodies of their own. The older version also packs MIDI messages into 8
// bytes: the head, two data bytes and a note's duration.
//
// RPN and NRPN events travel as the four controllers that make them, a
// patch with its bank as the bank-select messages its method asks for and
// the patch; the readers fold both back.
#pragma once

#include <cstdint>

#include "seqeng/SeqApi.h"
#include "seqeng/model/events/Event.h"

class CStream;
class CTrack;
class CWorkWriter;

enum
{
    WorkEventHeadSize = 4,
    PackedEventSize = 8
};

// The event (with its time) as a packed event; 0 for kinds that are not MIDI
// messages or bank references. Notes and key aftertouch lose their
// spelling.
SEQENG_API int PackEvent8(const CEvent& event, uint8_t packed[PackedEventSize]);
// The packed event as an event; 0 for a status byte below 0x90.
SEQENG_API int UnpackEvent8(const uint8_t packed[PackedEventSize], CEvent& event);
// The data bytes that follow the head of a MIDI message of that status byte
// (0x90 and above).
int WorkMidiBodySize(uint8_t status);

// Writes the event at time (absolute ticks) in the work encoding and returns
// the number of events written (0 for kinds without an encoding, 4 for RPN
// and NRPN, the bank-select messages and the patch for a patch of a known
// track). spellingAndArchive: notes keep their spelling and audio clips go
// as archive entries (the current version); otherwise audio clips go as
// embedded wave files (the older version).
int WriteWorkEvent(CWorkWriter& out, const CTrack* track, const CEvent& event, long time, bool spellingAndArchive);
// The same as packed events (the older version's record 2).
int WritePackedEvent(CWorkWriter& out, const CTrack* track, const CEvent& event, long time);

// Whether every event of the stream has an encoding of the clip record 45
// (which holds no system-exclusive data).
bool CanWriteStreamRecord(const CStream* stream);
// Whether the track's merged events fit the packed record 2: a track number
// up to 256 and at most 30000 packed events, all of them MIDI messages or
// bank references.
bool CanWritePackedEvents(const CTrack* track, const CStream* stream);
