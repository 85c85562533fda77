/*
 * Shows and stores the advanced audio settings, split between the driver's config and the
 * engine's, both reached through the dialog context. OnInitDialog fills the controls, and OnOK
 * checks and stores them, then calls UpdateData on both. The transfer buffer settings belong to
 * one device at a time: LoadDma brings the selected device's profile into the fields, and StoreDma
 * puts the fields back for the device they were loaded for. A change of device therefore runs
 * StoreDma first and LoadDma second. The same code serves a small form that lacks some of the
 * controls.
 */
#include "audio/mmdriver/dialogs/MMAdvancedDialog.h"

#include <climits>
#include <cstring>
#include <string>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/mmdriver/device/DevicePairing.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/entry/MMModule.h"

namespace {

enum
{
  kSizeUnit = 1000,
  kSimultaneous = 1001,
  kQueue = 1002,
  kAltTiming = 1003,
  kCopyOnImport = 1004,
  kClipMix = 1005,
  kScrub = 1006,
  kPolyphony = 1007,
  // Despite its name, this field holds the number of scrub repeats, m_lScrubLoops.
  kFreezeFrame = 1009,
  kDmaSize = 1011,
  kDmaOffset = 1012,
  kOffsetUnit = 1013,
  kDmaDevice = 1014,
  kDataDir = 1018,
  kTakeDir = 1019,
  kReadCache = 1025,
  kWriteCache = 1026,
  kPolyphonyLabel = 1030,
  // The sync radio buttons are addressed as a range from first to last, so their ids must stay
  // consecutive.
  kSyncFirst = 1031,
  kSyncLast = 1033,
  kSaveTakes = 1042,
  kQueueLabel = 1044,
  kHelp = 9
};

const int kFolderChars = 260;

} // namespace

// The mask keeps the format within 0 to 7, as it indexes the profile rows: 9 would become 1. A
// device of -1 means that no profile has been loaded into the fields.
CMMAdvancedDialog::CMMAdvancedDialog(const MMDialogContext& context, int dialogId, int format, HWND parent)
    : CAudConfigDialog(context.module, dialogId, parent), m_ctx(context), m_nDialogId(dialogId),
      m_nFormat(format & 7), m_nDmaDevice(-1)
{
}

bool CMMAdvancedDialog::IsSmallForm() const
{
  return m_nDialogId == IDD_MM_ADVANCED_SMALL;
}

BOOL CMMAdvancedDialog::OnInitDialog()
{
  CMMConfig& config = *m_ctx.config;
  const CAudConfig& engine = *m_ctx.engine;
  // The list must be filled and its entry selected before LoadDma, which takes the device from the
  // selection.
  FillDmaDevices();
  std::string sizeUnits = MMLoadText(m_ctx.module, IDS_MM_SIZE_UNITS);
  std::string offsetUnits = MMLoadText(m_ctx.module, IDS_MM_OFFSET_UNITS);
  FillComboBox(kSizeUnit, &sizeUnits[0]);
  FillComboBox(kOffsetUnit, &offsetUnits[0]);
  LoadDma();

  SetEditLong(kScrub, config.m_lScrubMS);
  SetEditLong(kFreezeFrame, config.m_lScrubLoops);
  SetEditInt(kPolyphony, config.m_nMultiMix);
  SetRadioGroup(kSyncFirst, kSyncLast, config.m_nSmpteMode);
  SetCheck(kAltTiming, config.m_bAltTiming);
  // One edit field serves two settings: the queue in milliseconds with low latency, otherwise the
  // number of buffers, with the label changed to match. OnOK reads it back by the same flag.
  if (config.m_bLowLatency) {
    SetEditLong(kQueue, config.m_lQueueMS);
  } else {
    SetDlgItemTextA(GetHWnd(), kQueueLabel, MMLoadText(m_ctx.module, IDS_MM_QUEUE_BUFFERS).c_str());
    SetEditInt(kQueue, config.m_nWaveOutBuffers);
  }
  if (!FullDuplexPossible()) {
    SetCheck(kSimultaneous, 0);
    // OnOK looks at this disabled state, not at the check mark, to store half duplex.
    EnableWindow(GetDlgItem(kSimultaneous), FALSE);
  } else {
    // The box says the opposite of the setting: checked means m_bHalfDuplex is 0.
    SetCheck(kSimultaneous, config.m_bHalfDuplex == 0);
  }

  SetEditText(kDataDir, engine.m_szDataDir);
  SetCheck(kReadCache, engine.m_bReadCache);
  SetCheck(kWriteCache, engine.m_bWriteCache);
  SetCheck(kCopyOnImport, engine.m_bCopyOnImport);
  SetCheck(kSaveTakes, engine.m_bSaveTakes);
  SetEditText(kTakeDir, engine.m_szTakeDir);
  SetCheck(kClipMix, engine.m_bClipMix);
  EnableWindow(GetDlgItem(kTakeDir), engine.m_bSaveTakes != 0);

  const int limit = AudGetMaxTracks();
  // With a track limit the field is fixed at twice that limit, 32 for 16 tracks. OnOK still reads
  // it, so this figure replaces m_nMultiMix.
  if (limit != kUnlimitedTracks) {
    SetEditInt(kPolyphony, 2 * limit);
    EnableWindow(GetDlgItem(kPolyphony), FALSE);
    EnableWindow(GetDlgItem(kPolyphonyLabel), FALSE);
  }
  return TRUE;
}

