// The wrapper page in the system's property frame, with a picture of it
// (T:\nxplug-page-PROCESS.bmp).
#include <gtest/gtest.h>

#include <olectl.h>

#include <cstdio>
#include <string>
#include <thread>

#include "plugins/host/tests/support/TestPlugIns.h"
#include "plugins/host/tests/unit/NxPlugTestGraph.h"
#include "tests/support/frames/ThreadDialog.h"

namespace {

const wchar_t kFrameCaption[] = L"NXPlug page frame";

// Writes the window's picture as a 24-bit BMP file.
bool SaveWindowPicture(HWND window, const char* path)
{
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty rectangle is turned down before any GDI object exists, so there is nothing to free on
  // this path.
  if (width <= 0 || height <= 0)
    return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height gives rows from the bottom up, the order a BMP file has, so the bits can be
  // written as they are.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // From the screen: the frame is the top window of the display.
  const bool printed = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
  // GDI may batch its drawing; the flush completes the copy before the program reads the bits
  // itself.
  GdiFlush();
  // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and takes 304.
  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) & ~3u);
  const DWORD imageBytes = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  // A 24-bit picture has no colour table, so the pixels follow directly after the two headers.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  bool written = false;
  if (printed) {
    if (FILE* out = fopen(path, "wb")) {
      written = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                fwrite(bits, imageBytes, 1, out) == 1;
      fclose(out);
    }
  }
  // A bitmap has to leave the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

// Shared by the test and its watcher thread without a lock: the test fills in thread and picture
// before the watcher starts, and reads the flags only after joining it.
struct SFrameWatch
{
  DWORD thread = 0;
  std::string picture;
  bool found = false;
  bool pageShown = false;
  bool saved = false;
};

// EnumChildWindows also visits nested children, so the control is found inside the page within the
// frame. Returning FALSE ends the search at the first match.
BOOL CALLBACK FindEdit(HWND child, LPARAM found)
{
  if (GetDlgCtrlID(child) == 1001 && IsWindowVisible(child)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

// Waits for the frame, takes its picture and closes it.
void WatchFrame(SFrameWatch* watch)
{
  HWND frame = vlwtest::WaitForThreadDialog(watch->thread);
  if (!frame)
    return;
  watch->found = true;
  // The picture is copied from the screen, so the frame and its children are painted now instead
  // of at their next paint message.
  RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EnumChildWindows(frame, FindEdit, reinterpret_cast<LPARAM>(&watch->pageShown));
  watch->saved = SaveWindowPicture(frame, watch->picture.c_str());
  // Both messages are posted, so the watcher does not wait for the frame's thread to handle them.
  PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  PostMessageW(frame, WM_CLOSE, 0, 0);
}

// OleCreatePropertyFrame is modal and holds this thread until the frame closes, so a second thread
// has to look at the frame and dismiss it.
TEST(PropertyFrame, ShowsTheWrappedPageOfAFilter)
{
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  STestBehaviour behaviour;
  SPageLog log;
  CTestInPlaceFactory filterFactory(40, L"Framed filter", &behaviour);
  CTestPageFactory pageFactory(41, L"Gain", &log, GetModuleHandleW(nullptr), 100);
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&filterFactory));
  ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&pageFactory));
  // The frame makes the page through COM: the class is offered by this
  // process only, not in the registry.
  IClassFactory* pages = nullptr;
  ASSERT_EQ(S_OK, CActiveMovieManager::DllGetClassObject(*pageFactory.GetCLSID(), IID_IClassFactory,
                                                         reinterpret_cast<void**>(&pages)));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, CoRegisterClassObject(*pageFactory.GetCLSID(), pages, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie));
  IBaseFilter* filter = CreateHostFilter(*filterFactory.GetCLSID());
  ASSERT_NE(nullptr, filter);

  SFrameWatch watch;
  // The process id keeps test programs that run at the same time from writing to the same file.
  char name[64];
  snprintf(name, sizeof name, "T:\\nxplug-page-%lu.bmp", GetCurrentProcessId());
  watch.picture = name;
  watch.thread = GetCurrentThreadId();
  std::thread watcher(WatchFrame, &watch);
  IUnknown* object = filter;
  CLSID pageId = *pageFactory.GetCLSID();
  const HRESULT hr = OleCreatePropertyFrame(nullptr, 40, 40, kFrameCaption, 1, &object, 1, &pageId, 0, 0, nullptr);
  watcher.join();
  EXPECT_EQ(S_OK, hr);
  EXPECT_TRUE(watch.found);
  EXPECT_TRUE(watch.pageShown);
  EXPECT_TRUE(watch.saved);
  EXPECT_EQ(1, log.activates);
  EXPECT_EQ(1, log.setObjects);
  EXPECT_EQ(0, log.alive);

  // COM is told to drop the class object first, then the test's own references go and the
  // factories, which are locals, leave the host's tables.
  CoRevokeClassObject(cookie);
  pages->Release();
  filter->Release();
  WithdrawProgramFactories();
  CoUninitialize();
}

}  // namespace
