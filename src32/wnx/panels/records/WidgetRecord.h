// Widget records: one widget (a cluster with all its children) in the
// current layout or one of four older generations.
#pragma once

#include <cstdint>

class CFile;
class CPanelModel;
class CWCluster;
class CWidget;
class PanelInput;

// The sizes of a record's header and of the current generation's block.
constexpr int kWidgetHeaderSize = 20;
constexpr int kWidgetBlockSize = 196;

// Reads one record: with *widget set, that widget reads it (the root);
// else the record's factory creates the widget under parent and hands it
// back. 1 on success.
int ReadWidgetRecord(PanelInput& in, CPanelModel* panel, CWCluster* parent, CWidget** widget);
// After a tree was read: every widget of the tree whose stored ring does
// not lead back to it is left alone in that ring.
void RepairWidgetRings(CWidget* root);
