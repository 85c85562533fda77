// The driver's settings dialog: the sample rate, mono, the playback and
// record devices, low-latency mixing, and the ways to the advanced dialog
// and to the device profiler.
#pragma once

#include "audio/engine/dialogs/AudConfigDialog.h"
#include "audio/mmdriver/MMDrvApi.h"
#include "audio/mmdriver/dialogs/MMDialogContext.h"

class VLWAUDMM_API CMMConfigDialog : public CAudConfigDialog
{
public:
  CMMConfigDialog(const MMDialogContext& context, HWND parent);

protected:
  BOOL OnInitDialog() override;
  void OnCommand(int id, HWND control, UINT notifyCode) override;
  void OnHelpKey() override;

private:
  // The dialog's choices into the settings.
  void Read();
  void FillRates();
  void FillDevices();
  int SelectedData(int id) const;
  void SelectData(int id, int data);
  void LoadProfiles();
  void RunAdvanced();
  void RunProfiler();
  void CloseHelp();

  MMDialogContext m_ctx;
  int m_nFormat;  // the format index being edited (0-7)
};
