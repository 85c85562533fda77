// The forEachEvent walk: a script body run once for every selected event
// as one undoable edit command, the event seen through the predefined
// event variables, and the built-ins that delete and insert events.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/qsl/core/QslValue.h"

class CEvent;

namespace qsl {
struct QslScope;
}

namespace qslprogram {

using qsl::QslScope;
using qsl::QslValue;

class CCmdQslForEachEvent : public CCommand, public IForEachEvent
{
public:
    CCmdQslForEachEvent(const char* body, QslScope* scope) : m_body(body), m_scope(scope) {}

    const char* GetName() override { return "QSL (forEachEvent)"; }
    const char* GetScriptName() override { return "forEachEvent"; }
    UINT GetCommandId() override { return 0; }
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* selection, CStream* stream, int index) override;

private:
    const char* m_body;
    QslScope* m_scope;
};

// Runs the body over the active selection as one step of the undo history.
// A script error in the body leaves the song as it was.
void RunQslForEachEventCommand(const char* body, QslScope* scope);

void LoadQslEventVariables(const CEvent& event, QslScope* scope);
void StoreQslEventVariables(CEvent& event, QslScope* scope);

QslValue QslForEachEvent(int n, char** args, QslScope* scope);
QslValue QslIndex(int n, char** args, QslScope* scope);
QslValue QslDelete(int n, char** args, QslScope* scope);
QslValue QslInsert(int n, char** args, QslScope* scope);

} // namespace qslprogram
