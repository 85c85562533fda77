// The piano roll's mouse tools: CNoteTool works in the note pane and
// CValueTool in the controller pane; both add a modifier-key change and a
// timer tick to CTool's operations. Each tool button makes one pair.
#pragma once

#include "src32/wnx/shell/wndbase/Tool.h"

class CNoteTool : public CTool
{
public:
    using CTool::CTool;
    // Ctrl went down (1) or up (0) while the tool is current.
    virtual void OnModifierKey(int down) { OnModifierChange(down); }
    virtual void OnTimer(HWND, UINT_PTR) {}
};

class CValueTool : public CTool
{
public:
    using CTool::CTool;
    virtual void OnModifierKey(int down) { OnModifierChange(down); }
    virtual void OnTimer(HWND, UINT_PTR) {}
};

// The pointer with which notes are picked, moved and copied.
class CNoteToolSelect : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
};

// The pencil.
class CNoteToolDraw : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
};

// Removes the note under the pointer at a press and each note the pointer
// crosses while the button is down, each as one undo step.
class CNoteToolErase : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
};

class CNoteToolScrub : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
};

class CValueToolSelect : public CValueTool
{
public:
    using CValueTool::CValueTool;
};

class CValueToolDraw : public CValueTool
{
public:
    using CValueTool::CValueTool;
};

class CValueToolErase : public CValueTool
{
public:
    using CValueTool::CValueTool;
};

class CValueToolLine : public CValueTool
{
public:
    using CValueTool::CValueTool;
};
