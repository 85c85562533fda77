// Writes the seed corpus of the script fuzz target into the folder given as
// the first argument: one file per example program.
#include <cstdio>
#include <string>

#include "fuzz/qsl_reader/QslExamples.h"
#include "fuzz/support/SeedMain.h"

namespace {

bool WriteSeeds(const std::string& folder)
{
    int index = 0;
    for (const char* program : kQslExamplePrograms)
    {
        const std::string path = folder + "example-" + std::to_string(index++) + ".qsl";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const std::string text(program);
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fclose(file) != 0 || !written)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return RunSeedWriter(argc, argv, "seed_qsl_reader", WriteSeeds);
}
