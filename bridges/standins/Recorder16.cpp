// The recorder stand-in of a 16-bit core, built once per thunk
// description (RECORDER_WAVE picks the wave core's).
#include "bridges/standins/Recorder16.h"

#include "bridges/thunk/ThunkLayer.h"

#if defined(RECORDER_WAVE)
#include "bridges/wave/WaveThunk.h"
#define RECORDER_CHECKSUM wavethunk::kChecksum
#define RECORDER_ROUTINES wavethunk::kRoutines
#else
#include "bridges/seq/SeqThunk.h"
#define RECORDER_CHECKSUM seqthunk::kChecksum
#define RECORDER_ROUTINES seqthunk::kRoutines
#endif

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// One scripted access to caller memory. A peek uses word and bytes, a poke uses word, offset and
// value, and on stays false until an export arms it.
struct Access
{
    bool on = false;
    unsigned word = 0;
    unsigned offset = 0;
    unsigned bytes = 0;
    uint32_t value = 0;
};

struct Script
{
    uint32_t answer = 0;
    Access peek;
    Access poke;
};

std::mutex s_lock;
Script s_scripts[RECORDER_ROUTINES];
std::vector<RecordedCall> s_calls;

// Joins two parameter words, the low half first: 0x5678 followed by 0x1234 gives 0x12345678. A
// pair that reaches past the last word gives 0.
uint32_t AddressAt(const uint16_t* words, unsigned count, unsigned word)
{
    return word + 1 < count ? static_cast<uint32_t>(words[word]) | static_cast<uint32_t>(words[word + 1]) << 16 : 0;
}

uint32_t Dispatch(unsigned routine, const uint16_t* words, unsigned count)
{
    // Held to the end of the call, so that a test changing the script meanwhile cannot mix two
    // scripts in one answer.
    std::lock_guard<std::mutex> hold(s_lock);
    RecordedCall call = {};
    call.routine = routine;
    // The record has room for 16 words. The addresses below are still taken from the full list.
    call.count = count < 16 ? count : 16;
    std::memcpy(call.words, words, call.count * sizeof(uint16_t));
    const Script& script = s_scripts[routine];
    if (script.peek.on) {
        // The peek comes before the poke, so the record shows the memory as the caller passed it.
        const void* at = ThunkGetVDMPointer(AddressAt(words, count, script.peek.word), script.peek.bytes, TRUE);
        if (at) {
            call.peekedBytes = script.peek.bytes;
            std::memcpy(call.peeked, at, script.peek.bytes);
        }
    }
    if (script.poke.on) {
        // The range asked for must reach the end of the write: a poke at offset 8 needs 12 bytes
        // mapped.
        void* at = ThunkGetVDMPointer(AddressAt(words, count, script.poke.word), script.poke.offset + 4, TRUE);
        if (at)
            std::memcpy(static_cast<char*>(at) + script.poke.offset, &script.poke.value, 4);
    }
    s_calls.push_back(call);
    return script.answer;
}

} // namespace

extern "C" {
__declspec(dllexport) ThunkData16 thk_ThunkData16 = {{'L', 'S', '0', '1'}, RECORDER_CHECKSUM, RECORDER_ROUTINES,
                                                                 &Dispatch};
}

extern "C" __declspec(dllexport) void RecorderClear()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_calls.clear();
    // The scripts go with the log, so answers, peeks and pokes have to be set after a clear.
    for (Script& script : s_scripts)
        script = Script();
}

extern "C" __declspec(dllexport) void RecorderAnswer(unsigned routine, uint32_t dxax)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (routine < RECORDER_ROUTINES)
        s_scripts[routine].answer = dxax;
}

extern "C" __declspec(dllexport) void RecorderPeek(unsigned routine, unsigned word, unsigned bytes)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (routine < RECORDER_ROUTINES) {
        Access& peek = s_scripts[routine].peek;
        peek.on = true;
        peek.word = word;
        // Capped at the size of RecordedCall::peeked, which Dispatch fills without a further
        // check.
        peek.bytes = bytes < 32 ? bytes : 32;
    }
}

extern "C" __declspec(dllexport) void RecorderPoke(unsigned routine, unsigned word, unsigned offset, uint32_t value)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (routine < RECORDER_ROUTINES) {
        Access& poke = s_scripts[routine].poke;
        poke.on = true;
        poke.word = word;
        poke.offset = offset;
        poke.value = value;
    }
}

extern "C" __declspec(dllexport) unsigned RecorderCount()
{
    std::lock_guard<std::mutex> hold(s_lock);
    return static_cast<unsigned>(s_calls.size());
}

extern "C" __declspec(dllexport) bool RecorderCall(unsigned index, RecordedCall* call)
{
    std::lock_guard<std::mutex> hold(s_lock);
    // A refused request leaves the caller's record untouched.
    if (index >= s_calls.size() || !call)
        return false;
    *call = s_calls[index];
    return true;
}
