// The settings migration's search for older installations over one folder
// tree (the caller's sandbox, not a drive): the seconds of the walk, the
// folders walked and the matches found. migration-bench.sh builds the tree
// and times find over the same tree beside it.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchCount.h"
#include "src32/wnx/shell/migration/OldInstallSearch.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bench_migration_search FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    // One walk: under Wine each folder's listing costs about a millisecond,
    // so a walk of the sandbox takes more than a minute.
    COldInstallSearch search("C:\\No Program Folder\\");
    const auto start = std::chrono::steady_clock::now();
    BenchCountStart();
    search.SearchTree(folder);
    BenchCountStop();
    const double best = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long walked = search.FoldersWalked();
    const size_t found = search.Found().size();
    std::printf("migration search: %8.1f ms  %ld folders  %zu matches  %6.1f us/folder\n", best * 1000, walked, found,
                walked ? best * 1e6 / walked : 0.0);
    return 0;
}
