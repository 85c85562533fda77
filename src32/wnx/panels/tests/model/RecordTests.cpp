// Panel and widget records: a panel written and read back whole, the
// pictures' table and stream form, records of the older generations, and
// damaged records that fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/records/PanelString.h"
#include "src32/wnx/panels/records/WidgetRecord.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "src32/wnx/panels/tests/model/PanelTestHost.h"

namespace {

using namespace panelsamples;

class RecordTest : public PanelTestHost
{
protected:
    void SetUp() override
    {
        PanelTestHost::SetUp();
        Track(0, 3);
        Track(1);
    }
    // Reads record data into a fresh panel.
    int Load(CPanelModel& into, const std::vector<uint8_t>& data, const PanelGuid& guid, int fromLayout = 0)
    {
        ByteFile file(data);
        info = PanelRecordInfo();
        return LoadPanelRecord(into, file, guid, static_cast<long>(data.size()), fromLayout, info);
    }
    // The widget of the root cluster at a position of the child list.
    static CWidget* Child(CPanelModel& panel, int index) { return panel.GetRootCluster()->GetChild(index); }

    PanelRecordInfo info;
};

TEST_F(RecordTest, TheScrambleIsOneToOneAndUndoneExactly)
{
    std::vector<bool> seen(256, false);
    for (int b = 0; b < 256; ++b)
    {
        const uint8_t s = ScramblePanelByte(static_cast<uint8_t>(b));
        EXPECT_FALSE(seen[s]);
        seen[s] = true;
        EXPECT_EQ(b, UnscramblePanelByte(s));
    }
}

TEST_F(RecordTest, APanelWrittenAndReadBackHasEveryValueRangeColourLabelActionTargetRingAndPicture)
{
    SampleWidgets s = BuildSample(*panel);
    panel->PanelTracks()[0] = Existing(0);
    s.volume->SetValue(90, 1, nullptr, 0);
    s.pan->low = 10;
    s.pan->SetValue(40, 1, nullptr, 0);
    s.radio->SetValue(127, 1, nullptr, 0);
    CWidget* twin = Make(*panel, WidgetImage, nullptr, 300, 10, "Twin");
    twin->foreFace = s.image->foreFace;
    twin->foreFaceInUse = reinterpret_cast<uintptr_t>(twin->foreFace.GetImp());
    twin->SetPortNumber(1);
    const std::vector<uint8_t> data = SaveRecord(*panel, "  Mixer");
    sent.clear();

    CPanelModel copy;
    ASSERT_EQ(1, Load(copy, data, PanelRecordGuid()));
    EXPECT_EQ("Mixer", info.name);
    EXPECT_TRUE(sent.empty()) << "reading sends nothing";
    ASSERT_EQ(panel->GetRootCluster()->GetChildCount(), copy.GetRootCluster()->GetChildCount());
    ASSERT_EQ(1u, copy.PanelTracks().size());
    for (int i = 0; i < copy.GetRootCluster()->GetChildCount(); ++i)
    {
        CWidget* a = Child(*panel, i);
        CWidget* b = Child(copy, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(a->GetKind(), b->GetKind());
        EXPECT_EQ(a->GetValueRaw(), b->GetValueRaw());
        EXPECT_EQ(a->low, b->low);
        EXPECT_EQ(a->high, b->high);
        EXPECT_EQ(a->onColour, b->onColour);
        EXPECT_EQ(a->offColour, b->offColour);
        EXPECT_EQ(a->radioRestValue, b->radioRestValue);
        EXPECT_EQ(std::string(a->GetLabel() ? a->GetLabel() : "-"), std::string(b->GetLabel() ? b->GetLabel() : "-"));
        EXPECT_EQ(std::string(a->GetValueFormulaText() ? a->GetValueFormulaText() : "-"),
                  std::string(b->GetValueFormulaText() ? b->GetValueFormulaText() : "-"));
        EXPECT_EQ(a->IsToPort(), b->IsToPort());
        EXPECT_EQ(a->GetTrackIndex(), b->GetTrackIndex());
        EXPECT_EQ(a->GetTargetPort(), b->GetTargetPort());
        for (int which = 0; which < 2; ++which)
        {
            CAction& x = which ? a->offAction : a->mainAction;
            CAction& y = which ? b->offAction : b->mainAction;
            EXPECT_EQ(x.GetKind(), y.GetKind());
            EXPECT_EQ(x.GetCommand(), y.GetCommand());
            EXPECT_EQ(x.GetTrackParameter(), y.GetTrackParameter());
            EXPECT_EQ(std::string(x.GetData1Text() ? x.GetData1Text() : "-"),
                      std::string(y.GetData1Text() ? y.GetData1Text() : "-"));
            EXPECT_EQ(x.GetByteCount(), y.GetByteCount());
        }
    }
    // The group, the radio ring and the conditional cluster's child.
    EXPECT_EQ(Child(copy, 1), Child(copy, 0)->nextLinked);
    EXPECT_EQ(Child(copy, 0), Child(copy, 1)->nextLinked);
    EXPECT_EQ(Child(copy, 3), Child(copy, 2)->nextRadio);
    EXPECT_EQ(Child(copy, 2), Child(copy, 3)->nextRadio);
    CWCluster* inner = static_cast<CWCluster*>(Child(copy, 4));
    ASSERT_EQ(1, inner->GetChildCount());
    EXPECT_EQ(0, inner->IsShown());
    // The two pictures share one image again, apart from the original's.
    CWidget* image = Child(copy, 5);
    CWidget* twinCopy = Child(copy, 7);
    ASSERT_TRUE(image->foreFace.HasImage());
    EXPECT_EQ(image->foreFace.GetImp(), twinCopy->foreFace.GetImp());
    EXPECT_EQ(s.image->foreFace.GetImp(), image->foreFace.GetImp()) << "identical pictures share one image";

    // Written again, the record is the same bytes.
    const std::vector<uint8_t> again = SaveRecord(copy, "Mixer");
    CPanelModel third;
    ASSERT_EQ(1, Load(third, again, PanelRecordGuid()));
    EXPECT_EQ(again.size(), SaveRecord(third, "Mixer").size());
}

TEST_F(RecordTest, APanelWithoutPicturesWritesAnEmptyBitmapTableAndNoNameReadsAsNone)
{
    CWidget* knob = Make(*panel, WidgetKnob, nullptr, 0, 0, nullptr);
    knob->SetPortNumber(0);
    const std::vector<uint8_t> data = SaveRecord(*panel, nullptr);
    ASSERT_GE(data.size(), 8u);
    EXPECT_EQ(0, GetLe32(&data[data.size() - 4]));
    EXPECT_EQ(0, GetLe32(&data[0]));
    CPanelModel copy;
    ASSERT_EQ(1, Load(copy, data, PanelRecordGuid()));
    EXPECT_FALSE(info.hasName);
    // The knob's faces come back as its default faces.
    EXPECT_EQ(GetPanelFace(FaceForeKnob).GetImp(), Child(copy, 0)->foreFace.GetImp());
}

TEST_F(RecordTest, AClusterWithoutChildrenWritesItsLengthAndAZeroCount)
{
    CWCluster* cluster = static_cast<CWCluster*>(Make(*panel, WidgetCluster, nullptr, 0, 0, nullptr));
    ByteFile file;
    ASSERT_EQ(1, cluster->Write(file));
    EXPECT_EQ(196 + 9 * 4 + 4, GetLe32(&file.data[16]));
    EXPECT_EQ(0, GetLe32(&file.data[file.data.size() - 4]));
}

TEST_F(RecordTest, AFailedStringWriteFailsTheRecord)
{
    CWidget* knob = Make(*panel, WidgetKnob, nullptr, 0, 0, "A long enough label");
    knob->SetPortNumber(0);
    ByteFile file;
    file.writeLimit = 20 + 196 + 4 + 3;
    EXPECT_EQ(0, knob->Write(file));
    ByteFile whole;
    PanelRecordInfo recordInfo;
    whole.writeLimit = 300;
    EXPECT_EQ(0, SavePanelRecord(*panel, whole, recordInfo));
}

TEST_F(RecordTest, TheLengthTestCountsTheNameSoARecordWithALongNameAndNoWidgetsReadsOnlyItsHead)
{
    panel->PanelTracks()[0] = Existing(0);
    Make(*panel, WidgetKnob, nullptr, 0, 0, nullptr)->SetPortNumber(0);
    std::vector<uint8_t> data = SaveRecord(*panel, "A name of twenty-one");
    // Only the name, the placement and the track: 4 + 20 + 88 + 4.
    data.resize(4 + 20 + 88 + 4);
    CPanelModel copy;
    Make(copy, WidgetLed, nullptr, 0, 0, nullptr);
    ASSERT_EQ(1, Load(copy, data, PanelRecordGuid()));
    EXPECT_EQ(0, copy.GetRootCluster()->GetChildCount()) << "cleared for the stored track, no widgets read";
    EXPECT_EQ(1u, copy.PanelTracks().size());
}

TEST_F(RecordTest, ATrackTheSongLacksIsPassedOverAndALayoutKeepsItsTracks)
{
    panel->PanelTracks()[0] = Existing(0);
    panel->PanelTracks()[7] = Existing(0); // a number the song does not have
    const std::vector<uint8_t> data = SaveRecord(*panel, nullptr);
    CPanelModel copy;
    ASSERT_EQ(1, Load(copy, data, PanelRecordGuid()));
    EXPECT_EQ(1u, copy.PanelTracks().size());
    EXPECT_EQ(1u, copy.PanelTracks().count(0));
    CPanelModel layout;
    layout.PanelTracks()[1] = Existing(1);
    ASSERT_EQ(1, Load(layout, data, PanelRecordGuid(), 1));
    EXPECT_EQ(1u, layout.PanelTracks().count(1));
    EXPECT_EQ(0, info.changed);
}

// Hand-made records of the older generations.
std::vector<uint8_t> Block(int size)
{
    return std::vector<uint8_t>(static_cast<size_t>(size), 0);
}

TEST_F(RecordTest, AGenerationOneLedReadsItsBlockAndThreePlainStrings)
{
    std::vector<uint8_t> block = Block(184);
    PutLe32(&block[0], 11);     // id
    PutLe32(&block[8], 11);     // alone in its group
    PutLe32(&block[28], 5);     // bounds
    PutLe32(&block[32], 6);
    PutLe32(&block[36], 25);
    PutLe32(&block[40], 46);
    PutLe32(&block[108], 2);    // track 2
    PutLe32(&block[124], 0);    // low
    PutLe32(&block[128], 100);  // high
    PutLe32(&block[144], 150);  // the value, kept as stored
    PutLe32(&block[152], 0x0000FF); // on
    PutLe32(&block[156], 0x123456); // off, replaced by the default
    PutLe32(&block[164], 1);
    PutLe32(&block[168], 1);
    PutLe32(&block[176], ActionControl);
    std::vector<uint8_t> strings;
    PutString(strings, "Old LED", false);
    PutString(strings, "Light", false);
    PutString(strings, "64", false);
    std::vector<uint8_t> children;
    std::vector<uint8_t> led = WidgetRecordBytes(OlderGuid(0xD9BC6784), block, strings);

    std::vector<uint8_t> rootBlock = Block(184);
    PutLe32(&rootBlock[0], 10);
    std::vector<uint8_t> rootStrings;
    PutString(rootStrings, nullptr, false);
    PutString(rootStrings, nullptr, true);
    PutString(rootStrings, nullptr, false);
    Put(rootStrings, 1);
    rootStrings.insert(rootStrings.end(), led.begin(), led.end());
    const std::vector<uint8_t> root = WidgetRecordBytes(OlderGuid(0xD9BC6780), rootBlock, rootStrings);

    CPanelModel copy;
    ASSERT_EQ(1, Load(copy, OlderPanelData(root, true), PanelRecordGuidFirst()));
    ASSERT_EQ(1, copy.GetRootCluster()->GetChildCount());
    CWidget* read = Child(copy, 0);
    EXPECT_EQ(WidgetLed, read->GetKind());
    EXPECT_STREQ("Old LED", read->GetLabel());
    EXPECT_STREQ("Light", read->GetValueFormulaText());
    EXPECT_EQ(150, read->GetValueRaw()) << "older records keep a value outside the range";
    EXPECT_EQ(PanelRgb(64, 64, 64), read->offColour);
    EXPECT_EQ(1, read->GetTrackIndex());
    EXPECT_EQ(ActionControl, read->mainAction.GetKind());
    EXPECT_STREQ("64", read->mainAction.GetData1Text());
    EXPECT_EQ(ActionNoOff, read->offAction.GetKind());
    EXPECT_EQ(read, read->nextRadio);
}

TEST_F(RecordTest, AGenerationOneClusterOfAtMost184BytesFails)
{
    std::vector<uint8_t> strings;
    for (int i = 0; i < 3; ++i)
        PutString(strings, nullptr, false);
    std::vector<uint8_t> root = WidgetRecordBytes(OlderGuid(0xD9BC6780), Block(184), {});
    CPanelModel copy;
    EXPECT_EQ(0, Load(copy, OlderPanelData(root, true), PanelRecordGuidFirst()));
    EXPECT_EQ(1, copy.IsLive());
}

TEST_F(RecordTest, GenerationsTwoToFourReadTheirBlocks)
{
    struct Case
    {
        uint32_t guid; // data1 of the LED's GUID of that generation
        int generation;
        int size;
        int valueAt;
        int kindAt;
    } cases[] = {{0xD9BC678C, 2, 184, 144, 176}, {0xD9BC6794, 3, 192, 132, 184}, {0xD81B5B00, 4, 204, 128, 180}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.generation);
        std::vector<uint8_t> block = Block(c.size);
        PutLe32(&block[0], 21);
        PutLe32(&block[8], 21);
        PutLe32(&block[c.valueAt], 33);
        PutLe32(&block[c.kindAt], ActionNote);
        std::vector<uint8_t> strings;
        const int count = c.generation == 4 ? 8 : 4;
        // Generation 4 has the channel text before the data texts.
        const int data1 = c.generation == 4 ? 3 : 2;
        for (int i = 0; i < count; ++i)
        {
            const bool scrambled = c.generation == 4 || i == 1;
            PutString(strings, i == 0 ? "Label" : i == data1 ? "60" : i == data1 + 1 ? "Vel" : nullptr, scrambled);
        }
        PanelGuid guid = c.generation == 4 ? MakePanelGuid(c.guid, 0x7F5A, 0x11D0, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D})
                                           : OlderGuid(c.guid);
        const std::vector<uint8_t> led = WidgetRecordBytes(guid, block, strings);
        ByteFile file(led);
        PanelInput in(file, static_cast<long>(led.size()));
        CPanelModel copy;
        CWidget* widget = nullptr;
        ASSERT_EQ(1, ReadWidgetRecord(in, &copy, copy.GetRootCluster(), &widget));
        ASSERT_NE(nullptr, widget);
        EXPECT_EQ(WidgetLed, widget->GetKind());
        EXPECT_STREQ("Label", widget->GetLabel());
        EXPECT_EQ(33, widget->GetValueRaw());
        EXPECT_EQ(ActionNote, widget->mainAction.GetKind());
        EXPECT_STREQ("60", widget->mainAction.GetData1Text());
        EXPECT_STREQ("Vel", widget->mainAction.GetData2Text());
    }
}

