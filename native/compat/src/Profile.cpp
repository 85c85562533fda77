// Profile (INI) strings: the file is read whole for every call and written
// whole after every change, as small settings files allow.
#include "CompatInternal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <strings.h>
#include <vector>

namespace {

// Reads and edits settings files by loading the whole file into a list of lines, searching or
// changing that list and, for a change, writing it all back. The exported calls build a
// short-lived CProfile, call Load before any search, and then work with the line numbers that
// FindSection and FindKey return. Section and key names compare without regard to case, and the
// first match wins. This one lock covers each load, edit and save, so two threads of the process
// cannot lose each other's changes. It is not recursive: code holding it must not call the
// exported functions that take it.
std::mutex g_profileLock;

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    // Text of blanks alone has no first position and gives an empty string, so the subtraction
    // below works on real positions: "  ab " has first 2 and last 3, giving 2 characters.
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The section a line opens ("[name]"), or false when it opens none.
bool SectionOf(const std::string& line, std::string* name)
{
    const std::string text = Trim(line);
    if (text.empty() || text[0] != '[')
        return false;
    // Anything after the bracket is ignored, and a missing bracket takes the rest of the line: "[
    // a ] x" and "[a" both give "a".
    const size_t close = text.find(']');
    *name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key of a line inside a section, and its value; a line without '='
// is a key without a value.
bool KeyOf(const std::string& line, std::string* key, std::string* value)
{
    const std::string text = Trim(line);
    if (text.empty())
        return false;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
    const size_t equals = text.find('=');
    *key = Trim(text.substr(0, equals));
    std::string found = equals == std::string::npos ? std::string() : Trim(text.substr(equals + 1));
    // One pair of quotes around a value is dropped.
    if (found.size() >= 2 && (found[0] == '"' || found[0] == '\'') && found.back() == found[0])
        found = found.substr(1, found.size() - 2);
    *value = found;
    return true;
}

// One file's lines for the length of one call. Load fills them, the Find methods give positions in
// them, and Save writes them out; nothing is kept between calls.
class CProfile
{
public:
    explicit CProfile(const char* path) : m_host(compat::HostPath(path)) {}

    bool Load()
    {
        // Cleared before the open, so a file that cannot be opened leaves an empty list, which the
        // callers treat as a file without settings.
        m_lines.clear();
        FILE* file = std::fopen(m_host.c_str(), "rb");
        if (!file)
            return false;
        std::string text;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, got);
        std::fclose(file);
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            // The last line may lack its newline. A file that ends with one gets no extra empty
            // line, because the loop stops once at reaches the size: "a\nb\n" gives two lines.
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            // Line ends are stripped here and added again by Save, so a file with bare newlines
            // comes out with CR LF after its first change.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(line);
            at = end + 1;
        }
        return true;
    }

    bool Save() const
    {
        // A read-only file keeps its settings, also for root.
        if (GetFileAttributesA(compat::PlatformPath(m_host).c_str()) & FILE_ATTRIBUTE_READONLY
            && GetFileAttributesA(compat::PlatformPath(m_host).c_str()) != INVALID_FILE_ATTRIBUTES)
            return compat::Fail(ERROR_ACCESS_DENIED);
        // Opening for writing empties the file at once, so the read-only test has to come before
        // it.
        FILE* file = std::fopen(m_host.c_str(), "wb");
        if (!file)
            return compat::FailFromErrno();
        bool ok = true;
        // After a failed write the remaining lines are skipped, but the file is still closed
        // below. The close result counts too, since buffered text may reach the disk only then.
        for (const std::string& line : m_lines)
            ok = ok && std::fprintf(file, "%s\r\n", line.c_str()) >= 0;
        return std::fclose(file) == 0 && ok ? true : compat::FailFromErrno();
    }

