// A panel closed by its own widget's action: a command binding or a script
// that opens a song closes the song's views, this panel among them, while
// the widget's change, the flush and the action are still running. The
// panel must outlive them all and go once they are over.
#include <gtest/gtest.h>

#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/actions/PanelScript.h"
#include "src32/wnx/panels/model/PanelDisposal.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/tests/model/PanelTestHost.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/Widget.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace {

// A panel that tells when it is deleted.
class WatchedPanel : public CPanelModel
{
public:
    explicit WatchedPanel(int* deleted) : m_deleted(deleted) {}
    ~WatchedPanel() override { ++*m_deleted; }

private:
    int* m_deleted;
};

class PanelClosedByItsAction : public PanelTestHost
{
public:
    static PanelClosedByItsAction*& Self()
    {
        static PanelClosedByItsAction* self = nullptr;
        return self;
    }

protected:
    void SetUp() override
    {
        PanelTestHost::SetUp();
        Self() = this;
        Track(0, 2);
        closing = new WatchedPanel(&deleted);
        // A second widget reads the alias the pressed one writes back, so
        // that the write-back has something to send.
        CWidget* follower = CreateWidgetOfKind(WidgetKnob, closing, closing->GetRootCluster());
        follower->SetTrackNumber(1);
        follower->SetValueFormula("Value");
        EXPECT_EQ(CAction::CompileOk, follower->mainAction.Compile(ActionControl, nullptr, "7", "Value", 0, 0));
        button = CreateWidgetOfKind(WidgetButton, closing, closing->GetRootCluster());
        button->SetTrackNumber(1);
        button->SetValueFormula("Value");
    }
    void TearDown() override
    {
        PanelEvalScript = PanelScriptNotAvailable;
        if (!deleted)
            delete closing;
        Self() = nullptr;
        PanelTestHost::TearDown();
    }

    // What the shell does when a song is opened: the panel's window closes.
    static void CloseThePanel()
    {
        PanelClosedByItsAction* self = Self();
        DisposePanel(self->closing);
        self->deletedWhileRunning = self->deleted;
        self->sentBeforeClose = self->sent.size();
    }

    WatchedPanel* closing = nullptr;
    CWidget* button = nullptr;
    int deleted = 0;
    int deletedWhileRunning = -1;
    size_t sentBeforeClose = 0;
};

struct ClosingAction
{
    const char* what;
    int kind;
};

class PanelClosingActions : public PanelClosedByItsAction, public ::testing::WithParamInterface<ClosingAction>
{
};

TEST_P(PanelClosingActions, LeaveThePanelUntilThePressIsOverAndSendNothingMore)
{
    if (GetParam().kind == ActionCommand)
    {
        PanelHost host = GetPanelHost();
        host.RunCommand = [](unsigned) { CloseThePanel(); };
        SetPanelHost(host);
        const uint32_t scriptFileBinding = 0xFFFFu | (5u << 16);
        ASSERT_EQ(CAction::CompileOk,
                  button->mainAction.Compile(ActionCommand, nullptr, nullptr, nullptr, scriptFileBinding, 0));
    }
    else
    {
        // The script opens a song and hands back a changed value, which the
        // action writes back into the alias.
        PanelEvalScript = [](const char*, char*, int, const char*, int* value) {
            CloseThePanel();
            if (value)
                *value = 99;
            return 1;
        };
        ASSERT_EQ(CAction::CompileOk,
                  button->mainAction.Compile(ActionScript, nullptr, "(FileOpen \"x.wrk\")", nullptr, 0, 0));
    }
    sent.clear();
    button->SetValue(button->high, 1, nullptr, 0);

    EXPECT_EQ(0, deletedWhileRunning) << "the panel went while its action ran";
    EXPECT_EQ(1, deleted) << "the panel goes once the press is over";
    EXPECT_EQ(sentBeforeClose, sent.size()) << "a closed panel sends nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, PanelClosingActions,
                         ::testing::Values(ClosingAction{"binding", ActionCommand},
                                           ClosingAction{"script", ActionScript}),
                         [](const ::testing::TestParamInfo<ClosingAction>& info) { return info.param.what; });

TEST_F(PanelClosedByItsAction, APanelClosedWhileNoPanelCodeRunsGoesAtOnce)
{
    DisposePanel(closing);
    EXPECT_EQ(1, deleted);
}

} // namespace
