/*
 * Shows the device under test, advances an icon with each step and remembers a Cancel. The flag
 * set in OnCommand is only read by the profiler between formats.
 */
#include "audio/mmdriver/profiler/ProfilerDialog.h"

#include "audio/mmdriver/entry/MMModule.h"

namespace {
const int kFrames = 6;
}

CProfilerDialog::CProfilerDialog(HINSTANCE module, HWND parent)
    : CAudConfigDialog(module, IDD_MM_PROFILE, parent), m_hModule(module), m_nFrame(0), m_bContinue(true)
{
}

void CProfilerDialog::ShowDevice(const char* name)
{
  if (!GetHWnd())
    return;
  SetEditText(IDC_MM_PROFILE_DEVICE, name);
  m_nFrame = 0;
  m_bContinue = true;
  Step();
  ShowWindow(GetHWnd(), SW_SHOW);
  UpdateWindow(GetHWnd());
}

void CProfilerDialog::Step()
{
  if (!GetHWnd())
    return;
  HICON icon = LoadIconA(m_hModule, MAKEINTRESOURCEA(IDI_MM_PROFILE_FIRST + m_nFrame));
  SendDlgItemMessageA(GetHWnd(), IDC_MM_PROFILE_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  // Runs from 0 to 5 and then starts again at 0.
  m_nFrame = (m_nFrame + 1) % kFrames;
}

// Only notes the wish; the window stays until the profiler destroys it.
void CProfilerDialog::OnCommand(int id, HWND, UINT)
{
  if (id == IDCANCEL)
    m_bContinue = false;
}
