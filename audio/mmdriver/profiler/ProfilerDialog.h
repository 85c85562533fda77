// The profiler's progress dialog: the device under test, an icon that turns
// one step per format, and Cancel, which asks the run to stop.
#pragma once

#include "audio/engine/dialogs/AudConfigDialog.h"

class CProfilerDialog : public CAudConfigDialog
{
public:
  CProfilerDialog(HINSTANCE module, HWND parent);

  // Shows the dialog with the device's name; the animation starts over and
  // the run may go on.
  void ShowDevice(const char* name);
  // The next icon of the animation.
  void Step();
  bool ShouldContinue() const { return m_bContinue; }

protected:
  void OnCommand(int id, HWND control, UINT notifyCode) override;

private:
  HINSTANCE m_hModule;
  int m_nFrame;
  bool m_bContinue;
};
