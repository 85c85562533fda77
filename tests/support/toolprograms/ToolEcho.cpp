// A Tools-menu program of the tests: appends its command line, as a line,
// to the file that VLW_TOOL_ECHO_FILE names, and ends.
#include <windows.h>

#include <cstdio>

int main()
{
    char path[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", path, sizeof path))
        return 2;
    FILE* out = std::fopen(path, "ab");
    if (!out)
        return 3;
    std::fprintf(out, "%s\n", ::GetCommandLineA());
    std::fclose(out);
    return 0;
}
