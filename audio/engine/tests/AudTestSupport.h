// Helpers of the engine's entry, settings and registry tests: the tests'
// driver library beside the test program, and scratch folders.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "audio/engine/testdriver/TestDriverControl.h"

// fileName in the folder of the test program.
inline std::string AudTestBesideProgram(const char* fileName)
{
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string result(path, length);
  return result.substr(0, result.find_last_of('\\') + 1) + fileName;
}

// The tests' driver library, or the driver named by VLW_AUD_TEST_DRIVER
// (a file beside the program): a subset of the tests runs once more on the
// sound-card driver that way.
inline std::string AudTestDriverPath()
{
  char name[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("VLW_AUD_TEST_DRIVER", name, MAX_PATH);
  if (length > 0 && length < MAX_PATH)
    return AudTestBesideProgram(name);
  return AudTestBesideProgram("VLWAUDTD.DLL");
}

// A fresh folder of the system's temporary folder, removed with its files
// (one level deep) at the end.
class CAudTestFolder
{
public:
  explicit CAudTestFolder(const char* name)
  {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    m_path = std::string(temp) + name + "_" + std::to_string(GetCurrentProcessId());
    RemoveTree(m_path);
    CreateDirectoryA(m_path.c_str(), nullptr);
  }
  ~CAudTestFolder() { RemoveTree(m_path); }
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

  static void RemoveTree(const std::string& path)
  {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
          continue;
        std::string full = path + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(full);
        else
          DeleteFileA(full.c_str());
      } while (FindNextFileA(find, &data));
      FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
  }

private:
  std::string m_path;
};

// The tests' driver library, held loaded by the test so that its setup
// stays in force while the engine loads and frees it.
class CTestDriverLibrary
{
public:
  explicit CTestDriverLibrary(const std::string& path = AudTestDriverPath())
      : m_module(LoadLibraryA(path.c_str()))
  {
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    Setup(setup);
  }
  ~CTestDriverLibrary()
  {
    if (m_module)
      FreeLibrary(m_module);
  }
  CTestDriverLibrary(const CTestDriverLibrary&) = delete;
  CTestDriverLibrary& operator=(const CTestDriverLibrary&) = delete;

  bool IsLoaded() const { return m_module != nullptr; }
  HMODULE Module() const { return m_module; }

  template <class T>
  T Proc(const char* name) const
  {
    return m_module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m_module, name)))
                    : nullptr;
  }

  void Setup(const TestDriverSetup& setup) const
  {
    if (auto proc = Proc<TestDriverSetupProc>("TestDriverSetup"))
      proc(&setup);
  }
  std::string Log() const
  {
    char buffer[2048] = "";
    if (auto proc = Proc<TestDriverGetLogProc>("TestDriverGetLog"))
      proc(buffer, sizeof buffer);
    return buffer;
  }
  int ObjectCount() const
  {
    auto proc = Proc<TestDriverObjectCountProc>("TestDriverObjectCount");
    return proc ? proc() : -1;
  }
  void* FxFactory() const
  {
    auto proc = Proc<TestDriverFxFactoryProc>("TestDriverFxFactory");
    return proc ? proc() : nullptr;
  }
  // The device will give clip as a take of input at sample.
  bool AddRecordEvent(int input, long sample, void* clip) const
  {
    auto proc = Proc<TestDriverAddRecordEventProc>("TestDriverAddRecordEvent");
    return proc && proc(input, sample, clip) != 0;
  }

private:
  HMODULE m_module;
};
