/*
 * Appends capture records as text lines to a file named by the environment. The first call looks
 * the name up and opens the file; later calls reuse that outcome under one lock.
 */
#include "platform/midiport/CaptureFileLog.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace vlwmidi {
namespace {

struct FileLog {
    std::mutex lock;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool looked = false;
};

FileLog& TheLog()
{
    static FileLog log;
    return log;
}

} // namespace

void AppendToCaptureFile(const char* portName, uint32_t kind, uint32_t shortMsg, uint32_t length, int64_t time)
{
    FileLog& log = TheLog();
    std::lock_guard<std::mutex> hold(log.lock);
    if (!log.looked) {
        // Set before the attempt, so a missing variable or a failed open is not tried again.
        log.looked = true;
        char path[MAX_PATH] = "";
        const DWORD n = GetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", path, sizeof path);
        // A result of at least the buffer size means the path did not fit. Append-only access puts
        // each write at the file's current end.
        if (n > 0 && n < sizeof path)
            log.file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (log.file == INVALID_HANDLE_VALUE)
        return;
    char line[160];
    const int size = std::snprintf(line, sizeof line, "%s\t%u\t%06X\t%u\t%lld\n", portName,
                                   static_cast<unsigned>(kind), static_cast<unsigned>(shortMsg),
                                   static_cast<unsigned>(length), static_cast<long long>(time));
    // A line that would be cut is dropped whole.
    if (size > 0 && size < static_cast<int>(sizeof line)) {
        DWORD written = 0;
        WriteFile(log.file, line, static_cast<DWORD>(size), &written, nullptr);
    }
}

} // namespace vlwmidi
