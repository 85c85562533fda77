/*
 * Runs the settings dialog as one transaction: a snapshot is taken first, the dialogs then write
 * into the live settings, and any result other than 1 writes the snapshot back and stores it.
 */
#include "audio/mmdriver/dialogs/MMConfigure.h"

#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/dialogs/MMConfigDialog.h"
#include "audio/mmdriver/dialogs/MMSettingsSnapshot.h"
#include "audio/mmdriver/entry/MMModule.h"

int MMConfigure(const MMDialogContext& context, HWND parent)
{
  if (CAudTransport::IsPlaying())
    return E_FAIL;
  // The dialog copies the context in its constructor, so the missing engine settings and help file
  // name must be filled in before it is made.
  MMDialogContext ctx = context;
  if (!ctx.engine)
    ctx.engine = &theAudCfg;
  if (!ctx.helpFile[0])
    MMHelpFileName(ctx.module, ctx.helpFile, sizeof ctx.helpFile);
  const CMMSettingsSnapshot before(*ctx.config, *ctx.engine);

  CMMConfigDialog dialog(ctx, parent);
  if (dialog.DoModal(1) == 1) {
    // The notice appears only when low latency goes from off to on, not when it was on already.
    if (!before.LowLatency() && ctx.config->m_bLowLatency) {
      MessageBoxA(parent, MMLoadText(ctx.module, IDS_MM_LOW_LATENCY_NOTICE).c_str(),
                  MMLoadText(ctx.module, IDS_MM_CONFIG_TITLE).c_str(), MB_OK | MB_ICONINFORMATION);
    }
    return ctx.device ? ctx.device->ReapplySettings() : 0;
  }
  // The advanced dialog may have stored its changes already: both files
  // get the earlier settings back.
  before.Restore(ctx.config, ctx.engine);
  ctx.config->UpdateData(1);
  ctx.engine->UpdateData(1);
  return 1;
}
