// Names of temporary audio files, over a file system of the test's own.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/IFileSys.h"

namespace {

// Gives its folder, makes names canonical by upper-casing the drive letter
// only, and says a name exists for the first existingNames calls.
class CFakeFileSys : public IFileSys
{
public:
  std::string folder = "C:\\Audio\\Data";
  // A failure code here makes GetWaveFileDir return it and leave the buffer untouched.
  HRESULT folderResult = S_OK;
  HRESULT canonResult = S_OK;
  // Names reported as taken before the first free one; 0 makes the first name free.
  int existingNames = 0;
  int existsCalls = 0;
  std::string lastCanonInput;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is fixed because the object lives on the test's stack and must not delete itself.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetDiskFree(__int64*, __int64*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetWaveFileDir(char* buffer, int size) override
  {
    if (FAILED(folderResult))
      return folderResult;
    lstrcpynA(buffer, folder.c_str(), size);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCurrentDir(const char*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentDir(char*, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateEnumerator(CAudEnumFiles**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DestroyEnumerator(CAudEnumFiles*) override { return E_NOTIMPL; }
  int STDMETHODCALLTYPE GetMaxFullName() override { return 260; }
  int STDMETHODCALLTYPE GetMaxShortName() override { return 14; }
  HRESULT STDMETHODCALLTYPE Delete(const char*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Rename(const char*, const char*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonName(const char* name, char* out, int size) override
  {
    lastCanonInput = name;
    if (FAILED(canonResult))
      return canonResult;
    // The name is copied as it stands, cut to size - 1 characters and a closing zero.
    lstrcpynA(out, name, size);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SplitPath(const char*, char*, int, char*, int) override
  {
    return E_NOTIMPL;
  }
  // The call is counted before the comparison: with existingNames 1, the first call says taken and
  // the second says free.
  BOOL STDMETHODCALLTYPE Exists(const char*) override { return ++existsCalls <= existingNames; }
  HRESULT STDMETHODCALLTYPE Open(const char*, int, long, IFile**) override { return E_NOTIMPL; }
  GUID STDMETHODCALLTYPE GetFileCLSID() override { return CLSID_FileRiffWave; }
};

// An empty text is refused, so a name without a number between prefix and extension fails. Capital
// letters are refused too.
bool IsBase36Lower(const std::string& text)
{
  if (text.empty())
    return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'z'))
      return false;
  return true;
}

struct NameCase
{
  const char* folder;
  const char* prefix;
  const char* extension;
  const char* expectedStart;
  const char* expectedEnd;
};

// The rows cover a prefix cut to two letters, a folder that already ends in a backslash, a missing
// prefix that becomes a tilde, a missing extension that becomes .WA~, and a root folder with a
// one-letter prefix.
const NameCase NameCases[] = {
  {"C:\\Audio\\Data", "WRK", "wav", "C:\\Audio\\Data\\WR", ".wav"},
  {"C:\\Audio\\Data\\", "FX", nullptr, "C:\\Audio\\Data\\FX", ".WA~"},
  {"C:\\Audio", nullptr, nullptr, "C:\\Audio\\~", ".WA~"},
  {"C:\\", "C", "tmp", "C:\\C", ".tmp"},
};

TEST(AudGetTempName, NameIsFolderShortPrefixBase36NumberAndExtension)
{
  for (const NameCase& c : NameCases) {
    SCOPED_TRACE(c.folder);
    CFakeFileSys fs;
    fs.folder = c.folder;
    char buffer[MAX_PATH];
    ASSERT_EQ(S_OK, AudGetTempName(&fs, buffer, sizeof buffer, c.prefix, c.extension));
    std::string name = buffer;
    std::string start = c.expectedStart;
    std::string end = c.expectedEnd;
    // At least one character must be left for the number. The check is fatal because the lengths
    // subtracted below would otherwise wrap around.
    ASSERT_GT(name.size(), start.size() + end.size());
    EXPECT_EQ(start, name.substr(0, start.size()));
    EXPECT_EQ(end, name.substr(name.size() - end.size()));
    // What lies between the known ends. In the first row the start has 16 characters and the end
    // 4, so a name of 27 leaves a number of 7.
    std::string number = name.substr(start.size(), name.size() - start.size() - end.size());
    EXPECT_TRUE(IsBase36Lower(number)) << number;
    // Six base-36 digits reach only about 2.18 billion and 32 bits about 4.29 billion, so seven
    // digits are enough for each value.
    EXPECT_LE(number.size(), 7u) << "a 32-bit number";
  }
}

TEST(AudGetTempName, NamesOfOneSecondDiffer)
{
  // This file system reports every name as free, so the difference can't come from a retry.
  CFakeFileSys fs;
  char first[MAX_PATH];
  char second[MAX_PATH];
  ASSERT_EQ(S_OK, AudGetTempName(&fs, first, sizeof first, "MX", nullptr));
  ASSERT_EQ(S_OK, AudGetTempName(&fs, second, sizeof second, "MX", nullptr));
  EXPECT_STRNE(first, second);
}

TEST(AudGetTempName, FolderLongerThan127CharactersWorks)
{
  CFakeFileSys fs;
  // 153 characters in all. The comparison below takes 3 more, for the backslash and the two prefix
  // letters.
  fs.folder = "C:\\" + std::string(150, 'f');
  char buffer[400];
  ASSERT_EQ(S_OK, AudGetTempName(&fs, buffer, sizeof buffer, "RC", nullptr));
  EXPECT_EQ(fs.folder + "\\RC", std::string(buffer).substr(0, fs.folder.size() + 3));
}

TEST(AudGetTempName, ResultIsCutToTheBuffer)
{
  CFakeFileSys fs;
  // Room for 11 characters and the closing zero, less than the folder alone needs. The call still
  // succeeds and gives C:\Audio\Da.
  char buffer[12];
  ASSERT_EQ(S_OK, AudGetTempName(&fs, buffer, sizeof buffer, "CV", nullptr));
  EXPECT_EQ(11u, std::string(buffer).size());
  EXPECT_EQ(fs.folder.substr(0, 11), buffer);
}

TEST(AudGetTempName, FileSystemFailuresAreStoredAndReturned)
{
  CFakeFileSys noFolder;
  noFolder.folderResult = E_ACCESSDENIED;
  char buffer[MAX_PATH];
  // Cleared before each call, so the stored code must come from that call.
  theAudHR = 0;
  EXPECT_EQ(E_ACCESSDENIED, AudGetTempName(&noFolder, buffer, sizeof buffer, "FX", nullptr));
  EXPECT_EQ(E_ACCESSDENIED, theAudHR);

  CFakeFileSys noCanon;
  noCanon.canonResult = E_FAIL;
  theAudHR = 0;
  EXPECT_EQ(E_FAIL, AudGetTempName(&noCanon, buffer, sizeof buffer, "FX", nullptr));
  EXPECT_EQ(E_FAIL, theAudHR);
  // A name that can't be made canonical ends the call before its existence is asked.
  EXPECT_EQ(0, noCanon.existsCalls);
}

// A missing file system, a missing buffer and a buffer of size 0 are each refused, with the other
// arguments valid.
TEST(AudGetTempName, BadArgumentsAreRefused)
{
  CFakeFileSys fs;
  char buffer[MAX_PATH];
  EXPECT_EQ(E_INVALIDARG, AudGetTempName(nullptr, buffer, sizeof buffer, "FX", nullptr));
  EXPECT_EQ(E_INVALIDARG, AudGetTempName(&fs, nullptr, 10, "FX", nullptr));
  EXPECT_EQ(E_INVALIDARG, AudGetTempName(&fs, buffer, 0, "FX", nullptr));
}

// Waits a second after each taken name, as the numbers come from the clock.
TEST(AudGetTempName, TakenNameIsRetriedAndFiveTakenNamesFail)
{
  CFakeFileSys oneTaken;
  // The first name is taken and the second free, hence two questions.
  oneTaken.existingNames = 1;
  char buffer[MAX_PATH];
  ASSERT_EQ(S_OK, AudGetTempName(&oneTaken, buffer, sizeof buffer, "FX", nullptr));
  EXPECT_EQ(2, oneTaken.existsCalls);

  CFakeFileSys allTaken;
  // Far more than the number of tries, so no attempt finds a free name and the call must give up
  // by itself after five.
  allTaken.existingNames = 1000;
  theAudHR = 0;
  EXPECT_EQ(E_FAIL, AudGetTempName(&allTaken, buffer, sizeof buffer, "FX", nullptr));
  EXPECT_EQ(5, allTaken.existsCalls);
  EXPECT_EQ(E_FAIL, theAudHR);
}

} // namespace
