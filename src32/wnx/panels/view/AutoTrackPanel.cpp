/*
 * Clears a panel and refills it with one cluster per track that is both in the given set and in
 * the current song. Sizes come from the font metrics and the screen height, and captions and
 * aliases from resource strings with built-in fallbacks. Each track's controls are first listed as
 * rows and then turned into widgets inside its cluster, left to right across the panel. The work
 * runs as one bulk change with the view not live, and a guard object ends both states on every
 * return.
 */
#include "src32/wnx/panels/view/AutoTrackPanel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/PanelIds.h"
#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// An empty resource string counts as missing. Some results are used as snprintf formats with one
// int argument, so a replacement text must keep its single %d.
const char* autoTrackText(int id, const char* fallback)
{
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const char* found = LoadStringPtr(module, id);
    return found && *found ? found : fallback;
}


} // namespace

// Multiplies before dividing so that the integer result stays close. For a unit of 70, a 480-line
// screen gives 116, a 600-line screen 140 and a 1080-line screen 210.
int AutoPanelFaderHeight(int unit, int screenHeight)
{
    if (screenHeight < 500)
        return unit * 5 / 3;
    if (screenHeight < 700)
        return unit * 2;
    return unit * 3;
}

int AutoPanelFaderHeightForTest(int unit)
{
    return AutoPanelFaderHeight(unit, ::GetSystemMetrics(SM_CYSCREEN));
}

