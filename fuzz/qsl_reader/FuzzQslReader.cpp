// Fuzz target of the script interpreter: each input, up to its first NUL,
// is a program run as the DDE server runs one (a 64-byte result buffer)
// and again with a caller's variable, over a host without windows or menu
// commands. Reading, splitting, literals and evaluation with the built-ins
// that have no effect outside the run ("include" is refused, "delay" and
// endless loops end by the host's Escape key). After every run the result
// text is terminated within the buffer and the run has left nothing behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/qsl_reader/QslFuzzHost.h"
#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/core/QslRunner.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

qsl::QslValue RefuseInclude(int, char** args, qsl::QslScope*)
{
    qsl::ThrowQslError(qsl::QslErrIncludeFile, args[0]);
}

CQslFuzzHost* Host()
{
    static CQslFuzzHost* host = [] {
        qsl::SortQslBuiltinTable();
        qsl::SetQslBuiltinHandler("include", RefuseInclude);
        static CQslFuzzHost made;
        qsl::SetQslHost(&made);
        return &made;
    }();
    return host;
}

void CheckIdle()
{
    Check(!qsl::IsQslRunning());
    Check(!qsl::QslRun().evaluating);
    Check(qsl::QslScriptHeap() == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQslFuzzHost* host = Host();
    const std::string program(reinterpret_cast<const char*>(data), size);
    const char* text = program.c_str();

    char buffer[64 + 8];
    std::memset(buffer, 'z', sizeof buffer);
    host->Reset();
    Check(qsl::EvalQslText(text, buffer, 64, nullptr, nullptr) == 1);
    Check(std::memchr(buffer, '\0', 64) != nullptr);
    for (size_t i = 64; i < sizeof buffer; ++i)
        Check(buffer[i] == 'z');
    CheckIdle();

    long value = static_cast<long>(size);
    host->Reset();
    Check(qsl::EvalQslText(text, nullptr, 0, "value", &value) == 1);
    CheckIdle();
    return 0;
}
