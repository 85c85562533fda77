// The effect factory's plug-in list: the filter mapper's audio filters,
// sorted by name without regard to case, without the mapper's own filters.
#include <string>
#include <vector>

#include "audio/mmdriver/effects/FxPlugInList.h"
#include "audio/mmdriver/tests/FxTestSupport.h"

namespace {

// The listed names that carry this process's number, in list order.
std::vector<std::string> OwnNames()
{
  // The mapper is shared by the whole system, so the tests recognise their entries by the ending
  // FxTestName adds. With process 1234, "fx sort alpha 1234" comes back as "fx sort alpha". The
  // leading space keeps process 34 from matching a name that ends in 1234.
  const std::string suffix = " " + std::to_string(GetCurrentProcessId());
  std::vector<std::string> names;
  CFxPlugInList& list = CFxPlugInList::Instance();
  for (int i = 0; i < list.GetCount(); ++i) {
    FxPlugInInfo info = {};
    EXPECT_EQ(1, list.GetInfo(i, &info));
    const std::string name = info.szName;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name.substr(0, name.size() - suffix.size()));
  }
  return names;
}

bool RegisteredUnderLegacyCategory(REFCLSID clsid)
{
  // A class id in braces takes 38 characters and a terminator, so 40 is enough.
  wchar_t id[40] = {};
  StringFromGUID2(clsid, id, 40);
  const std::wstring key =
      L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + std::wstring(id);
  HKEY handle = nullptr;
  // Any failure to open the key counts as not registered, not just a missing key.
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

const CLSID kSkipped[] = {
  {0x52B63860, 0xDC93, 0x11CE, {0xA0, 0x99, 0x00, 0xAA, 0x00, 0x47, 0x9A, 0x58}},
  {0x08AF6540, 0x4F21, 0x11CF, {0xAA, 0xCB, 0x00, 0x20, 0xAF, 0x0B, 0x99, 0xA3}},
  {0x022B8142, 0x0946, 0x11CF, {0xBC, 0xB1, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
  {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},
};

}  // namespace

class FxPlugInListTest : public FxTest
{
protected:
  void TearDown() override
  {
    // The list is one object for the whole process, so what Build put there would otherwise still
    // be there for the next test.
    CFxPlugInList::Instance().Clear();
    FxTest::TearDown();
  }
};

TEST_F(FxPlugInListTest, RegisteredPlugInsAreListedByNameWithoutRegardToCase)
{
  // Registered out of order and in mixed case: a case-sensitive sort would put "FX SORT Gamma"
  // first and "fx sort alpha" last, the reverse of what is expected.
  CFxMapperEntry gamma(FxTestClsid(1), FxTestName(L"FX SORT Gamma"));
  CFxMapperEntry alpha(FxTestClsid(2), FxTestName(L"fx sort alpha"));
  CFxMapperEntry beta(FxTestClsid(3), FxTestName(L"Fx sort Beta"));
  ASSERT_EQ(S_OK, gamma.GetResult());
  ASSERT_EQ(S_OK, alpha.GetResult());
  ASSERT_EQ(S_OK, beta.GetResult());

  ASSERT_EQ(S_OK, CFxPlugInList::Instance().Build());
  EXPECT_EQ((std::vector<std::string>{"fx sort alpha", "Fx sort Beta", "FX SORT Gamma"}), OwnNames());
  const int at = CFxPlugInList::Instance().Find(FxTestClsid(2));
  ASSERT_GE(at, 0);
  FxPlugInInfo info = {};
  ASSERT_EQ(1, CFxPlugInList::Instance().GetInfo(at, &info));
  EXPECT_TRUE(IsEqualCLSID(FxTestClsid(2), info.clsid));
  EXPECT_EQ(1, info.bInsert);
  EXPECT_EQ(1, info.bLoop);
}

TEST_F(FxPlugInListTest, TheMappersOwnAudioFiltersAreNeverListed)
{
  // Each skipped class gets an entry of its own here unless the prefix
  // already registered it (that entry is the system's and stays).
  std::vector<std::unique_ptr<CFxMapperEntry>> entries;
  // CFxMapperEntry unregisters its class when destroyed, so making one for a class that was
  // already there would remove the system's entry at the end of the test.
  for (const CLSID& clsid : kSkipped)
    if (!RegisteredUnderLegacyCategory(clsid))
      entries.emplace_back(new CFxMapperEntry(clsid, FxTestName(L"skipped filter")));
  // A filter that must appear, so that the -1 results below can't come from an empty list.
  CFxMapperEntry listed(FxTestClsid(4), FxTestName(L"listed filter"));
  ASSERT_EQ(S_OK, listed.GetResult());

  ASSERT_EQ(S_OK, CFxPlugInList::Instance().Build());
  EXPECT_GE(CFxPlugInList::Instance().Find(FxTestClsid(4)), 0);
  for (const CLSID& clsid : kSkipped)
    EXPECT_EQ(-1, CFxPlugInList::Instance().Find(clsid));
  EXPECT_EQ(std::vector<std::string>{"listed filter"}, OwnNames());
}

TEST_F(FxPlugInListTest, ANameTooLongLeavesOutThatPlugInAlone)
{
  // 140 characters even before the space and the process number are added.
  CFxMapperEntry tooLong(FxTestClsid(5), FxTestName((L"long name " + std::wstring(130, L'x')).c_str()));
  CFxMapperEntry shortName(FxTestClsid(6), FxTestName(L"short name"));
  ASSERT_EQ(S_OK, tooLong.GetResult());
  ASSERT_EQ(S_OK, shortName.GetResult());
  // The error doesn't mean an empty list: Build reports the name it couldn't take, and the other
  // plug-in is still there.
  EXPECT_EQ(E_OUTOFMEMORY, CFxPlugInList::Instance().Build());
  EXPECT_EQ(-1, CFxPlugInList::Instance().Find(FxTestClsid(5)));
  EXPECT_EQ(std::vector<std::string>{"short name"}, OwnNames());
}

// Feeds AddSorted directly, so it needs neither COM nor mapper entries. The class ids tell apart
// the two names that differ only in case.
TEST(FxPlugInListSort, ANewNameGoesBeforeEqualNames)
{
  CFxPlugInList& list = CFxPlugInList::Instance();
  list.Clear();
  list.AddSorted("Reverb", FxTestClsid(10));
  list.AddSorted("chorus", FxTestClsid(11));
  list.AddSorted("REVERB", FxTestClsid(12));
  list.AddSorted("Delay", FxTestClsid(13));
  // Traced by id: 10 stands alone, 11 (chorus) goes before it, 12 (REVERB) goes before its equal
  // 10, and 13 (Delay) lands between 11 and 12, giving 11, 13, 12, 10.
  const CLSID expected[] = {FxTestClsid(11), FxTestClsid(13), FxTestClsid(12), FxTestClsid(10)};
  ASSERT_EQ(4, list.GetCount());
  for (int i = 0; i < 4; ++i) {
    FxPlugInInfo info = {};
    ASSERT_EQ(1, list.GetInfo(i, &info));
    EXPECT_TRUE(IsEqualCLSID(expected[i], info.clsid)) << i;
  }
  FxPlugInInfo info = {};
  // The index equal to the count is the first one out of range.
  EXPECT_EQ(0, list.GetInfo(4, &info));
  // No fixture cleans up here, so the test empties the shared list itself.
  list.Clear();
}
