// Entry point shared by every test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// Puts this process in a job that ends every process left in it when the
// last handle to it closes, which is when this process ends, however it
// ends. The programs a test starts join the job, so a test program that
// crashes or is stopped by a timeout leaves none of them running to take
// the screen, the ports or the single program instance from the tests
// after it. The handle is kept open on purpose until the process ends.
void EndChildrenWithThisProcess()
{
    HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
    if (!job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !::AssignProcessToJobObject(job, ::GetCurrentProcess()))
        ::CloseHandle(job);
}

} // namespace
#endif

// VLW_TEST_EXCLUDE (GoogleTest patterns separated by colons) leaves those
// tests out whatever the filter: the test run names the few tests that
// cannot pass where it runs them (under an emulator) with its reason, and
// the rest of their suites still run.
static void ExcludeNamedTests()
{
    const char* excluded = std::getenv("VLW_TEST_EXCLUDE");
    if (!excluded || !*excluded)
        return;
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += excluded;
    GTEST_FLAG_SET(filter, filter);
}

int main(int argc, char** argv)
{
#ifdef _WIN32
    EndChildrenWithThisProcess();
#endif
    testing::InitGoogleTest(&argc, argv);
    ExcludeNamedTests();
    const int result = RUN_ALL_TESTS();
    // ctest runs a whole suite as one entry and reports it as skipped only
    // on this line, so that a suite in which one test skipped and another
    // failed still fails.
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        std::printf("Every test that ran was skipped.\n");
    return result;
}
