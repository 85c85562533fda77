// The lyrics of one track as running text and back: the text built from
// the track's lyric events (a "-" for each note without one), with the
// span of each syllable, and the text written into the track as one lyric
// event per syllable, placed on the track's successive notes. Window-free.
#pragma once

#include <string>
#include <vector>

class CTrack;
class CStream;

// One syllable or placeholder of the text: its time and its characters
// [first, end) in the text.
struct LyricSpan
{
    long time;
    int first;
    int end;
};
static_assert(sizeof(long) == 4 || sizeof(long) == 8, "");

// The largest text the view holds, in characters.
const int kLyricTextLimit = 8191;

// Builds the text of the track's lyrics; false when it would exceed
// kLyricTextLimit characters.
bool BuildLyricText(CTrack* track, std::string* text, std::vector<LyricSpan>* spans);

// The syllables of a text: a space ends one (several count once), '-' ends
// one and stays in it, a line feed is appended to the syllable before it
// and ends it, carriage returns are dropped, double-byte characters stay
// whole.
std::vector<std::string> SplitLyricSyllables(const std::string& text);

// Outcome of writing the text into a track.
enum class LyricWriteResult
{
    Written,
    OutOfMemory // what was inserted stays
};

// Replaces the track's lyric events by the syllables of text, one on each
// successive note (a syllable "-" leaves its note without a lyric), the
// syllables beyond the last note a quarter note apart. When any clip of
// the track is linked, the lyrics go into a new clip of their own so the
// linked clips keep their events. Records no undo step.
LyricWriteResult WriteLyricText(CTrack* track, const std::string& text);
