// Panels the record tests, the fuzz target's seeds and the benchmark build:
// a tree with every kind, actions of several kinds, a linked group, a radio
// ring, a conditional cluster and pictures, and hand-made records of the
// older generations.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/records/PanelInput.h"
#include "src32/wnx/panels/records/PanelRecord.h"
#include "src32/wnx/panels/records/PanelString.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "seqeng/tests/ByteFile.h"

namespace panelsamples {

// A packed 24-bit DIB of width x height whose pixels follow the seed.
inline std::vector<uint8_t> MakeDib(int width, int height, uint8_t seed)
{
    const int row = ((width * 24 + 31) / 32) * 4;
    std::vector<uint8_t> dib(40 + static_cast<size_t>(row * height));
    PutLe32(&dib[0], 40);
    PutLe32(&dib[4], width);
    PutLe32(&dib[8], height);
    dib[12] = 1;
    dib[14] = 24;
    PutLe32(&dib[20], row * height);
    for (size_t i = 40; i < dib.size(); ++i)
        dib[i] = static_cast<uint8_t>(seed + i * 7);
    return dib;
}

inline CWidget* Make(CPanelModel& panel, int kind, CWCluster* parent, int x, int y, const char* label)
{
    CWidget* widget = CreateWidgetOfKind(kind, &panel, parent ? parent : panel.GetRootCluster());
    widget->SetLabel(label);
    widget->SetBounds(x, y, 40, 60);
    return widget;
}

// Fills the panel with the sample tree; the widgets of interest come back
// through the pointers (any may be null).
struct SampleWidgets
{
    CWidget* volume = nullptr;  // slider: CC7 from alias Vol on track 1
    CWidget* pan = nullptr;     // knob: CC10, grouped with the volume slider
    CWidget* button = nullptr;  // button: note on, note off as its off action
    CWidget* radio = nullptr;   // button in a radio ring with button
    CWCluster* inner = nullptr; // cluster shown while Show differs from 0
    CWidget* meter = nullptr;   // meter inside it: sysex with checksum to a port
    CWidget* image = nullptr;   // image with a picture of its own
    CWidget* text = nullptr;    // text: Mute of track 2
};

inline SampleWidgets BuildSample(CPanelModel& panel)
{
    SampleWidgets s;
    s.volume = Make(panel, WidgetSlider, nullptr, 10, 10, "Volume");
    s.volume->SetValueFormula("Vol");
    s.volume->mainAction.Compile(ActionControl, nullptr, "7", "Vol", 0, 0);
    s.volume->SetTrackNumber(1);
    s.volume->onColour = PanelRgb(1, 2, 3);
    s.volume->offColour = PanelRgb(4, 5, 6);

    s.pan = Make(panel, WidgetKnob, nullptr, 60, 10, "Pan");
    s.pan->low = 0;
    s.pan->high = 100;
    s.pan->mainAction.Compile(ActionControl, "Chan", "10", "PanValue", 0, 0);
    s.pan->SetValueFormula("PanValue");
    s.pan->SetTrackNumber(1);
    s.pan->linkLow = 0;
    s.pan->linkHigh = 100;
    JoinGroup(s.volume, s.pan, 0);

    s.button = Make(panel, WidgetButton, nullptr, 110, 10, "Note");
    s.button->mainAction.Compile(ActionNote, "1", "60", "100", 0, 0);
    s.button->offAction.Compile(ActionNote, "1", "60", "0", 0, 0);
    s.button->SetTrackNumber(1);
    s.button->radioRestValue = 0;
    s.radio = Make(panel, WidgetButton, nullptr, 160, 10, "Other");
    s.radio->mainAction.Compile(ActionPatch, nullptr, "Bank", "Prog", 0, 0);
    s.radio->SetTrackNumber(1);
    s.radio->radioRestValue = 0;
    s.button->nextRadio = s.radio;
    s.radio->nextRadio = s.button;

    s.inner = static_cast<CWCluster*>(Make(panel, WidgetCluster, nullptr, 10, 100, "Inner"));
    s.meter = Make(panel, WidgetMeter, s.inner, 20, 120, "Level");
    s.meter->mainAction.Compile(ActionSysx, nullptr, "0xF0 0x41 0x10 0x42 0x12 0x40 0x00 Level Checksum_5 0xF7",
                                nullptr, 0, 0);
    s.meter->SetValueFormula("Level");
    s.meter->SetPortNumber(0);
    s.inner->SetValueFormula("Show");

    s.image = Make(panel, WidgetImage, nullptr, 200, 10, nullptr);
    s.image->foreFace.SetDib(MakeDib(3, 2, 17));
    s.image->foreFaceInUse = reinterpret_cast<uintptr_t>(s.image->foreFace.GetImp());
    s.image->mainAction.Compile(ActionCommand, nullptr, nullptr, nullptr, 57601, 0);
    s.image->SetPortNumber(0);

    s.text = Make(panel, WidgetText, nullptr, 250, 10, "Mute 2");
    s.text->mainAction.Compile(ActionTrackParameter, nullptr, nullptr, "MuteTwo", 0, TrackParamMute);
    s.text->SetValueFormula("MuteTwo");
    s.text->SetTrackText("1 + 1");
    return s;
}

// The record data of a panel (what follows the 20-byte frame).
inline std::vector<uint8_t> SaveRecord(CPanelModel& panel, const char* name)
{
    ByteFile file;
    PanelRecordInfo info;
    if (name)
    {
        info.name = name;
        info.hasName = true;
    }
    SavePanelRecord(panel, file, info);
    return file.data;
}

// Builders of hand-made records.
inline void Put(std::vector<uint8_t>& out, int32_t value)
{
    uint8_t bytes[4];
    PutLe32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

inline void PutString(std::vector<uint8_t>& out, const char* text, bool scrambled)
{
    const size_t n = text ? std::strlen(text) : 0;
    Put(out, static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i)
        out.push_back(scrambled ? ScramblePanelByte(static_cast<uint8_t>(text[i])) : static_cast<uint8_t>(text[i]));
}

// A GUID of generations 1 to 3: {data1-2139-11D0-BBF2-00AA00A8659C}.
inline PanelGuid OlderGuid(uint32_t data1)
{
    const uint8_t bbf2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};
    return MakePanelGuid(data1, 0x2139, 0x11D0, bbf2);
}

// A widget record: header, the given block, then the given body bytes.
inline std::vector<uint8_t> WidgetRecordBytes(const PanelGuid& guid, const std::vector<uint8_t>& block,
                                              const std::vector<uint8_t>& strings)
{
    std::vector<uint8_t> out(guid.bytes, guid.bytes + 16);
    Put(out, static_cast<int32_t>(block.size() + strings.size()));
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Record data of an older panel record: placement (no tracks), the root
// cluster record and, unless without, an empty bitmap table.
inline std::vector<uint8_t> OlderPanelData(const std::vector<uint8_t>& root, bool bitmapTable)
{
    std::vector<uint8_t> out(kPanelPlacementSize, 0);
    PutLe32(&out[0], 44);
    out.insert(out.end(), root.begin(), root.end());
    if (bitmapTable)
        Put(out, 0);
    return out;
}

// Where the picture of saved record data starts (its "BM" file header,
// followed by a 40-byte header), or -1.
inline long PictureAt(const std::vector<uint8_t>& data)
{
    for (size_t i = 0; i + 18 <= data.size(); ++i)
        if (data[i] == 'B' && data[i + 1] == 'M' && GetLe32(&data[i + 14]) == 40)
            return static_cast<long>(i);
    return -1;
}

// Record data of a panel of one image whose 24-bit picture claims
// 0x80000000 by 0x80000000 pixels: the size of its bits fits neither 32
// bits nor, as a product, 64.
inline std::vector<uint8_t> HugePictureRecord()
{
    CPanelModel panel;
    CWidget* image = Make(panel, WidgetImage, nullptr, 0, 0, nullptr);
    image->foreFace.SetDib(MakeDib(3, 2, 17));
    image->foreFaceInUse = reinterpret_cast<uintptr_t>(image->foreFace.GetImp());
    std::vector<uint8_t> data = SaveRecord(panel, nullptr);
    const long at = PictureAt(data);
    if (at >= 0)
    {
        PutLe32(&data[static_cast<size_t>(at) + 14 + 4], INT32_MIN);
        PutLe32(&data[static_cast<size_t>(at) + 14 + 8], INT32_MIN);
        PutLe32(&data[static_cast<size_t>(at) + 14 + 20], 0);
    }
    return data;
}

// A run-length-encoded picture (compression 1 at 8 bits, 2 at 4 bits) of
// the given size with the given codes and colours (0xRRGGBB; black and
// white unless given).
inline std::vector<uint8_t> RunLengthDib(int32_t width, int32_t height, int compression, int bits,
                                  const std::vector<uint8_t>& runs,
                                  const std::vector<uint32_t>& colours = {0x000000, 0xFFFFFF})
{
    std::vector<uint8_t> dib(40 + colours.size() * 4);
    PutLe32(&dib[0], 40);
    PutLe32(&dib[4], static_cast<uint32_t>(width));
    PutLe32(&dib[8], static_cast<uint32_t>(height));
    dib[12] = 1;
    dib[14] = static_cast<uint8_t>(bits);
    PutLe32(&dib[16], static_cast<uint32_t>(compression));
    PutLe32(&dib[20], static_cast<uint32_t>(runs.size()));
    PutLe32(&dib[32], static_cast<uint32_t>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        PutLe32(&dib[40 + i * 4], colours[i]);
    dib.insert(dib.end(), runs.begin(), runs.end());
    return dib;
}

// The codes of a picture of 200 x 100 that sets five pixels and skips the
// rest: right 50 and up 40 by a delta, two white pixels, end of line (to
// row 41), up 50 more by a delta, an absolute run of three pixels (white,
// black, white) with its padding byte, end of bitmap.
inline std::vector<uint8_t> MostlySkippedRunLengthCodes()
{
    return {0, 2, 50, 40, 2, 1, 0, 0, 0, 2, 0, 50, 0, 3, 1, 0, 1, 0, 0, 1};
}

// Record data of a panel of one image whose picture is the packed DIB; the
// panel is gone again, and its picture with it.
inline std::vector<uint8_t> OnePictureRecord(const std::vector<uint8_t>& dib)
{
    CPanelModel panel;
    CWidget* image = Make(panel, WidgetImage, nullptr, 0, 0, nullptr);
    image->foreFace.SetDib(dib);
    image->foreFaceInUse = reinterpret_cast<uintptr_t>(image->foreFace.GetImp());
    return SaveRecord(panel, nullptr);
}

// Record data of a panel of one image whose picture is that one, at 8 bits.
inline std::vector<uint8_t> MostlySkippedPictureRecord()
{
    return OnePictureRecord(RunLengthDib(200, 100, 1, 8, MostlySkippedRunLengthCodes()));
}

// The codes of a picture of 12 x 4 at 4 bits: two pixels of one byte (white,
// black), end of line, up 2 and right 7 by a delta, an absolute run of
// three nibbles (white, white, black) in two bytes, and no end of bitmap:
// the bits end between codes.
inline std::vector<uint8_t> MostlySkippedRunLengthCodes4()
{
    return {2, 0x10, 0, 0, 0, 2, 7, 2, 0, 3, 0x11, 0x00};
}

// The same record with that picture at 4 bits.
inline std::vector<uint8_t> MostlySkippedPictureRecord4()
{
    return OnePictureRecord(RunLengthDib(12, 4, 2, 4, MostlySkippedRunLengthCodes4()));
}

// A bitmap-table entry of the given id holding a run-length-encoded picture
// of width x height at 8 bits whose two bytes of codes end it at once
// (every pixel skipped); its second colour is the one given, so that
// pictures of other colours are other pictures.
inline std::vector<uint8_t> EndOfBitmapPictureEntry(int32_t id, int32_t width, int32_t height, uint32_t colour)
{
    const uint8_t bbf2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};
    const PanelGuid entryGuid = MakePanelGuid(0xBCAB9320, 0x6B24, 0x11D0, bbf2);
    const std::vector<uint8_t> dib = RunLengthDib(width, height, 1, 8, {0, 1}, {0x000000, colour});
    std::vector<uint8_t> entry(entryGuid.bytes, entryGuid.bytes + 16);
    Put(entry, 0); // the entry's length, set below
    Put(entry, id);
    entry.push_back('B');
    entry.push_back('M');
    Put(entry, static_cast<int32_t>(14 + dib.size()));
    Put(entry, 0);
    Put(entry, 14 + 40 + 2 * 4);
    entry.insert(entry.end(), dib.begin(), dib.end());
    PutLe32(&entry[16], static_cast<uint32_t>(entry.size()));
    return entry;
}

// Record data of a panel without widgets whose bitmap table holds count
// such pictures of width x height: the first `distinct` of other colours
// (from firstColour up), the rest repeating them in turn.
inline std::vector<uint8_t> EndOfBitmapPicturesRecord(int count, int distinct, int32_t width, int32_t height,
                                                      uint32_t firstColour = 0x100000, const char* name = "Pictures")
{
    CPanelModel panel;
    std::vector<uint8_t> data = SaveRecord(panel, name);
    // In place of the empty table's count.
    data.resize(data.size() - 4);
    Put(data, count);
    for (int i = 0; i < count; ++i)
    {
        const std::vector<uint8_t> entry =
            EndOfBitmapPictureEntry(i + 1, width, height, firstColour + static_cast<uint32_t>(i % distinct));
        data.insert(data.end(), entry.begin(), entry.end());
    }
    return data;
}

// Record data of a panel named name of count image widgets, each showing a
// picture of its own: width x height at 8 bits, its two bytes of codes
// ending it at once, its second colour firstColour + its index. The panel
// is gone again, and its pictures with it.
inline std::vector<uint8_t> ImagePicturesRecord(int count, int32_t width, int32_t height, uint32_t firstColour,
                                                const char* name)
{
    CPanelModel panel;
    for (int i = 0; i < count; ++i)
    {
        CWidget* image = Make(panel, WidgetImage, nullptr, 10 * i, 0, nullptr);
        image->foreFace.SetDib(RunLengthDib(width, height, 1, 8, {0, 1}, {0x000000, firstColour + i}));
        image->foreFaceInUse = reinterpret_cast<uintptr_t>(image->foreFace.GetImp());
    }
    return SaveRecord(panel, name);
}

} // namespace panelsamples
