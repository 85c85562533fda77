// The fault report and the guarded call, with filters of the test's own in
// place of the user's choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/engine/settings/AudExceptionFilter.h"
#include "audio/engine/settings/AudGuard.h"
#include "audio/engine/tests/AudTestSupport.h"

namespace {

std::string g_lastMessage;
DWORD g_lastCode = 0;
int g_filterCalls = 0;

int Record(EXCEPTION_POINTERS* info)
{
  ++g_filterCalls;
  g_lastCode = info->ExceptionRecord->ExceptionCode;
  char text[1024];
  g_lastMessage = AudFormatExceptionMessage(info, text, sizeof text) ? text : "";
  return 0;
}

int StopFilter(EXCEPTION_POINTERS* info)
{
  Record(info);
  return AudFilterHandle;
}

int GoOnFilter(EXCEPTION_POINTERS* info)
{
  Record(info);
  return AudFilterContinue;
}

// Writes through the address in *context (an invalid one faults).
void WriteThrough(void* context)
{
  volatile int* target = reinterpret_cast<volatile int*>(*static_cast<std::uintptr_t*>(context));
  *target = 1;
}

void DivideBy(void* context)
{
  volatile int divisor = *static_cast<int*>(context);
  volatile int result = 100 / divisor;
  (void)result;
}

struct Nested
{
  int innerResult = -1;
};

void FaultInsideInnerGuard(void* context)
{
  std::uintptr_t bad = 0x10;
  static_cast<Nested*>(context)->innerResult = AudRunGuarded(WriteThrough, &bad, StopFilter);
}

void Throws(void*)
{
  throw 42;
}

class SettingsFaultTest : public testing::Test
{
protected:
  void SetUp() override
  {
    g_lastMessage.clear();
    g_lastCode = 0;
    g_filterCalls = 0;
  }
};

TEST_F(SettingsFaultTest, WorkWithoutFaultIsDone)
{
  int target = 0;
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(&target);
  EXPECT_EQ(AudGuardDone, AudRunGuarded(WriteThrough, &address, StopFilter));
  EXPECT_EQ(1, target);
  EXPECT_EQ(0, g_filterCalls);
}

TEST_F(SettingsFaultTest, AccessViolationIsReportedWithModuleAndSection)
{
  std::uintptr_t bad = 0x10;
  EXPECT_EQ(AudGuardStopped, AudRunGuarded(WriteThrough, &bad, StopFilter));
  EXPECT_EQ(1, g_filterCalls);
  EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), g_lastCode);
  EXPECT_NE(std::string::npos, g_lastMessage.find("Exception code:  C0000005 (Access Violation)"))
      << g_lastMessage;
  EXPECT_NE(std::string::npos, g_lastMessage.find("vlwaud_tests.exe")) << g_lastMessage;
  // The fault lies in the program's code, its first section.
  EXPECT_NE(std::string::npos, g_lastMessage.find("(0001:")) << g_lastMessage;
  EXPECT_NE(std::string::npos, g_lastMessage.find("Choose OK to stop processing now"));
}

TEST_F(SettingsFaultTest, FaultInsideTheDriverNamesTheDriver)
{
  CTestDriverLibrary driver;
  auto writeThrough = driver.Proc<TestDriverWriteThroughProc>("TestDriverWriteThrough");
  ASSERT_NE(nullptr, writeThrough);
  int* bad = reinterpret_cast<int*>(0x30);
  EXPECT_EQ(AudGuardStopped, AudRunGuarded(writeThrough, &bad, StopFilter));
  EXPECT_NE(std::string::npos, g_lastMessage.find("(Access Violation)")) << g_lastMessage;
  EXPECT_NE(std::string::npos, g_lastMessage.find("VLWAUDTD.DLL")) << g_lastMessage;
  EXPECT_NE(std::string::npos, g_lastMessage.find("(0001:")) << g_lastMessage;
}

TEST_F(SettingsFaultTest, ChoiceToGoOnEndsTheWorkToo)
{
  int zero = 0;
  EXPECT_EQ(AudGuardContinued, AudRunGuarded(DivideBy, &zero, GoOnFilter));
  EXPECT_EQ(static_cast<DWORD>(EXCEPTION_INT_DIVIDE_BY_ZERO), g_lastCode);
  EXPECT_NE(std::string::npos, g_lastMessage.find("(Integer Divide By zero)")) << g_lastMessage;
}

TEST_F(SettingsFaultTest, InnerGuardCatchesItsOwnFault)
{
  Nested nested;
  EXPECT_EQ(AudGuardDone, AudRunGuarded(FaultInsideInnerGuard, &nested, GoOnFilter));
  EXPECT_EQ(AudGuardStopped, nested.innerResult);
  EXPECT_EQ(1, g_filterCalls);

  // And the thread is unguarded again afterwards: a later guard still works.
  std::uintptr_t bad = 0x20;
  EXPECT_EQ(AudGuardStopped, AudRunGuarded(WriteThrough, &bad, StopFilter));
}

TEST_F(SettingsFaultTest, CppExceptionIsNoFaultAndDoesNotEscape)
{
#if defined(__i386__)
  // 32-bit modules unwind C++ exceptions with DWARF tables that each module's
  // own statically linked runtime registers: a throw from this program cannot
  // unwind through the library's frames, so only code inside the library can
  // be caught there. Nothing is thrown across modules in the product.
  GTEST_SKIP() << "a C++ exception cannot cross module boundaries on 32-bit builds";
#endif
  EXPECT_EQ(AudGuardThrew, AudRunGuarded(Throws, nullptr, StopFilter));
  EXPECT_EQ(0, g_filterCalls);
}

struct NameCase
{
  DWORD code;
  const char* name;
};

TEST(SettingsFaultMessage, EachCodeHasItsName)
{
  const NameCase cases[] = {
    {EXCEPTION_IN_PAGE_ERROR, "Invalid Page Fault"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "Floating Point Divide By Zero"},
    {EXCEPTION_PRIV_INSTRUCTION, "Priveledged Instruction Fault"},
    {STATUS_CONTROL_C_EXIT, "Control+C Exit"},
    {0xC0001234, "Unknown"},
  };
  for (const NameCase& c : cases) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = c.code;
    record.ExceptionAddress = nullptr;
    EXCEPTION_POINTERS info = {&record, nullptr};
    char text[1024];
    ASSERT_TRUE(AudFormatExceptionMessage(&info, text, sizeof text));
    EXPECT_NE(std::string::npos, std::string(text).find(std::string("(") + c.name + ")")) << text;
    EXPECT_NE(std::string::npos, std::string(text).find("(0000:00000000)"))
        << "no module holds address 0: " << text;
  }
}

} // namespace
