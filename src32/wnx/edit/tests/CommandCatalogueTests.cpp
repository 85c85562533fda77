// The command catalogue: the names the Undo menu shows for commands, the
// frame's building and recording of a catalogued command, and the script
// runner's recording rules; and the script arguments that commands and
// settings dialogs read.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/tests/UndoSandbox.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

class CommandCatalogue : public UndoSandbox
{
};

struct NameCase
{
    int id;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.id;
}

class CatalogueUndoNames : public CommandCatalogue, public testing::WithParamInterface<NameCase>
{
};

TEST_P(CatalogueUndoNames, FixedNamesOverrideTheMenuText)
{
    // CatalogueUndoName is called with the id alone, so the name cannot come from an open menu.
    EXPECT_STREQ(GetParam().name, CatalogueUndoName(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Ids, CatalogueUndoNames,
                         testing::Values(NameCase{872, "Split Clips"}, NameCase{873, "Combine Clips"},
                                         NameCase{877, "Clip properties"}, NameCase{231, "Split"},
                                         NameCase{123, "Mixdown Audio"}, NameCase{388, "Sort Tracks"},
                                         NameCase{0, "QSL (forEachEvent)"}));

TEST_F(CommandCatalogue, EveryRowHasOneIdAndItsScriptName)
{
    std::set<int> ids;
    for (int i = 0; i < GetCatalogueCount(); ++i)
    {
        const CatalogueEntry* entry = GetCatalogueEntry(i);
        SCOPED_TRACE(entry->className);
        // Negative ids are left out of the check, so several rows may share one. For the others,
        // insert reports false in second when the id was already seen.
        if (entry->id >= 0)
            EXPECT_TRUE(ids.insert(entry->id).second) << "an id of two rows";
        // The lookup must lead back to this very row, so two rows with the same class name would
        // fail here.
        EXPECT_EQ(entry, FindCatalogueClass(entry->className));
    }
    EXPECT_STREQ("EditCut40", FindCatalogueEntry(255)->scriptName);
    EXPECT_STREQ("CCmdInsertControllers", FindCatalogueEntry(355)->className);
    EXPECT_STREQ("", FindCatalogueEntry(386)->scriptName);
    // Rows may carry a negative id, but a lookup by -1 finds none of them.
    EXPECT_EQ(nullptr, FindCatalogueEntry(-1));
    EXPECT_EQ(nullptr, GetCatalogueEntry(GetCatalogueCount()));
}

// The built-ins that build a catalogued command, by either of its names.
struct ScriptCase
{
    const char* builtin;
    int id; // 0: no row
};

void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.builtin;
}

class CatalogueScriptNames : public CommandCatalogue, public testing::WithParamInterface<ScriptCase>
{
};

TEST_P(CatalogueScriptNames, FindTheRowOfTheirCommand)
{
    const CatalogueEntry* entry = FindCatalogueScript(GetParam().builtin);
    // An id of 0 in the case means that the name must not be found.
    if (!GetParam().id)
    {
        EXPECT_EQ(nullptr, entry);
        return;
    }
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(GetParam().id, entry->id);
}

// Two spellings may lead to one row, as both quantize names do with 258. Case matters: the same
// name in lower case finds nothing.
INSTANTIATE_TEST_SUITE_P(Builtins, CatalogueScriptNames,
                         testing::Values(ScriptCase{"EditQuantize40", 258}, ScriptCase{"EditQuantize", 258},
                                         ScriptCase{"EditControlFill", 355}, ScriptCase{"EditCut40", 255},
                                         ScriptCase{"editquantize", 0}, ScriptCase{"", 0},
                                         ScriptCase{"TrackQuantize", 0}));

TEST_F(CommandCatalogue, AnIdWhoseCommandTheCatalogueDoesNotRunRecordsNothing)
{
    // The first menu id whose row has no prompter (the frame runs that
    // command through an entry of its own).
    int elsewhere = 0;
    for (int i = 0; i < GetCatalogueCount() && !elsewhere; ++i)
        if (GetCatalogueEntry(i)->id > 0 && !GetCatalogueEntry(i)->prompt)
            elsewhere = GetCatalogueEntry(i)->id;
    // Without such a row the loop leaves 0, and the calls below would prove nothing about it.
    ASSERT_NE(0, elsewhere);
    RunCatalogueCommand(nullptr, static_cast<UINT>(elsewhere));
    RunCatalogueCommand(nullptr, 999);
    EXPECT_EQ(0, GetUndoActionCount());
}

// A stand-in for a command class: Prompt and RunFromScript succeed or not
// as the test says; it is undoable when it succeeded.
class FakeCommand : public FakeUndoAction
{
public:
    FakeCommand(FakeLog* log, bool works) : FakeUndoAction(log, "command"), m_works(works) {}
    // Assigns and returns in one step: the result goes to the caller, while m_done keeps it for
    // CanUndo.
    bool Prompt(CTrkEvtSelection*) { return m_done = m_works; }
    ScriptValue RunFromScript(CTrkEvtSelection*, const IScriptArgs& args)
    {
        // The count includes the built-in itself, so 2 means one real argument. The throw comes
        // before m_done is set, so the command stays not done.
        if (args.GetCount() != 2)
            ThrowQslArgCountError();
        m_done = m_works;
        // The value is the same whether the command worked or not, so the runner can tell the
        // difference only through CanUndo.
        return QslEmptyValue();
    }
    bool CanUndo() override { return m_done; }

private:
    bool m_works;
    bool m_done = false;
};

TEST_F(CommandCatalogue, APromptedCommandIsRecordedOnlyWhenItIsDone)
{
    // RecordOrDeleteCommand takes over the command: it ends up in the history or is deleted, so
    // the test frees nothing itself. The history's count and the log's deleted count show which of
    // the two happened.
    RecordOrDeleteCommand(PromptCommand(new FakeCommand(&log, true), nullptr));
    EXPECT_EQ(1, GetUndoActionCount());
    RecordOrDeleteCommand(PromptCommand(new FakeCommand(&log, false), nullptr));
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_EQ(1, log.deleted);
    // The command below succeeds, so only the refused append can cause its deletion. The switch is
    // turned off again before anything is checked.
    SetUndoAppendRefused(true);
    RecordOrDeleteCommand(PromptCommand(new FakeCommand(&log, true), nullptr));
    SetUndoAppendRefused(false);
    EXPECT_EQ(2, log.deleted) << "a command the history refuses is deleted";
}

TEST_F(CommandCatalogue, TheScriptRunnerRecordsADoneCommandAndDeletesTheOthers)
{
    const CScriptArgVector args({ScriptValue::OfText("Builtin"), ScriptValue::OfNumber(1)});
    EXPECT_EQ(ScriptValue::Empty, RunScriptCommand(nullptr, new FakeCommand(&log, true), args).kind);
    EXPECT_EQ(1, GetUndoActionCount());
    RunScriptCommand(nullptr, new FakeCommand(&log, false), args);
    EXPECT_EQ(1, log.deleted);

    // Only the built-in itself is passed, one value short of what the fake asks for.
    const CScriptArgVector wrong({ScriptValue::OfText("Builtin")});
    try
    {
        RunScriptCommand(nullptr, new FakeCommand(&log, true), wrong);
        ADD_FAILURE() << "no script error";
    }
    catch (const CScriptError& error)
    {
        EXPECT_EQ(ScriptErrorArgCount, error.GetCode());
    }
    // One deletion for the command that failed and one for the command that threw: the runner must
    // free the command even when the error passes through it.
    EXPECT_EQ(2, log.deleted);
    try
    {
        // The type is spelled out because a bare nullptr gives the template nothing to deduce
        // from. A null command is reported as out of memory.
        RunScriptCommand<FakeCommand>(nullptr, nullptr, args);
        ADD_FAILURE() << "no script error";
    }
    catch (const CScriptError& error)
    {
        EXPECT_EQ(ScriptErrorOutOfMemory, error.GetCode());
    }
    // Of all the runs above only the first, done command was recorded.
    EXPECT_EQ(1, GetUndoActionCount());
}

// Filling a dialog's fields from a built-in's arguments.
struct FillCase
{
    const char* what;
    std::vector<ScriptValue> args; // after the built-in itself
    int error;                     // 0: filled
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.what;
}

class ScriptFieldFill : public testing::TestWithParam<FillCase>
{
};

TEST_P(ScriptFieldFill, FillsEveryFieldOrNone)
{
    // Room for seven characters and the terminating zero.
    char name[8] = "old";
    // For the text field the value holds the address of the buffer and the last bound its size.
    // The other fields hold their number directly.
    DialogField fields[] = {
        {100, Integer, 5, 1, 10},
        {101, MbtTime, 0, 1, 480},   // the bounds of a time are its key steps
        {102, Check, 0, 0, 0},
        {103, ValueKind::Text, reinterpret_cast<INT_PTR>(name), 0, sizeof name},
    };
    // Arguments are counted from the built-in at index 0, so the first field is filled from index
    // 1.
    std::vector<ScriptValue> all{ScriptValue::OfText("Builtin")};
    all.insert(all.end(), GetParam().args.begin(), GetParam().args.end());
    const CScriptArgVector args(all);
    int error = 0;
    try
    {
        FillFieldsFromArgs(args, fields, 4);
    }
    catch (const CScriptError& e)
    {
        error = e.GetCode();
    }
    EXPECT_EQ(GetParam().error, error);
    if (error)
    {
        // In the case with a bad third argument, the valid 3 for the first field must not be
        // stored either. All arguments therefore have to be checked before the first one is
        // written.
        EXPECT_EQ(5, fields[0].value) << "nothing stored";
        EXPECT_STREQ("old", name);
        return;
    }
    EXPECT_EQ(GetParam().args[0].number, fields[0].value);
    EXPECT_EQ(GetParam().args[1].number, fields[1].value);
    EXPECT_EQ(GetParam().args[2].number, fields[2].value);
    // A longer text is cut, not refused: "a long name" becomes "a long " with its trailing space,
    // while "verse" arrives whole.
    EXPECT_EQ(GetParam().args[3].text.substr(0, 7), std::string(name));
}

ScriptValue N(long n)
{
    return ScriptValue::OfNumber(n);
}
ScriptValue T(const char* t)
{
    return ScriptValue::OfText(t);
}

// The bounds are inclusive: 10 fits the first field and 11 does not. The check field refuses 2
// although its bounds are given as 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptFieldFill,
    testing::Values(FillCase{"fits", {N(10), N(1920), N(1), T("verse")}, 0},
                    FillCase{"text cut to its buffer", {N(1), N(0), N(0), T("a long name")}, 0},
                    FillCase{"one too few", {N(10), N(1920), N(1)}, ScriptErrorArgCount},
                    FillCase{"one too many", {N(10), N(1920), N(1), T("x"), N(1)}, ScriptErrorArgCount},
                    FillCase{"above the bound", {N(11), N(0), N(0), T("x")}, ScriptErrorOutOfRange},
                    FillCase{"a late field out of range", {N(3), N(0), N(2), T("x")}, ScriptErrorOutOfRange},
                    FillCase{"a text for a number", {T("ten"), N(0), N(0), T("x")}, ScriptErrorTypes}),
    [](const testing::TestParamInfo<FillCase>& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in these names, so "one too few"
        // becomes one_too_few. Two descriptions must not turn into the same name.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ScriptArgs, AFieldAScriptCannotSetIsAnArgumentError)
{
    // The argument count is right here, so the error comes from the field's kind.
    DialogField fields[] = {{100, Custom, 0, 0, 0}};
    const CScriptArgVector args({T("Builtin"), N(1)});
    EXPECT_THROW(FillFieldsFromArgs(args, fields, 1), CScriptError);
}

TEST(ScriptArgs, NumbersAreReadWithinTheirBounds)
{
    const CScriptArgVector args({T("Builtin"), N(-5), T("text")});
    EXPECT_EQ(-5, GetQslIntArg(args, 1, -10, 10));
    EXPECT_EQ("text", GetQslStringArg(args, 2));
    // A number read as a string is turned into its decimal text.
    EXPECT_EQ("-5", GetQslStringArg(args, 1));
    // The value -5 lies below the lower bound of 0.
    EXPECT_THROW(GetQslLongArg(args, 1, 0, 10), CScriptError);
    // The last argument has index 2, so index 3 is past the end and raises a script error instead
    // of giving a default.
    EXPECT_THROW(GetQslLongArg(args, 3, 0, 10), CScriptError);
}

} // namespace
