/*
 * Converts between MIDI notes, typed names and staff words. A spelling table, parsed once from
 * text rows, gives a letter and accidental for a key or explicit spelling and a pitch class; the
 * naming and staff functions read it, and the reverse functions use it to find which spelling an
 * accidental belongs to. Octaves are counted from the written letter, not from the sounding pitch.
 * The base octave shifts names only, not staff words.
 */
#include "src32/wnx/shell/values/PitchNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Semitones of the natural letters above C, in the order C D E F G A B that letter indexes use
// throughout.
const int letterPosition[7] = {0, 2, 4, 5, 7, 9, 11};
const char accidentalChar[5] = {'"', 'b', ' ', '#', 'x'};
// A key sharpens a letter (C D E F G A B) from this many sharps on...
const int sharpThreshold[7] = {2, 4, 6, 1, 3, 5, 7};
// ...and flattens it at or below this key.
const int flatThreshold[7] = {-6, -4, -2, -7, -5, -3, -1};

// Rows: keys -7..7, then the explicit spellings 1, 2 and 3. Columns: pitch
// classes C..B. "bb" is the double flat.
const char* const spellingText[18] = {
    "Dbb Db Ebb Eb Fb F Gb G Ab Bbb Bb Cb", // -7
    "C Db D Eb Fb F Gb Abb Ab Bbb Bb Cb",   // -6
    "C Db Ebb Eb Fb F Gb G Ab A Bb Cb",     // -5
    "C Db D Eb E F Gb G Ab Bbb Bb Cb",      // -4
    "C Db D Eb Fb F Gb G Ab A Bb B",        // -3
    "C Db D Eb E F F# G Ab A Bb Cb",        // -2
    "C C# D Eb E F Gb G Ab A Bb B",         // -1
    "C Db D Eb E F F# G G# A Bb B",         // 0
    "C C# D D# E F F# G Ab A Bb B",         // 1
    "C C# D Eb E F F# G G# A A# B",         // 2
    "C C# D D# E E# F# G G# A Bb B",        // 3
    "B# C# D D# E F F# G G# A A# B",        // 4
    "C C# D D# E E# F# Fx G# A A# B",       // 5
    "B# C# Cx D# E E# F# G G# A A# B",      // 6
    "B# C# D D# E E# F# Fx G# Gx A# B",     // 7
    "B# Bx Cx D# Dx E# Ex Fx G# Gx A# Ax",  // spelling 1
    "C C# D Eb E F F# G G# A Bb B",         // spelling 2
    "Dbb Db Ebb Fbb Fb Gbb Gb Abb Ab Bbb Cbb Cb", // spelling 3
};

// One spelling: letter index and accidental code (0..4, alteration - 2).
struct Spelling
{
    int letter;
    int accidental;
    int alteration() const { return accidental - 2; }
    char character() const { return accidentalChar[accidental]; }
};

struct SpellingTable
{
    Spelling rows[18][12];

    SpellingTable()
    {
        for (int row = 0; row < 18; ++row)
        {
            const char* p = spellingText[row];
            for (int pc = 0; pc < 12; ++pc)
            {
                Spelling& s = rows[row][pc];
                s.letter = static_cast<int>(std::strchr("CDEFGAB", *p++) - "CDEFGAB");
                s.accidental = 2;
                // The double flat has to be tested before the single one, or its second b would be
                // left to be read as the next letter.
                if (p[0] == 'b' && p[1] == 'b')
                {
                    s.accidental = 0;
                    p += 2;
                }
                else if (*p == 'b' || *p == '#' || *p == 'x')
                {
                    s.accidental = *p == 'b' ? 1 : *p == '#' ? 3 : 4;
                    ++p;
                }
                // The last name in a row has no space after it, so the separator is optional.
                if (*p == ' ')
                    ++p;
            }
        }
    }
};

const SpellingTable& table()
{
    // Built on the first call and shared from then on.
    static const SpellingTable t;
    return t;
}

const Spelling& keySpelling(int key, int pc)
{
    // Row 0 is key -7, so the key must already be clamped to -7..7.
    return table().rows[key + 7][pc];
}

// Spellings 1-3 come from their own rows; anything else from the key's row.
const Spelling& spellingFor(int key, int spelling, int pc)
{
    // Spelling 1 is row 15 and spelling 3 is row 17, right after the fifteen key rows.
    if (spelling >= 1 && spelling <= 3)
        return table().rows[14 + spelling][pc];
    return keySpelling(key, pc);
}

int wrap12(int n)
{
    // The second remainder brings negative values into 0..11: -1 gives 11.
    return ((n % 12) + 12) % 12;
}

int floorDiv12(int n)
{
    // Rounds down also below zero, where plain division would round towards it: -1 and -12 give
    // -1, -13 gives -2.
    return n >= 0 ? n / 12 : -((-n + 11) / 12);
}

int clampKey(int key)
{
    return key < -7 ? -7 : key > 7 ? 7 : key;
}

int alterationOfChar(char c)
{
    switch (c)
    {
    case '"': return -2;
    case 'b': return -1;
    case '#': return 1;
    case 'x': return 2;
    default: return 0;
    }
}

int baseOctave = 0;

const char* const keyNames[15] = {
    "7 Flats (C-Flat)", "6 Flats (G-Flat)", "5 Flats (D-Flat)", "4 Flats (A-Flat)", "3 Flats (E-Flat)",
    "2 Flats (B-Flat)", "1 Flat (F)",       "C",                "1 Sharp (G)",      "2 Sharps (D)",
    "3 Sharps (A)",     "4 Sharps (E)",     "5 Sharps (B)",     "6 Sharps (F-Sharp)", "7 Sharps (C-Sharp)"};

} // namespace

