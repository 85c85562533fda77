/*
 * Puts the driver's settings into a modal dialog and takes the choices back. OnInitDialog fills
 * the controls from the settings object, and Read carries rate, mono and devices the other way
 * before OK, a device change or the advanced dialog goes on. Read writes straight into the shared
 * settings, so Cancel undoes nothing here: it ends with 2, and the caller has to put the old
 * values back. The low-latency box is outside Read and is copied separately on OK and before the
 * advanced dialog.
 */
#include "audio/mmdriver/dialogs/MMConfigDialog.h"

#include <cstdio>

#include "audio/engine/entry/AudLib.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/dialogs/MMAdvancedDialog.h"
#include "audio/mmdriver/entry/MMModule.h"
#include "audio/mmdriver/profiler/DeviceProfiler.h"

namespace {

// Control ids of the IDD_MM_CONFIG template; a change here needs the same change in the resource.
enum
{
  kRateList = 1015,
  kRateLabel = 1019,
  kMono = 1022,
  kPlayList = 1014,
  kRecordList = 1016,
  kPlayLabel = 1046,
  kRecordLabel = 1047,
  kLowLatency = 1045,
  kAdvanced = 4,
  kProfile = 1023,
  kMMConfigHelp = 9
};

// The position in this table is the low part of the format index: 0 to 3 are these rates in
// stereo, 4 to 7 the same rates in mono. Index 6 is thus 44100 mono, as 6 % 4 = 2 and 6 >= 4.
const long kMMConfigRates[4] = {11025, 22050, 44100, 48000};

} // namespace

CMMConfigDialog::CMMConfigDialog(const MMDialogContext& context, HWND parent)
    : CAudConfigDialog(context.module, IDD_MM_CONFIG, parent), m_ctx(context), m_nFormat(0)
{
}

BOOL CMMConfigDialog::OnInitDialog()
{
  CMMConfig& config = *m_ctx.config;
  // An existing device decides whether the box shows mono; the stored format index is asked only
  // when there is none.
  const bool mono = m_ctx.device ? m_ctx.device->IsMono() != 0 : config.m_nFs >= 4;
  SetCheck(kMono, mono ? 1 : 0);
  SetCheck(kLowLatency, config.m_bLowLatency);
  m_nFormat = config.m_nFs & 7;
  FillRates();
  SendDlgItemMessageA(GetHWnd(), kRateList, CB_SETCURSEL, m_nFormat % 4, 0);
  // A fixed rate overrides the stored one: the list shows the device's rate and is locked. A rate
  // that is not in the table leaves the stored selection in place, but the list is locked all the
  // same.
  if (m_ctx.device && m_ctx.device->IsRateFixed()) {
    const long rate = m_ctx.device->GetSampleRate();
    for (int i = 0; i < 4; ++i) {
      if (kMMConfigRates[i] == rate) {
        SendDlgItemMessageA(GetHWnd(), kRateList, CB_SETCURSEL, i, 0);
        m_nFormat = i + (mono ? 4 : 0);
      }
    }
    EnableWindow(GetDlgItem(kRateList), FALSE);
    EnableWindow(GetDlgItem(kRateLabel), FALSE);
  }
  FillDevices();
  if (AudGetMaxTracks() != kUnlimitedTracks) {
    SetDlgItemTextA(GetHWnd(), kPlayLabel, MMLoadText(m_ctx.module, IDS_MM_PLAY_DEVICE).c_str());
    SetDlgItemTextA(GetHWnd(), kRecordLabel, MMLoadText(m_ctx.module, IDS_MM_RECORD_DEVICE).c_str());
  }
  return TRUE;
}

