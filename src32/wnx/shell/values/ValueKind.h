// The kinds of value that the program's dialogs, prompt boxes and in-place
// editors edit. Each kind has one shown text form, one accepted form, a set
// of characters that may be typed and a set of stepping keys (ValueKinds.h).
#pragma once

enum ValueKind
{
    Text = 0,           // pointer to a character buffer
    Integer = 1,        // signed, min..max
    LongInteger = 2,    // signed, unbounded
    MbtTime = 3,        // ticks, shown as measure:beat:tick
    SmpteTime = 4,      // ticks, shown as hours:minutes:seconds:frames
    Pitch = 5,          // low byte the note, next byte the spelling
    Semitones = 6,      // signed, min..max
    CoarseInteger = 7,  // signed, min..max, large steps of 100
    Hex16 = 8,          // 16-bit, display only
    Unsigned16 = 9,     // 16-bit, min..max
    Hundredths = 10,    // hundredths, shown with two decimals
    Sixtyfourths = 11,  // 2.6 fixed point
    Duration16 = 12,    // 16-bit ticks, shown as beats:ticks
    TickOffset = 13,    // signed ticks
    Time = 14,          // MbtTime or SmpteTime by the program's time format
    Track = 15,         // item index of a track list
    TrackSet = 16,      // pointer to a set of track numbers
    Check = 17,         // 0 or 1
    Radio = 18,         // index of the checked button
    MultiLineText = 19, // pointer to a buffer; line feeds shown as a mark
    SysxBytes = 20,     // pointer to a count byte followed by the bytes
    Custom = 21,        // left to the dialog's own procedure
    Bank = 22,          // MSB*128 + LSB, or -1
    BankOrNumber = 23   // Bank or Integer by the bank display flag
};

// The character that stands for a line feed in a one-line view of a
// multi-line text.
const unsigned char LineBreakMark = 0xB6;
