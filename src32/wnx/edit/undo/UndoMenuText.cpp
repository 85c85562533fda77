// The texts of the Edit menu's "Undo" and "Redo" items: the word, the name
// of the action the step would take (whether or not it can), the key.
#include "src32/wnx/edit/undo/UndoHistory.h"

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The key names are short: they are read into a buffer of 16 characters.
std::string keyText(int id)
{
    char key[16] = "";
    ::LoadStringA(g_hInstance, id, key, sizeof key);
    return key;
}

void menuText(std::string& text, int prefixId, bool hasIndex, int index, int keyId)
{
    text = LoadStringPtr(g_hInstance, prefixId);
    if (hasIndex)
    {
        CUndoAction* action = GetUndoActionAt(index);
        const char* name = action ? action->GetName() : nullptr;
        if (name)
            text += name;
    }
    text += keyText(keyId);
}

} // namespace

void GetUndoMenuText(std::string& text)
{
    int index = 0;
    const bool has = GetUndoIndex(&index);
    menuText(text, IDS_UNDO_PREFIX, has, index, IDS_UNDO_KEY);
}

void GetRedoMenuText(std::string& text)
{
    int index = 0;
    const bool has = GetRedoIndex(&index);
    menuText(text, IDS_REDO_PREFIX, has, index, IDS_REDO_KEY);
}
