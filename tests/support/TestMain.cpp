// Entry point shared by every test program.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // ctest runs a whole suite as one entry and reports it as skipped only
    // on this line, so that a suite in which one test skipped and another
    // failed still fails.
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        std::printf("Every test that ran was skipped.\n");
    return result;
}
