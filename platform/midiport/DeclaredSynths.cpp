/*
 * Turns a registry value, found under the calling process's ID, into a list of synthesizer ports.
 * The text is read and parsed once, at the first request, and the list then stays unchanged for
 * the life of the process. A missing value or one of another type gives an empty list.
 */
#include "platform/midiport/DeclaredSynths.h"

#include "platform/midiport/MidiPortProtocol.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <mutex>

namespace vlwmidi {
namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReadDeclaration()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDeclaredSynthsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    const std::string name = std::to_string(GetCurrentProcessId());
    char text[1024] = "";
    // One byte is held back so that the terminator below fits even when the value fills the
    // buffer; registry strings need not end in a zero.
    DWORD type = 0, size = sizeof(text) - 1;
    const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::string();
    text[size < sizeof(text) ? size : sizeof(text) - 1] = 0;
    return text;
}

} // namespace

std::vector<DeclaredSynth> ParseDeclaredSynths(const std::string& text)
{
    std::vector<DeclaredSynth> synths;
    size_t start = 0;
    // start may equal the text's size, as after a final semicolon; that gives an empty entry,
    // which is skipped for want of an equals sign.
    while (start <= text.size() && synths.size() < static_cast<size_t>(kMaxDeclaredSynths)) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Searching from the end lets a name contain an equals sign itself: "A=B=16" is the name
        // "A=B" with 16 voices.
        const size_t equals = entry.rfind('=');
        if (equals == std::string::npos)
            continue;
        DeclaredSynth synth;
        synth.name = Trimmed(entry.substr(0, equals));
        std::string count = entry.substr(equals + 1);
        const size_t comma = count.find(',');
        if (comma != std::string::npos) {
            synth.busy = Trimmed(count.substr(comma + 1)) == "busy";
            count = count.substr(0, comma);
        }
        // For "Lead=16,busy" the count is down to "16" here. Text that is no number gives 0 and
        // the entry is dropped below.
        synth.voices = std::atoi(count.c_str());
        // A port name longer than the capabilities hold would be cut.
        if (!synth.name.empty() && synth.name.size() < MAXPNAMELEN && synth.voices > 0 && synth.voices <= 0xFFFF)
            synths.push_back(synth);
    }
    return synths;
}

const std::vector<DeclaredSynth>& DeclaredSynths()
{
    static std::once_flag once;
    static std::vector<DeclaredSynth> synths;
    std::call_once(once, [] { synths = ParseDeclaredSynths(ReadDeclaration()); });
    return synths;
}

} // namespace vlwmidi
