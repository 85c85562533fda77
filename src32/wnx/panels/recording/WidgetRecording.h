// What a panel writes into the song: the Snapshot button's "Fader
// Snapshot" (every widget's value at Now, one undo step), widget takes
// recorded while the transport plays and applied as one "Recording" step
// when it stops, and the right-click dialog that binds a widget to another
// track or output port.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CAction;
class CEvent;
class CPanelView;
class CSeq;
class CWidget;

int RunWidgetSnapshot(CPanelView* view);
// A take starts on a press while Record is on and the transport plays
// without recording the song; 1 when one started.
int StartWidgetTake(CPanelView* view, CWidget* widget);
void EndWidgetTake(CPanelView* view);
// An event a widget sent while a take runs; 1 when it was kept.
int AddWidgetTakePiece(CAction* action, int track, const CEvent& event);
// Turns the takes into one Recording step and frees them.
int RunWidgetRecordCommand(CPanelView* view);
// For the transport when playback stops: every panel's takes.
void EndPanelRecordings();
// A widget's action goes (its panel closed or reloaded): the takes drop
// the events it recorded, which only it could match against the song, and
// the running take stops muting what it sends.
void ForgetWidgetTakeAction(CAction* action);
// Applies the takes, newest first, to a song (the command's shadow song);
// 0 when a take cannot be applied.
int ApplyWidgetTakes(CSeq* song);
int WidgetTakeCount();
void FreeWidgetTakes();

// The number of the assignment dialog's edit: blanks, one sign, blanks,
// digits (none reads 0), blanks and nothing else. 0 when refused.
int ParseAssignNumber(const char* text, int* number);
void OpenWidgetAssignDialog(CPanelView* view, HWND window, CWidget* widget);
