// The hyphenation library loaded by name and bound by name, as the main
// program binds it.
#pragma once

#include "hyphen/Hyphenation.h"

#include <gtest/gtest.h>

namespace hyphentest {

struct HyphenLibrary {
    HMODULE module = nullptr;
    HyphenCloseProc Close = nullptr;
    HyphenGetVersionProc GetVersion = nullptr;
    HyphenOpenProc Open = nullptr;
    HyphenateWordProc Hyphenate = nullptr;

    explicit HyphenLibrary(const char* fileName);
    ~HyphenLibrary();
    HyphenLibrary(const HyphenLibrary&) = delete;
    HyphenLibrary& operator=(const HyphenLibrary&) = delete;

    bool Bound() const { return module && Close && GetVersion && Open && Hyphenate; }
};

// The library with the built dictionary, and the one with the tests' fixture
// dictionary; both beside the test program.
constexpr const char kLibrary[] = "VLWHYPH.DLL";
constexpr const char kFixtureLibrary[] = "VLWHYPHFX.DLL";

// A test with the library loaded and opened, closed again at its end.
class OpenedHyphenLibrary : public ::testing::Test {
protected:
    explicit OpenedHyphenLibrary(const char* fileName) : lib(fileName) {}
    void SetUp() override
    {
        ASSERT_TRUE(lib.Bound());
        ASSERT_EQ(lib.Open(), hyphen::kHyphenOk);
    }
    void TearDown() override
    {
        if (lib.Bound())
            lib.Close();
    }
    HyphenLibrary lib;
};

} // namespace hyphentest
