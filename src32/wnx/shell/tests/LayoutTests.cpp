// Window data: the open views written to a layout file or into the song and
// opened again in their order with their data; damaged files refused before
// anything closes; layout names checked.
#include "src32/wnx/shell/tests/LayoutFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/layouts/LayoutEditing.h"
#include "src32/wnx/shell/layouts/LayoutEntries.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/layouts/LayoutNames.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/SongViewHooks.h"
#include "src32/wnx/shell/views/ViewLoadProblem.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "util/files/File.h"

namespace {

// A test view whose saving fails.
class CFailingSaveView : public CTestView
{
public:
    using CTestView::CTestView;
    // SaveState returns nonzero on success, so this 0 makes both WriteLayoutFile and
    // WriteSongWindowData report failure while the view itself is open and otherwise normal.
    int SaveState(CFile*) override { return 0; }
};

// A test view that keeps its window's placement before its number, as the
// program's views do.
class CPlacedView : public CTestView
{
public:
    using CTestView::CTestView;
    // Writes the placement first and then the base class's 4 bytes, the order LoadState reads them
    // in. The && stops after a short placement write, so the number is not stored behind a partial
    // placement.
    int SaveState(CFile* file) override
    {
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement needs the structure's size in length before the call.
        placement.length = sizeof placement;
        ::GetWindowPlacement(GetHwnd(), &placement);
        return file->Write(&placement, sizeof placement) == static_cast<long>(sizeof placement) &&
               CTestView::SaveState(file);
    }
    // Takes exactly one placement plus the 4-byte number: 44 + 4 = 48 bytes on Windows. A record
    // of another length is refused with 0 before anything is read or the window is moved.
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override
    {
        WINDOWPLACEMENT placement = {};
        if (length != static_cast<long>(sizeof placement + 4) ||
            file->Read(&placement, sizeof placement) != static_cast<long>(sizeof placement))
            return 0;
        RestorePlacement(&placement);
        // The file now stands just past the placement, so the base class is told of the remaining
        // 4 bytes rather than the record's full length, which it would refuse.
        return CTestView::LoadState(file, guid, 4, fromLayout);
    }
};

// A test view type whose windows are View objects.
template <class View>
class CTestSubtypeFactory : public CTestViewFactory
{
public:
    // Makes the View object first and hands it to the window through the creation parameter. If no
    // window results, the object is deleted here and null is returned; otherwise it stays alive
    // with its window.
    CAppView* CreateOrActivate() override
    {
        RegisterClasses();
        auto* view = new View(this);
        CAppView* made = CreateViewWindow("DispatchTestView", "Test subtype view", reinterpret_cast<LPARAM>(view),
                                          CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, 0);
        if (!made)
            delete view;
        return made;
    }
};

// The tests below build and compare the stream by hand. It starts with a 16-byte GUID and a
// 24-byte current track record; each record is a 16-byte GUID, a 4-byte length and its data, and
// an end record without data (20 bytes) closes it. A view with its 4-byte number therefore takes
// 24 bytes. Records run from the bottom-most view to the top-most, while shown() lists the
// top-most first, as pairs of factory index and loaded number.
class LayoutFileTest : public LayoutFixture
{
};

TEST_F(LayoutFileTest, OpenViewsComeBackInTheirOrderWithTheirDataAndTheFileIsTheExactStream)
{
    // The track view stays open whatever a layout says.
    CTestView* kept = open(0, 5);
    ASSERT_NE(nullptr, kept);
    // A view that is not closable survives the closing step of a load, which is why it turns up
    // again below, next to the copy made from its own record.
    kept->m_closable = 0;
    open(1, 11);
    open(2, 22);
    open(1, 33); // on top
    s_trackNumber = 7;
    ASSERT_EQ(1, WriteLayoutFile(m_path.c_str()));

    // Built independently of the writer, so a change to the byte format, the record order or the
    // stored track number 7 fails here. Existing layout files depend on that format.
    Bytes expected = streamStart(7);
    const long states[] = {5, 11, 22, 33};
    const int types[] = {0, 1, 2, 1};
    // Record i pairs states[i] with the factory types[i]: record 3, for example, is the second
    // view of type 1 with the number 33. The data is the long's four bytes as they lie in memory.
    for (int i = 0; i < 4; ++i)
        addRecord(&expected, m_factories[types[i]].m_guid,
                  Bytes(reinterpret_cast<const unsigned char*>(&states[i]),
                        reinterpret_cast<const unsigned char*>(&states[i]) + 4));
    addRecord(&expected, kWindowEndGuid, {});
    EXPECT_EQ(expected, fileBytes());
    EXPECT_EQ(1, IsWholeWindowData(expected.data(), static_cast<long>(expected.size())));

    // Loading closes the closable views first and opens the file's, the
    // top-most last; a layout file leaves the current track alone.
    std::string error;
    EXPECT_EQ(1, LoadLayoutFile(m_path.c_str(), 0, &error)) << error;
    // The four records come back with the last one, 33, on top. The final {0, -1} is the view that
    // could not be closed: it lies under the new ones and was never given data to load, so its
    // loaded number is still -1.
    const std::vector<std::pair<int, long>> reopened = {{1, 33}, {2, 22}, {1, 11}, {0, 5}, {0, -1}};
    EXPECT_EQ(reopened, shown());
    // Still -1 although the file holds track 7: a layout file's track record is checked and
    // skipped, whereas a song's is applied (see
    // ASongReopensItsViewsSetsItsTrackAndStaysUnchanged).
    EXPECT_EQ(-1, s_trackSet);

    // With "OnLoadCloseOld" off (or keepViews) the file's views are added.
    OnLoadCloseOld = 0;
    EXPECT_EQ(1, LoadLayoutFile(m_path.c_str(), 0));
    // Nothing closes, so the file's 4 views join the 5 already open: 5 + 4 = 9. The second load,
    // with the option on again but keepViews set to 1, makes it 9 + 4 = 13.
    EXPECT_EQ(9u, shown().size());
    OnLoadCloseOld = 1;
    EXPECT_EQ(1, LoadLayoutFile(m_path.c_str(), 1));
    EXPECT_EQ(13u, shown().size());
}

TEST_F(LayoutFileTest, ViewsComeBackWhereTheyWere)
{
    CTestSubtypeFactory<CPlacedView> placed[2];
    const RECT places[2] = {{10, 20, 210, 170}, {150, 60, 450, 300}};
    for (int i = 0; i < 2; ++i)
    {
        // The two types need different GUIDs, because a record finds its factory by GUID; with
        // equal ones both records could open through the same factory.
        placed[i].m_guid.Data2 = static_cast<unsigned short>(0x4000 + i);
        RegisterViewFactory(kFirstId + 10 + i, &placed[i]);
        CTestView* view = m_frame->open(&placed[i]);
        ASSERT_NE(nullptr, view);
        view->m_state = 100 + i;
        // MoveWindow on a child window and rcNormalPosition both count from the parent's client
        // area, so the rectangles can be compared below without conversion.
        const RECT& r = places[i];
        ::MoveWindow(view->GetHwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    ASSERT_EQ(1, WriteLayoutFile(m_path.c_str()));
    CloseClosableViews();
    // With no view left, whatever the load shows must have come from the file.
    ASSERT_TRUE(m_frame->children().empty());

    EXPECT_EQ(1, LoadLayoutFile(m_path.c_str(), 0));
    const std::vector<HWND> reopened = m_frame->children();
    ASSERT_EQ(2u, reopened.size());
    for (int i = 0; i < 2; ++i)
    {
        // Children are listed top-most first and view 1 was opened last, so view i is at index 1 -
        // i: view 0 at 1, view 1 at 0.
        auto* view = static_cast<CTestView*>(GetAppView(reopened[1 - i]));
        EXPECT_EQ(&placed[i], view->GetFactory());
        EXPECT_EQ(100 + i, view->m_loadedState);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        ::GetWindowPlacement(reopened[1 - i], &placement);
        const RECT& r = placement.rcNormalPosition;
        EXPECT_EQ(places[i].left, r.left);
        EXPECT_EQ(places[i].top, r.top);
        EXPECT_EQ(places[i].right, r.right);
        EXPECT_EQ(places[i].bottom, r.bottom);
        EXPECT_TRUE(::IsWindowVisible(reopened[1 - i]));
    }
    // The factories are locals of this test and the views point to them, so the views close first,
    // then the types are unregistered, and the factories go at the end of the scope.
    CloseClosableViews();
    for (int i = 0; i < 2; ++i)
        UnregisterViewFactory(kFirstId + 10 + i);
}

TEST_F(LayoutFileTest, DamagedOrShortFilesAreRefusedBeforeAnyViewCloses)
{
    open(1, 11);
    open(2, 22);
    ASSERT_EQ(1, WriteLayoutFile(m_path.c_str()));
    // A sound file of 16 + 24 + 2 * 24 + 20 = 108 bytes; the cases below are cut or altered copies
    // of it, apart from the empty one and the long track record.
    const Bytes good = fileBytes();
    // Window handles, not just a count: a load that closed the views and opened equal ones would
    // give other handles and fail the comparison.
    const auto before = m_frame->children();

    Bytes wrongGuid = good;
    wrongGuid[0] ^= 0xFF;
    Bytes hugeLength = good;
    // Offset 56 skips the stream's GUID (16), the track record (24) and the view record's GUID
    // (16), and hits the low byte of the length. 4 becomes 255, far more than the 48 bytes that
    // follow the length field.
    hugeLength[16 + 24 + 16] = 0xFF; // the first view record's length
    // Well formed except for a track record with 8 bytes of data instead of 4. The end record is
    // there so that the refusal can come from that length alone.
    Bytes longTrack = streamStart(1);
    addRecord(&longTrack, kCurrentTrackGuid, {1, 2, 3, 4, 5, 6, 7, 8});
    addRecord(&longTrack, kWindowEndGuid, {});
    // The cuts fall in different parts of the stream: 10 bytes is inside the GUID, 30 is 14 bytes
    // into the track record's 20-byte header, and 16 + 24 + 22 leaves 2 of the first view's 4 data
    // bytes. Dropping the last 20 bytes removes exactly the end record.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"part of the GUID", Bytes(good.begin(), good.begin() + 10)},
        {"only the GUID", Bytes(good.begin(), good.begin() + 16)},
        {"cut in a header", Bytes(good.begin(), good.begin() + 30)},
        {"cut in a view's data", Bytes(good.begin(), good.begin() + 16 + 24 + 22)},
        {"no end record", Bytes(good.begin(), good.end() - 20)},
        {"end record cut", Bytes(good.begin(), good.end() - 1)},
        {"not a layout", wrongGuid},
        {"record longer than the file", hugeLength},
        {"current track of 8 bytes", longTrack},
    };
    for (const auto& c : cases)
    {
        writeFile(c.bytes);
        std::string error;
        EXPECT_EQ(0, LoadLayoutFile(m_path.c_str(), 0, &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(m_path)) << c.what << ": " << error;
        EXPECT_EQ(before, m_frame->children()) << c.what;
    }
    ::DeleteFileA(m_path.c_str());
    // A missing file is refused like a damaged one, with a message that starts with the reason and
    // again before a view closes.
    std::string error;
    EXPECT_EQ(0, LoadLayoutFile(m_path.c_str(), 0, &error));
    EXPECT_EQ(0u, error.find("Cannot read layout file: \""));
    EXPECT_EQ(before, m_frame->children());
}

TEST_F(LayoutFileTest, UnknownRecordsAreSkippedAndAViewRefusingItsDataIsNamedWhileTheViewsAfterItOpen)
{
    Bytes bytes = streamStart(3);
    GUID unknown = m_factories[0].m_guid;
    // One changed byte gives a GUID that no registered factory has.
    unknown.Data4[7] ^= 0x55;
    addRecord(&bytes, unknown, {1, 2, 3, 4, 5, 6, 7});
    addRecord(&bytes, m_factories[2].m_guid, {42, 0, 0, 0});
    addRecord(&bytes, kWindowEndGuid, {});
    writeFile(bytes);
    // A record of an unknown type does not count as a failure: the load returns 1, and the length
    // in the skipped record leads to the next one.
    EXPECT_EQ(1, LoadLayoutFile(m_path.c_str(), 0));
    EXPECT_EQ((std::vector<std::pair<int, long>>{{2, 42}}), shown());

    // A test view takes only 4 bytes: a record of 3 opens it, it refuses
    // the data and goes again; the views before and after it open, and
    // the message names it with its reason.
    Bytes refused = streamStart(3);
    addRecord(&refused, m_factories[1].m_guid, {9, 0, 0, 0});
    addRecord(&refused, m_factories[0].m_guid, {1, 2, 3});
    addRecord(&refused, m_factories[1].m_guid, {8, 0, 0, 0});
    addRecord(&refused, kWindowEndGuid, {});
    writeFile(refused);
    std::string error;
    // 0 here does not mean that nothing happened. The stream was whole, so the old views closed
    // and the good records opened; it reports that at least one view is missing, and the message
    // says which.
    EXPECT_EQ(0, LoadLayoutFile(m_path.c_str(), 0, &error));
    EXPECT_EQ((std::vector<std::pair<int, long>>{{1, 8}, {1, 9}}), shown());
    const std::string damaged = "Test view: its data in the file is damaged.\n";
    EXPECT_EQ("Not every window of the layout could be opened: \"" + m_path + "\"\n\n" + damaged, error);

    // A file of many refused records names the first dozen and counts the
    // rest.
    Bytes many = streamStart(3);
    // 15 refused records give 12 lines and a closing count of 15 - 12 = 3, which keeps the message
    // box to a bounded height.
    for (int i = 0; i < 15; ++i)
        addRecord(&many, m_factories[0].m_guid, {1, 2, 3});
    addRecord(&many, kWindowEndGuid, {});
    writeFile(many);
    EXPECT_EQ(0, LoadLayoutFile(m_path.c_str(), 0, &error));
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += damaged;
    EXPECT_EQ("Not every window of the layout could be opened: \"" + m_path + "\"\n\n" + lines + "... and 3 more.\n",
              error);
    // The views 8 and 9 of the load before were closed by this one, and none of the 15 refused
    // views was left open empty.
    EXPECT_TRUE(shown().empty());
}

// A view type of one window at most, as the track view is: a record of its
// type activates the window that is open.
class CSingleViewFactory : public CTestViewFactory
{
public:
    // Makes a window on the first call, or when the earlier one is gone, and otherwise returns the
    // same view. A load therefore cannot tell from the returned pointer alone whether the view is
    // new.
    CAppView* CreateOrActivate() override
    {
        if (!m_view || !::IsWindow(m_view->GetHwnd()))
            m_view = CTestViewFactory::CreateOrActivate();
        return m_view;
    }
    CAppView* m_view = nullptr;
};

TEST_F(LayoutFileTest, AViewThatWasOpenAndRefusesARecordStaysOpen)
{
    CSingleViewFactory single;
    single.m_guid.Data2 = 0x5002;
    RegisterViewFactory(kFirstId + 12, &single);
    CTestView* kept = m_frame->open(&single);
    ASSERT_NE(nullptr, kept);
    // Without this the load would close the view first and the record would make a new one, which
    // may rightly be removed on refusal. The case at hand is a view that was there before the
    // load.
    kept->m_closable = 0;
    const HWND keptWindow = kept->GetHwnd();
    Bytes bytes = streamStart(1);
    addRecord(&bytes, single.m_guid, {1, 2, 3});
    addRecord(&bytes, kWindowEndGuid, {});
    writeFile(bytes);
    std::string error;
    EXPECT_EQ(0, LoadLayoutFile(m_path.c_str(), 0, &error));
    EXPECT_NE(std::string::npos, error.find("Test view: its data in the file is damaged.")) << error;
    EXPECT_TRUE(::IsWindow(keptWindow)) << "the view that was open is gone";
    ::SendMessageA(m_frame->client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(keptWindow), 0);
    // The view is not closable, so the line above destroys it through the MDI client instead of
    // CloseClosableViews. Its type is unregistered after that, before the local factory goes.
    UnregisterViewFactory(kFirstId + 12);
}

// The two targets behave differently when one view cannot be saved: the layout file keeps its
// former contents, but the song loses its window data altogether. The failing view opens last, so
// views before it have been dealt with when the failure comes.
TEST_F(LayoutFileTest, AFailedWriteLeavesTheOldFileAndTheSongWithoutWindowData)
{
    open(1, 11);
    ASSERT_EQ(1, WriteLayoutFile(m_path.c_str()));
    const Bytes old = fileBytes();
    WriteSongWindowData(m_frame->song);
    ASSERT_TRUE(m_frame->song->GetBags()->Find(kWindowDataBagName, nullptr));

    CTestSubtypeFactory<CFailingSaveView> failing;
    ASSERT_NE(nullptr, failing.CreateOrActivate());
    EXPECT_EQ(0, WriteLayoutFile(m_path.c_str()));
    EXPECT_EQ(old, fileBytes());
    // No partly written file with the added ".new" may stay beside the layout after the failure.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_path + ".new").c_str()));
    EXPECT_EQ(0, WriteSongWindowData(m_frame->song));
    EXPECT_FALSE(m_frame->song->GetBags()->Find(kWindowDataBagName, nullptr));
    CloseClosableViews();
}

TEST_F(LayoutFileTest, ASongReopensItsViewsSetsItsTrackAndStaysUnchanged)
{
    open(2, 22);
    open(1, 11);
    s_trackNumber = 4;
    ViewsBeforeSave();
    CSeqBag* bag = nullptr;
    ASSERT_TRUE(m_frame->song->GetBags()->Find(kWindowDataBagName, &bag));
    // The stream's GUID, the track record, two views of 24 bytes and the end record: 108 bytes,
    // the same form as in a layout file.
    EXPECT_EQ(16 + 24 + 2 * 24 + 20, bag->GetDataLength());

    // Opening the views counts a change here (as setting the track may):
    // the loaded song is still unchanged afterwards.
    SetCurrentTrackNumber = [](int number) {
        s_trackSet = number;
        ++ChangeCounter;
    };
    // ChangeCounter is global, so it is put back later. It starts from 0 here because 0 means an
    // unchanged song, the state that ViewsAfterLoad has to preserve.
    const unsigned long oldCounter = ChangeCounter;
    ChangeCounter = 0;
    ViewsAfterLoad();
    EXPECT_EQ(4, s_trackSet);
    EXPECT_EQ(0u, ChangeCounter);
    EXPECT_EQ((std::vector<std::pair<int, long>>{{1, 11}, {2, 22}}), shown());
    // A song that was already changed keeps its count.
    ChangeCounter = 3;
    ViewsAfterLoad();
    // 3 + 1: the replaced SetCurrentTrackNumber counts one change, and since the count was not 0
    // before, it is not taken back. Resetting it here would make the program forget real unsaved
    // changes.
    EXPECT_EQ(4u, ChangeCounter);
    ChangeCounter = oldCounter;

    // With "LoadFromWrkFiles" off, views of types that open only then stay
    // closed.
    LoadFromWrkFiles = 0;
    ViewsAfterLoad();
    // The views open before are closed all the same, and since neither type opens with the option
    // off, none replaces them.
    EXPECT_TRUE(shown().empty());
}

// A test view that refuses its data and says why, under a name of its own.
class CTooLargeView : public CTestView
{
public:
    using CTestView::CTestView;
    // Refuses without reading, whatever the length. The loader must still find the next record, so
    // it cannot rely on a view having consumed its data.
    int LoadState(CFile*, const GUID*, long, int) override { return 0; }
    // Supplies both halves of the message line: the name written to *window comes before the
    // colon, and the returned reason selects the sentence after it.
    ViewLoadProblem LoadProblem(std::string* window) const override
    {
        *window = "Big view";
        return ViewLoadProblem::TooLarge;
    }
};

TEST_F(LayoutFileTest, ASongOpensEveryViewItCanNamesTheOthersAndWritesTheirRecordsBack)
{
    CTestSubtypeFactory<CTooLargeView> tooLarge;
    tooLarge.m_guid.Data2 = 0x5000;
    RegisterViewFactory(kFirstId + 10, &tooLarge);
    CTestViewFactory unmade;
    unmade.m_guid.Data2 = 0x5001;
    // Makes the factory return no view. There is then no object to ask for a name, which is why
    // the expected message calls it just "A window".
    unmade.m_fails = 1;
    RegisterViewFactory(kFirstId + 11, &unmade);
    GUID unknown = m_factories[0].m_guid;
    unknown.Data4[7] ^= 0x55;

    // Bottom-most first: a view, one that refuses its record (3 bytes for
    // 4), one of a type the program lacks, one whose data is too large,
    // one whose window cannot be made, and a view after them all.
    Bytes records;
    addRecord(&records, m_factories[1].m_guid, {11, 0, 0, 0});
    // The four records that will not open are also collected on their own, so that the saved
    // stream can be compared with them byte for byte, including the odd lengths of 3, 7 and 5
    // bytes.
    Bytes kept;
    addRecord(&kept, m_factories[0].m_guid, {1, 2, 3});
    addRecord(&kept, unknown, {1, 2, 3, 4, 5, 6, 7});
    addRecord(&kept, tooLarge.m_guid, {5, 0, 0, 0, 9});
    addRecord(&kept, unmade.m_guid, {6, 0, 0, 0});
    records.insert(records.end(), kept.begin(), kept.end());
    addRecord(&records, m_factories[2].m_guid, {22, 0, 0, 0});
    Bytes stream = streamStart(4);
    stream.insert(stream.end(), records.begin(), records.end());
    addRecord(&stream, kWindowEndGuid, {});
    CSeqBag* bag = CSeqBag::Create();
    ASSERT_NE(nullptr, bag);
    // ViewsAfterLoad looks the bag up by this name, so the hand-made stream is found as if a song
    // had been loaded with it.
    bag->SetName(kWindowDataBagName);
    ASSERT_TRUE(bag->SetData(stream.data(), static_cast<long>(stream.size())));
    ASSERT_TRUE(m_frame->song->GetBags()->Add(bag));

    // Four records stay unopened but three lines are expected: the one of an unknown type is kept
    // without being mentioned. The lines follow the order of the records.
    const std::string box = std::string("Not every window of ") + GetSongFileName(SongFileName) +
                            " could be opened:\n\n"
                            "Test view: its data in the file is damaged.\n"
                            "Big view: its pictures are larger than one file may open.\n"
                            "A window: there is not enough memory to open it.\n"
                            "\n"
                            "The song keeps these windows as they were and saves them with it.";
    const unsigned long oldCounter = ChangeCounter;
    // The second round loads what the first one saved. By then the kept records have moved below
    // both views, and the result must be the same: a repeated save neither loses nor doubles them.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "opened" : "saved and opened again");
        s_boxes.clear();
        ChangeCounter = 0;
        ViewsAfterLoad();
        EXPECT_EQ((std::vector<std::pair<int, long>>{{2, 22}, {1, 11}}), shown());
        ASSERT_EQ(1u, s_boxes.size());
        EXPECT_EQ(box, s_boxes[0].text);
        EXPECT_EQ(0u, ChangeCounter) << "the song opened changed";

        // Saved: the records not opened come back as they were, below the
        // views that are open.
        for (HWND child : m_frame->children())
            if (auto* view = static_cast<CTestView*>(GetAppView(child)))
                view->m_state = view->m_loadedState;
        // A view loads into m_loadedState but saves m_state, so the loop above copies one to the
        // other; otherwise 11 and 22 would not be written back.
        s_trackNumber = 4;
        ViewsBeforeSave();
        CSeqBag* saved = nullptr;
        ASSERT_TRUE(m_frame->song->GetBags()->Find(kWindowDataBagName, &saved));
        // The kept records come first, in their old order, then the open views. The view of type
        // 1, which was stored below them, is now above them.
        Bytes expected = streamStart(4);
        expected.insert(expected.end(), kept.begin(), kept.end());
        addRecord(&expected, m_factories[1].m_guid, {11, 0, 0, 0});
        addRecord(&expected, m_factories[2].m_guid, {22, 0, 0, 0});
        addRecord(&expected, kWindowEndGuid, {});
        EXPECT_EQ(expected, Bytes(saved->GetDataPtr(), saved->GetDataPtr() + saved->GetDataLength()));
    }
    ChangeCounter = oldCounter;

    // They are the song's: another song's window data holds none of them,
    // and neither does a window layout.
    CSeq* other = CSeq::Create();
    ASSERT_NE(nullptr, other);
    ASSERT_EQ(1, WriteSongWindowData(other));
    CSeqBag* otherBag = nullptr;
    ASSERT_TRUE(other->GetBags()->Find(kWindowDataBagName, &otherBag));
    // 108 bytes is room for the two open views and nothing else; any kept record would add at
    // least 23 bytes.
    EXPECT_EQ(16 + 24 + 2 * 24 + 20, otherBag->GetDataLength());
    CSeq::Destroy(other);
    ASSERT_EQ(1, WriteLayoutFile(m_path.c_str()));
    EXPECT_EQ(16 + 24 + 2 * 24 + 20, static_cast<long>(fileBytes().size()));

    // As the local factories are about to go, the views are closed before the types are
    // unregistered.
    CloseClosableViews();
    UnregisterViewFactory(kFirstId + 10);
    UnregisterViewFactory(kFirstId + 11);
}

TEST_F(LayoutFileTest, ASongWhoseWindowDataIsCutShortOpensTheViewsBeforeTheCutAndSaysSo)
{
    Bytes stream = streamStart(1);
    addRecord(&stream, m_factories[1].m_guid, {11, 0, 0, 0});
    addRecord(&stream, m_factories[2].m_guid, {22, 0, 0, 0});
    // Leaves 2 of the second view's 4 data bytes and no end record. A layout file cut like this is
    // refused whole, but a song still opens what comes before the cut.
    stream.resize(stream.size() - 2);
    CSeqBag* bag = CSeqBag::Create();
    ASSERT_NE(nullptr, bag);
    bag->SetName(kWindowDataBagName);
    ASSERT_TRUE(bag->SetData(stream.data(), static_cast<long>(stream.size())));
    ASSERT_TRUE(m_frame->song->GetBags()->Add(bag));

    s_boxes.clear();
    ViewsAfterLoad();
    EXPECT_EQ((std::vector<std::pair<int, long>>{{1, 11}}), shown());
    ASSERT_EQ(1u, s_boxes.size());
    // The message ends without the sentence about the song keeping its windows, since a record
    // that cannot be read whole is not promised to be saved again.
    EXPECT_EQ(std::string("Not every window of ") + GetSongFileName(SongFileName) +
                  " could be opened:\n\n"
                  "The rest of the file's window data is damaged: the windows stored there cannot be read.\n",
              s_boxes[0].text);
    CloseClosableViews();
}

TEST_F(LayoutFileTest, TheChoiceListsBothFoldersAndPanelFilesNeverCloseViews)
{
    useFolders();
    open(1, 11);
    const std::string mixing = Settings.layoutFileDir + "\\Mixing.NorvantaWindowLayout";
    const std::string alpha = Settings.panorixFileDir + "\\alpha.NorvantaPanorix";
    const std::string hidden = Settings.layoutFileDir + "\\Secret.NorvantaWindowLayout";
    const std::string longer = Settings.layoutFileDir + "\\Old.NorvantaWindowLayoutOld";
    const std::string folder = Settings.layoutFileDir + "\\Folder.NorvantaWindowLayout";
    // All four files get the same valid contents, so what is left out of the list is left out for
    // its attribute or its extension, not for being unreadable.
    for (const std::string* path : {&mixing, &alpha, &hidden, &longer})
        ASSERT_EQ(1, WriteLayoutFile(path->c_str()));
    ::SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::CreateDirectoryA(folder.c_str(), nullptr);

    const std::vector<LayoutEntry> entries = ListLayoutEntries();
    // The hidden file, the one whose extension merely begins like the right one, and the folder
    // with a layout's name are all passed over.
    ASSERT_EQ(2u, entries.size());
    // The entries of both folders are in one alphabetical order regardless of case. A plain byte
    // comparison would put "Mixing" first, as 'M' (77) is below 'a' (97).
    EXPECT_EQ("alpha", entries[0].name);
    EXPECT_EQ(LayoutEntry::PanelFile, entries[0].kind);
    EXPECT_EQ("Mixing", entries[1].name);
    EXPECT_EQ(LayoutEntry::WindowLayout, entries[1].kind);
    EXPECT_EQ(mixing, LayoutEntryPath(entries[1]));
    EXPECT_EQ(alpha, LayoutEntryPath(entries[0]));

    EXPECT_EQ(1, LoadLayoutEntry(entries[0]));
    EXPECT_STREQ("alpha", GetLastLayoutName());
    // The panel file adds its one view to the one open: 1 + 1 = 2. The window layout loaded next
    // closes both and leaves its own, and the last layout name becomes empty.
    EXPECT_EQ(2u, shown().size());
    EXPECT_EQ(1, LoadLayoutEntry(entries[1]));
    EXPECT_STREQ("", GetLastLayoutName());
    EXPECT_EQ((std::vector<std::pair<int, long>>{{1, 11}}), shown());

}

TEST_F(LayoutFileTest, AddingRenamingAndDeletingAskFirstAndNameWhatFails)
{
    useFolders();
    open(1, 11);
    char name[64] = "  Mixing ";
    // The name is trimmed in the caller's buffer, so the array must be writable, and it holds
    // "Mixing" for the calls that follow.
    EXPECT_EQ(1, AddWindowLayout(name));
    EXPECT_STREQ("Mixing", name);
    EXPECT_TRUE(s_boxes.empty());
    // Again: replacing asks first.
    EXPECT_EQ(1, AddWindowLayout(name));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ("Replace existing layout? : \"Mixing\"", s_boxes[0].text);

    // Replacing a layout another program holds open fails: the box says
    // why and that the layout there is kept as it was.
    const std::string mixingPath = LayoutEntryPath({"Mixing", LayoutEntry::WindowLayout});
    // Share mode 0 denies other opens of the file until the handle is closed, which makes the
    // replacement fail as it would with another program.
    HANDLE held = ::CreateFileA(mixingPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    s_boxes.clear();
    EXPECT_EQ(0, AddWindowLayout(name));
    ::CloseHandle(held);
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, Text(IDS_SAVE_OLD_FILE_KEPT).c_str(), mixingPath.c_str());
    // The first box is the question whether to replace, which the test answers with yes; the
    // second reports the failure.
    ASSERT_EQ(2u, s_boxes.size());
    EXPECT_EQ(Text(IDS_FILE_IN_USE) + "\n\n" + kept, s_boxes[1].text);

    const struct
    {
        const char* name;
    } invalid[] = {{"v1.2"}, {"C:drums"}};
    for (const auto& c : invalid)
    {
        s_boxes.clear();
        char bad[64];
        std::strcpy(bad, c.name);
        EXPECT_EQ(0, AddWindowLayout(bad)) << c.name;
        // One box means that the name is checked before a question is asked or a file is touched.
        ASSERT_EQ(1u, s_boxes.size()) << c.name;
        EXPECT_EQ(Text(IDS_LAYOUT_INVALID_NAME) + "\"" + c.name + "\"", s_boxes[0].text);
    }

    // Renaming onto a panel file's name asks, naming the new name.
    ASSERT_EQ(1, WriteLayoutFile((Settings.panorixFileDir + "\\Drums.NorvantaPanorix").c_str()));
    s_boxes.clear();
    const LayoutEntry mixing = {"Mixing", LayoutEntry::WindowLayout};
    char newName[64] = "drums";
    // "drums" collides with "Drums" in the other folder: names are compared without case and
    // across both kinds. Agreeing renames the window layout but does not remove the panel file, so
    // both are listed afterwards.
    EXPECT_EQ(1, RenameLayoutEntry(mixing, newName));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ("Replace existing layout? : \"drums\"", s_boxes[0].text);
    std::vector<LayoutEntry> entries = ListLayoutEntries();
    ASSERT_EQ(2u, entries.size());
    // The same name without case: the window layout may come either side.
    if (entries[0].kind != LayoutEntry::PanelFile)
        std::swap(entries[0], entries[1]);
    EXPECT_EQ("Drums", entries[0].name);
    EXPECT_EQ(LayoutEntry::PanelFile, entries[0].kind);
    EXPECT_EQ("drums", entries[1].name);
    EXPECT_EQ(LayoutEntry::WindowLayout, entries[1].kind);
    char sameName[64] = "DRUMS";
    // A new name that differs from the entry's own name in case alone is turned down with 0.
    EXPECT_EQ(0, RenameLayoutEntry(entries[1], sameName));

    // A folder that is not there: the message names the file.
    s_boxes.clear();
    const std::string folder = Settings.layoutFileDir;
    Settings.layoutFileDir = m_base + "\\missing";
    char other[64] = "Other";
    EXPECT_EQ(0, AddWindowLayout(other));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_LAYOUT_CANNOT_CREATE) + "\"" + Settings.layoutFileDir + "\\Other.NorvantaWindowLayout\"",
              s_boxes[0].text);
    // The real folder has to be back before the deletion below, which finds the file through this
    // setting.
    Settings.layoutFileDir = folder;