void SetBaseOctave(int octave)
{
    baseOctave = octave > 88 ? 89 : octave < -7 ? -8 : octave;
}

int GetBaseOctave()
{
    return baseOctave;
}

bool NoteName(int note, int key, char* text, int spelling)
{
    if (note < 0 || note > 139)
    {
        std::strcpy(text, "???");
        return false;
    }
    // Masking bit 7 turns 128..139 into the pitch classes 0..11 and leaves ordinary notes
    // unchanged.
    const Spelling& s = spellingFor(clampKey(key), spelling, wrap12(note & 0x7F));
    text[0] = "CDEFGAB"[s.letter];
    text[1] = s.character();
    if (note & 0x80)
    {
        text[2] = '?';
        text[3] = 0;
    }
    else
    {
        // Taking the alteration off first gives the octave of the letter: with base octave 0, note
        // 59 spelled Cb is (59 + 1) / 12 = 5, "Cb5", and note 60 spelled B# is 59 / 12 = 4, "B#4".
        std::snprintf(text + 2, 6, "%d", floorDiv12(note - s.alteration()) + baseOctave);
    }
    return true;
}

// Compares accidentals only, trying the key's own row first so that 0 wins where several fit. In
// key 0, C# meets Db in the key's row, Bx in spelling 1 and Db in spelling 3, so the result is the
// fallback 2.
int SpellingOfAccidental(int semitone, char accidental, int key)
{
    const int pc = wrap12(semitone);
    if (keySpelling(clampKey(key), pc).character() == accidental)
        return 0;
    if (table().rows[15][pc].character() == accidental)
        return 1;
    if (table().rows[17][pc].character() == accidental)
        return 3;
    return 2;
}

int ParseNoteName(const char* text, bool anyOctave, int key, int* spelling)
{
    if (!text)
        return -1;
    const char* p = text;
    while (*p == ' ')
        ++p;
    const char* letter = *p ? std::strchr("CDEFGAB", std::toupper(static_cast<unsigned char>(*p))) : nullptr;
    if (!letter)
        return -1;
    ++p;
    const int position = letterPosition[letter - "CDEFGAB"];
    char accidental = ' ';
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // The test of c is needed because strchr also finds the terminating zero. Lowering the case
    // lets "X" stand for a double sharp and "B" for a flat.
    if (c && std::strchr("\"b #x", c))
    {
        accidental = c;
        ++p;
    }
    const int pitch = position + alterationOfChar(accidental);
    // Stored before the octave is read, so *spelling may have changed even when the result is -1.
    if (spelling)
        *spelling = SpellingOfAccidental(pitch, accidental, key);
    while (*p == ' ')
        ++p;
    // The pitch can lie outside one octave, as with Cb at -1, which wraps to 11 and gives 139.
    if (anyOctave && *p == '?')
        return wrap12(pitch) + 128;
    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return -1;
    long octave = 0;
    // The limit stops reading long digit runs before the value can overflow; such an octave is
    // then refused by the range check.
    while (std::isdigit(static_cast<unsigned char>(*p)) && octave < 100000)
        octave = octave * 10 + (*p++ - '0');
    if (negative)
        octave = -octave;
    // Reverses NoteName: with base octave 0, "Cb5" is -1 + 60 = 59.
    const long note = pitch + (octave - baseOctave) * 12;
    return note < 0 || note > 127 ? -1 : static_cast<int>(note);
}

int NoteToStaffPitch(int note, int key, int spelling)
{
    if (note < 0 || note > 127)
        return -1;
    key = clampKey(key);
    const Spelling& s = spellingFor(key, spelling, note % 12);
    const char c = s.character();
    // Implied means that the key signature alone already gives this letter this accidental: F#
    // from one sharp on, a natural while the key leaves the letter unaltered. Double accidentals
    // are not implied by a key.
    bool implied = false;
    if (c == '#')
        implied = key >= sharpThreshold[s.letter];
    else if (c == 'b')
        implied = key <= flatThreshold[s.letter];
    else if (c == ' ')
        implied = key < 0 ? key > flatThreshold[s.letter] : key < sharpThreshold[s.letter];
    // Seven steps an octave: note 61 in key 0 is Db, so the step is 5 * 7 + 1 = 36 and the word is
    // 0x6224, with 'b' in the high byte.
    const int step = floorDiv12(note - s.alteration()) * 7 + s.letter;
    const int high = static_cast<unsigned char>(c) | (implied ? 0x80 : 0);
    return (high << 8) | (step & 0xFF);
}

int StaffPitchToNote(int word, int key, int* spelling)
{
    key = clampKey(key);
    const int step = word & 0xFF;
    const int letter = (step + 7) % 7;
    const int octave = (step + 7) / 7 - 1;
    int semitone = letterPosition[letter];
    // With the implied bit set, the stored character is ignored and the key decides, so the note
    // depends on the key passed in: step 38, an F, is 66 in key 1 but 65 in key 0.
    if (word & 0x8000)
    {
        if (key < 0 && key <= flatThreshold[letter])
            semitone -= 1;
        else if (key > 0 && key >= sharpThreshold[letter])
            semitone += 1;
        if (spelling)
            *spelling = 0;
    }
    else
    {
        const char c = static_cast<char>((word >> 8) & 0x7F);
        semitone += alterationOfChar(c);
        if (spelling)
            *spelling = SpellingOfAccidental(semitone, c, key);
    }
    return octave * 12 + semitone;
}

bool LoadKeySignatureName(int key, char* text, int size)
{
    if (size <= 0)
        return false;
    // Cleared before the key is checked, so a refused key leaves an empty text.
    text[0] = 0;
    if (key < -7 || key > 7)
        return false;
    std::snprintf(text, static_cast<size_t>(size), "%s", keyNames[key + 7]);
    return true;
}
