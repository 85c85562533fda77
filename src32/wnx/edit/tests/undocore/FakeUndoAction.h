// An undo action for the history's tests: it keeps a done/undone state,
// answers as the test sets it, and writes what happens to it (steps and
// deletion) into a shared log.
#pragma once

#include <string>
#include <vector>

#include "src32/wnx/edit/undo/UndoAction.h"

struct FakeLog
{
    std::vector<std::string> entries;
    int deleted = 0;
};

class FakeUndoAction : public CUndoAction
{
public:
    FakeUndoAction(FakeLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~FakeUndoAction() override
    {
        m_log->entries.push_back("delete " + m_name);
        ++m_log->deleted;
    }

    const char* GetName() override { return m_name.c_str(); }
    bool CanUndo() override { return !m_undone && canUndo; }
    bool CanRedo() override { return m_undone && canRedo; }
    bool Undo() override
    {
        m_log->entries.push_back("undo " + m_name);
        if (!undoWorks)
            return false;
        m_undone = true;
        return true;
    }
    bool Redo() override
    {
        m_log->entries.push_back("redo " + m_name);
        if (!redoWorks)
            return false;
        m_undone = false;
        return true;
    }

    bool canUndo = true, canRedo = true, undoWorks = true, redoWorks = true;

private:
    FakeLog* m_log;
    std::string m_name;
    bool m_undone = false;
};