// With no device to ask, the choice stays open. Otherwise the probe has to succeed first, and the
// device must then not report half-duplex operation.
bool CMMAdvancedDialog::FullDuplexPossible()
{
  if (!m_ctx.device)
    return true;
  const HRESULT probe = m_ctx.device->ProbeFullDuplex(1);
  return SUCCEEDED(probe) && !m_ctx.device->IsHalfDuplexOperation();
}

void CMMAdvancedDialog::FillDmaDevices()
{
  const IWaveDeviceList& devices = m_ctx.config->Devices();
  HWND list = GetDlgItem(kDmaDevice);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (UINT d = 0; d < devices.OutputCount(); ++d) {
    WAVEOUTCAPSA caps;
    // Devices that cannot be queried and those that only play synchronously are left out, so list
    // positions and device numbers can differ.
    if (devices.OutputCaps(d, &caps) != MMSYSERR_NOERROR || (caps.dwSupport & WAVECAPS_SYNC))
      continue;
    // One entry per product name.
    if (SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(caps.szPname)) !=
        CB_ERR)
      continue;
    const LRESULT item = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caps.szPname));
    // The item carries its device number: if device 0 is left out, the first entry can stand for
    // device 1.
    SendMessageA(list, CB_SETITEMDATA, item, static_cast<LPARAM>(d));
  }
  const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // If the configured device is not in the list, nothing gets selected; LoadDma then returns
    // early and StoreDma has nothing to store.
    if (static_cast<int>(SendMessageA(list, CB_GETITEMDATA, i, 0)) == m_ctx.config->m_nDriverID)
      SendMessageA(list, CB_SETCURSEL, i, 0);
  }
}

int CMMAdvancedDialog::SelectedDmaDevice() const
{
  HWND list = GetDlgItem(kDmaDevice);
  const LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? -1 : static_cast<int>(SendMessageA(list, CB_GETITEMDATA, selected, 0));
}

// Makes the selected device the configured one at once, without waiting for OK, and takes its
// paired input along, or -1 if its number lies beyond the pairing table. Only the row of the
// dialog's format is shown.
void CMMAdvancedDialog::LoadDma()
{
  CMMConfig& config = *m_ctx.config;
  m_nDmaDevice = SelectedDmaDevice();
  if (m_nDmaDevice < 0)
    return;
  config.m_nDriverID = m_nDmaDevice;
  const DevicePairing pairing = PairWaveDevices(config.Devices(), false);
  config.m_nWaveInID = m_nDmaDevice < MaxWaveDevices ? pairing.partner[m_nDmaDevice] : -1;
  config.XferProfile(0, config.m_outputProfile);
  config.XferProfile(0, config.m_inputProfile);
  const DeviceProfile& row = config.m_outputProfile[m_nFormat];
  SetEditLong(kDmaSize, row.dmaSize);
  SendDlgItemMessageA(GetHWnd(), kSizeUnit, CB_SETCURSEL, row.dmaUnit, 0);
  SetEditLong(kDmaOffset, row.offset);
  SendDlgItemMessageA(GetHWnd(), kOffsetUnit, CB_SETCURSEL, row.offsetUnit, 0);
}

// Stores for m_nDmaDevice, the device the fields were loaded for, which during a change is no
// longer the selected one. Both numbers are read before the row is touched, so a bad entry leaves
// it as it was.
bool CMMAdvancedDialog::StoreDma()
{
  CMMConfig& config = *m_ctx.config;
  if (m_nDmaDevice < 0)
    return true;
  long size = 0;
  long offset = 0;
  if (!GetEditLong(kDmaSize, &size, 1, LONG_MAX) || !GetEditLong(kDmaOffset, &offset, LONG_MIN, LONG_MAX))
    return false;
  DeviceProfile& row = config.m_outputProfile[m_nFormat];
  row.dmaSize = size;
  const LRESULT sizeUnit = SendDlgItemMessageA(GetHWnd(), kSizeUnit, CB_GETCURSEL, 0, 0);
  if (sizeUnit != CB_ERR)
    row.dmaUnit = static_cast<int>(sizeUnit);
  row.offset = offset;
  // The small form has no offset unit: the row keeps the one it has.
  const LRESULT offsetUnit = SendDlgItemMessageA(GetHWnd(), kOffsetUnit, CB_GETCURSEL, 0, 0);
  if (offsetUnit != CB_ERR)
    row.offsetUnit = static_cast<int>(offsetUnit);
  // Input and output share one set of fields, so the input row of this format becomes a copy of
  // the output row.
  config.m_inputProfile[m_nFormat] = row;
  config.XferProfile(1, config.m_outputProfile);
  config.XferProfile(1, config.m_inputProfile);
  return true;
}