// Read takes the list position as the rate index, so the items must stay in table order; a sorted
// list box would break that. The resource string has to hold one conversion that fits a long.
void CMMConfigDialog::FillRates()
{
  const std::string format = MMLoadText(m_ctx.module, IDS_MM_RATE);
  SendDlgItemMessageA(GetHWnd(), kRateList, CB_RESETCONTENT, 0, 0);
  for (long rate : kMMConfigRates) {
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), rate);
    SendDlgItemMessageA(GetHWnd(), kRateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// Device ids travel as item data, not as list positions, because skipped devices would shift the
// positions. The text shows d + 1, so device 0 appears as number 1.
void CMMConfigDialog::FillDevices()
{
  const CMMConfig& config = *m_ctx.config;
  const IWaveDeviceList& devices = config.Devices();
  const std::string itemFormat = MMLoadText(m_ctx.module, IDS_MM_PLAY_ITEM);
  HWND play = GetDlgItem(kPlayList);
  SendMessageA(play, CB_RESETCONTENT, 0, 0);
  const std::string none = MMLoadText(m_ctx.module, IDS_MM_NONE);
  LRESULT item = SendMessageA(play, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
  // The first playback item means no device and carries -1, the value the settings use for it.
  SendMessageA(play, CB_SETITEMDATA, item, static_cast<LPARAM>(-1));
  for (UINT d = 0; d < devices.OutputCount(); ++d) {
    WAVEOUTCAPSA caps;
    // WAVECAPS_SYNC marks a driver that blocks while it plays a buffer, so such a device is not
    // offered.
    if (devices.OutputCaps(d, &caps) != MMSYSERR_NOERROR || (caps.dwSupport & WAVECAPS_SYNC))
      continue;
    char text[128];
    std::snprintf(text, sizeof text, itemFormat.c_str(), static_cast<int>(d + 1), caps.szPname);
    item = SendMessageA(play, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(play, CB_SETITEMDATA, item, static_cast<LPARAM>(d));
  }
  SelectData(kPlayList, config.m_nDriverID);

  const std::string recordFormat = MMLoadText(m_ctx.module, IDS_MM_RECORD_ITEM);
  HWND record = GetDlgItem(kRecordList);
  SendMessageA(record, CB_RESETCONTENT, 0, 0);
  for (UINT d = 0; d < devices.InputCount(); ++d) {
    WAVEINCAPSA caps;
    if (devices.InputCaps(d, &caps) != MMSYSERR_NOERROR)
      continue;
    char text[128];
    std::snprintf(text, sizeof text, recordFormat.c_str(), static_cast<int>(d + 1), caps.szPname);
    item = SendMessageA(record, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(record, CB_SETITEMDATA, item, static_cast<LPARAM>(d));
  }
  SelectData(kRecordList, config.m_nWaveInID);
  // Recording can be chosen only together with a playback device; OnCommand repeats this after
  // each change of selection.
  EnableWindow(record, config.m_nDriverID != -1);
}

// Without a selection the result is -1, the same value as the item for no device.
int CMMConfigDialog::SelectedData(int id) const
{
  HWND list = GetDlgItem(id);
  const LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR)
    return -1;
  return static_cast<int>(SendMessageA(list, CB_GETITEMDATA, selected, 0));
}

// An id that is not in the list selects item 0, which in the playback list is the entry for no
// device. An empty list gets -1, which clears the selection.
void CMMConfigDialog::SelectData(int id, int data)
{
  HWND list = GetDlgItem(id);
  const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
  LRESULT chosen = 0;
  for (LRESULT i = 0; i < count; ++i) {
    if (static_cast<int>(SendMessageA(list, CB_GETITEMDATA, i, 0)) == data)
      chosen = i;
  }
  SendMessageA(list, CB_SETCURSEL, count > 0 ? chosen : -1, 0);
}

void CMMConfigDialog::Read()
{
  CMMConfig& config = *m_ctx.config;
  LRESULT rate = SendDlgItemMessageA(GetHWnd(), kRateList, CB_GETCURSEL, 0, 0);
  // With nothing selected the stored rate is kept and only mono is taken anew: a stored 5 with the
  // box unchecked gives 5 % 4 = 1.
  if (rate == CB_ERR)
    rate = config.m_nFs % 4;
  m_nFormat = static_cast<int>(rate) + (GetCheck(kMono) ? 4 : 0);
  config.m_nFs = m_nFormat;
  config.m_nDriverID = SelectedData(kPlayList);
  config.m_nWaveInID = SelectedData(kRecordList);
}

void CMMConfigDialog::LoadProfiles()
{
  m_ctx.config->XferProfile(0, m_ctx.config->m_outputProfile);
  m_ctx.config->XferProfile(0, m_ctx.config->m_inputProfile);
}

void CMMConfigDialog::CloseHelp()
{
  WinHelpA(GetHWnd(), m_ctx.helpFile, HELP_QUIT, 0);
}

void CMMConfigDialog::OnHelpKey()
{
  WinHelpA(GetHWnd(), m_ctx.helpFile, HELP_CONTEXT, 1);
}

void CMMConfigDialog::OnCommand(int id, HWND, UINT notifyCode)
{
  CMMConfig& config = *m_ctx.config;
  switch (id) {
  case IDOK:
    Read();
    if (m_ctx.device) {
      const HRESULT probe = m_ctx.device->ProbeFullDuplex(1);
      // The flag is only set here, when the probe fails or the device reports half duplex; a good
      // probe leaves an earlier value alone. Read has to come first, so that the new devices are
      // already in the settings, and UpdateData after it, so that the flag is stored too.
      if (FAILED(probe) || m_ctx.device->IsHalfDuplexOperation())
        config.m_bHalfDuplex = 1;
    }
    config.m_bLowLatency = GetCheck(kLowLatency);
    config.UpdateData(1);
    CloseHelp();
    EndDialog(1);
    break;
  case IDCANCEL:
    CloseHelp();
    EndDialog(2);
    break;
  case kMMConfigHelp:
    OnHelpKey();
    break;
  case kPlayList:
  case kRecordList:
    if (notifyCode == CBN_SELCHANGE) {
      // Read comes first, so the profiles are loaded with the newly chosen devices already in the
      // settings.
      Read();
      LoadProfiles();
      EnableWindow(GetDlgItem(kRecordList), config.m_nDriverID != -1);
    }
    break;
  case kAdvanced:
    RunAdvanced();
    break;
  case kProfile:
    RunProfiler();
    break;
  default:
    break;
  }
}

// Read runs before the dialog so that it starts from the current choices and gets a fresh
// m_nFormat. It runs again afterwards, so the rate, mono and device fields match this dialog's
// controls whatever happened in between. The device is set up anew only when the result is 1.
void CMMConfigDialog::RunAdvanced()
{
  SetFocus(GetDlgItem(IDOK));
  Read();
  m_ctx.config->m_bLowLatency = GetCheck(kLowLatency);
  const int dialogId = AudGetMaxTracks() > 7 ? IDD_MM_ADVANCED : IDD_MM_ADVANCED_SMALL;
  CMMAdvancedDialog advanced(m_ctx, dialogId, m_nFormat, GetHWnd());
  // No F1 hook of its own: this dialog's hook brings F1 to it.
  const int result = advanced.DoModal(0);
  Read();
  if (result == 1 && m_ctx.device)
    m_ctx.device->ReapplySettings();
}

// The profiler needs the wave core and is skipped without one. Its block ends before the window is
// enabled again, so the profiler is destroyed while this dialog still takes no input. Enabling
// must precede SetFocus, as a control in a disabled window cannot get the focus.
void CMMConfigDialog::RunProfiler()
{
  if (!m_ctx.core)
    return;
  EnableWindow(GetHWnd(), FALSE);
  {
    CMMProfiler profiler(m_ctx.core, m_ctx.config, m_ctx.module, m_ctx.clock);
    profiler.Run(FALSE, GetHWnd());
  }
  EnableWindow(GetHWnd(), TRUE);
  SetFocus(GetDlgItem(IDOK));
  LoadProfiles();
}