int AutoTrackPanel(CPanelView& view, CSet<CTrack*>& tracks)
{
    // Metrics that are not set yet fall back to 7 and 16. With these and h = 16, unit is 14 + 40 +
    // 16 = 70 and label is 45; with a fader of 210 the column is 49 wide and 32 + 210 + 210 + 45 +
    // 4 = 501 high.
    const int W = AveCharWidth > 0 ? AveCharWidth : 7;
    const int H = LineHeight > 0 ? LineHeight : 16;
    const int h = view.GetCharHeight();
    const int unit = W * 6 / 3 + H * 10 / 4 + H;
    const int label = H * 10 / 4 + H / 3;
    const int fader = AutoPanelFaderHeight(unit, ::GetSystemMetrics(SM_CYSCREEN));
    const int columnWidth = W * 6 + 7;
    const int columnHeight = h * 2 + unit * 3 + fader + label + 4;
    const int widgetWidth = W * 6;

    view.BeginBulkChange();
    view.SetLive(0);
    view.ClearPanel();
    // Declared after the view is switched off, so its destructor also covers the early returns
    // taken when a widget cannot be made.
    struct Done
    {
        CPanelView& view;
        ~Done()
        {
            view.SetLive(1);
            view.EndBulkChange();
        }
    } done{view};

    // The tracks by number, ascending.
    std::vector<std::pair<int, CTrack*>> ordered;
    // Without a song the list stays empty, and the panel ends up cleared with a result of 1.
    if (CurrentSeq)
    {
        const CIntToTrackPtrDict* songTracks = CurrentSeq->GetTracks();
        for (int i = 0; i < songTracks->GetCount(); ++i)
        {
            int number = 0;
            CTrack* track = nullptr;
            songTracks->GetAt(i, &number, &track);
            // Walking the song rather than the set supplies each track's number and drops
            // collected tracks the song does not hold.
            if (tracks.Contains(track))
                ordered.emplace_back(number, track);
        }
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const std::pair<int, CTrack*>& a, const std::pair<int, CTrack*>& b) { return a.first < b.first; });

    int x = 3;
    for (const auto& entry : ordered)
    {
        const int number = entry.first;
        CTrack* track = entry.second;
        // A negative port marks an audio track, which gets Arm in place of the Chorus and Reverb
        // knobs.
        const bool audio = track->GetPort() < 0;
        CWidget* made = CreateWidgetOfKind(WidgetCluster, &view, view.GetRootCluster());
        if (!made)
            return 0;
        auto* cluster = static_cast<CWCluster*>(made);
        // Song numbers start one below the shown ones: number 0 becomes track 1 here, in the
        // caption and in the aliases.
        cluster->SetTrackNumber(number + 1);
        char caption[64];
        const char* name = track->GetName();
        if (name && *name)
            std::snprintf(caption, sizeof caption, "%s", name);
        else
            std::snprintf(caption, sizeof caption, autoTrackText(IDS_PANEL_TRACK_N, "Track %d"), number + 1);
        cluster->SetLabel(caption);
        cluster->SetBounds(x, 3, columnWidth, columnHeight);

        struct Row
        {
            int kind;
            int labelId;
            const char* label;
            int aliasId;
            const char* alias;
            int action;
            const char* data1;
            int parameter;
            int top;
            int height;
            int low;
            int high;
            int initial;
        };
        // Tops are measured from the panel's top edge. Pan and Volume use the same tops for both
        // kinds of track, so the columns line up.
        std::vector<Row> rows;
        rows.push_back({WidgetButton, IDS_PANEL_MUTE, "Mute", IDS_PANEL_MUTE_ALIAS, "Track%dMute", ActionTrackParameter,
                        nullptr, 0, h + 2, label, 0, 127, 0});
        if (audio)
            rows.push_back({WidgetButton, IDS_PANEL_ARM, "Arm", IDS_PANEL_ARM_ALIAS, "Track%dArm",
                            ActionTrackParameter, nullptr, 3, h + label + 14, label, -1, number, -1});
        else
        {
            rows.push_back({WidgetKnob, IDS_PANEL_CHORUS, "Chorus", IDS_PANEL_CHORUS_ALIAS, "Track%dChorus",
                            ActionControl, "93", 0, h + label + 2, unit, 0, 127, 0});
            rows.push_back({WidgetKnob, IDS_PANEL_REVERB, "Reverb", IDS_PANEL_REVERB_ALIAS, "Track%dReverb",
                            ActionControl, "91", 0, h + label + unit + 2, unit, 0, 127, 0});
        }
        rows.push_back({WidgetKnob, IDS_PANEL_PAN, "Pan", IDS_PANEL_PAN_ALIAS, "Track%dPan", ActionControl, "10", 0,
                        h + label + unit * 2 + 2, unit, 0, 127, 64});
        rows.push_back({WidgetSlider, IDS_PANEL_VOLUME, "Volume", IDS_PANEL_VOLUME_ALIAS, "Track%dVolume",
                        ActionControl, "7", 0, h + label + unit * 3 + 2, fader, 0, 127, 127});
        for (const Row& row : rows)
        {
            CWidget* widget = CreateWidgetOfKind(row.kind, &view, cluster);
            if (!widget)
                return 0;
            char alias[64];
            // For number 4 the pattern "Track%dPan" yields "Track5Pan", which then serves both the
            // value formula and the main action.
            std::snprintf(alias, sizeof alias, autoTrackText(row.aliasId, row.alias), number + 1);
            widget->SetLabel(autoTrackText(row.labelId, row.label));
            widget->SetBounds(x + 3, row.top, widgetWidth, row.height);
            widget->SetValueFormula(alias);
            widget->mainAction.Compile(row.action, nullptr, row.data1, alias, 0, row.parameter);
            widget->low = row.low;
            widget->high = row.high;
            widget->releaseValue = row.initial;
            widget->momentary = 0;
            // The link window starts as the widget's full range.
            widget->linkLow = row.low;
            widget->linkHigh = row.high;
            widget->SetValue(row.initial, 1, nullptr, 0);
            widget->SetTrackNumber(number + 1);
        }
        view.PanelTracks()[number] = track;
        // The next column starts at this cluster's right edge: 49-pixel columns begin at 3, 52 and
        // 101.
        x = cluster->bounds.right;
    }
    // The root can be fitted only once all columns exist. The refresh and flush still run with the
    // view not live, since the guard acts after the return value is set.
    view.GetRootCluster()->FitToChildren(0);
    view.RefreshTrackProperties(-1);
    FlushDirtyList(nullptr);
    return 1;
}