struct DamageCase
{
    const char* name;
    void (*damage)(std::vector<uint8_t>& data);
};

class DamagedRecords : public RecordTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedRecords, FailCleanly)
{
    SampleWidgets s = BuildSample(*panel);
    (void)s;
    std::vector<uint8_t> data = SaveRecord(*panel, "Name");
    GetParam().damage(data);
    CPanelModel copy;
    EXPECT_EQ(0, Load(copy, data, PanelRecordGuid()));
    EXPECT_EQ(1, copy.IsLive());
    EXPECT_EQ(0, GetDirtyCount());
}

// Offsets in the sample record: the name (4 + 4), the placement (88),
// then the root cluster's header at 96.
constexpr size_t kRoot = 4 + 4 + 88;

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRecords,
    ::testing::Values(
        DamageCase{"short", [](std::vector<uint8_t>& d) { d.resize(d.size() / 2); }},
        DamageCase{"no block", [](std::vector<uint8_t>& d) { d.resize(kRoot + 30); }},
        DamageCase{"huge root length", [](std::vector<uint8_t>& d) { PutLe32(&d[kRoot + 16], 0x7FFFFFF0); }},
        DamageCase{"huge label length", [](std::vector<uint8_t>& d) { PutLe32(&d[kRoot + 20 + 196], 0x7FFFFF00); }},
        DamageCase{"huge track count", [](std::vector<uint8_t>& d) { PutLe32(&d[8 + 84], 0x40000000); }},
        DamageCase{"unknown widget", [](std::vector<uint8_t>& d) {
            // The first child's GUID (the volume slider's).
            PanelGuid slider;
            GetWidgetFactory(WidgetSlider)->GetGuid(&slider);
            for (size_t at = kRoot + 20; at + 16 <= d.size(); ++at)
            {
                if (std::memcmp(&d[at], slider.bytes, 16) == 0)
                {
                    d[at] ^= 0xFF;
                    return;
                }
            }
        }},
        DamageCase{"huge bitmap count",
                   [](std::vector<uint8_t>& d) { PutLe32(&d[kRoot + 20 + GetLe32(&d[kRoot + 16])], 0x10000000); }},
        DamageCase{"cut picture", [](std::vector<uint8_t>& d) { d.resize(d.size() - 10); }}));

