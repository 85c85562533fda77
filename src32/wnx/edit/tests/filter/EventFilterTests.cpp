// The event filters: which events pass after a reset and after the changes
// the script built-ins and the page make; a filtered edit through the
// selection taken back by Undo; the page's field table and its presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/edit/catalogue/PresetClassIds.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EventFilterScript.h"
#include "src32/wnx/edit/filter/EvtFiltDialog.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/filter/EvtFiltPreset.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/selection/UseEventFilterScope.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tests/filter/FilterTestSong.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ui/PresetRowShot.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/ui/PersistBytes.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/GenPropPage.h"
#include "tests/support/shots/WindowShot.h"

using namespace filtertest;

namespace {

// Fills a small song with events of many kinds, changes the live filter records by direct writes,
// script calls or dialog input, and checks what passes, what is stored and what an edit touches.
// The filter records and the page's field table are global, so EventFilterTest resets the filters
// before and after a test. The preset tests move values from record to field table to saved bytes
// and back. The page tests queue their dialog steps first, because the dialog call blocks until
// the script closes it.
ScriptValue Num(long v)
{
    return ScriptValue::OfNumber(v);
}

// (built-in a b c ...) as the script hands it over.
CScriptArgVector Call(std::vector<long> values)
{
    std::vector<ScriptValue> args{ScriptValue::OfText("built-in")};
    for (long v : values)
        args.push_back(Num(v));
    return CScriptArgVector(args);
}

// Writes straight into the live filter record, without the bounds checks of the script built-ins.
// All three words are replaced, so an exclude left by an earlier call cannot linger.
void SetRange(int which, int range, int low, int high, int exclude)
{
    EventFilterRangeWords* r = GetEventFilterRange(GetEventFilter(which), range);
    *r = {low, high, exclude};
}

// One of every kind the filter tells apart, at times on beats 1 and 2 of a
// 4/4 song at 480 ticks a quarter note.
NamedEvents FilterEvents()
{
    // Bank -1 stands for a patch without a bank. The bank range counts it as 0 and real banks from
    // 1, so this event passes 0..0 and the one with bank 3 passes 1..16384.
    CEvent patch(CEvent::Patch, -1, 5);
    CEvent bank(CEvent::Patch, 3, 7);
    // D0 is the one note shorter than 100 ticks, and ch10 is channel 9 counted from 0. Times up to
    // 90 lie on beat 1; 480 opens beat 2. The expected strings list the names in this time order.
    return {{"C2", Note(0, 36)},
            {"C4", Note(0, 60)},
            {"C#4", Note(10, 61)},
            {"D0", Note(20, 2, 0, 50)},
            {"key20", Note(30, 20)},
            {"key101", Note(40, 101)},
            {"ch10", Note(50, 62, 9)},
            {"ch9", Note(60, 62, 8)},
            {"patch", At(70, patch)},
            {"bank3", At(80, bank)},
            {"text", At(90, CEvent(CEvent::Text, "hello"))},
            {"wheel", At(480, CEvent(CEvent::Wheel, 8192))}};
}

struct FilterCase
{
    const char* name;
    std::function<void()> set; // after a reset with include 1
    std::string passes;        // the names that pass filter 0
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure, so
// it has to stay in the namespace of FilterCase.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

const char kAll[] = "C2 C4 C#4 D0 key20 key101 ch10 ch9 patch bank3 text wheel";

// The note ranges leave patch, text and wheel events alone. With 0x80 on the low key word the
// pitch class alone decides: keys 36 and 60 pass although exclude is 1, and C#4 fails although 1
// lies in 0..5. Low above high means the same span turned round, so 100..20 passes key 20 and
// drops 2 and 101. Text passes the beat case from beat 1, as the beat range does not hold it back.
const FilterCase kFilterCases[] = {
    {"AfterAResetEverythingPasses", [] {}, kAll},
    {"PitchClassCInAnyOctave", [] { SetRange(0, FilterRangeNoteKey, 0x80 | 0, 5, 1); },
     "C2 C4 patch bank3 text wheel"},
    {"ReversedRangeMatchesBetween", [] { SetRange(0, FilterRangeNoteKey, 100, 20, 0); },
     "C2 C4 C#4 key20 ch10 ch9 patch bank3 text wheel"},
    {"ReversedRangeExcludedMatchesOutside", [] { SetRange(0, FilterRangeNoteKey, 100, 20, 1); },
     "D0 key101 patch bank3 text wheel"},
    {"ChannelsOneToNine", [] { SetRange(0, FilterRangeChannel, 0, 8, 0); },
     "C2 C4 C#4 D0 key20 key101 ch9 patch bank3 text wheel"},
    {"BankRangeNone", [] { SetRange(0, FilterRangeBank, 0, 0, 0); },
     "C2 C4 C#4 D0 key20 key101 ch10 ch9 patch text wheel"},
    {"BankRangeAnyBank", [] { SetRange(0, FilterRangeBank, 1, 16384, 0); },
     "C2 C4 C#4 D0 key20 key101 ch10 ch9 bank3 text wheel"},
    {"TextLeftOut", [] { GetEventFilter(0)[FilterKindText] = 0; },
     "C2 C4 C#4 D0 key20 key101 ch10 ch9 patch bank3 wheel"},
    {"TextLeftOutByScript", [] { QslSetFilterKind(Call({0, 1, 0})); },
     "C2 C4 C#4 D0 key20 key101 ch10 ch9 patch bank3 wheel"},
    {"ScriptExcludesShortNotes", [] { QslSetFilterRange(Call({0, 2, 0, 0, 100})); },
     "C2 C4 C#4 key20 key101 ch10 ch9 patch bank3 text wheel"},
    {"SecondBeatOnly", [] { SetRange(0, FilterRangeBeat, 2, 2, 0); }, "text wheel"},
    {"WheelsAboveCentre", [] { SetRange(0, FilterRangeWheel, 8193, 16383, 0); },
     "C2 C4 C#4 D0 key20 key101 ch10 ch9 patch bank3 text"},
};

class EventFilterTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        ASSERT_EQ(1, ResetEventFilters(-1, 1));
    }
    void TearDown() override
    {
        // The frame goes while the sandbox it was made in still stands. The selection's filter
        // flag is static, so it is switched off here too and cannot leak into the next test.
        frame.reset();
        ResetEventFilters(-1, 1);
        CTrkEvtSelection::SetUseEventFilter(0);
        ShellSandbox::TearDown();
    }

