/*
 * Turns the argument string into StartOptions. splitArguments cuts the line at blanks outside
 * double quotes, and ParseStartOptions walks the pieces, matching option words in either case,
 * until the first piece that is not an option gives the file name.
 */
#include "src32/wnx/shell/nxinit/StartOptions.h"

#include <cstring>

namespace {

std::vector<std::string> splitArguments(const char* line)
{
    std::vector<std::string> arguments;
    const char* p = line ? line : "";
    while (*p)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string argument;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t')))
        {
            // The quote is dropped and only switches the state, so "my song.wrk" in quotes stays
            // one argument and a bare pair of quotes gives an empty one.
            if (*p == '"')
                quoted = !quoted;
            else
                argument += *p;
            ++p;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

bool startsWithNoCase(const char* text, const char* word)
{
    // An empty word must match nothing, since comparing zero characters would succeed at every
    // position.
    const size_t n = std::strlen(word);
    return n && ::strncasecmp(text, word, n) == 0;
}

} // namespace

StartOptions ParseStartOptions(const char* commandLine, const char* playWord, const char* iconWord)
{
    StartOptions options;
    for (const std::string& argument : splitArguments(commandLine))
    {
        if (argument.empty() || (argument[0] != '-' && argument[0] != '/'))
        {
            options.file = argument;
            break;
        }
        // The text after the option character is tried against the words;
        // a letter that starts none of them is reported and skipped.
        for (const char* p = argument.c_str() + 1; *p; ++p)
        {
            // With "/xplay" the x is reported, then PLAY matches at the next letter; whatever
            // follows the word in the same argument is ignored.
            if ((playWord && startsWithNoCase(p, playWord)) || startsWithNoCase(p, "PLAY"))
            {
                options.play = true;
                break;
            }
            if ((iconWord && startsWithNoCase(p, iconWord)) || startsWithNoCase(p, "ICON"))
            {
                options.minimised = true;
                break;
            }
            if (startsWithNoCase(p, "SAFEMODE"))
                break;
            options.unknown.push_back(*p);
        }
    }
    return options;
}
