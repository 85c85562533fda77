// The meta event types of a Standard MIDI File that the reader and the
// writer handle.
#pragma once

enum SmfMetaType
{
    MetaText = 0x01,
    MetaCopyright = 0x02,
    MetaName = 0x03,
    MetaInstrument = 0x04,
    MetaLyric = 0x05,
    MetaMarker = 0x06,
    MetaCuePoint = 0x07,
    MetaChannelPrefix = 0x20,
    MetaPort = 0x21,
    MetaEndOfTrack = 0x2F,
    MetaTempo = 0x51,
    MetaSmpteOffset = 0x54,
    MetaTimeSignature = 0x58,
    MetaKeySignature = 0x59,
    MetaSequencerSpecific = 0x7F
};
