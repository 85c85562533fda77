// Loading a bridge over a stand-in of its 16-bit side, and reading the
// recorder stand-in's log.
#pragma once

#include "bridges/standins/Recorder16.h"
#include "bridges/thunk/ThunkLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bridge_test {

// The folder of the test program, where every module of the build lies,
// with its final backslash.
inline std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Names the module the thunk layer loads as the 16-bit library (for
// example "VLWSEQ16") in this process.
inline void ChooseSixteenBitSide(const char* library, const std::string& path)
{
    SetEnvironmentVariableA((std::string("VLW_THUNK16_") + library).c_str(), path.c_str());
}

template <class T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The recorder module the thunk layer loaded, its log and its script.
class Recorder
{
public:
    explicit Recorder(const std::string& path) : module_(LoadLibraryA(path.c_str())) {}
    ~Recorder()
    {
        if (module_)
            FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != nullptr; }
    void Clear() { Proc<RecorderClearProc>(module_, "RecorderClear")(); }
    void Answer(unsigned routine, uint32_t dxax) { Proc<RecorderAnswerProc>(module_, "RecorderAnswer")(routine, dxax); }
    void Peek(unsigned routine, unsigned word, unsigned bytes)
    {
        Proc<RecorderPeekProc>(module_, "RecorderPeek")(routine, word, bytes);
    }
    void Poke(unsigned routine, unsigned word, unsigned offset, uint32_t value)
    {
        Proc<RecorderPokeProc>(module_, "RecorderPoke")(routine, word, offset, value);
    }
    std::vector<RecordedCall> Calls() const
    {
        std::vector<RecordedCall> calls(Proc<RecorderCountProc>(module_, "RecorderCount")());
        for (unsigned i = 0; i < calls.size(); ++i)
            Proc<RecorderCallProc>(module_, "RecorderCall")(i, &calls[i]);
        return calls;
    }

    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    HMODULE module_;
};

// A fixture: a bridge loaded over a recorder stand-in of its 16-bit side,
// the recorder's log empty.
class BridgeOverRecorder : public ::testing::Test
{
protected:
    void Load(const char* library16, const char* recorder, const char* bridge)
    {
        ChooseSixteenBitSide(library16, ProgramFolder() + recorder);
        bridge_ = LoadLibraryA(bridge);
        ASSERT_NE(bridge_, nullptr);
        recorder_.reset(new Recorder(ProgramFolder() + recorder));
        ASSERT_TRUE(recorder_->Loaded());
        recorder_->Clear();
    }
    void TearDown() override
    {
        recorder_.reset();
        if (bridge_)
            FreeLibrary(bridge_);
    }

    HMODULE bridge_ = nullptr;
    std::unique_ptr<Recorder> recorder_;
};

// The words of a recorded call.
inline std::vector<uint16_t> Words(const RecordedCall& call)
{
    return std::vector<uint16_t>(call.words, call.words + call.count);
}

// A 16:16 address taken from two parameter words.
inline uint32_t AddressAt(const RecordedCall& call, unsigned word)
{
    return word + 1 < call.count ? call.words[word] | static_cast<uint32_t>(call.words[word + 1]) << 16 : 0;
}

inline bool LooksLikeSelector(uint32_t address16)
{
    return address16 != 0 && ((address16 >> 16) & 7) == 7;
}

} // namespace bridge_test