    // Asks filter 0 about each event in the stream and turns the passing ones back into names by
    // their identity strings. Two events with the same time, status and key would yield both
    // names.
    std::string Passing(CStream* stream, const NamedEvents& named)
    {
        std::string names;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (!MatchEventFilter(0, e))
                continue;
            for (const auto& n : named)
                if (DumpStreamEvent(n.second) == DumpStreamEvent(e))
                    names += (names.empty() ? "" : " ") + n.first;
        }
        return names;
    }
    // The key is read for notes alone; other kinds put 0 in its place.
    static std::string DumpStreamEvent(const CEvent& e)
    {
        // Times tell the events apart, keys the two notes at 0.
        return std::to_string(e.GetTime()) + "/" + std::to_string(e.GetMidiStatusByte()) + "/" +
               std::to_string(e.GetType() == CEvent::Note ? e.GetKey() : 0);
    }

    std::unique_ptr<CEditTestFrame> frame;
};

class EventFilterCases : public EventFilterTest, public testing::WithParamInterface<FilterCase>
{
};

TEST_P(EventFilterCases, PassTheEventsTheRangesAndKindsSay)
{
    const NamedEvents named = FilterEvents();
    CStream* stream = AddClip(frame->m_song, 1, named);
    GetParam().set();
    EXPECT_EQ(GetParam().passes, Passing(stream, named));
}

