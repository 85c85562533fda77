// The main function of every seed writer: "seed_NAME FOLDER" writes the
// seed corpus into FOLDER (made beforehand by the build). The writer gets
// the folder with a trailing '/' and says whether every seed was written.
#pragma once

#include <cstdio>
#include <string>

inline int RunSeedWriter(int argc, char** argv, const char* program, bool (*write)(const std::string& folder))
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", program);
    return 2;
  }
  if (!write(std::string(argv[1]) + "/")) {
    std::fprintf(stderr, "%s: could not write the seeds into %s\n", program, argv[1]);
    return 1;
  }
  return 0;
}