    s_boxes.clear();
    EXPECT_EQ(1, DeleteLayoutEntry(entries[1]));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_LAYOUT_DELETE) + "\"drums\"", s_boxes[0].text);
    // The panel file of the same name is left: deleting goes by the entry's kind as well as its
    // name.
    EXPECT_EQ(1u, ListLayoutEntries().size());
}

TEST(LayoutName, NamesAreTrimmedAndFileNameCharactersRefused)
{
    // The third column shows that a refused name keeps its characters, so that a message can quote
    // it, while blanks and tabs at the ends go even when nothing remains: "   " becomes "" and is
    // invalid.
    const struct
    {
        const char* name;
        int valid;
        const char* after;
    } cases[] = {
        {"Mixing", 1, "Mixing"},     {"  Big screen \t", 1, "Big screen"}, {"", 0, ""},
        {"   ", 0, ""},              {"v1.2", 0, "v1.2"},                  {"C:drums", 0, "C:drums"},
        {"a/b", 0, "a/b"},           {"a\\b", 0, "a\\b"},                  {"say \"hi\"", 0, "say \"hi\""},
        {"x*", 0, "x*"},             {"a+b", 0, "a+b"},                    {"[x]", 0, "[x]"},
        {"a|b", 0, "a|b"},           {"<a>", 0, "<a>"},                    {"a=b;c,d?", 0, "a=b;c,d?"},
    };
    for (const auto& c : cases)
    {
        // The check trims in place, so it gets a copy and not the string literal.
        char name[64];
        std::strcpy(name, c.name);
        EXPECT_EQ(c.valid, IsValidLayoutName(name)) << c.name;
        EXPECT_STREQ(c.after, name) << c.name;
    }
    EXPECT_EQ(0, IsValidLayoutName(nullptr));
    EXPECT_STREQ("", GetLastLayoutName());
}

} // namespace
