/*
 * Binds a dialog resource to a C++ object and routes its messages to virtual methods. DoModal and
 * Create pass the object as the creation parameter. StaticDialogProc stores it in the window's
 * user data on WM_INITDIALOG and from then on hands each message to Route, which picks the virtual
 * method. The current dialog's handle and the F1 hook are shared by the whole process, so DoModal
 * saves and restores them around the nested message loop. The control helpers need m_hWnd, which
 * is set just before OnInitDialog runs.
 */
#include "audio/engine/dialogs/AudConfigDialog.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "util/window/CenterWindow.h"

namespace {

// The dialog F1 addresses, and the F1 hook (one per process).
HWND g_hCurrentDialog = nullptr;
HHOOK g_hF1Hook = nullptr;

// Longest number text read from a field.
const int kNumberText = 31;

bool KeyDown(int key)
{
  return (GetKeyState(key) & 0x8000) != 0;
}

// Turns F1 in a dialog into the help command of the current dialog.
LRESULT CALLBACK F1Hook(int code, WPARAM wParam, LPARAM lParam)
{
  // A message-filter hook also sees menu and other modal loops; those pass through untouched.
  // Returning 1 for F1 keeps the key from the dialog, which gets the posted command instead.
  if (code == MSGF_DIALOGBOX) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (message->message == WM_KEYDOWN && message->wParam == VK_F1 && !KeyDown(VK_CONTROL) &&
        !KeyDown(VK_SHIFT)) {
      PostMessageA(g_hCurrentDialog, WM_COMMAND, CAudConfigDialog::HelpCommand, 0);
      return 1;
    }
  }
  return CallNextHookEx(g_hF1Hook, code, wParam, lParam);
}

}  // namespace

CAudConfigDialog::CAudConfigDialog(HINSTANCE module, int dialogId, HWND parent)
    : m_hModule(module), m_nDialogId(dialogId), m_hWnd(nullptr), m_hWndParent(parent)
{
}

CAudConfigDialog::~CAudConfigDialog() = default;

int CAudConfigDialog::DoModal(int f1Help)
{
  // Locals hold the outer dialog's state, so nested calls unwind like a stack: when the inner
  // dialog ends, F1 goes to the outer one again.
  const HWND savedCurrent = g_hCurrentDialog;
  const HHOOK savedHook = g_hF1Hook;
  HHOOK hook = nullptr;
  if (f1Help) {
    // The module may be null because the hook procedure lies in this process and watches this
    // thread alone. If the hook cannot be installed, the dialog still runs, just without F1 help.
    hook = SetWindowsHookExA(WH_MSGFILTER, F1Hook, nullptr, GetCurrentThreadId());
    if (hook)
      g_hF1Hook = hook;
  }
  const INT_PTR result = DialogBoxParamA(m_hModule, MAKEINTRESOURCEA(m_nDialogId), m_hWndParent,
                                         StaticDialogProc, reinterpret_cast<LPARAM>(this));
  if (hook) {
    UnhookWindowsHookEx(hook);
    g_hF1Hook = savedHook;
  }
  g_hCurrentDialog = savedCurrent;
  return static_cast<int>(result);
}

HWND CAudConfigDialog::Create()
{
  return CreateDialogParamA(m_hModule, MAKEINTRESOURCEA(m_nDialogId), m_hWndParent, StaticDialogProc,
                            reinterpret_cast<LPARAM>(this));
}

void CAudConfigDialog::EndDialog(int result)
{
  ::EndDialog(m_hWnd, result);
}

HWND CAudConfigDialog::GetDlgItem(int id) const
{
  return ::GetDlgItem(m_hWnd, id);
}

// ---------------------------------------------------------------------------
// Message routing

INT_PTR CALLBACK CAudConfigDialog::StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // No C++ exception may leave into the dialog manager.
  try {
    if (message == WM_INITDIALOG) {
      CAudConfigDialog* self = reinterpret_cast<CAudConfigDialog*>(lParam);
      g_hCurrentDialog = window;
      // The creation parameter comes with this message only, so the pointer is kept with the
      // window for the later ones.
      SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
      self->m_hWnd = window;
      CenterWindow(window, FALSE);
      return self->OnInitDialog();
    }
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG. The user data is
    // still 0 then, and they are answered with 0, meaning not handled.
    CAudConfigDialog* self = reinterpret_cast<CAudConfigDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return self ? self->Route(window, message, wParam, lParam) : 0;
  } catch (...) {
    return 0;
  }
}

INT_PTR CAudConfigDialog::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
  case WM_COMMAND:
    if (LOWORD(wParam) == HelpCommand)
      OnHelpKey();
    else
      OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return 0;
  case WM_ENTERIDLE:
    // The owner learns that a dialog of ours waits for input. Without one
    // the message would go to this thread's queue, which wakes the idle
    // dialog and brings the message back at once.
    if (m_hWndParent)
      PostMessageA(m_hWndParent, WM_ENTERIDLE, wParam, reinterpret_cast<LPARAM>(window));
    return 0;
  default:
    return DialogProc(window, message, wParam, lParam);
  }
}

