// The track view's stored state: damaged "ParamsLayout" values fall back
// to the default table, the 60-byte view record round trip, and the
// display options kept across a restart.
#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "src32/wnx/views/track/TrackViewRecord.h"
#include <utility>

#include <vector>

#include "util/files/File.h"

namespace {

const char kTrackViewKeyPath[] = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0\\Track View";

// Size and type come from the caller so that a value can be stored cut short or too long.
// ASSERT_EQ returns from this helper alone, so the calling test carries on after a failure here.
void StoreLayout(const void* bytes, DWORD size, DWORD type = REG_BINARY)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kTrackViewKeyPath, 0, nullptr, 0, KEY_WRITE,
                                               nullptr, &key, nullptr));
    ::RegSetValueExA(key, "ParamsLayout", 0, type, static_cast<const BYTE*>(bytes), size);
    ::RegCloseKey(key);
}

// A file in memory for the view record.
class RecordFile : public CFile
{
public:
    long GetPosition() const override { return m_position; }
    long Seek(long offset, SeekFrom from) override
    {
        // Any origin other than FromStart and FromCurrent counts from the end of the stored bytes.
        const long base = from == FromStart ? 0 : from == FromCurrent ? m_position : static_cast<long>(m_bytes.size());
        m_position = base + offset;
        return m_position;
    }
    long Read(void* buffer, long count) override
    {
        // A position past the end gives 0 rather than a negative count, which would turn into a
        // huge size in memcpy. With 60 bytes stored and the position at 50, a request for 20
        // yields 10.
        const long available = std::max(0L, static_cast<long>(m_bytes.size()) - m_position);
        const long n = std::min(count, available);
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    long Write(const void* buffer, long count) override
    {
        // The buffer grows only when the write runs past its end, so Size() is the furthest byte
        // ever written and does not shrink when earlier bytes are overwritten after a Seek.
        if (m_bytes.size() < static_cast<size_t>(m_position + count))
            m_bytes.resize(static_cast<size_t>(m_position + count));
        std::memcpy(m_bytes.data() + m_position, buffer, static_cast<size_t>(count));
        m_position += count;
        return count;
    }
    long Size() const { return static_cast<long>(m_bytes.size()); }

private:
    std::vector<unsigned char> m_bytes;
    long m_position = 0;
};

class TrackViewSettings : public TrackViewFixture
{
};

// Leaves copies of a column table in the stack below its caller, starting
// shift words into the table, so that a table read there without being
// filled would hold a sound layout at one of the shifts.
__attribute__((noinline)) void LeaveLayoutOnTheStack(const TrackColumn* layout, int shift)
{
    const int words = static_cast<int>(sizeof(TrackColumn) / sizeof(int32_t)) * kTrackColumnCount;
    const auto* source = reinterpret_cast<const int32_t*>(layout);
    // Nothing reads this array, so volatile is what keeps the stores from being dropped. Its 4096
    // bytes cover a stretch of stack that the next call made by the same caller will use again.
    volatile int32_t fill[1024];
    for (int i = 0; i < 1024; ++i)
        fill[i] = source[(i + shift) % words];
}

// Each case stores one faulty table and then opens a new view on it, so the value must be written
// before OpenView. The result is compared byte for byte with the default table.
TEST_F(TrackViewSettings, DamagedLayoutsGiveTheDefaultTable)
{
    TrackColumn defaults[kTrackColumnCount];
    DefaultTrackColumns(defaults);
    struct Case
    {
        const char* what;
        int index, kind, width;
        DWORD size;
    } cases[] = {
        {"a short value", 0, 0, 3, 160},
        {"a long value", 0, 0, 3, 172},
        {"a repeated kind", 4, 1, 4, 168},
        {"kind 14", 13, 14, 6, 168},
        {"width 0", 2, 2, 0, 168},
    };
    for (const Case& c : cases)
    {
        unsigned char bytes[172] = {};
        TrackColumn columns[kTrackColumnCount];
        DefaultTrackColumns(columns);
        // An otherwise changed layout, so that a value taken would show.
        columns[1].m_nWidth = 20;
        // No case uses index 1, so the width of 20 set above is in each stored table and would
        // show in the comparison if the view took the value.
        columns[c.index].m_nKind = c.kind;
        columns[c.index].m_nWidth = c.width;
        std::memcpy(bytes, columns, sizeof columns);
        // The buffer is as long as the largest case, 172 bytes, so that case stores zeros behind
        // the table and does not read past the array.
        StoreLayout(bytes, c.size);
        CTrackView* view = OpenView();
        ASSERT_NE(nullptr, view) << c.what;
        EXPECT_EQ(0, std::memcmp(defaults, view->m_aColumns, sizeof defaults)) << c.what;
        EXPECT_EQ(97, view->m_nSplitCols) << c.what;
        ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
        // The old view has to be gone before the next case, or the next check could look at a
        // table loaded from an earlier value.
        Pump();
        ASSERT_EQ(nullptr, TheTrackView);
    }
    // A sound layout is taken, its edges recomputed.
    TrackColumn good[kTrackColumnCount];
    DefaultTrackColumns(good);
    good[1].m_nWidth = 20;
    // The stored edge is deliberately absurd. With column 1 widened to 20 the edge of column 5
    // comes out as 41, so a view that kept the stored 999 would fail below.
    good[5].m_nX = 999;
    StoreLayout(good, sizeof good);
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(20, view->m_aColumns[1].m_nWidth);
    EXPECT_EQ(41, view->m_aColumns[5].m_nX);
}

// A value of another size is answered with its size and no bytes: the
// table must not be taken from whatever the stack held.
TEST_F(TrackViewSettings, ALayoutOfAnotherSizeGivesTheDefaultsWhateverTheStackHeld)
{
    // The view is opened before the value is stored, which leaves LoadSettings as the one call
    // under test and lets it run straight after the stack has been filled.
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    TrackColumn defaults[kTrackColumnCount];
    DefaultTrackColumns(defaults);
    TrackColumn changed[kTrackColumnCount];
    DefaultTrackColumns(changed);
    changed[1].m_nWidth = 20;
    unsigned char bytes[172] = {};
    std::memcpy(bytes, changed, sizeof changed);
    StoreLayout(bytes, sizeof bytes);
    const int words = static_cast<int>(sizeof changed) / static_cast<int>(sizeof(int32_t));
    // The fill repeats with the length of the table, so one pass over all word offsets lines a
    // sound table up with wherever an int32_t-aligned local array may lie.
    for (int shift = 0; shift < words; ++shift)
    {
        // This must stay directly before LoadSettings, since a call between the two could
        // overwrite the prepared stack.
        LeaveLayoutOnTheStack(changed, shift);
        view->LoadSettings();
        ASSERT_EQ(0, std::memcmp(defaults, view->m_aColumns, sizeof defaults)) << "shift " << shift;
    }
}

TEST_F(TrackViewSettings, TheViewRecordRoundTripsAndOtherLengthsAreRefused)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    view->m_nSplitCols = 50;
    view->SetTimeZoom(14);
    view->SetRowZoom(3);
    view->m_snap.on = false;
    RecordFile file;
    ASSERT_EQ(1, view->SaveState(&file));
    EXPECT_EQ(60, file.Size());

