// Linked groups (widgets that move together, each mapped from the mover's
// part of its travel to its own) and radio rings (setting one member sends
// the others to their rest values). Both are rings through the widgets'
// nextLinked and nextRadio fields.
#pragma once

class CWidget;

void JoinGroup(CWidget* anchor, CWidget* widget, int fit);
int LeaveGroup(CWidget* ringMember, CWidget* widget, int refit);
int IsInGroup(CWidget* ringMember, CWidget* widget);
int GroupSize(CWidget* widget);
CWidget* OtherGroupMember(CWidget* ringMember, CWidget* widget);
void RefitGroupStarts(CWidget* ringMember);
void RefitGroupEnds(CWidget* ringMember);
void NormalizeGroupWindows(CWidget* ringMember);
// After a Shift-drag of a widget in a group: its group window is fitted so
// that the other member keeps its place against the widget's new value.
// savedLow..savedHigh is the window the widget had before the drag.
void FitDraggedGroupWindow(CWidget* dragged, CWidget* other, int savedLow, int savedHigh);
void MoveGroup(CWidget* mover, int value, int force, int skipMover);
void RestoreRadioRing(CWidget* widget);
void LeaveRadioRing(CWidget* widget);
// The most members a ring walk visits: a ring longer than the panel's
// widget count never closes and is treated as broken.
constexpr int kPanelRingWalkMax = 1 << 20;
