/*
 * Shows a command's property page through a small adapter that supplies the caption, and fills
 * combo boxes with duration names.
 */
#include "src32/wnx/edit/audio/AudioCommandPage.h"

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/shell/values/NoteDurations.h"

namespace {

// The property frame's caption: the command's name.
class CNamedCommand : public IPropPageCommand
{
public:
    explicit CNamedCommand(CCommand* command) : m_command(command) {}
    const char* GetName() const override { return m_command->GetName(); }

private:
    CCommand* m_command;
};

} // namespace

int ShowAudioCommandPage(CCommand* command, IHasPresetUI* presets, const char* templateName, DialogField* fields,
                         int count, FieldDialogHandler procedure)
{
    // The adapter borrows the command and lives on the stack, so both need to last only until the
    // page call returns.
    CNamedCommand named(command);
    return ShowCommandPropPage(presets, &named, templateName, fields, count, procedure, FrameWindow);
}

void FillDurationNames(HWND combo)
{
    // Emptying the list first keeps a second fill from doubling the names.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < GetDurationCount(); ++i)
    {
        char name[64] = "";
        LoadDurationName(i, name, sizeof name);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}