BOOL CAudConfigDialog::OnInitDialog()
{
  return TRUE;
}

void CAudConfigDialog::OnCommand(int, HWND, UINT) {}

void CAudConfigDialog::OnHelpKey() {}

LRESULT CAudConfigDialog::DialogProc(HWND, UINT, WPARAM, LPARAM)
{
  return 0;
}

// ---------------------------------------------------------------------------
// Controls

void CAudConfigDialog::SetEditText(int id, const char* text)
{
  SetDlgItemTextA(m_hWnd, id, text);
}

void CAudConfigDialog::GetEditText(int id, char* buffer, UINT size)
{
  GetDlgItemTextA(m_hWnd, id, buffer, static_cast<int>(size));
}

void CAudConfigDialog::SetEditLong(int id, long value)
{
  // A long has 32 bits on Windows, so the longest text, "-2147483648", takes 12 bytes with its
  // terminator.
  char text[16];
  wsprintfA(text, "%ld", value);
  SetEditText(id, text);
}

void CAudConfigDialog::SetEditInt(int id, int value)
{
  char text[16];
  wsprintfA(text, "%d", value);
  SetEditText(id, text);
}

bool CAudConfigDialog::ReadNumber(int id, long* number)
{
  // Starts out empty, so a field that cannot be read is refused below like a blank one.
  char text[kNumberText + 1] = "";
  GetDlgItemTextA(m_hWnd, id, text, sizeof text);
  const char* at = text;
  while (std::isspace(static_cast<unsigned char>(*at)))
    ++at;
  // Conversion starts at the sign while the digit check starts after it: "  -5" gives -5, but "-",
  // "5 " and "1.5" are refused.
  const char* sign = at;
  if (*at == '+' || *at == '-')
    ++at;
  if (!*at)
    return false;
  for (const char* digit = at; *digit; ++digit)
    if (!std::isdigit(static_cast<unsigned char>(*digit)))
      return false;
  // Too many digits for a long is no number the field can hold.
  errno = 0;
  *number = std::strtol(sign, nullptr, 10);
  // strtol clamps a number that does not fit and reports it only through errno, which is why errno
  // is cleared first.
  return errno != ERANGE;
}

BOOL CAudConfigDialog::GetEditLong(int id, long* value, long minimum, long limit)
{
  long number = 0;
  if (!ReadNumber(id, &number))
    return OnBadData(id);
  *value = number;
  // With minimum 1 and limit 100, 99 is accepted; 100 is refused after it was stored, so callers
  // must check the result before using the value.
  return minimum <= number && number < limit ? TRUE : OnBadData(id);
}

BOOL CAudConfigDialog::GetEditInt(int id, int* value, int minimum, int limit)
{
  long number = 0;
  // The range is checked on the long, before the cast to int.
  if (!ReadNumber(id, &number) || number < minimum || number >= limit)
    return OnBadData(id);
  *value = static_cast<int>(number);
  return TRUE;
}

BOOL CAudConfigDialog::OnBadData(int id)
{
  MessageBeep(0xFFFFFFFF);
  HWND control = GetDlgItem(id);
  SetFocus(control);
  SendMessageA(control, EM_SETSEL, 0, -1);
  return FALSE;
}

void CAudConfigDialog::SetCheck(int id, int state)
{
  CheckDlgButton(m_hWnd, id, static_cast<UINT>(state));
}

int CAudConfigDialog::GetCheck(int id)
{
  return static_cast<int>(IsDlgButtonChecked(m_hWnd, id));
}

void CAudConfigDialog::SetRadioGroup(int first, int last, int index)
{
  CheckRadioButton(m_hWnd, first, last, first + index);
}

int CAudConfigDialog::GetRadioGroup(int first, int last)
{
  // Relies on the group's buttons having consecutive ids, as SetRadioGroup does.
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
      return id - first;
  return -1;
}

void CAudConfigDialog::FillComboBox(int id, char* list)
{
  Fill(id, list, CB_RESETCONTENT, CB_ADDSTRING);
}

void CAudConfigDialog::FillListBox(int id, char* list)
{
  Fill(id, list, LB_RESETCONTENT, LB_ADDSTRING);
}

void CAudConfigDialog::Fill(int id, char* list, UINT resetMessage, UINT addMessage)
{
  HWND control = GetDlgItem(id);
  // The old items go first, so a null or empty list leaves the control empty.
  SendMessageA(control, resetMessage, 0, 0);
  if (!list || !list[0])
    return;
  // For ",Low,,High" the separator is a comma and the items added are "Low" and "High". A list
  // that forgets the leading separator loses its first character.
  const char separator = list[0];
  char* item = list + 1;
  for (;;) {
    char* end = item;
    while (*end && *end != separator)
      ++end;
    // Must be noted before the terminator is written, since afterwards a separator and the end of
    // the list look the same.
    const bool last = *end == '\0';
    *end = '\0';
    if (*item)
      SendMessageA(control, addMessage, 0, reinterpret_cast<LPARAM>(item));
    if (last)
      break;
    item = end + 1;
  }
}
