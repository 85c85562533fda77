// The advanced settings: folders and caching of the engine, the playback
// and recording figures, the DMA profile of each device and the kind of
// synchronisation. Two forms: the full one, and a smaller one for an engine
// with a small track limit that has no sync choice and no offset unit.
#pragma once

#include "audio/engine/dialogs/AudConfigDialog.h"
#include "audio/mmdriver/MMDrvApi.h"
#include "audio/mmdriver/dialogs/MMDialogContext.h"

class VLWAUDMM_API CMMAdvancedDialog : public CAudConfigDialog
{
public:
  // dialogId: the full form or the small one; format: the format index whose
  // DMA profile row the dialog edits.
  CMMAdvancedDialog(const MMDialogContext& context, int dialogId, int format, HWND parent);

protected:
  BOOL OnInitDialog() override;
  void OnCommand(int id, HWND control, UINT notifyCode) override;
  void OnHelpKey() override;

private:
  bool IsSmallForm() const;
  void FillDmaDevices();
  void LoadDma();
  // false when a field was refused (it has the focus).
  bool StoreDma();
  bool OnOK();
  int SelectedDmaDevice() const;
  // The full-duplex probe, when there is a device: true when the pair can
  // play and record at once.
  bool FullDuplexPossible();

  MMDialogContext m_ctx;
  int m_nDialogId;
  int m_nFormat;
  int m_nDmaDevice;  // the device whose DMA fields are shown
};
