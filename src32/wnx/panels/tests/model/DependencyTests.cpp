// The dependency graph: links with stable indexes, aliases following each
// other before any flush, the flush's rounds, cycles, the excluded node, a
// nested flush, a failing node and the aliases' reference counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"

namespace {

// A node that logs its phases and can fail or flush again from inside.
class ProbeNode : public CDependent
{
public:
    ProbeNode(CPanelModel* panel, std::vector<std::string>* log, const char* name)
        : CDependent(panel), m_log(log), m_name(name)
    {
    }
    int GetDependentKind() const override { return KindAction; }
    int Describe(char* buffer, int size) override
    {
        if (size > 0)
            buffer[0] = '\0';
        return 0;
    }
    // The log entry comes before the failure check, so a node that refuses still shows its prepare
    // phase. A nested flush runs here, in the middle of the outer one, and its result goes to the
    // test through the pointer.
    int Prepare() override
    {
        m_log->push_back(m_name + ".prepare");
        if (failPrepare)
            return 0;
        if (nestedFlushResult)
            *nestedFlushResult = FlushDirtyList(nullptr);
        return CDependent::Prepare();
    }
    int Commit(long now) override
    {
        m_log->push_back(m_name + ".commit");
        return CDependent::Commit(now);
    }
    bool failPrepare = false;
    int* nestedFlushResult = nullptr;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

class DependencyTest : public ::testing::Test
{
protected:
    CPanelModel panel;
    std::vector<std::string> log;
};

TEST_F(DependencyTest, RemovingALinkKeepsTheLaterIndexes)
{
    ProbeNode a(&panel, &log, "a");
    ProbeNode b(&panel, &log, "b");
    ProbeNode c(&panel, &log, "c");
    ProbeNode d(&panel, &log, "d");
    // Link returns the new link's index, counted from 1, and the getters take that same index.
    EXPECT_EQ(1, a.Link(&b, CDependent::LinkInput));
    EXPECT_EQ(2, a.Link(&c, CDependent::LinkOutput));
    EXPECT_EQ(3, a.Link(&d, CDependent::LinkBoth));
    // The reverse links: input seen as output, both as both, none for output.
    EXPECT_EQ(&a, b.GetLinkedOutput(1));
    EXPECT_EQ(0, c.GetLinkCount());
    EXPECT_EQ(&a, d.GetLinkedInput(1));
    // Unlinking c empties slot 2 without moving d down from 3, so an index kept elsewhere stays
    // good. The getters also check the direction, so link 1, an input, is null as an output;
    // indexes 0 and 4 lie outside the range 1 to 3.
    a.Unlink(&c);
    EXPECT_EQ(nullptr, a.GetLinkAt(2));
    EXPECT_EQ(&b, a.GetLinkedInput(1));
    EXPECT_EQ(&d, a.GetLinkedOutput(3));
    EXPECT_EQ(nullptr, a.GetLinkedOutput(1));
    EXPECT_EQ(nullptr, a.GetLinkedInput(0));
    EXPECT_EQ(nullptr, a.GetLinkedInput(4));
}

TEST_F(DependencyTest, SettingAnAliasToItsValueQueuesNothing)
{
    CVariable* alias = panel.FindOrCreateAlias("x");
    // The test's own hold. Links count as references too, so without it the Unlink below would
    // drop the last one and delete the alias before Release.
    alias->AddRef();
    ProbeNode reader(&panel, &log, "reader");
    reader.Link(alias, CDependent::LinkInput);
    // A new alias holds 0, so writing 0 is no change: the call returns 0 and nothing is queued.
    EXPECT_EQ(0, alias->SetValue(0, 0, nullptr, 0));
    EXPECT_EQ(0, GetDirtyCount());
    // The second argument 0 leaves the change queued: the alias and its reader make the count 2
    // until FlushDirtyList runs. With 1, as in the cycle test, the list is empty when the call
    // returns.
    EXPECT_EQ(1, alias->SetValue(5, 0, nullptr, 0));
    EXPECT_EQ(2, GetDirtyCount());
    EXPECT_EQ(1, FlushDirtyList(nullptr));
    EXPECT_EQ(0, GetDirtyCount());
    reader.Unlink(alias);
    alias->Release();
}

TEST_F(DependencyTest, AliasChainsSettleInOneCall)
{
    CVariable* a = panel.FindOrCreateAlias("a");
    CVariable* b = panel.FindOrCreateAlias("b");
    CVariable* c = panel.FindOrCreateAlias("c");
    for (CVariable* alias : {a, b, c})
        alias->AddRef();
    // Both directions are needed, as the test writes first at a and then at c, and the value has
    // to reach the other end each time.
    a->Link(b, CDependent::LinkBoth);
    b->Link(c, CDependent::LinkBoth);
    EXPECT_EQ(1, a->SetValue(9, 0, nullptr, 0));
    EXPECT_EQ(9, b->GetValue());
    EXPECT_EQ(9, c->GetValue());
    // Back the other way: the chain stops where it finds the value.
    EXPECT_EQ(1, c->SetValue(3, 1, nullptr, 0));
    EXPECT_EQ(3, a->GetValue());
    a->Unlink(b);
    b->Unlink(c);
    for (CVariable* alias : {a, b, c})
        alias->Release();
    EXPECT_TRUE(panel.GetVariables().empty());
}

TEST_F(DependencyTest, ACycleCommitsEachNodeOnce)
{
    // Y = X + 1 and X = Y + 1: each formula writes the other's input.
    CDependent* first = CompilePanelText(&panel, "Y = X + 1", true);
    CDependent* second = CompilePanelText(&panel, "X = Y + 1", true);
    ProbeNode watcher(&panel, &log, "watcher");
    watcher.Link(panel.FindAlias("X"), CDependent::LinkInput);
    // X = 1 makes Y = 1 + 1 = 2, and Y = 2 makes X = 2 + 1 = 3. Another turn would give Y = 4, so
    // the expected 2 and 3 show that the loop stopped after one.
    panel.FindAlias("X")->SetValue(1, 1, nullptr, 0);
    EXPECT_EQ(0, GetDirtyCount());
    EXPECT_EQ(2, panel.FindAlias("Y")->GetValue());
    EXPECT_EQ(3, panel.FindAlias("X")->GetValue());
    EXPECT_EQ((std::vector<std::string>{"watcher.prepare", "watcher.commit"}), log);
    watcher.Unlink(panel.FindAlias("X"));
    DropCompiledNode(first);
    DropCompiledNode(second);
}

TEST_F(DependencyTest, TheExcludedNodeIsPreparedButNotCommitted)
{
    ProbeNode moved(&panel, &log, "moved");
    ProbeNode other(&panel, &log, "other");
    MarkDirty(&moved);
    MarkDirty(&other);
    // The argument leaves moved out of the commit phase alone; it keeps its place in the prepare
    // phase, which is over for both nodes before the first commit.
    EXPECT_EQ(1, FlushDirtyList(&moved));
    EXPECT_EQ((std::vector<std::string>{"moved.prepare", "other.prepare", "other.commit"}), log);
}

TEST_F(DependencyTest, AFlushInsideAFlushReturnsOneAndTheOuterOneHandlesTheRest)
{
    // The output link is one-sided: the node it names lives longer.
    ProbeNode late(&panel, &log, "late");
    ProbeNode outer(&panel, &log, "outer");
    int nested = -1;
    outer.nestedFlushResult = &nested;
    outer.Link(&late, CDependent::LinkOutput);
    MarkDirty(&outer);
    // Queued while the flush runs: the next round.
    outer.MarkDependentsDirty();
    EXPECT_EQ(1, FlushDirtyList(nullptr));
    EXPECT_EQ(1, nested);
    // late.commit comes after outer.commit, so the nested flush left late to the outer one. Both
    // nodes were in the list before the flush began, hence both prepares ahead of both commits.
    EXPECT_EQ((std::vector<std::string>{"outer.prepare", "late.prepare", "outer.commit", "late.commit"}), log);
}

TEST_F(DependencyTest, AFailingPrepareDropsTheRestOfTheList)
{
    ProbeNode bad(&panel, &log, "bad");
    ProbeNode after(&panel, &log, "after");
    bad.failPrepare = true;
    MarkDirty(&bad);
    MarkDirty(&after);
    // after is queued behind bad and is dropped unprepared; nothing is committed, and the list is
    // empty despite the failure.
    EXPECT_EQ(0, FlushDirtyList(nullptr));
    EXPECT_EQ(0, GetDirtyCount());
    EXPECT_EQ((std::vector<std::string>{"bad.prepare"}), log);
    // The next flush starts afresh.
    bad.failPrepare = false;
    // Neither node was marked again, so this flush finds an empty list, which counts as success.
    EXPECT_EQ(1, FlushDirtyList(nullptr));
}

TEST_F(DependencyTest, AnExpressionThatCannotEvaluateEndsTheFlush)
{
    // This makes 301 operands. The operators group to the right, so they are all stacked before
    // the first addition, more than the evaluation stack takes. Compiling still succeeds; the
    // failure shows at evaluation.
    std::string text = "a";
    for (int i = 0; i < 300; ++i)
        text += "+a";
    CDependent* deep = CompilePanelText(&panel, text.c_str(), true);
    ASSERT_NE(nullptr, deep);
    ProbeNode reader(&panel, &log, "reader");
    reader.Link(deep, CDependent::LinkInput);
    EXPECT_EQ(1, panel.FindAlias("a")->SetValue(1, 0, nullptr, 0));
    EXPECT_EQ(0, FlushDirtyList(nullptr));
    EXPECT_TRUE(log.empty());
    reader.Unlink(deep);
    DropCompiledNode(deep);
}

TEST_F(DependencyTest, TheLastReleaseDeletesTheAliasAndTakesItOutOfTheList)
{
    CDependent* a = CompilePanelText(&panel, "Level * 2", true);
    CDependent* b = CompilePanelText(&panel, "level", true);
    CVariable* level = panel.FindAlias("LEVEL");
    ASSERT_NE(nullptr, level);
    // The expression's program item and link, and b's own hold.
    EXPECT_EQ(3, level->GetRefCount());
    DropCompiledNode(a);
    EXPECT_EQ(1, level->GetRefCount());
    EXPECT_EQ(level, panel.FindAlias("Level"));
    // This drops the last hold and deletes the alias, so level must not be used from here on and
    // the check looks it up by name.
    DropCompiledNode(b);
    EXPECT_EQ(nullptr, panel.FindAlias("Level"));
}

TEST_F(DependencyTest, TheAliasListStaysSortedWithoutRegardToCase)
{
    std::vector<CDependent*> held;
    for (const char* name : {"delta", "Alpha", "charlie", "BRAVO"})
        held.push_back(CompilePanelText(&panel, name, true));
    std::vector<std::string> names;
    for (CVariable* alias : panel.GetVariables())
        names.push_back(alias->GetName());
    // The nodes were created in another order, delta first. Each name keeps the case it was
    // written in.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "BRAVO", "charlie", "delta"}), names);
    char text[32];
    held[0]->GetText(text, sizeof text);
    EXPECT_STREQ("delta = 0", text);
    for (CDependent* node : held)
        DropCompiledNode(node);
}

} // namespace
