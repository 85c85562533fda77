// The file system of ordinary disks: folders, names, the enumerator and the
// opening of wave files, including paths longer than 127 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/AudFileSys.h"
#include "audio/engine/files/DosEnumFiles.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/tests/WaveFileTestSupport.h"

namespace {

// Checks the disk file system by calling it on real files and comparing the result code, the
// values handed back and, after some failures, the copy of the code in theAudHR. Each test on this
// fixture gets newly built members. They are built top to bottom and destroyed in reverse, so the
// file system ends before the folder it worked in. The later tests go without the fixture: one
// puts the file system inside an outer object, the other calls the static CAudFileSys functions
// with no engine open.
class DosFileSysTest : public testing::Test
{
protected:
    CWaveSettingsGuard m_settings;
    CTestFolder m_folder{"dosfs"};
    CDosFileSys m_fs{nullptr};
};

TEST_F(DosFileSysTest, CurrentFolderIsItsOwn)
{
    char before[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_EQ(S_OK, m_fs.SetCurrentDir(m_folder.Path().c_str()));
    char current[MAX_PATH];
    ASSERT_EQ(S_OK, m_fs.GetCurrentDir(current, MAX_PATH));
    // The folder comes back in upper case with a backslash added: C:\Temp\x would be read back as
    // C:\TEMP\X\.
    std::string expected = m_folder.Path() + "\\";
    ::CharUpperA(&expected[0]);
    EXPECT_EQ(expected, current);
    // The process's current directory is left alone.
    char after[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(before, after);

    // A missing folder, or a file, keeps the old current folder.
    ASSERT_TRUE(CTestFolder::WriteBytes(m_folder.Path("file.txt"), "x"));
    // The second path exists but is no folder, so a check for mere existence would wrongly let it
    // through.
    for (const std::string& bad : {m_folder.Path("missing"), m_folder.Path("file.txt")}) {
        // Cleared in each round; otherwise the code left by the previous failure would satisfy the
        // check below.
        theAudHR = 0;
        EXPECT_EQ(E_FAIL, m_fs.SetCurrentDir(bad.c_str()));
        EXPECT_EQ(E_FAIL, theAudHR);
    }
    EXPECT_EQ(E_INVALIDARG, m_fs.SetCurrentDir(nullptr));
    ASSERT_EQ(S_OK, m_fs.GetCurrentDir(current, MAX_PATH));
    EXPECT_EQ(expected, current);

    // Too small a buffer is refused rather than given a cut path.
    EXPECT_EQ(E_INVALIDARG, m_fs.GetCurrentDir(current, static_cast<int>(expected.size())));
    // size() leaves out the terminating zero. A path of 20 characters is refused with a buffer of
    // 20 and fits exactly in 21.
    EXPECT_EQ(S_OK, m_fs.GetCurrentDir(current, static_cast<int>(expected.size()) + 1));
}

// Other folders get a backslash added on the way out. A root already ends in one, and a second
// would break the exact comparison.
TEST_F(DosFileSysTest, DriveRootGetsOneBackslash)
{
    ASSERT_EQ(S_OK, m_fs.SetCurrentDir("C:\\"));
    char current[MAX_PATH];
    ASSERT_EQ(S_OK, m_fs.GetCurrentDir(current, MAX_PATH));
    EXPECT_STREQ("C:\\", current);
}

TEST_F(DosFileSysTest, EnumeratorMarksTheEnginesTemporaryFiles)
{
    for (const char* name : {"FX1A2B3C.WA~", "take.tmp", "song.wav"})
        ASSERT_TRUE(CTestFolder::WriteBytes(m_folder.Path(name), "x"));
    ::CreateDirectoryA(m_folder.Path("sub").c_str(), nullptr);
    // The enumerator takes no folder of its own from the caller: it lists the file system's
    // current folder, so this has to come first.
    ASSERT_EQ(S_OK, m_fs.SetCurrentDir(m_folder.Path().c_str()));

    CAudEnumFiles* e = nullptr;
    ASSERT_EQ(S_OK, m_fs.CreateEnumerator(&e));
    ASSERT_NE(nullptr, e);
    std::vector<std::string> seen;
    // First and Next return nonzero while an entry is available. The order of entries is not
    // assumed, so the names are collected here and looked up after the loop.
    for (int found = e->First(); found; found = e->Next()) {
        const std::string name = e->GetName();
        seen.push_back(name);
        if (name == "FX1A2B3C.WA~" || name == "take.tmp")
            EXPECT_TRUE(e->IsInternal()) << name;
        else
            EXPECT_FALSE(e->IsInternal()) << name;
        // The entries . and .. are accepted as folders if they turn up, but the list below does
        // not demand them.
        EXPECT_EQ(name == "sub" || name == "." || name == "..", e->IsDirectory() != 0) << name;
    }
    for (const char* name : {"FX1A2B3C.WA~", "take.tmp", "song.wav", "sub"})
        EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), name)) << name;
    // After the end, Next finds nothing more; First starts again.
    EXPECT_EQ(0, e->Next());
    EXPECT_NE(0, e->First());
    // An enumerator is handed back to the file system that made it, not deleted by the caller.
    EXPECT_EQ(S_OK, m_fs.DestroyEnumerator(e));
    EXPECT_EQ(E_INVALIDARG, m_fs.DestroyEnumerator(nullptr));
    EXPECT_EQ(E_INVALIDARG, m_fs.CreateEnumerator(nullptr));