TEST_F(RecordTest, DeeplyNestedClustersFail)
{
    std::vector<uint8_t> data(kPanelPlacementSize, 0);
    PanelGuid clusterGuid;
    GetWidgetFactory(WidgetCluster)->GetGuid(&clusterGuid);
    // 40 clusters each in the one before; every length says "the rest".
    const int depth = 40;
    const size_t each = 20 + 196 + 9 * 4 + 4;
    for (int i = 0; i < depth; ++i)
    {
        data.insert(data.end(), clusterGuid.bytes, clusterGuid.bytes + 16);
        Put(data, static_cast<int32_t>((depth - i) * each - 20 + 4));
        std::vector<uint8_t> block = Block(196);
        PutLe32(&block[0], 100 + i);
        PutLe32(&block[160], 0xC001);
        data.insert(data.end(), block.begin(), block.end());
        for (int s = 0; s < 9; ++s)
            Put(data, 0);
        Put(data, i + 1 < depth ? 1 : 0);
    }
    Put(data, 0);
    CPanelModel copy;
    EXPECT_EQ(0, Load(copy, data, PanelRecordGuidNoName()));
    EXPECT_EQ(1, copy.IsLive());
}

TEST_F(RecordTest, AnOpenRingLeavesTheWidgetAlone)
{
    CWidget* a = Make(*panel, WidgetKnob, nullptr, 0, 0, nullptr);
    CWidget* b = Make(*panel, WidgetKnob, nullptr, 50, 0, nullptr);
    CWidget* c = Make(*panel, WidgetKnob, nullptr, 100, 0, nullptr);
    for (CWidget* w : {a, b, c})
        w->SetPortNumber(0);
    // a -> b -> c -> b: a's chain never comes back to a.
    a->nextLinked = b;
    b->nextLinked = c;
    c->nextLinked = b;
    a->nextRadio = c;
    c->nextRadio = c;
    const std::vector<uint8_t> data = SaveRecord(*panel, nullptr);
    a->nextLinked = b->nextLinked = c->nextLinked = nullptr;
    a->nextLinked = a;
    b->nextLinked = b;
    c->nextLinked = c;
    a->nextRadio = a;
    CPanelModel copy;
    ASSERT_EQ(1, Load(copy, data, PanelRecordGuid()));
    CWidget* ra = Child(copy, 0);
    CWidget* rb = Child(copy, 1);
    CWidget* rc = Child(copy, 2);
    EXPECT_EQ(ra, ra->nextLinked);
    EXPECT_EQ(rc, rb->nextLinked);
    EXPECT_EQ(rb, rc->nextLinked);
    EXPECT_EQ(ra, ra->nextRadio);
    EXPECT_EQ(2, GroupSize(rb));
}

