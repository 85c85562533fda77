// Help menu: every command is always enabled.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/commands/HelpFiles.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/startup/QuickStart.h"
#include "src32/wnx/shell/tips/TipOfTheDay.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// The topic comes from whichever view is active at the time of the call. Nothing opens without an
// active view, or when its help id is -1, which stands for no topic.
void ActiveViewHelp(HWND, UINT)
{
    CAppView* view = GetActiveAppView();
    if (!view)
        return;
    const long topic = view->GetHelpId();
    if (topic != -1)
        ShowHelpTopic(topic);
}

void Contents(HWND, UINT) { ShowHelpTopic(HelpTopicContents); }
// The command id itself is the topic number, so 453, 455 and 459 share this handler and each opens
// the topic of the same number. Renumbering one of these rows also changes the topic it opens.
void TopicOfId(HWND, UINT id) { ShowHelpTopic(id); }
void Readme(HWND, UINT) { ShowReadme(); }
void Search(HWND, UINT) { ShowHelpTopic(HelpTopicKeyword, ""); }
void HelpOnHelp(HWND, UINT) { ShowHelpTopic(HelpTopicHelpOnHelp); }
void WebSite(HWND, UINT) { OpenWebSite(); }
void Tip(HWND, UINT) { ShowTipOfTheDay(1); }
void Start(HWND, UINT) { OpenQuickStart(1); }

// The numbers 457, 461 and 463 have no row here. For the others OnFrameCommand has already stored
// the id in HelpContext by the time a handler runs.
const CommandEntry kHelpCommandTableRows[] = {
    {451, 451, "Help on the active view", ActiveViewHelp, EnabledAlways},
    {452, 452, "Help Topics", Contents, EnabledAlways},
    {453, 453, "Help topic", TopicOfId, EnabledAlways},
    {454, 454, "View README.RTF", Readme, EnabledAlways},
    {455, 455, "Help topic", TopicOfId, EnabledAlways},
    {456, 456, "Search for Help on", Search, EnabledAlways},
    {458, 458, "Help on help", HelpOnHelp, EnabledAlways},
    {459, 459, "How to Upgrade", TopicOfId, EnabledAlways},
    {460, 460, "Web Site", WebSite, EnabledAlways},
    {462, 462, "Tip of the Day", Tip, EnabledAlways},
    {464, 464, "Quick Start", Start, EnabledAlways},
};

} // namespace

COMMAND_GROUP(HelpCommandGroup, kHelpCommandTableRows);