    // Built on a null argument, the enumerator must report an empty listing from its first call.
    CDosEnumFiles none(nullptr);
    EXPECT_EQ(0, none.First());
}

TEST_F(DosFileSysTest, OpenChecksTheModeFirst)
{
    // A recognisable non-null value: the null expected after the missing file can then only have
    // been written by Open.
    IFile* file = reinterpret_cast<IFile*>(1);
    // Each of these has a bit set above the low four: 16 is the fifth bit alone, 100 is 64 + 32 +
    // 4, and -1 has every bit set.
    for (int mode : {16, -1, 100}) {
        theAudHR = 0;
        EXPECT_EQ(E_INVALIDARG, m_fs.Open(m_folder.Path("never.wav").c_str(), mode, 10, &file));
        EXPECT_EQ(E_INVALIDARG, theAudHR);
    }
    // No file on the disk shows that the mode was refused before anything was created.
    EXPECT_FALSE(CTestFolder::Exists(m_folder.Path("never.wav")));

    theAudHR = 0;
    // Mode 1 does not create a missing file. The failure is reported three ways: in the result, in
    // theAudHR and as a null file pointer.
    EXPECT_EQ(AUD_E_CREATE, m_fs.Open(m_folder.Path("missing.wav").c_str(), 1, 0, &file));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ(AUD_E_CREATE, theAudHR);
}

// Writing and reading back through the interface, at a path well beyond 127
// characters.
TEST_F(DosFileSysTest, LongPathsWork)
{
    // The two names and the backslash between them give 121 characters, and the file name with its
    // backslash adds 33, so 154 are certain before the test folder's own path is counted.
    std::string folder = m_folder.MakeFolders(std::string(60, 'a') + "\\" + std::string(60, 'b'));
    const std::string path = folder + "\\a wave file with a long name.wav";
    ASSERT_GT(path.size(), 160u);
    // Stays below MAX_PATH, which is 260 with the terminating zero, because the buffers below have
    // that size.
    ASSERT_LT(path.size(), 250u);

    const WAVEFORMATEX format = PcmFormat(1, 44100, 16);
    std::string samples = Ramp16(3000, 9);
    IFile* file = nullptr;
    ASSERT_EQ(S_OK, m_fs.Open(path.c_str(), 4 | 8, 3000, &file));
    // The format is set before the first Write, as the samples mean nothing without it.
    ASSERT_EQ(S_OK, file->SetWaveFormat(&format));
    ASSERT_EQ(3000, file->Write(&samples[0], 3000));
    // Zero means that this was the last reference, so the writing object is gone before the same
    // path is opened again for reading.
    EXPECT_EQ(0u, file->Release());

    EXPECT_TRUE(m_fs.Exists(path.c_str()));
    ASSERT_EQ(S_OK, m_fs.Open(path.c_str(), 9, 0, &file));
    // The duration is in the same unit as the count given to Write: 3000 went in and 3000 are
    // reported.
    EXPECT_EQ(3000, file->GetDuration());
    std::vector<char> back(samples.size());
    ASSERT_EQ(3000, file->Read(back.data(), 3000));
    EXPECT_TRUE(samples == std::string(back.data(), back.size()));
    EXPECT_EQ(0u, file->Release());

    char canon[MAX_PATH];
    ASSERT_EQ(S_OK, m_fs.GetCanonName(path.c_str(), canon, MAX_PATH));
    // Compared without regard to case, so the canonical name may differ from the path in case but
    // in nothing else.
    EXPECT_EQ(0, lstrcmpiA(path.c_str(), canon));
    char name[MAX_PATH];
    char dir[MAX_PATH];
    ASSERT_EQ(S_OK, m_fs.SplitPath(path.c_str(), dir, MAX_PATH, name, MAX_PATH));
    // The folder keeps its trailing backslash, so folder and name joined give the path again.
    EXPECT_EQ(folder + "\\", dir);
    EXPECT_STREQ("a wave file with a long name.wav", name);

    EXPECT_EQ(S_OK, m_fs.Delete(path.c_str()));
    EXPECT_FALSE(m_fs.Exists(path.c_str()));
}