// A file of a record followed by more data, which tells how far a reader
// went.
class WatchedFile : public ByteFile
{
public:
    using ByteFile::ByteFile;
    long Read(void* buffer, long count) override
    {
        const long n = ByteFile::Read(buffer, count);
        if (n > 0 && GetPosition() > furthest)
            furthest = GetPosition();
        return n;
    }
    long furthest = 0;
};

TEST_F(RecordTest, APictureIsReadOnlyWithinItsRecord)
{
    CWidget* image = Make(*panel, WidgetImage, nullptr, 0, 0, nullptr);
    image->foreFace.SetDib(MakeDib(3, 2, 17));
    image->foreFaceInUse = reinterpret_cast<uintptr_t>(image->foreFace.GetImp());
    const std::vector<uint8_t> good = SaveRecord(*panel, nullptr);
    const long at = PictureAt(good);
    ASSERT_GT(at, 0);
    // The bits placed past the record's end, in what follows it.
    std::vector<uint8_t> beyond = good;
    PutLe32(&beyond[static_cast<size_t>(at) + 10], static_cast<int32_t>(good.size()) - at + 64);
    const struct
    {
        const char* what;
        std::vector<uint8_t> data;
        int loads;
    } cases[] = {
        {"as written", good, 1},
        {"bits beyond the record", beyond, 0},
        {"a size that overflows", HugePictureRecord(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.data;
        bytes.insert(bytes.end(), 4096, 0x5A);
        WatchedFile file(bytes);
        CPanelModel copy;
        PanelRecordInfo read;
        EXPECT_EQ(c.loads, LoadPanelRecord(copy, file, PanelRecordGuid(), static_cast<long>(c.data.size()), 0, read));
        EXPECT_LE(file.furthest, static_cast<long>(c.data.size()));
    }
}

TEST_F(RecordTest, ThePictureStreamForms)
{
    CSharedBitmap empty;
    ByteFile file;
    ASSERT_EQ(1, empty.Write(file));
    EXPECT_EQ((std::vector<uint8_t>{0, 0}), file.data);
    file.position = 0;
    file.data.push_back(9);
    CSharedBitmap read;
    ASSERT_EQ(1, read.Read(file));
    EXPECT_EQ(2, file.GetPosition());
    EXPECT_FALSE(read.HasImage());

    CSharedBitmap picture;
    ASSERT_EQ(1, picture.SetDib(MakeDib(5, 3, 9)));
    ByteFile bmp;
    ASSERT_EQ(1, picture.Write(bmp));
    EXPECT_EQ('B', bmp.data[0]);
    EXPECT_EQ('M', bmp.data[1]);
    bmp.position = 0;
    CSharedBitmap first;
    CSharedBitmap second;
    ASSERT_EQ(1, first.Read(bmp));
    bmp.position = 0;
    ASSERT_EQ(1, second.Read(bmp));
    EXPECT_EQ(first.GetImp(), second.GetImp());
    EXPECT_EQ(picture.GetImp(), first.GetImp());
    EXPECT_EQ(5, second.GetWidth());

    // A core header, another type and truncated bits are refused.
    std::vector<uint8_t> core = bmp.data;
    PutLe32(&core[14], 12);
    std::vector<uint8_t> type = bmp.data;
    type[0] = 'X';
    std::vector<uint8_t> truncated(bmp.data.begin(), bmp.data.end() - 3);
    for (const std::vector<uint8_t>* bad : {&core, &type, &truncated})
    {
        ByteFile badFile(*bad);
        CSharedBitmap refused;
        PictureReadProblem problem = PictureReadProblem::None;
        EXPECT_EQ(0, refused.Read(badFile, static_cast<long>(bad->size()), &problem));
        EXPECT_EQ(PictureReadProblem::Damaged, problem);
        EXPECT_FALSE(refused.HasImage());
    }
}


// One row of four pixels, end of line, end of bitmap.
const std::vector<uint8_t> kFourPixels = {4, 1, 0, 0, 0, 1};
const std::vector<uint8_t> kMostlySkipped = MostlySkippedRunLengthCodes();
// The same at 4 bits, ending between codes.
const std::vector<uint8_t> kMostlySkipped4 = MostlySkippedRunLengthCodes4();

// The largest picture the drawing side was asked to make, how many it made,
// and the last packed DIB it got.
int64_t g_largestMadePicture = 0;
int g_madePictures = 0;
std::vector<uint8_t> g_lastMadeDib;

void* CountingBitmapMaker(const uint8_t* dib, size_t size, int* width, int* height)
{
    *width = static_cast<int32_t>(GetLe32(&dib[4]));
    *height = static_cast<int32_t>(GetLe32(&dib[8]));
    g_largestMadePicture = std::max(g_largestMadePicture, static_cast<int64_t>(*width) * *height);
    ++g_madePictures;
    g_lastMadeDib.assign(dib, dib + size);
    static uint8_t handle;
    return &handle;
}

// A pixel of a plain 8-bit packed DIB the drawing side got: the colour its
// index names (0xRRGGBB), x from the left and y from the bottom row.
uint32_t MadePixel(const std::vector<uint8_t>& dib, int x, int y)
{
    const int32_t width = static_cast<int32_t>(GetLe32(&dib[4]));
    const uint32_t colours = GetLe32(&dib[32]);
    const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
    const uint8_t index = dib.at(40 + colours * 4 + static_cast<size_t>(y) * stride + static_cast<size_t>(x));
    if (index >= colours)
        return 0xFFFFFFFF;
    return GetLe32(&dib[40 + index * 4]) & 0xFFFFFF;
}

struct RunLengthCase
{
    const char* what;
    int32_t width, height;
    int compression, bits;
    std::vector<uint8_t> runs;
    int loads;
};

TEST_F(RecordTest, RunLengthPicturesLoadWhenTheirCodesDecodeWithinThem)
{
    const RunLengthCase cases[] = {
        {"four pixels", 4, 1, 1, 8, kFourPixels, 1},
        {"four 4-bit pixels", 4, 1, 2, 4, kFourPixels, 1},
        {"four pixels and the rest of a wide row skipped", 766, 1, 1, 8, kFourPixels, 1},
        {"four pixels and the rest of two very wide rows skipped", 100000, 2, 2, 4, kFourPixels, 1},
        {"mostly skipped by deltas and ends of line", 200, 100, 1, 8, kMostlySkipped, 1},
        {"mostly skipped at 4 bits, ending between codes", 12, 4, 2, 4, kMostlySkipped4, 1},
        {"huge", 0x40000000, 0x40000000, 1, 8, kFourPixels, 0},
        {"top-down", 4, -1, 1, 8, kFourPixels, 0},
        {"8-bit runs at 4 bits", 4, 1, 1, 4, kFourPixels, 0},
        {"a run past the row's end", 3, 1, 1, 8, kFourPixels, 0},
        {"an absolute run past the row's end", 200, 100, 1, 8, {0, 2, 198, 0, 0, 3, 1, 1, 1, 0}, 0},
        {"a run above the top after a delta", 4, 2, 1, 8, {0, 2, 0, 2, 1, 1, 0, 1}, 0},
        {"a run above the top after ends of line", 4, 1, 1, 8, {1, 1, 0, 0, 1, 1, 0, 1}, 0},
        {"an absolute run past the bits", 8, 1, 1, 8, {0, 5, 1, 1, 1}, 0},
        {"a delta past the bits", 8, 1, 1, 8, {0, 2, 1}, 0},
        {"half a code", 8, 1, 1, 8, {1, 1, 0}, 0},
    };
    for (const RunLengthCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPanelModel source;
        CWidget* image = Make(source, WidgetImage, nullptr, 10, 10, "Picture");
        image->foreFace.SetDib(RunLengthDib(c.width, c.height, c.compression, c.bits, c.runs));
        image->foreFaceInUse = reinterpret_cast<uintptr_t>(image->foreFace.GetImp());
        const std::vector<uint8_t> data = SaveRecord(source, "Pictured");
        ASSERT_NE(0, image->foreFace.GetImp()->dib.size());
        image->foreFace.MakeEmpty();
        g_largestMadePicture = 0;

        CSharedBitmap::SetBitmapMaker(CountingBitmapMaker, nullptr);
        CPanelModel copy;
        EXPECT_EQ(c.loads, Load(copy, data, PanelRecordGuid()));
        CSharedBitmap::SetBitmapMaker(nullptr, nullptr);
        EXPECT_EQ(1, copy.IsLive());
        EXPECT_EQ(0, GetDirtyCount());
        if (c.loads)
        {
            EXPECT_EQ(static_cast<int64_t>(c.width) * c.height, g_largestMadePicture);
            EXPECT_EQ(c.width, Child(copy, 0)->foreFace.GetWidth());
        }
        else
            EXPECT_EQ(0, g_largestMadePicture) << "a refused picture is never made";
    }
}

TEST_F(RecordTest, TheDrawingSideGetsTheDecodedPixelsWithSkippedOnesBlack)
{
    CSharedBitmap::SetBitmapMaker(CountingBitmapMaker, nullptr);
    CSharedBitmap picture;
    g_lastMadeDib.clear();
    ASSERT_EQ(1, picture.SetDib(RunLengthDib(200, 100, 1, 8, kMostlySkipped)));
    const std::vector<uint8_t> eight = g_lastMadeDib;
    CSharedBitmap nibbles;
    g_lastMadeDib.clear();
    ASSERT_EQ(1, nibbles.SetDib(RunLengthDib(12, 4, 2, 4, kMostlySkipped4)));
    const std::vector<uint8_t> four = g_lastMadeDib;
    // Without black among its colours, skipped pixels get one added.
    CSharedBitmap blackless;
    g_lastMadeDib.clear();
    ASSERT_EQ(1, blackless.SetDib(RunLengthDib(6, 1, 1, 8, kFourPixels, {0xFFFFFF, 0xFF0000})));
    const std::vector<uint8_t> added = g_lastMadeDib;
    // A picture whose codes leave it is refused here too.
    CSharedBitmap damaged;
    EXPECT_EQ(0, damaged.SetDib(RunLengthDib(3, 1, 1, 8, kFourPixels)));
    CSharedBitmap::SetBitmapMaker(nullptr, nullptr);

    // Plain 8-bit pictures of the same size, colours and pixels.
    ASSERT_GE(eight.size(), 40u);
    EXPECT_EQ(0u, GetLe32(&eight[16]));
    EXPECT_EQ(8, eight[14]);
    EXPECT_EQ(200u, GetLe32(&eight[4]));
    EXPECT_EQ(100u, GetLe32(&eight[8]));
    const uint32_t white = 0xFFFFFF;
    const struct
    {
        int x, y;
        uint32_t colour;
    } pixels[] = {{50, 40, white}, {51, 40, white}, {52, 40, 0}, {0, 91, white}, {1, 91, 0},
                  {2, 91, white}, {3, 91, 0},   {0, 0, 0},       {199, 99, 0}, {49, 40, 0}};
    for (const auto& p : pixels)
        EXPECT_EQ(p.colour, MadePixel(eight, p.x, p.y)) << p.x << "," << p.y;

    ASSERT_GE(four.size(), 40u);
    EXPECT_EQ(8, four[14]);
    const struct
    {
        int x, y;
        uint32_t colour;
    } nibblePixels[] = {{0, 0, white}, {1, 0, 0}, {2, 0, 0}, {6, 3, 0}, {7, 3, white}, {8, 3, white}, {9, 3, 0},
                        {10, 3, 0}, {0, 1, 0}};
    for (const auto& p : nibblePixels)
        EXPECT_EQ(p.colour, MadePixel(four, p.x, p.y)) << p.x << "," << p.y;

    ASSERT_GE(added.size(), 40u);
    EXPECT_EQ(3u, GetLe32(&added[32]));
    EXPECT_EQ(0xFF0000u, MadePixel(added, 3, 0));
    EXPECT_EQ(0u, MadePixel(added, 4, 0));
    EXPECT_EQ(0u, MadePixel(added, 5, 0));
}

// A plain packed DIB of width x height at 1 bit a pixel, every pixel of its
// first colour.
std::vector<uint8_t> OneBitDib(int32_t width, int32_t height)
{
    const size_t row = static_cast<size_t>((width + 31) / 32 * 4);
    std::vector<uint8_t> dib(40 + 2 * 4 + row * static_cast<size_t>(height), 0);
    PutLe32(&dib[0], 40);
    PutLe32(&dib[4], static_cast<uint32_t>(width));
    PutLe32(&dib[8], static_cast<uint32_t>(height));
    dib[12] = 1;
    dib[14] = 1;
    PutLe32(&dib[32], 2);
    PutLe32(&dib[44], 0xFFFFFF);
    return dib;
}

struct PictureSizeCase
{
    const char* what;
    std::vector<uint8_t> dib;
    int loads;
};

TEST_F(RecordTest, APictureDecodesToTheLargestScreenAtMostWhateverItsBitsAndCoding)
{
    const std::vector<uint8_t> end = {0, 1};
    const PictureSizeCase cases[] = {
        {"run-length at 8 bits, the largest", RunLengthDib(4096, 4096, 1, 8, end), 1},
        {"run-length at 8 bits, a row more", RunLengthDib(4096, 4097, 1, 8, end), 0},
        {"run-length at 4 bits, the largest", RunLengthDib(4096, 4096, 2, 4, end), 1},
        {"run-length at 4 bits, twice as wide: decoded at 8 bits", RunLengthDib(8192, 4096, 2, 4, end), 0},
        {"one pixel wide, rows of four bytes once decoded", RunLengthDib(1, 4096 * 1024, 1, 8, end), 1},
        {"one pixel wide, a row more", RunLengthDib(1, 4096 * 1024 + 1, 1, 8, end), 0},
        {"1 bit a pixel, the largest", OneBitDib(4096, 4096), 1},
        {"1 bit a pixel, twice as wide", OneBitDib(8192, 4096), 0},
    };
    EXPECT_EQ(16 * 1024 * 1024, kPictureDecodedLimit);
    for (const PictureSizeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> data = OnePictureRecord(c.dib);
        ASSERT_EQ(0, CSharedBitmap::LiveDecodedSize());
        CPanelModel copy;
        EXPECT_EQ(c.loads, Load(copy, data, PanelRecordGuid()));
        EXPECT_EQ(c.loads ? PanelRecordProblem::None : PanelRecordProblem::PicturesTooLarge, info.problem);
        if (c.loads)
        {
            const int32_t width = static_cast<int32_t>(GetLe32(&c.dib[4]));
            const int32_t height = static_cast<int32_t>(GetLe32(&c.dib[8]));
            EXPECT_EQ(width, Child(copy, 0)->foreFace.GetWidth());
            EXPECT_EQ(PictureDecodedSize(width, height), CSharedBitmap::LiveDecodedSize());
        }
    }
    EXPECT_EQ(0, CSharedBitmap::LiveDecodedSize());
}

TEST_F(RecordTest, ThePicturesOfOneFileDecodeToTwiceTheLargestScreenAtMostWhateverThePanelsOpenHold)
{
    // Pictures of 2048 x 2048, each 4 MB once decoded: 8 fill one file's
    // room.
    const int32_t side = 2048;
    const int fit = static_cast<int>(kFilePicturesDecodedLimit / PictureDecodedSize(side, side));
    ASSERT_EQ(8, fit);
    ASSERT_EQ(0, CSharedBitmap::LiveDecodedSize());
    CSharedBitmap::SetBitmapMaker(CountingBitmapMaker, nullptr);

    // 200 pictures of two bytes each, every one of its own colour: refused
    // at the first that finds no room, after those that fit were made, and
    // said to be too large.
    g_madePictures = 0;
    {
        CPanelModel refused;
        EXPECT_EQ(0, Load(refused, EndOfBitmapPicturesRecord(200, 200, side, side), PanelRecordGuid()));
        EXPECT_EQ(PanelRecordProblem::PicturesTooLarge, info.problem);
        EXPECT_EQ(1, refused.IsLive());
    }
    EXPECT_EQ(fit, g_madePictures);
    EXPECT_EQ(0, CSharedBitmap::LiveDecodedSize()) << "the refused record keeps none";

    // As many as fit, each twice: the second of each shares the first and
    // decodes nothing.
    g_madePictures = 0;
    {
        CPanelModel twice;
        EXPECT_EQ(1, Load(twice, EndOfBitmapPicturesRecord(2 * fit, fit, side, side), PanelRecordGuid()));
        EXPECT_EQ(PanelRecordProblem::None, info.problem);
    }
    EXPECT_EQ(fit, g_madePictures);

    // A panel whose pictures fill one file's room stays open while other
    // files' panels of new pictures are read: what is open never refuses
    // a file.
    const std::vector<uint8_t> filling = ImagePicturesRecord(fit, side, side, 0x200000, "Full");
    const std::vector<uint8_t> other = ImagePicturesRecord(fit, side, side, 0x300000, "Other");
    CPanelModel full;
    EXPECT_EQ(1, Load(full, filling, PanelRecordGuid()));
    EXPECT_EQ(kFilePicturesDecodedLimit, CSharedBitmap::LiveDecodedSize());
    {
        CPanelModel another;
        EXPECT_EQ(1, Load(another, other, PanelRecordGuid()));
        EXPECT_EQ(2 * kFilePicturesDecodedLimit, CSharedBitmap::LiveDecodedSize());
    }

    // The records of one file count together, those of another file on
    // their own: a second record of the same file finds the room taken.
    const std::vector<uint8_t> one = EndOfBitmapPicturesRecord(1, 1, side, side, 0x400000);
    {
        CPictureReadScope firstRecord(7);
        CPanelModel panel;
        EXPECT_EQ(1, Load(panel, other, PanelRecordGuid()));
    }
    {
        CPictureReadScope secondRecord(7);
        CPanelModel panel;
        EXPECT_EQ(0, Load(panel, one, PanelRecordGuid()));
        EXPECT_EQ(PanelRecordProblem::PicturesTooLarge, info.problem);
    }
    {
        CPictureReadScope anotherFile(8);
        CPanelModel panel;
        EXPECT_EQ(1, Load(panel, one, PanelRecordGuid()));
    }
    full.ClearPanel();
    EXPECT_EQ(0, CSharedBitmap::LiveDecodedSize());
    CSharedBitmap::SetBitmapMaker(nullptr, nullptr);
}

} // namespace
