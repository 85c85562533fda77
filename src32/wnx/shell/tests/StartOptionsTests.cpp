// The command line as the application start reads it: PLAY and ICON after
// '-' or '/', a file name ending the walk, and unknown letters reported one
// by one.
#include <gtest/gtest.h>

#include "src32/wnx/shell/nxinit/StartOptions.h"

namespace {

TEST(StartOptions, ATableOfCommandLines)
{
    struct Case
    {
        const char* line;
        bool play, minimised;
        const char* file;
        const char* unknown;
    } cases[] = {
        {"", false, false, "", ""},
        {"song.wrk", false, false, "song.wrk", ""},
        {"\"C:\\My Songs\\a b.wrk\"", false, false, "C:\\My Songs\\a b.wrk", ""},
        {"/Play song.wrk", true, false, "song.wrk", ""},
        {"-play song.wrk", true, false, "song.wrk", ""},
        {"-ICON", false, true, "", ""},
        {"/icon /PLAY x.mid", true, true, "x.mid", ""},
        {"-XPLAY song.wrk", true, false, "song.wrk", "X"},
        {"-XYICON", false, true, "", "XY"},
        {"/SAFEMODE song.wrk", false, false, "song.wrk", ""},
        {"-Q", false, false, "", "Q"},
        {"song.wrk -PLAY", false, false, "song.wrk", ""}, // the file ends the walk
    };
    for (const Case& c : cases)
    {
        const StartOptions options = ParseStartOptions(c.line, "PLAY", "ICON");
        EXPECT_EQ(c.play, options.play) << c.line;
        EXPECT_EQ(c.minimised, options.minimised) << c.line;
        EXPECT_EQ(c.file, options.file) << c.line;
        EXPECT_EQ(c.unknown, std::string(options.unknown.begin(), options.unknown.end())) << c.line;
    }
}

TEST(StartOptions, TheTranslatedWordsAreUnderstoodBesideTheEnglishOnes)
{
    const StartOptions options = ParseStartOptions("-SPIELEN -SYMBOL s.wrk", "SPIELEN", "SYMBOL");
    EXPECT_TRUE(options.play);
    EXPECT_TRUE(options.minimised);
    EXPECT_TRUE(options.unknown.empty());
}

} // namespace