TEST_F(DosFileSysTest, CanonicalNamesAreFullPaths)
{
    ASSERT_TRUE(CTestFolder::WriteBytes(m_folder.Path("x.wav"), "x"));
    char canon[MAX_PATH];
    // This test makes no folder named sub; the .. is expected to cancel it all the same.
    const std::string dotted = m_folder.Path() + "\\sub\\..\\x.wav";
    ASSERT_EQ(S_OK, m_fs.GetCanonName(dotted.c_str(), canon, MAX_PATH));
    EXPECT_EQ(m_folder.Path("x.wav"), canon);
    // Too small an output, or bad pointers, are refused.
    EXPECT_EQ(E_INVALIDARG, m_fs.GetCanonName(dotted.c_str(), canon, 5));
    EXPECT_EQ(E_INVALIDARG, m_fs.GetCanonName(nullptr, canon, MAX_PATH));
    EXPECT_EQ(E_INVALIDARG, m_fs.GetCanonName(dotted.c_str(), nullptr, MAX_PATH));
    // A name beyond the system's full path length cannot be parsed.
    const std::string tooLong = "C:\\" + std::string(300, 'z') + ".wav";
    // The name has 3 + 300 + 4 = 307 characters. The code is E_FAIL because the name itself cannot
    // be resolved, while an output buffer that is too small gives E_INVALIDARG.
    EXPECT_EQ(E_FAIL, m_fs.GetCanonName(tooLong.c_str(), canon, MAX_PATH));
}

// One row of the table below. The sizes are those passed for the output buffers and include the
// terminating zero; the expected texts are null where the call is refused, since they are not
// compared then.
struct SplitCase
{
    const char* path;
    int folderSize;
    int nameSize;
    HRESULT result;
    const char* folder;
    const char* name;
};

// The split falls after the last backslash, slash or colon, and whatever precedes it stays in the
// folder part. It works on the text alone, so the paths need not exist. Either part may be empty:
// a bare name has no folder, and a root has no name.
TEST_F(DosFileSysTest, SplitPathTable)
{
    const SplitCase cases[] = {
        {"C:\\songs\\take.wav", 64, 64, S_OK, "C:\\songs\\", "take.wav"},
        {"take.wav", 64, 64, S_OK, "", "take.wav"},
        {"C:take.wav", 64, 64, S_OK, "C:", "take.wav"},
        {"C:\\", 64, 64, S_OK, "C:\\", ""},
        {"\\\\server\\share\\a.b.c", 64, 64, S_OK, "\\\\server\\share\\", "a.b.c"},
        {"C:/mixed\\sep/x.wav", 64, 64, S_OK, "C:/mixed\\sep/", "x.wav"},
        {"C:\\songs\\take.wav", 9, 64, E_INVALIDARG, nullptr, nullptr},  // folder needs 10
        {"C:\\songs\\take.wav", 10, 64, S_OK, "C:\\songs\\", "take.wav"},
        {"C:\\songs\\take.wav", 64, 8, E_INVALIDARG, nullptr, nullptr},  // name needs 9
        {"C:\\songs\\take.wav", 64, 0, E_INVALIDARG, nullptr, nullptr},
    };
    for (const SplitCase& c : cases) {
        // Filled beforehand so that an expected empty part must really have been written by the
        // call.
        char folder[64] = "unchanged";
        char name[64] = "unchanged";
        EXPECT_EQ(c.result, m_fs.SplitPath(c.path, folder, c.folderSize, name, c.nameSize)) << c.path;
        if (c.result == S_OK) {
            EXPECT_STREQ(c.folder, folder) << c.path;
            EXPECT_STREQ(c.name, name) << c.path;
        }
    }
    char buffer[8];
    // Both outputs may share one buffer here only because the call is refused.
    EXPECT_EQ(E_INVALIDARG, m_fs.SplitPath(nullptr, buffer, 8, buffer, 8));
    EXPECT_EQ(E_INVALIDARG, m_fs.SplitPath("a", nullptr, 8, buffer, 8));
}

