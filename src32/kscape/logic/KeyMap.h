// The computer-keyboard bindings: fixed keys, the two registers and the
// special keys, read from and written back to their settings lists.
#pragma once

#include <string>
#include <vector>

namespace kscape {

enum KeyKind : unsigned short {
    kFixedKey = 0,
    kRegister1Key = 1,
    kRegister2Key = 2,
    kSpecialKey = 3,
};

struct CKeyMapEntry {
    unsigned short kind = kFixedKey;
    int key = 0;      // virtual-key code
    int value = 0;    // fixed: the note; register: semitone; special: function
    int repeats = 0;  // special keys act on every auto-repeat
    int pressed = 0;
    int note = -1;    // note started by the last press
};

// The special functions whose key is also looked at while the other is
// pressed (the two pitch-wheel keys).
const int kWheelDownFunction = 12;
const int kWheelUpFunction = 13;

class KeyMapList {
public:
    // Tells whether a bound key is down on the physical keyboard now.
    using KeyDownProbe = bool (*)(int virtualKey);

    explicit KeyMapList(KeyDownProbe probe = nullptr) : m_probe(probe) {}

    // Appends the entries of one settings list; stops at the first number
    // not followed by a blank or the end, keeping what came before.
    void ParseKeyList(KeyKind kind, const char* text);

    // The settings text of one kind's list, each number followed by a blank.
    std::string FormatKeyList(KeyKind kind) const;

    // First entry bound to the key, or null.
    CKeyMapEntry* Find(int virtualKey);

    const std::vector<CKeyMapEntry>& Entries() const { return m_entries; }
    std::vector<CKeyMapEntry>& Entries() { return m_entries; }
    int WheelDownKey() const { return m_wheelDownKey; }
    int WheelUpKey() const { return m_wheelUpKey; }

private:
    KeyDownProbe m_probe;
    std::vector<CKeyMapEntry> m_entries;
    int m_wheelDownKey = 46;  // Delete
    int m_wheelUpKey = 45;    // Insert
};

} // namespace kscape
