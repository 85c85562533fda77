/*
 * Adapts program commands of several signatures to the one handler signature the script table
 * takes. The templates receive the command as a template argument, so a table row can name a plain
 * function. Arguments go in as unevaluated texts wrapped in CQslScriptArgs, and the command's
 * ScriptValue comes back through toQslValue; the file commands instead evaluate their one name
 * here and answer 1 or 0.
 */
#include "src32/wnx/qsl/program/QslCommandBuiltins.h"

#include <vector>

#include "src32/wnx/edit/filter/EventFilterScript.h"
#include "src32/wnx/edit/search/Search.h"
#include "src32/wnx/edit/tracks/CloneTrack.h"
#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/program/QslScriptArgs.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

namespace qslprogram {

using namespace qsl;

namespace {

QslValue toQslValue(const ScriptValue& value)
{
    switch (value.kind)
    {
    case ScriptValue::Number: return QslValue::OfInt(static_cast<int32_t>(value.number));
    case ScriptValue::Text:
    {
        char* text = QslDuplicate(value.text.c_str());
        if (!text)
            ThrowQslError(QslErrOutOfMemory, nullptr);
        return QslValue::OfText(text);
    }
    default: return QslValue::Empty();
    }
}

// Copies the pointers, not the texts, and keeps the name at index 0, so indices match those of
// args.
CQslScriptArgs argsOf(int n, char** args, QslScope* scope)
{
    return CQslScriptArgs(std::vector<const char*>(args, args + n), scope);
}

// The temporary argument object lives until the answer has been converted, so Entry may read from
// it throughout.
template <ScriptValue (*Entry)(const IScriptArgs&)>
QslValue byArgs(int n, char** args, QslScope* scope)
{
    return toQslValue(Entry(argsOf(n, args, scope)));
}

// For entries that also want the count; n includes the name at index 0.
template <ScriptValue (*Entry)(int, const IScriptArgs&)>
QslValue settings(int n, char** args, QslScope* scope)
{
    return toQslValue(Entry(n, argsOf(n, args, scope)));
}

QslValue trackClone(int n, char** args, QslScope* scope)
{
    // Named because TrackClone takes a pointer to it.
    const CQslScriptArgs scriptArgs = argsOf(n, args, scope);
    return toQslValue(TrackClone(&scriptArgs));
}

// The File commands: one file name, the answer whether the command did it.
template <bool (*Command)(const char*)>
QslValue fileCommand(int n, char** args, QslScope* scope)
{
    // The name counts too, so 2 means exactly one argument.
    if (n != 2)
        ThrowQslArgCountError(args[0]);
    const char* name = GetQslStringArg(args[1], scope);
    return QslValue::OfInt(Command(name) ? 1 : 0);
}

// Fixes the first parameter so that the function fits fileCommand.
bool saveAs(const char* name)
{
    return SaveSongFileAs(true, name);
}

} // namespace

void InstallQslCommandBuiltins()
{
    static const QslHandlerEntry kEntries[] = {
        {"FileNew", fileCommand<NewSongFromTemplate>},
        {"FileOpen", fileCommand<OpenFileCommand>},
        {"FileSaveAs", fileCommand<saveAs>},
        {"FileMerge", fileCommand<LoadMergeFile>},
        {"FileExtract", fileCommand<ExtractClipboardSong>},
        {"SettingsMetronome", settings<SettingsMetronome>},
        {"SettingsMidiThru", settings<SettingsMidiThru>},
        {"SettingsMidiOut", settings<SettingsMidiOut>},
        {"SettingsMidiIn", settings<SettingsMidiIn>},
        {"SettingsRecordFilter", settings<SettingsRecordFilter>},
        {"ResetFilter", byArgs<QslResetFilter>},
        {"SetFilterKind", byArgs<QslSetFilterKind>},
        {"SetFilterRange", byArgs<QslSetFilterRange>},
        {"GotoSearch", byArgs<QslGotoSearch>},
        {"GotoSearchNext", byArgs<QslGotoSearchNext>},
        {"TrackClone", trackClone},
    };
    SetQslBuiltinHandlers(kEntries);
}

} // namespace qslprogram
