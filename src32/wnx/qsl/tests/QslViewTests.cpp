// The QSL view type: its saved state, the cap on the evaluation stack, and
// the built-in table's order after start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/view/QslView.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/qsl/tests/QslSongFixture.h"
#include "util/files/File.h"

namespace {

// A file in memory.
class CBytesFile : public CFile
{
public:
    long GetPosition() const override { return m_position; }
    // Any origin other than FromStart counts from the current position. No bounds are checked
    // here; a position past the end makes the next Read return 0.
    long Seek(long offset, SeekFrom from) override
    {
        m_position = from == FromStart ? offset : m_position + offset;
        return m_position;
    }
    long Read(void* buffer, long count) override
    {
        // The count is cut to what is left, so asking for 44 bytes of a 40-byte file gives 40, and
        // at the end 0.
        const long available = std::min<long>(count, static_cast<long>(bytes.size()) - m_position);
        if (available <= 0)
            return 0;
        std::memcpy(buffer, bytes.data() + m_position, static_cast<size_t>(available));
        m_position += available;
        return available;
    }
    long Write(const void* buffer, long count) override
    {
        const char* from = static_cast<const char*>(buffer);
        // Bytes go to the end whatever the position is, so writes are meant to follow one another
        // from an empty file.
        bytes.insert(bytes.end(), from, from + count);
        m_position += count;
        return count;
    }
    std::vector<char> bytes;

private:
    long m_position = 0;
};

// WINDOWPLACEMENT is three 4-byte fields, two points of 8 bytes and a rectangle of 16: 12 + 16 +
// 16 = 44.
TEST(QslViewState, IsTheWindowPlacementIn44Bytes)
{
    const HWND window = ::CreateWindowA("STATIC", "", WS_OVERLAPPED, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    CQslView view(window);
    CBytesFile file;
    ASSERT_EQ(1, view.SaveState(&file));
    ASSERT_EQ(44u, file.bytes.size());
    WINDOWPLACEMENT saved = {};
    std::memcpy(&saved, file.bytes.data(), sizeof saved);
    EXPECT_EQ(44u, saved.length);
    EXPECT_EQ(10, saved.rcNormalPosition.left);
    EXPECT_EQ(&GetQslViewFactory(), view.GetFactory());

    // Any other length, or a short record, is refused.
    CBytesFile shortFile;
    // Filled through the vector, this file still stands at position 0, so the read fails for want
    // of 4 bytes and not for its position.
    shortFile.bytes.assign(file.bytes.begin(), file.bytes.begin() + 40);
    EXPECT_EQ(0, view.LoadState(&shortFile, nullptr, 44, 0));
    // Saving left the position at 44. Without going back to the start, the refusal could come from
    // an empty read instead of the wrong length.
    file.Seek(0, CFile::FromStart);
    EXPECT_EQ(0, view.LoadState(&file, nullptr, 40, 0));
    file.Seek(0, CFile::FromStart);
    EXPECT_EQ(1, view.LoadState(&file, nullptr, 44, 0));
    ::DestroyWindow(window);
}

using QslEvalStackCap = QslSongFixture;

// The 400 levels must lie above kQslEvalStackLimit for the first half to mean anything; a higher
// limit needs a deeper expression here.
TEST_F(QslEvalStackCap, AHugeMaxEvalStackIsCappedSoDeepExpressionsEndWithError12)
{
    qsl::QslLanguageSettings().maxEvalStack = 1000000;
    std::string deep;
    for (int i = 0; i < 400; ++i)
        deep += "(+ 1 ";
    deep += "0" + std::string(400, ')');
    EXPECT_EQ("#ERROR#", run(deep.c_str()));
    EXPECT_NE(std::string::npos, lastBox().find("Error 012")) << lastBox();

    std::string allowed;
    // Each level adds 1 to the innermost 0, so the result equals the number of levels: "(+ 1 (+ 1
    // 0))" gives 2.
    for (int i = 0; i < qsl::kQslEvalStackLimit - 1; ++i)
        allowed += "(+ 1 ";
    allowed += "0" + std::string(qsl::kQslEvalStackLimit - 1, ')');
    EXPECT_EQ(std::to_string(qsl::kQslEvalStackLimit - 1) + " ", run(allowed.c_str())) << lastBox();
    // The settings outlive this test, so the usual 32 is put back for the tests that run after it.
    qsl::QslLanguageSettings().maxEvalStack = 32;
}

TEST(QslBuiltinTable, InByteOrderAfterStartUpAndEveryNameFound)
{
    PrepareQslLanguage();
    const qsl::QslBuiltin* table = qsl::QslBuiltinTable();
    EXPECT_STREQ("!=", table[0].name);
    EXPECT_STREQ("||", table[qsl::kQslBuiltinCount - 1].name);
    // Strictly less also rules out two entries of the same name.
    for (int i = 1; i < qsl::kQslBuiltinCount; ++i)
        EXPECT_LT(std::string(table[i - 1].name), std::string(table[i].name));
    // Comparing addresses shows that the lookup reaches this very entry, at both ends of the table
    // as well as in the middle.
    for (int i = 0; i < qsl::kQslBuiltinCount; ++i)
        EXPECT_EQ(&table[i], qsl::FindQslBuiltin(table[i].name)) << table[i].name;
    EXPECT_FALSE(GetQslViewFactory().IsOpen());
}

} // namespace
