// View menu, with the DOS view keys, Colors and ToolTips.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/commands/ViewKeys.h"
#include "src32/wnx/shell/commands/ViewSwitches.h"
#include "src32/wnx/shell/layouts/LayoutDialog.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/ui/ColorsDialog.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

// The command id is also the number under which the view type is registered, so one handler serves
// each row that opens a view, and no table from id to view is needed.
void OpenView(HWND, UINT id) { OpenAppView(static_cast<int>(id)); }

// A view type can be opened once it is built and registered.
int ViewTypeAvailable(UINT id) { return FindViewFactory(static_cast<int>(id)) != nullptr; }

void AutoActivate(HWND, UINT) { ToggleAutoActivate(); }
void DosViewKeys(HWND, UINT) { ToggleDosViewKeys(); }
void ToolTips(HWND, UINT) { ToggleToolTips(); }
void TrackViewKey(HWND, UINT) { ShowTrackViewOnly(); }
// Passes the kind together with the view's command id: 302 lies in the first row of the table
// below, just as 303 does for the piano roll key. If those ids move, these two calls must follow.
void EventListKey(HWND, UINT) { ShowOnlyViewOfKind(0, 302); }
void PianoRollKey(HWND, UINT) { ShowOnlyViewOfKind(1, 303); }
void Colors(HWND frame, UINT) { DoColorsDialog(frame); }
void Layouts(HWND frame, UINT) { LayoutDialog(frame); }
void MidiActivity(HWND, UINT) { ToggleMidiActivity(); }

// OnFrameCommand would open a registered view type even without a row, but IsCommandEnabled
// answers 1 for an id that nothing claims. The OpenView rows therefore matter for their rule,
// which disables a view type that has no factory. In a range such as 302 to 304 the rule is asked
// with the actual id, so one view can be disabled while its neighbours are not. Row 310 has no
// handler and so takes its id without doing anything.
const CommandEntry kViewCommandTableRows[] = {
    {302, 304, "Event List, Piano Roll, Staff", OpenView, ViewTypeAvailable},
    {306, 308, "Tempo, Meter/Key, Markers", OpenView, ViewTypeAvailable},
    {310, 310, "(no item)", nullptr, EnabledWhenStopped},
    {314, 314, "Lyrics", OpenView, ViewTypeAvailable},
    {315, 315, "Auto Activate", AutoActivate, EnabledAlways},
    {316, 316, "DOS F6 View Keys", DosViewKeys, EnabledAlways},
    {317, 318, "Track view key", TrackViewKey, EnabledAlways},
    {319, 319, "Event list key", EventListKey, EnabledAlways},
    {320, 320, "Piano roll key", PianoRollKey, EnabledAlways},
    {321, 322, "Audio, Audio Meters", OpenView, ViewTypeAvailable},
    {323, 323, "MIDI Activity", MidiActivity, EnabledAlways},
    {324, 324, "Panel", OpenView, ViewTypeAvailable},
    {325, 325, "Layouts", Layouts, EnabledAlways},
    {414, 414, "Colors", Colors, EnabledWhenStopped},
    {417, 417, "ToolTips", ToolTips, EnabledAlways},
};

} // namespace

COMMAND_GROUP(ViewCommandGroup, kViewCommandTableRows);