    // The lines [*begin, *end) of the section's keys; false when missing.
    bool FindSection(const char* section, size_t* header, size_t* end) const
    {
        std::string name;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (!SectionOf(m_lines[i], &name) || !SameName(name, section))
                continue;
            *header = i;
            size_t j = i + 1;
            // A section runs to the next header or the end of the file. Reusing name here is
            // harmless, as the match is already made.
            while (j < m_lines.size() && !SectionOf(m_lines[j], &name))
                ++j;
            *end = j;
            return true;
        }
        return false;
    }

    // The line of key in section; false when missing.
    bool FindKey(const char* section, const char* key, size_t* line, std::string* value) const
    {
        size_t header, end;
        if (!FindSection(section, &header, &end))
            return false;
        std::string name;
        // KeyOf writes value for each line it parses, so after a false return it may hold another
        // key's value; use it only on true.
        for (size_t i = header + 1; i < end; ++i) {
            if (KeyOf(m_lines[i], &name, value) && SameName(name, key)) {
                *line = i;
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> SectionNames() const
    {
        std::vector<std::string> names;
        std::string name;
        for (const std::string& line : m_lines)
            if (SectionOf(line, &name))
                names.push_back(name);
        return names;
    }

    std::vector<std::string> KeyNames(const char* section) const
    {
        std::vector<std::string> names;
        size_t header, end;
        // A missing section and one without keys both give an empty list.
        if (!FindSection(section, &header, &end))
            return names;
        std::string name, value;
        for (size_t i = header + 1; i < end; ++i)
            if (KeyOf(m_lines[i], &name, &value))
                names.push_back(name);
        return names;
    }

    // Lines without their terminators, open to WritePrivateProfileStringA for editing. An insert
    // or erase makes positions found earlier stale, so each call makes one edit and then saves.
    std::vector<std::string> m_lines;

private:
    std::string m_host;
};

// Copies text as the platform does: at most size - 1 characters and a
// terminator; the count copied.
DWORD CopyCut(const std::string& text, char* buffer, DWORD size)
{
    // Needs size of at least 1, as size - 1 would wrap at 0; the caller checks that. "hello" with
    // size 4 copies "hel" and returns 3, while size 6 takes it whole and returns 5.
    const DWORD length = text.size() < size ? static_cast<DWORD>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

// A list of names, each terminated, the list ending with a second
// terminator; a list cut short ends with both and gives size - 2.
DWORD CopyList(const std::vector<std::string>& names, char* buffer, DWORD size)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    // The extra 1 is the list's closing terminator. "ab" and "c" make 5 bytes, so size 6 holds
    // them and 5 is returned; with size 5 the first 3 bytes are copied, two terminators follow and
    // 3 is returned.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // Only size 1 with a non-empty list gets here; size - 2 would wrap below.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR path)
{
    if (!buffer || size == 0 || !path)
        return 0;
    std::lock_guard<std::mutex> hold(g_profileLock);
    CProfile profile(path);
    profile.Load();
    // A null section asks for the section names, and a null key for the key names of that section.
    // Both tests must precede FindKey, which compares against the two strings.
    if (!section)
        return CopyList(profile.SectionNames(), buffer, size);
    if (!key)
        return CopyList(profile.KeyNames(section), buffer, size);
    size_t line;
    std::string value;
    if (profile.FindKey(section, key, &line, &value))
        return CopyCut(value, buffer, size);
    // A default loses its trailing blanks.
    std::string fallback = defaultValue ? defaultValue : "";
    // If the default is all spaces or empty, the search gives npos, and adding 1 wraps it to 0, so
    // the whole string is erased. Tabs are kept.
    fallback.erase(fallback.find_last_not_of(' ') + 1);
    return CopyCut(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path)
{
    char text[64];
    // A default that no ordinary setting would hold, so a missing key can be told from a stored
    // value. No lock is taken here, because the string call takes it.
    const char* missing = "\x01";
    GetPrivateProfileStringA(section, key, missing, text, sizeof text, path);
    if (std::strcmp(text, missing) == 0 || text[0] == '\0')
        return static_cast<UINT>(defaultValue);
    // Digits are read up to the first other character: "12ms" gives 12, and "abc" gives 0 rather
    // than the default. "-1" comes back as the largest UINT.
    return static_cast<UINT>(std::strtol(text, nullptr, 10));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path)
{
    if (!section || !path)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> hold(g_profileLock);
    CProfile profile(path);
    profile.Load();
    std::vector<std::string>& lines = profile.m_lines;

    size_t header, end;
    const bool haveSection = profile.FindSection(section, &header, &end);
    // A null key removes the section, header included. The file is rewritten even if the section
    // was not there.
    if (!key) {
        if (haveSection)
            lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(end));
        return profile.Save();
    }
    size_t line;
    std::string old;
    const bool haveKey = profile.FindKey(section, key, &line, &old);
    if (!value) {
        if (haveKey)
            lines.erase(lines.begin() + static_cast<long>(line));
        // Removing a key that is not there succeeds without touching the file.
        return haveKey ? profile.Save() : TRUE;
    }
    const std::string entry = std::string(key) + "=" + value;
    if (haveKey) {
        // Replaced in place, so the key keeps its position but takes the caller's spelling.
        lines[line] = entry;
    } else if (haveSection) {
        // After the section's last non-blank line.
        size_t at = end;
        // Blank lines before the next header stay below the new entry. With "[a]", "x=1", "" and
        // "[b]", end is 3 and at drops to 2, right after "x=1". The bound keeps the entry below
        // its own header.
        while (at > header + 1 && Trim(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + static_cast<long>(at), entry);
    } else {
        // A new section is set off by one blank line, unless the file is empty or already ends
        // with one.
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.push_back(std::string());
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    return profile.Save();
}
