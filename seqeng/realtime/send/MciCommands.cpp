/*
 * Lets through only command texts that match a few fixed word patterns and hands them to a
 * replaceable sender, by default MCI's string interface. Send calls IsAllowed, which checks length
 * and control characters before Words splits the text and IsAllowedWords matches the pieces by
 * count and position. A matching text goes out as it came in, not rebuilt from the words.
 */
#include "seqeng/realtime/send/MciCommands.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const size_t kMaxAliasLength = 32;
const size_t kMaxCommandLength = 512;

MciCommands::Sender s_sender = nullptr;
volatile LONG s_refused = 0;

std::vector<std::string> Words(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text;; ++p)
    {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\0')
        {
            // Empty words are skipped, so leading, trailing and repeated blanks don't change the
            // word count. The closing zero counts as a separator too, which stores the last word
            // before the return.
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (c == '\0')
                return words;
        }
        else
        {
            word += c;
        }
    }
}

bool Is(const std::string& word, const char* expected)
{
    return lstrcmpiA(word.c_str(), expected) == 0;
}

// A device alias of the program's own kind: letters, digits and
// underscores, and not MCI's word for every device.
bool IsAlias(const std::string& word)
{
    if (word.empty() || word.size() > kMaxAliasLength || Is(word, "all"))
        return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// waveaudio!<file>: a file path without quotes or further device names.
bool IsWaveElement(const std::string& word)
{
    const char prefix[] = "waveaudio!";
    // sizeof counts the closing zero, so the length is 10. A word of exactly 10 characters has no
    // file name and fails below, and the later search starts past the prefix's own exclamation
    // mark.
    const size_t length = sizeof prefix - 1;
    if (word.size() <= length || lstrcmpiA(word.substr(0, length).c_str(), prefix) != 0)
        return false;
    return word.find_first_of("\"!", length) == std::string::npos;
}

bool IsAllowedWords(const std::vector<std::string>& w)
{
    if (w.size() == 4 && Is(w[0], "open"))
        return IsWaveElement(w[1]) && Is(w[2], "alias") && IsAlias(w[3]);
    if ((w.size() == 2 || w.size() == 3) && (Is(w[0], "play") || Is(w[0], "stop")))
        return IsAlias(w[1]) && (w.size() == 2 || Is(w[2], "notify"));
    if (w.size() == 2 && Is(w[0], "close"))
        return IsAlias(w[1]);
    return false;
}

DWORD SendToSystem(const char* command)
{
    return mciSendStringA(command, nullptr, 0, nullptr);
}
} // namespace

BOOL MciCommands::IsAllowed(const char* text)
{
    if (!text || std::strlen(text) > kMaxCommandLength)
        return FALSE;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // refused as control characters, accented file names among them.
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) < ' ' && *p != '\t')
            return FALSE;
    return IsAllowedWords(Words(text)) ? TRUE : FALSE;
}

BOOL MciCommands::Send(const char* text)
{
    if (!IsAllowed(text))
    {
        InterlockedIncrement(&s_refused);
        std::string line = "SEQENG: refused an MCI command of a song: \"";
        // At most 512 characters are logged, however long the text is; null logs as an empty pair
        // of quotes.
        line.append(text ? text : "", text ? std::min<size_t>(std::strlen(text), kMaxCommandLength) : 0);
        line += "\"\n";
        OutputDebugStringA(line.c_str());
        return FALSE;
    }
    const Sender sender = s_sender ? s_sender : SendToSystem;
    return sender(text) == 0 ? TRUE : FALSE;
}

long MciCommands::GetRefusedCount()
{
    return s_refused;
}

void MciCommands::SetSender(Sender sender)
{
    s_sender = sender;
}