TEST_F(DosFileSysTest, DeleteRenameExists)
{
    const std::string a = m_folder.Path("a.wav");
    const std::string b = m_folder.Path("b.wav");
    ASSERT_TRUE(CTestFolder::WriteBytes(a, "x"));
    EXPECT_TRUE(m_fs.Exists(a.c_str()));
    EXPECT_TRUE(m_fs.Exists(m_folder.Path().c_str()));  // folders exist too
    EXPECT_FALSE(m_fs.Exists(b.c_str()));
    EXPECT_FALSE(m_fs.Exists(nullptr));
    EXPECT_EQ(S_OK, m_fs.Rename(a.c_str(), b.c_str()));
    EXPECT_FALSE(m_fs.Exists(a.c_str()));
    EXPECT_TRUE(m_fs.Exists(b.c_str()));
    theAudHR = 0;
    // The first rename moved the file away, so its old name no longer leads to anything.
    EXPECT_EQ(E_FAIL, m_fs.Rename(a.c_str(), b.c_str()));
    EXPECT_EQ(E_FAIL, theAudHR);
    EXPECT_EQ(S_OK, m_fs.Delete(b.c_str()));
    EXPECT_EQ(E_FAIL, m_fs.Delete(b.c_str()));
    EXPECT_EQ(E_INVALIDARG, m_fs.Delete(nullptr));
    EXPECT_EQ(E_INVALIDARG, m_fs.Rename(nullptr, b.c_str()));
}

TEST_F(DosFileSysTest, DataFolderAndItsDrive)
{
    // The setting is changed directly, and the file system follows it on the next call.
    lstrcpynA(theAudCfg.m_szDataDir, m_folder.Path().c_str(), sizeof theAudCfg.m_szDataDir);
    char dir[MAX_PATH];
    ASSERT_EQ(S_OK, m_fs.GetWaveFileDir(dir, MAX_PATH));
    // Unlike the current folder, the data folder comes back as it was set, with its case kept and
    // no backslash added.
    EXPECT_EQ(m_folder.Path(), dir);
    EXPECT_EQ(E_INVALIDARG, m_fs.GetWaveFileDir(dir, 3));
    EXPECT_EQ(E_INVALIDARG, m_fs.GetWaveFileDir(nullptr, MAX_PATH));

    // The drive of the data folder, whatever the process's current drive.
    lstrcpynA(theAudCfg.m_szDataDir, "D:\\WaveData", sizeof theAudCfg.m_szDataDir);
    // The process is moved to C: below, so figures for D: can only come from the data folder
    // setting. The old folder is kept to be restored at the end. The machine needs a D: drive and
    // must have no Q: drive.
    char processDir[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, processDir);
    ::SetCurrentDirectoryA("C:\\");
    __int64 total = 0;
    __int64 free = 0;
    ASSERT_EQ(S_OK, m_fs.GetDiskFree(&total, &free));
    ULARGE_INTEGER available, bytes, unused;
    ASSERT_TRUE(::GetDiskFreeSpaceExA("D:\\", &available, &bytes, &unused));
    EXPECT_EQ(static_cast<__int64>(bytes.QuadPart), total);
    EXPECT_GT(total, 0);
    // Free space can change between the two queries, so it is only checked against the total.
    EXPECT_LE(free, total);
    EXPECT_EQ(E_INVALIDARG, m_fs.GetDiskFree(nullptr, &free));

    lstrcpynA(theAudCfg.m_szDataDir, "Q:\\NoSuchDrive", sizeof theAudCfg.m_szDataDir);
    EXPECT_EQ(E_FAIL, m_fs.GetDiskFree(&total, &free));
    ::SetCurrentDirectoryA(processDir);
}

