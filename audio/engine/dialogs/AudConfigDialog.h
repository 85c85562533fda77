// CAudConfigDialog: the base of the audio drivers' dialogs. It binds a
// dialog resource of the driver library to an object, routes the dialog's
// messages to virtual operations, turns F1 into the help command, and fills
// and reads the dialog's controls, checking number fields.
//
// The F1 key reaches the current dialog: the one most recently initialised,
// restored when a nested modal dialog ends. The hook that watches for F1 is
// installed by DoModal(1) for the calling thread only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

class VLWAUD_API CAudConfigDialog
{
public:
  // The command F1 sends to the current dialog.
  enum { HelpCommand = 11024 };

  CAudConfigDialog(HINSTANCE module, int dialogId, HWND parent);
  virtual ~CAudConfigDialog();

  // Runs the dialog modally; its end code. With f1Help, F1 (without Ctrl or
  // Shift) calls OnHelpKey while it runs.
  int DoModal(int f1Help);
  // Makes the dialog modeless; its window, or null.
  HWND Create();
  void EndDialog(int result);
  HWND GetHWnd() const { return m_hWnd; }
  HWND GetHWndParent() const { return m_hWndParent; }
  HWND GetDlgItem(int id) const;

  void SetEditText(int id, const char* text);
  void GetEditText(int id, char* buffer, UINT size);
  void SetEditLong(int id, long value);
  void SetEditInt(int id, int value);
  // Accept a whole number v with minimum <= v < limit: optional white
  // space, an optional sign and digits only. GetEditLong stores the number
  // even when it is out of range; GetEditInt only when it is accepted. A
  // refused field beeps and gets the focus with its text selected.
  BOOL GetEditLong(int id, long* value, long minimum, long limit);
  BOOL GetEditInt(int id, int* value, int minimum, int limit);
  void SetCheck(int id, int state);
  int GetCheck(int id);
  // Checks button first + index of the group first..last.
  void SetRadioGroup(int first, int last, int index);
  // The index of the first checked button of the group; -1 when none is
  // checked or last < first.
  int GetRadioGroup(int first, int last);
  // Empties the control and adds the items of list: its first character is
  // the separator, empty items are skipped. The separators of list are
  // overwritten.
  void FillComboBox(int id, char* list);
  void FillListBox(int id, char* list);

protected:
  virtual BOOL OnInitDialog();
  virtual void OnCommand(int id, HWND control, UINT notifyCode);
  virtual void OnHelpKey();
  // Every message after initialisation that the base does not route.
  virtual LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Beeps and selects the field's text; FALSE.
  BOOL OnBadData(int id);

private:
  static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Fill(int id, char* list, UINT resetMessage, UINT addMessage);
  // Reads the field as a whole number; false when its text is none.
  bool ReadNumber(int id, long* number);

  HINSTANCE m_hModule;
  int m_nDialogId;
  HWND m_hWnd;
  HWND m_hWndParent;

  CAudConfigDialog(const CAudConfigDialog&) = delete;
  CAudConfigDialog& operator=(const CAudConfigDialog&) = delete;
};
