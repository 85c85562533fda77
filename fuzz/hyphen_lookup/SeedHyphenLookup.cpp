// Writes the seed corpus of fuzz_hyphen_lookup into the folder named by
// its first argument: words with small dictionary texts, whole and damaged
// (no final line end, zero bytes, a line longer than the buffers, out of
// order, empty).
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    const std::string longLine(300, 'o');
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"happy", "-a\nal-le-lu-jah\nap-py\nAR-DY\nar-dy\nello\ny-phen-a-tion\nzzz-zy\n"},
        {"Hzzzzy", "-a\nap-py\nzzz-zy\n"},
        {"ha", "-a\nap-py"},
        {"hello", std::string("ap-py\0el-lo\n", 12)},
        {"lamb", "amb\n" + longLine + "\nynx\n"},
        {"l" + std::string(126, 'o'), "amb\n" + longLine + "\n"},
        {"hbb", "zz\naa\nmm\n"},
        {"hq", ""},
        {"h", "\n\n\n"},
    };
    int n = 0;
    for (const auto& seed : seeds) {
        std::string input(1, static_cast<char>(seed.first.size()));
        input += seed.first + seed.second;
        std::ofstream(folder + "/seed-" + std::to_string(n++), std::ios::binary).write(input.data(),
                                                                                      static_cast<long>(input.size()));
    }
    return 0;
}