// Returning false keeps the dialog open. Each value is stored as soon as it passes its check, so
// those ahead of a rejected field are already in the config.
bool CMMAdvancedDialog::OnOK()
{
  CMMConfig& config = *m_ctx.config;
  CAudConfig& engine = *m_ctx.engine;
  long scrub = 0, loops = 0, queue = 0;
  int polyphony = 0, buffers = 0;
  if (!GetEditLong(kScrub, &scrub, 1, 251))
    return false;
  config.m_lScrubMS = scrub;
  if (!GetEditLong(kFreezeFrame, &loops, 0, LONG_MAX))
    return false;
  config.m_lScrubLoops = loops;
  if (!GetEditInt(kPolyphony, &polyphony, 1, 65))
    return false;
  config.m_nMultiMix = polyphony;
  if (config.m_bLowLatency) {
    if (!GetEditLong(kQueue, &queue, 1, 1001))
      return false;
    config.m_lQueueMS = queue;
  } else {
    if (!GetEditInt(kQueue, &buffers, 2, 128))
      return false;
    config.m_nWaveOutBuffers = buffers;
    // The recording side gets the same number of buffers; the dialog has no field of its own for
    // it.
    config.m_nWaveInBuffers = buffers;
  }
  if (!StoreDma())
    return false;
  if (!IsWindowEnabled(GetDlgItem(kSimultaneous)))
    config.m_bHalfDuplex = 1;
  else
    config.m_bHalfDuplex = GetCheck(kSimultaneous) ? 0 : 1;
  config.m_bAltTiming = GetCheck(kAltTiming);
  // The small form has no sync choice: the mode stays as it is.
  const int sync = GetRadioGroup(kSyncFirst, kSyncLast);
  if (sync >= 0)
    config.m_nSmpteMode = sync;
  char folder[kFolderChars + 1];
  GetEditText(kDataDir, folder, kFolderChars);
  std::strcpy(engine.m_szDataDir, folder);
  GetEditText(kTakeDir, folder, kFolderChars);
  std::strcpy(engine.m_szTakeDir, folder);
  engine.m_bReadCache = GetCheck(kReadCache);
  engine.m_bWriteCache = GetCheck(kWriteCache);
  engine.m_bCopyOnImport = GetCheck(kCopyOnImport);
  engine.m_bSaveTakes = GetCheck(kSaveTakes);
  engine.m_bClipMix = GetCheck(kClipMix);
  if (!engine.UpdateData(1)) {
    UINT code = 0;
    // Just this error holds the dialog open; after any other failure the driver's config is still
    // updated and the dialog closes.
    if (AudGetLastError(&code, nullptr) == AudStatusEngineError && code == 0x103) {
      // A folder that cannot be made: the user picks another.
      SetFocus(GetDlgItem(kDataDir));
      return false;
    }
  }
  config.UpdateData(1);
  return true;
}

void CMMAdvancedDialog::OnHelpKey()
{
  WinHelpA(GetHWnd(), m_ctx.helpFile, HELP_CONTEXT, 2);
}

void CMMAdvancedDialog::OnCommand(int id, HWND, UINT notifyCode)
{
  switch (id) {
  case IDOK:
    if (OnOK()) {
      WinHelpA(GetHWnd(), m_ctx.helpFile, HELP_QUIT, 0);
      EndDialog(1);
    }
    break;
  case IDCANCEL:
    WinHelpA(GetHWnd(), m_ctx.helpFile, HELP_QUIT, 0);
    EndDialog(2);
    break;
  case kHelp:
    OnHelpKey();
    break;
  case kDmaDevice:
    if (notifyCode == CBN_SELCHANGE && SelectedDmaDevice() != m_nDmaDevice) {
      // LoadDma overwrites both the fields and m_nDmaDevice, so the old device's entries have to
      // be stored before it runs.
      StoreDma();
      LoadDma();
    }
    break;
  case kSaveTakes:
    EnableWindow(GetDlgItem(kTakeDir), GetCheck(kSaveTakes) != 0);
    break;
  default:
    break;
  }
}