    // Each saved setting is moved to another value first (50 to 97, 14 to 10, 3 to 2, off to on),
    // so the checks after loading can pass only if the record brought the values back.
    view->m_nSplitCols = 97;
    view->SetTimeZoom(10);
    view->SetRowZoom(2);
    view->m_snap.on = true;
    file.Seek(0, CFile::FromStart);
    EXPECT_EQ(1, view->LoadState(&file, nullptr, 60, 1));
    EXPECT_EQ(50, view->m_nSplitCols);
    EXPECT_EQ(50, view->m_nSplitColsSaved);
    EXPECT_EQ(14, view->m_nZoomTime);
    EXPECT_EQ(3, view->m_nZoomRows);
    EXPECT_FALSE(view->m_snap.on);
    // The check box must follow the loaded flag, not just the member behind it.
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(view->m_hwndSnap, BM_GETCHECK, 0, 0));

    file.Seek(0, CFile::FromStart);
    EXPECT_EQ(0, view->LoadState(&file, nullptr, 59, 1));
    EXPECT_EQ(0, view->LoadState(&file, nullptr, 64, 1));
    EXPECT_EQ(14, view->m_nZoomTime);

    // Splitter positions out of range are clamped.
    TrackViewRecord record = {};
    // The saved bytes serve as a template, so that the records below differ from an accepted one
    // in the splitter position alone.
    file.Seek(0, CFile::FromStart);
    ASSERT_EQ(60, file.Read(&record, sizeof record));
    // In each pair the first number is stored and the second expected: 500 comes back as 97 and -4
    // as 0, and the load itself still succeeds.
    for (const auto& c : {std::make_pair(500, 97), std::make_pair(-4, 0)})
    {
        record.splitCols = c.first;
        RecordFile again;
        again.Write(&record, sizeof record);
        again.Seek(0, CFile::FromStart);
        EXPECT_EQ(1, view->LoadState(&again, nullptr, 60, 1));
        EXPECT_EQ(c.second, view->m_nSplitCols);
    }
}

TEST_F(TrackViewSettings, DisplayOptionsSurviveARestart)
{
    CTrackView* view = OpenView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, view->m_bVerticalRules);
    EXPECT_EQ(1, view->m_bDrawClipNames);
    EXPECT_EQ(0, view->m_bSetNowOnRightClick);
    // Both options are flipped away from the defaults checked above, so a restarted view that
    // merely used its defaults would fail.
    view->m_bSetNowOnRightClick = 1;
    view->m_bDrawClipNames = 0;
    // The restart hands back a view pointer of its own, and the old one must not be used after
    // this call.
    view = RestartView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, view->m_bSetNowOnRightClick);
    EXPECT_EQ(0, view->m_bDrawClipNames);
}

} // namespace
