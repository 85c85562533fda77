// A script loop of 1,000,000 passes, (while (< i 1000000) (++ i)), beside a
// plain C++ loop of the same count over a volatile counter: the ratio is
// what reading, splitting and evaluating the loop's texts on every pass
// costs over the bare counting.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/BenchTiming.h"
#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslRunner.h"

namespace {

const char kProgram[] = "(do (int i 0) (while (< i 1000000) (++ i)) i)";

} // namespace

int main()
{
    qsl::SortQslBuiltinTable();
    // Both sides keep their best of the same number of rounds.
    const int kRounds = 5;
    double scriptMs = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        char result[64] = "";
        scriptMs = std::min(scriptMs, TimeMs([&] { qsl::EvalQslText(kProgram, result, sizeof result, nullptr, nullptr); }));
        if (std::string(result) != "1000000 ")
        {
            std::printf("the script loop ended with \"%s\"\n", result);
            return 1;
        }
    }
    double plainMs = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        plainMs = std::min(plainMs, TimeMs([] {
            volatile int i = 0;
            while (i < 1000000)
                i = i + 1;
        }));
    }
    std::printf("script loop of 1,000,000 passes: %.1f ms\n", scriptMs);
    std::printf("plain C++ loop of 1,000,000 passes: %.3f ms\n", plainMs);
    std::printf("ratio script / plain: %.0f\n", plainMs > 0 ? scriptMs / plainMs : 0.0);
    BenchCountReport();
    return 0;
}