INSTANTIATE_TEST_SUITE_P(Filter, EventFilterCases, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(EventFilterTest, ResetBoundsAndBadFilterNumbers)
{
    // This pointer is read again after the reset, so the reset must work in place on the same
    // words.
    int32_t* record = GetEventFilter(1);
    SetRange(1, FilterRangeNoteVel, 5, 6, 1);
    record[FilterKindLyric] = 0;
    // Include -1 keeps the kinds.
    EXPECT_EQ(1, ResetEventFilters(1, -1));
    EXPECT_EQ(0, record[FilterKindLyric]);
    // Low and high after a reset, in the order of the range numbers. Beats start at 1, and the
    // bank range ends at 16384 rather than 16383 because its 0 means no bank.
    const int expected[EventFilterRanges][2] = {{0, 127}, {0, 127}, {0, 65535}, {0, 127}, {0, 127}, {0, 127},
                                                {0, 127}, {0, 127}, {0, 127},   {0, 16383}, {0, 15}, {1, 99},
                                                {0, 1919}, {0, 16384}, {0, 16383}, {0, 16383}, {0, 16383}, {0, 16383}};
    for (int k = 0; k < EventFilterRanges; ++k)
    {
        const EventFilterRangeWords* r = GetEventFilterRange(record, k);
        EXPECT_EQ(expected[k][0], r->low) << "range " << k;
        EXPECT_EQ(expected[k][1], r->high) << "range " << k;
        EXPECT_EQ(0, r->exclude) << "range " << k;
    }
    // -1 means all filters; 3 and -2 lie just outside what is accepted and give 0.
    EXPECT_EQ(0, ResetEventFilters(3, 1));
    EXPECT_EQ(0, ResetEventFilters(-2, 1));
    // An unknown filter number passes the event rather than blocking it.
    EXPECT_EQ(1, MatchEventFilter(7, CEvent(CEvent::Text, "x")));
    // The script ignores a filter or range out of its bounds, and raises
    // its errors for a bad count or value.
    QslSetFilterRange(Call({5, 2, 0, 0, 100}));
    // Ranges number 0 to 17, so 18 is the first one out of bounds.
    QslSetFilterRange(Call({0, 18, 0, 0, 100}));
    QslSetFilterKind(Call({0, 99, 0}));
    EXPECT_EQ(0, GetEventFilterRange(GetEventFilter(0), 2)->exclude);
    EXPECT_THROW(QslSetFilterRange(Call({0, 2, 0, 0})), CScriptError);
    EXPECT_THROW(QslSetFilterRange(Call({0, 2, 0, 0, 70000})), CScriptError);
    EXPECT_THROW(QslResetFilter(Call({0})), CScriptError);
}

// A filtered edit: only the notes the filter passes change, and Undo gives
// the song back.
TEST_F(EventFilterTest, AFilteredEditChangesOnlyMatchingNotesAndUndoes)
{
    AddClip(frame->m_song, 1, FilterEvents());
    CLoggingView* view = frame->OpenView();
    ASSERT_NE(nullptr, view);
    // Filter 0, range 2, the durations: the third number, 0, excludes the span 0..100. The note of
    // 50 ticks fails and the others, 120 ticks long, pass.
    QslSetFilterRange(Call({0, 2, 0, 0, 100}));
    view->m_selection->SelectAll();
    const std::string dump0 = DumpSong(frame->m_song);
    // The command lives outside the inner block because Undo runs after the filter scope has
    // ended.
    CTestTransposeCommand command;
    {
        // The filter is on for Execute alone. The selection still holds all events; the filter
        // decides which of them change.
        CUseEventFilterScope filtered(1);
        ASSERT_TRUE(command.Execute(view->m_selection.get()));
    }
    const std::string dump1 = DumpSong(frame->m_song);
    EXPECT_NE(std::string::npos, dump1.find("20 kind 90 key 2 vel 64 dur 50")) << "the short note stays";
    EXPECT_NE(std::string::npos, dump1.find("0 kind 90 key 61 vel 64 dur 120")) << "C4 moved up";
    // The text searched for above would also fit C#4 standing still at time 10, so the absence of
    // key 60 is what shows that C4 moved.
    EXPECT_EQ(std::string::npos, dump1.find("key 60 "));
    ASSERT_TRUE(command.Undo());
    EXPECT_EQ(dump0, DumpSong(frame->m_song));
}

// The page's table, record to fields and back, and a preset of it.
class EvtFiltPresetTest : public EventFilterTest
{
protected:
    IStream* StreamOf(const std::vector<unsigned char>& bytes)
    {
        return uitest::StreamOfBytes(bytes.data(), static_cast<ULONG>(bytes.size()));
    }
    std::vector<unsigned char> Save(CGenPropPage& page) { return uitest::SavedBytes(page.GetPersist()); }
    static std::vector<INT_PTR> Values()
    {
        std::vector<INT_PTR> values;
        for (int i = 0; i < EvtFiltFieldCount; ++i)
            values.push_back(GetEvtFiltFields()[i].value);
        return values;
    }
    CLSID PresetClass()
    {
        CEvtFiltPreset preset;
        return PresetClassIdOf(&preset);
    }
};

TEST_F(EvtFiltPresetTest, TheTableCarriesEveryWordOfTheRecordBack)
{
    int32_t* record = GetEventFilter(0);
    for (int kind = 0; kind < EventFilterKinds; ++kind)
        record[kind] = kind % 2;
    // Channel, beat and tick are set by hand below, with exclude 0. The wheel gets low 10 here,
    // which the check on field 37 relies on.
    for (int k = 0; k < EventFilterRanges; ++k)
        if (k < FilterRangeChannel || k > FilterRangeTick)
            SetRange(0, k, k + 1, k + 3, k % 2);
    // Both key words carry a bit above the key number; the fields have to bring those bits back as
    // well.
    SetRange(0, FilterRangeNoteKey, 0x80 | 2, 0x200 | 64, 1);
    SetRange(0, FilterRangeChannel, 2, 9, 0);
    SetRange(0, FilterRangeBeat, 2, 3, 0);
    SetRange(0, FilterRangeTick, 7, 900, 0);
    int32_t before[EventFilterWords];
    std::memcpy(before, record, sizeof before);
    LoadEvtFiltFields(record, 0);
    EXPECT_EQ(-8192 + 10, GetEvtFiltFields()[37].value) << "the wheel shown around its centre";
    EXPECT_EQ(3, GetEvtFiltFields()[39].value) << "channels shown from 1";
    // Wipes the record between load and store, so a word the table fails to carry would keep its
    // reset value and break the comparison.
    ResetEventFilters(0, 1);
    StoreEvtFiltFields(record);
    EXPECT_EQ(0, std::memcmp(before, record, sizeof before));
}

TEST_F(EvtFiltPresetTest, APresetRestoresAll68FieldsAndAShortOrDamagedOneIsRefused)
{
    HWND host = ::CreateWindowA("STATIC", "EvtFilt host", WS_OVERLAPPEDWINDOW, 0, 0, 900, 400, nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    ::CoInitialize(nullptr);
    {
        SetRange(0, FilterRangeNoteVel, 20, 90, 1);
        SetRange(0, FilterRangeWheel, 100, 9000, 0);
        GetEventFilter(0)[FilterKindChord] = 0;
        LoadEvtFiltFields(GetEventFilter(0), 0);
        // The page works on the shared field table, not on the record, hence the load before it.
        // The block around it makes the page go before COM is shut down and its host window is
        // destroyed.
        CGenPropPage page(PresetClass(), host, "EvtFilt", GetEvtFiltFields(), EvtFiltFieldCount, nullptr, -1);
        const RECT r = {0, 0, 860, 360};
        ASSERT_EQ(S_OK, page.Activate(host, &r, TRUE));
        const std::vector<INT_PTR> saved = Values();
        const std::vector<unsigned char> bytes = Save(page);
        ASSERT_EQ(68u * PersistedFieldSize, bytes.size());

        ResetEventFilters(0, 1);
        LoadEvtFiltFields(GetEventFilter(0), 0);
        const std::vector<INT_PTR> reset = Values();
        ASSERT_NE(saved, reset);

        // One byte short of 68 entries: the load fails and must leave the table as it was, not
        // half filled.
        std::vector<unsigned char> shortBytes(bytes.begin(), bytes.end() - 1);
        IStream* shortStream = StreamOf(shortBytes);
        EXPECT_EQ(E_FAIL, page.GetPersist()->Load(shortStream));
        shortStream->Release();
        EXPECT_EQ(reset, Values());

        // Two entries swapped: the controls no longer fit the table.
        std::vector<unsigned char> damaged = bytes;
        // Trades the first entry with the second. The length is still right, so the refusal has to
        // come from the content.
        std::swap_ranges(damaged.begin(), damaged.begin() + PersistedFieldSize, damaged.begin() + PersistedFieldSize);
        IStream* damagedStream = StreamOf(damaged);
        EXPECT_EQ(E_FAIL, page.GetPersist()->Load(damagedStream));
        damagedStream->Release();
        EXPECT_EQ(reset, Values());
        EXPECT_EQ(IDC_EF_NOTE, GetEvtFiltFields()[0].id);

        IStream* whole = StreamOf(bytes);
        EXPECT_EQ(S_OK, page.GetPersist()->Load(whole));
        whole->Release();
        EXPECT_EQ(saved, Values());
        char text[32] = "";
        ::GetDlgItemTextA(page.GetPageWindow(), IDC_EF_NOTE_VEL_LOW, text, sizeof text);
        EXPECT_STREQ("20", text);
        EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), ::IsDlgButtonChecked(page.GetPageWindow(), IDC_EF_CHORD));
        page.Deactivate();
    }
    ::CoUninitialize();
    ::DestroyWindow(host);
}

