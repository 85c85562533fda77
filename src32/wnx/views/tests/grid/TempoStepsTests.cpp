// The tempo changes the tools and the series write, as tables: a freehand
// stroke's runs, a straight line's rows, the linear series and tapped
// intervals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/views/track/grid/GridMapping.h"
#include "src32/wnx/views/track/tempo/TempoSteps.h"

namespace {

std::string List(const std::vector<CTempo>& tempos)
{
    std::string text;
    for (const CTempo& t : tempos)
        text += (text.empty() ? "" : " ") + std::to_string(t.GetTime()) + ":" + std::to_string(t.GetBPM());
    return text;
}

GridGeometry View()
{
    GridGeometry g;
    g.tickLeft = 0;
    g.zoomTime = 100; // 4 ticks a pixel at 480 PPQ
    g.topValue = 25000;
    g.valuePerPixel = 100;
    g.ppq = 480;
    return g;
}

TEST(TempoSteps, AStrokeOnOneRowGivesOneChangeAndValuesAreKeptInRange)
{
    std::vector<int> columns(50, 0);
    for (int x = 5; x < 40; ++x)
        columns[static_cast<size_t>(x)] = 131; // row 130: 120.00
    EXPECT_EQ("20:12000", List(FreeDrawTempos(columns.data(), 5, 39, View())));

    // Rows below 8.00 BPM store 8.00; a gap keeps the run going.
    columns.assign(50, 0);
    columns[0] = 1;   // row 0: 250.00
    columns[2] = 250; // row 249: 1.00 -> 8.00
    columns[4] = 250;
    columns[6] = 11;  // row 10: 240.00
    EXPECT_EQ("0:25000 8:800 24:24000", List(FreeDrawTempos(columns.data(), 0, 6, View())));
}

TEST(TempoSteps, ALineIsInterpolatedFromItsPressPoint)
{
    struct Case
    {
        int xs, ys, xe, ye;
        std::vector<int> rows; // columns min(xs, xe)..max
    };
    const Case cases[] = {
        {0, 0, 3, 10, {0, 3, 6, 10}},
        {3, 10, 0, 0, {0, 4, 7, 10}},
        {0, 5, 3, 5, {5, 5, 5, 5}},
        {2, 0, 2, 9, {0}}, // a vertical line: its press row
    };
    for (const Case& c : cases)
    {
        std::vector<int> rows;
        for (int x = std::min(c.xs, c.xe); x <= std::max(c.xs, c.xe); ++x)
            rows.push_back(LineRowAt(x, c.xs, c.ys, c.xe, c.ye));
        EXPECT_EQ(c.rows, rows) << c.xs << "," << c.ys << " to " << c.xe << "," << c.ye;
    }
    // A level line gives one change; a slope one per new row.
    EXPECT_EQ("0:24000", List(LineDrawTempos(0, 10, 9, 10, 0, 9, View())));
    EXPECT_EQ("0:25000 4:24700 8:24400 12:24000", List(LineDrawTempos(0, 0, 3, 10, 0, 3, View())));
}

TEST(TempoSteps, TheSeriesPlacesEachValueOnTheStraightLine)
{
    std::string up;
    for (int k = 0; k <= 20; ++k)
        up += (k ? " " : "") + std::to_string(96 * k) + ":" + std::to_string(10000 + 100 * k);
    EXPECT_EQ(up, List(RampTempos(0, 1920, 10000, 12000, 100)));

    std::string down;
    for (int k = 0; k <= 6; ++k)
        down += (k ? " " : "") + std::to_string(288 * k) + ":" + std::to_string(12000 - 300 * k);
    EXPECT_EQ(down, List(RampTempos(0, 1920, 12000, 10000, 300)));

    EXPECT_EQ("480:9000", List(RampTempos(480, 960, 9000, 9000, 100)));
    EXPECT_EQ("480:9000", List(RampTempos(480, 480, 9000, 12000, 100)));
    EXPECT_EQ("0:10000", List(RampTempos(0, 1920, 10000, 10050, 100)));
    // Many values on few ticks: only the first on each tick, begin and end
    // always.
    EXPECT_EQ("0:10000 1:10300", List(RampTempos(0, 1, 10000, 10300, 100)));
}

TEST(TempoSteps, TappedIntervalsGiveWholeBeatsPerMinuteInRange)
{
    struct Case
    {
        unsigned long interval;
        int tempo;
    };
    const Case cases[] = {{500, 12000}, {499, 12000}, {2000, 3000}, {7500, 800}, {60000, 800},
                          {240, 25000}, {100, 25000}, {0, 25000},   {1, 25000},  {333, 18000}};
    for (const Case& c : cases)
        EXPECT_EQ(c.tempo, TapIntervalTempo(c.interval)) << c.interval;
}

} // namespace
