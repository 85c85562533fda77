// Times a flush of the panels' dependency graph over 10,000 widgets bound
// to one alias (each widget takes the alias's value, its action is queued
// and committed) beside a plain loop setting the same values into an
// array, and prints the ratio. Usage: bench_panel_flush [widgets]
// (default 10000). Build it optimised for meaningful numbers.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTiming.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace
{
volatile long g_sink;
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    // A host without a song or ports: the actions build their events and
    // send them nowhere, so the graph's own work is what is timed.
    SetPanelHost(PanelHost());
    CPanelModel panel;
    for (int i = 0; i < count; ++i)
    {
        CWidget* slider = CreateWidgetOfKind(WidgetSlider, &panel, panel.GetRootCluster());
        slider->SetPortNumber(0);
        slider->mainAction.Compile(ActionControl, "1", "7", "Level", 0, 0);
        slider->SetValueFormula("Level");
    }
    CVariable* level = panel.FindAlias("Level");
    int value = 0;
    const double flush = SecondsPerCall([&] {
        value = (value + 1) & 127;
        level->SetValue(value, 1, nullptr, 0);
    });
    std::vector<int> plain(static_cast<size_t>(count));
    int plainValue = 0;
    const double loop = SecondsPerCall([&] {
        plainValue = (plainValue + 1) & 127;
        for (int& v : plain)
            v = plainValue;
        g_sink = plain[static_cast<size_t>(count) / 2];
    });
    std::printf("flush over %d widgets bound to one alias: %.3f ms\n", count, flush * 1000.0);
    std::printf("plain loop setting the same values:        %.3f ms\n", loop * 1000.0);
    std::printf("ratio: %.1f\n", loop > 0 ? flush / loop : 0.0);
    return 0;
}