TEST(EvtFiltPresetClass, IsTheEventFiltersCollection)
{
    CEvtFiltPreset preset;
    EXPECT_STREQ(PRESET_CLASS_EVENT_FILTER, preset.GetPresetClassId());
    EXPECT_EQ(1, preset.BeforeSave());
    EXPECT_EQ(1, preset.AfterLoad());
}

// The page in the property-pages dialog, driven through its modal loop.
class EvtFiltPage : public EventFilterTest
{
};

// Its caption, its enabling, "None" and OK, and a picture of it.
TEST_F(EvtFiltPage, EditsTheFilterAndCancelKeepsIt)
{
    std::string caption;
    // Starts from the wrong outcomes, so the checks fail if the script never reaches the dialog.
    bool velocityEnabledAfterNone = true, textCheckedAfterNone = true;
    std::string missingFromRow = "no picture taken";
    // Two steps with the same caption, taken in order: the first call ends in OK, the second in
    // Cancel. The lambdas run inside the modal loop and store what they see for the checks after
    // it.
    DialogScript script({{"Event Filter - Select Some", [&](HWND dialog) {
                              caption = DialogScript::WindowText(dialog);
                              // The row of presets, a name typed into its list.
                              ::SetDlgItemTextA(dialog, 1092, "Notes only");
                              missingFromRow = presetrow::Missing(dialog, L"event-filter-page");
                              HWND page = ::FindWindowExA(dialog, nullptr, "#32770", nullptr);
                              ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_EF_NONE, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_EF_NONE)));
                              velocityEnabledAfterNone = ::IsWindowEnabled(::GetDlgItem(page, IDC_EF_NOTE_VEL_LOW)) != 0;
                              textCheckedAfterNone = ::IsDlgButtonChecked(page, IDC_EF_TEXT) == BST_CHECKED;
                              ::CheckDlgButton(page, IDC_EF_TEXT, BST_CHECKED);
                              ::SetDlgItemTextA(page, IDC_EF_CHAN_HIGH, "9");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Event Filter - Select Some", [&](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    EXPECT_EQ(1, EvtFiltDialog(nullptr, 0));
    EXPECT_EQ("Event Filter - Select Some", caption);
    EXPECT_EQ("", missingFromRow);
    EXPECT_FALSE(velocityEnabledAfterNone);
    EXPECT_FALSE(textCheckedAfterNone);
    const int32_t* record = GetEventFilter(0);
    EXPECT_EQ(0, record[FilterKindNote]);
    EXPECT_EQ(1, record[FilterKindText]);
    // The 9 typed on the page is stored as 8, as channels count from 0 in the record.
    EXPECT_EQ(8, GetEventFilterRange(const_cast<int32_t*>(record), FilterRangeChannel)->high);

    int32_t before[EventFilterWords];
    std::memcpy(before, record, sizeof before);
    EXPECT_EQ(0, EvtFiltDialog(nullptr, 0));
    EXPECT_EQ(0, std::memcmp(before, record, sizeof before));
    // 3 lies past the last filter: the call returns 0, and the script holds no further step for a
    // dialog.
    EXPECT_EQ(0, EvtFiltDialog(nullptr, 3));
}

// Replace cannot switch kinds; "All" resets its ranges and keeps its kinds;
// a single key gets a spelling.
TEST_F(EvtFiltPage, ReplaceKeepsItsKindsAndSpellsASingleKey)
{
    // One kind off and one range narrowed, to see afterwards that All undoes the range but not the
    // kind.
    GetEventFilter(FilterReplace)[FilterKindKeyAft] = 0;
    SetRange(FilterReplace, FilterRangeNoteVel, 3, 4, 0);
    bool includeEnabled = true, noneEnabled = true, keyAftRangeEnabled = true;
    DialogScript script({{"Event Filter - Replace", [&](HWND dialog) {
        HWND page = ::FindWindowExA(dialog, nullptr, "#32770", nullptr);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_EF_ALL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_EF_ALL)));
        includeEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_EF_NOTE)) != 0;
        noneEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_EF_NONE)) != 0;
        keyAftRangeEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_EF_KA_PRES_LOW)) != 0;
        ::SetDlgItemTextA(page, IDC_EF_NOTE_KEY_LOW, "D5");
        ::SetDlgItemTextA(page, IDC_EF_NOTE_KEY_HIGH, "D5");
        DialogScript::Command(dialog, IDOK);
    }}});
    EXPECT_EQ(1, EvtFiltDialog(nullptr, FilterReplace));
    EXPECT_FALSE(includeEnabled);
    EXPECT_FALSE(noneEnabled);
    EXPECT_FALSE(keyAftRangeEnabled);
    int32_t* record = GetEventFilter(FilterReplace);
    EXPECT_EQ(0, record[FilterKindKeyAft]);
    EXPECT_EQ(0, GetEventFilterRange(record, FilterRangeNoteVel)->low);
    const EventFilterRangeWords* key = GetEventFilterRange(record, FilterRangeNoteKey);
    // The page's D5 is key 62, although the events above call key 60 C4. The mask keeps 0x80, so
    // the result also shows that no pitch-class flag was set.
    EXPECT_EQ(62, key->low & 0xFF);
    EXPECT_EQ(key->low, key->high);
}

} // namespace