TEST_F(DosFileSysTest, FixedAnswers)
{
    // The same value as MAX_PATH, the buffer size used throughout these tests.
    EXPECT_EQ(260, m_fs.GetMaxFullName());
    EXPECT_EQ(14, m_fs.GetMaxShortName());
    EXPECT_TRUE(IsEqualGUID(CLSID_FileRiffWave, m_fs.GetFileCLSID()));
}

// An outer object that counts what the embedded file system forwards.
class CCountingOuter : public IUnknown
{
public:
    // Answers any interface with its own address and adds no reference, so refs moves only when
    // AddRef or Release is forwarded.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        ++queries;
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts down and never deletes, as the test keeps this object on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    int queries = 0;
    ULONG refs = 1;
};

TEST(DosFileSysIdentity, ForwardsToItsOuterObject)
{
    CCountingOuter outer;
    CDosFileSys inner(&outer);
    void* out = nullptr;
    EXPECT_EQ(S_OK, inner.QueryInterface(IID_IWaveDev, &out));
    // The outer object's address shows that the inner one passed the question on instead of
    // answering it.
    EXPECT_EQ(&outer, out);
    EXPECT_EQ(1, outer.queries);
    // The number returned is the outer object's count, which began at 1.
    EXPECT_EQ(2u, inner.AddRef());
    EXPECT_EQ(1u, inner.Release());

    // Without one, it answers for itself and is never deleted by Release.
    CDosFileSys& own = AudGetOwnFileSys();
    ASSERT_EQ(S_OK, own.QueryInterface(IID_IFileSys, &out));
    EXPECT_EQ(static_cast<IFileSys*>(&own), out);
    EXPECT_EQ(E_NOINTERFACE, own.QueryInterface(IID_IFile, &out));
    EXPECT_EQ(1u, own.Release());
    // A second Release still gives 1, so the count does not run down.
    EXPECT_EQ(1u, own.Release());
}

// Without an open engine there is no driver file system to reach.
TEST(AudFileSysFacade, AnswersZeroWhileTheEngineIsClosed)
{
    // With an engine open, the calls below would reach a real file system, Delete and Rename
    // included, so the test stops here in that case.
    ASSERT_EQ(nullptr, CAudEngine::GetFileSys());
    char buffer[MAX_PATH];
    __int64 total = 0;
    __int64 free = 0;
    CAudEnumFiles* e = nullptr;
    EXPECT_EQ(0, CAudFileSys::GetDiskFree(&total, &free));
    EXPECT_EQ(0, CAudFileSys::GetWaveFileDir(buffer, MAX_PATH));
    EXPECT_EQ(0, CAudFileSys::SetCurrentDir("C:\\"));
    EXPECT_EQ(0, CAudFileSys::GetCurrentDir(buffer, MAX_PATH));
    EXPECT_EQ(0, CAudFileSys::Delete("C:\\x"));
    EXPECT_EQ(0, CAudFileSys::Rename("C:\\x", "C:\\y"));
    EXPECT_EQ(0, CAudFileSys::GetCanonName("x", buffer, MAX_PATH));
    // The root of C: normally exists; zero here says only that there is no file system to ask.
    EXPECT_EQ(0, CAudFileSys::Exists("C:\\"));
    EXPECT_EQ(0, CAudFileSys::CreateEnumerator(&e));
    // The pointer is left as it was, still null.
    EXPECT_EQ(nullptr, e);
    EXPECT_EQ(0, CAudFileSys::DestroyEnumerator(e));
    EXPECT_EQ(0, CAudFileSys::GetMaxFullName());
    EXPECT_EQ(0, CAudFileSys::GetMaxShortName());
}

} // namespace
