/*
 * Turns widgets into records and back, and also reads older generations of the layout. A record is
 * a header with a GUID and a length, a block of numbers at fixed offsets, a run of strings and,
 * for a cluster, its children, so writing and reading both recurse through the tree. While
 * reading, link, radio and picture fields hold stored ids. ResolveLinks swaps them for pointers
 * once the whole record is in, and RepairWidgetRings then detaches widgets whose rings do not
 * close.
 */
#include "src32/wnx/panels/records/WidgetRecord.h"

#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/records/PanelInput.h"
#include "src32/wnx/panels/records/PanelString.h"
#include "src32/wnx/panels/records/RecordTables.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "util/files/File.h"

namespace {

const char* TextOrNull(PanelStringRead result, const std::string& text)
{
    return result == PanelStringText ? text.c_str() : nullptr;
}

PanelRect RectAt(const uint8_t* block, int offset)
{
    PanelRect rect;
    rect.left = GetLe32(block + offset);
    rect.top = GetLe32(block + offset + 4);
    rect.right = GetLe32(block + offset + 8);
    rect.bottom = GetLe32(block + offset + 12);
    return rect;
}

void PutRect(uint8_t* block, int offset, const PanelRect& rect)
{
    PutLe32(block + offset, rect.left);
    PutLe32(block + offset + 4, rect.top);
    PutLe32(block + offset + 8, rect.right);
    PutLe32(block + offset + 12, rect.bottom);
}

void RememberId(int32_t id, CWidget* widget)
{
    // An id already present keeps its first widget.
    GetPanelRecordTables().widgetIds.emplace(id, widget);
}

bool WidgetRecordWriteAll(CFile& file, const void* data, long count)
{
    return file.Write(data, count) == count;
}

} // namespace

// For some kinds the result depends on the colours already set, so this has to run after the
// stored colours are loaded. LEDs and meters keep their onColour, and a knob's becomes its
// offColour.
void CWidget::SetDefaultColours()
{
    const PanelSystemColours& colours = GetPanelSystemColours();
    switch (GetKind())
    {
    case WidgetButton:
        onColour = colours.buttonHighlight;
        offColour = colours.buttonFace;
        break;
    case WidgetKnob:
        offColour = onColour;
        onColour = colours.buttonHighlight;
        break;
    case WidgetSlider:
        onColour = PanelRgb(0, 128, 0);
        offColour = colours.buttonFace;
        break;
    case WidgetLed:
        offColour = PanelRgb(64, 64, 64);
        break;
    case WidgetMeter:
        offColour = PanelRgb(0, 0, 0);
        break;
    case WidgetText:
        onColour = colours.buttonText;
        offColour = colours.buttonText;
        break;
    default:
        break;
    }
}

// Clearing the block first gives the bytes that no line sets, such as 168 to 171, a known value of
// 0. Filling it also has a side effect: RegisterBitmap puts the widget's pictures in the table
// that is written after the tree.
void CWidget::fillBlock(uint8_t* block)
{
    std::memset(block, 0, kWidgetBlockSize);
    PutLe32(block + 0, GetWidgetId());
    PutLe32(block + 4, m_parent ? m_parent->GetWidgetId() : 0);
    // Both pointers are followed without a test, so a widget outside a ring must point to itself
    // and not be null.
    PutLe32(block + 8, nextLinked->GetWidgetId());
    PutLe32(block + 12, nextRadio->GetWidgetId());
    PutRect(block, 16, bounds);
    PutRect(block, 32, innerRect);
    PutRect(block, 48, faceRect);
    PutRect(block, 64, valueRect);
    PutRect(block, 80, labelRect);
    PutLe32(block + 96, m_toPort);
    PutLe32(block + 100, low);
    PutLe32(block + 104, high);
    PutLe32(block + 108, linkLow);
    PutLe32(block + 112, linkHigh);
    PutLe32(block + 116, releaseValue);
    PutLe32(block + 120, m_value);
    PutLe32(block + 124, radioRestValue);
    PutLe32(block + 128, momentary);
    PutLe32(block + 132, static_cast<int32_t>(onColour));
    PutLe32(block + 136, static_cast<int32_t>(offColour));
    PutLe32(block + 140, static_cast<int32_t>(labelColour));
    PutLe32(block + 144, static_cast<int32_t>(valueColour));
    PutLe32(block + 148, foreFaceInUse && foreFace.HasImage() ? RegisterBitmap(foreFace) : 0);
    PutLe32(block + 152, backFaceInUse && backFace.HasImage() ? RegisterBitmap(backFace) : 0);
    PutLe32(block + 156, squareFace);
    // Bit 0x8000 tells the reader that the low bits are separate flags, and 0x4000 that the stored
    // colours are to be kept. A visible, framed widget that shows its label but not its value
    // stores 0xC000 + 1 + 2 + 8 = 0xC00B.
    PutLe32(block + 160, 0xC000 | (m_visible ? 1 : 0) | (showLabel ? 2 : 0) | (showValue ? 4 : 0) | (framed ? 8 : 0));
    PutLe32(block + 164, m_available);
    PutLe32(block + 172, mainAction.GetKind());
    PutLe32(block + 176, static_cast<int32_t>(mainAction.GetCommand()));
    PutLe32(block + 180, mainAction.GetTrackParameter());
    PutLe32(block + 184, offAction.GetKind());
    PutLe32(block + 188, static_cast<int32_t>(offAction.GetCommand()));
    PutLe32(block + 192, offAction.GetTrackParameter());
}

// The header goes out first with a provisional length, because the real one depends on the strings
// and children, and is rewritten at the end. The length leaves the header out: a body that runs
// from position 120 to 500 stores 380.
int CWidget::Write(CFile& file)
{
    const long start = file.GetPosition();
    uint8_t header[kWidgetHeaderSize];
    PanelGuid guid;
    GetFactory()->GetGuid(&guid);
    std::memcpy(header, guid.bytes, 16);
    PutLe32(header + 16, kWidgetBlockSize);
    if (!WidgetRecordWriteAll(file, header, kWidgetHeaderSize))
        return 0;
    const long bodyStart = file.GetPosition();
    uint8_t block[kWidgetBlockSize];
    fillBlock(block);
    if (!WidgetRecordWriteAll(file, block, kWidgetBlockSize))
        return 0;
    // The reader takes these strings by position, so their order is part of the format. The last
    // slot holds either the port or the track text, and the number at offset 96 says which.
    const char* strings[9] = {GetLabel(),
                              GetValueFormulaText(),
                              mainAction.GetChannelText(),
                              mainAction.GetData1Text(),
                              mainAction.GetData2Text(),
                              offAction.GetChannelText(),
                              offAction.GetData1Text(),
                              offAction.GetData2Text(),
                              m_toPort ? GetPortText() : GetTrackText()};
    // A string that does not reach the file would leave a damaged record
    // that reads as a good one: the record fails.
    for (const char* text : strings)
    {
        if (!WritePanelString(file, text))
            return 0;
    }
    if (GetKind() == WidgetCluster)
    {
        const CWCluster* cluster = static_cast<const CWCluster*>(this);
        uint8_t count[4];
        PutLe32(count, cluster->GetChildCount());
        bool ok = WidgetRecordWriteAll(file, count, 4);
        for (int i = 0; ok && i < cluster->GetChildCount(); ++i)
            ok = cluster->GetChild(i)->Write(file) != 0;
        if (!ok)
        {
            file.Seek(start, CFile::FromStart);
            return 0;
        }
    }
    const long end = file.GetPosition();
    PutLe32(header + 16, static_cast<int32_t>(end - bodyStart));
    if (file.Seek(start, CFile::FromStart) != start)
        return 0;
    if (!WidgetRecordWriteAll(file, header, kWidgetHeaderSize))
        return 0;
    // The file must be back at the end, or the next sibling would overwrite this body.
    return file.Seek(end, CFile::FromStart) == end;
}

int CWCluster::Write(CFile& file)
{
    return CWidget::Write(file);
}

void CWidget::applyBlock(const uint8_t* b)
{
    RememberId(GetLe32(b + 0), this);
    // These ids are only noted here, since the widget they name may not have been read yet;
    // ResolveLinks turns them into pointers.
    linkId = GetLe32(b + 8);
    radioId = GetLe32(b + 12);
    m_toPort = GetLe32(b + 96) != 0;
    radioRestValue = GetLe32(b + 124);
    low = GetLe32(b + 100);
    high = GetLe32(b + 104);
    linkLow = GetLe32(b + 108);
    linkHigh = GetLe32(b + 112);
    releaseValue = GetLe32(b + 116);
    momentary = GetLe32(b + 128);
    onColour = static_cast<PanelColour>(GetLe32(b + 132));
    offColour = static_cast<PanelColour>(GetLe32(b + 136));
    labelColour = static_cast<PanelColour>(GetLe32(b + 140));
    valueColour = static_cast<PanelColour>(GetLe32(b + 144));
    // Until ResolveLinks runs, these two fields hold picture ids and not the picture pointers they
    // hold afterwards.
    foreFaceInUse = static_cast<uint32_t>(GetLe32(b + 148));
    backFaceInUse = static_cast<uint32_t>(GetLe32(b + 152));
    squareFace = GetLe32(b + 156);
    const int32_t flags = GetLe32(b + 160);
    // Without bit 0x8000 the whole number is the visibility, and the other three settings stay as
    // they are.
    if (flags & 0x8000)
    {
        SetVisible(flags & 1);
        showLabel = (flags >> 1) & 1;
        showValue = (flags >> 2) & 1;
        framed = (flags >> 3) & 1;
    }
    else
        SetVisible(flags);
    m_available = GetLe32(b + 164) != 0;
    if (!(flags & 0x4000))
        SetDefaultColours();
    if (GetLe32(b + 172) == ActionCommand)
        mainAction.Compile(ActionCommand, nullptr, nullptr, nullptr, static_cast<uint32_t>(GetLe32(b + 176)), 0);
    if (GetLe32(b + 184) == ActionCommand)
        offAction.Compile(ActionCommand, nullptr, nullptr, nullptr, static_cast<uint32_t>(GetLe32(b + 188)), 0);
    const PanelRect stored = RectAt(b, 16);
    innerRect = RectAt(b, 32);
    faceRect = RectAt(b, 48);
    valueRect = RectAt(b, 64);
    labelRect = RectAt(b, 80);
    SetBounds(stored.left, stored.top, PanelSpan(stored.left, stored.right), PanelSpan(stored.top, stored.bottom));
    SetValue(GetLe32(b + 120), 0, nullptr, 0);
}

// The GUID in the header selects the layout: an older generation goes to readOlder. For the
// current one the block and all nine strings are read before any setter runs, so a record that
// ends within them fails with the widget's own fields unchanged.
int CWidget::Read(PanelInput& in, const uint8_t* header)
{
    PanelGuid guid;
    std::memcpy(guid.bytes, header, 16);
    PanelGuid current;
    GetFactory()->GetGuid(&current);
    if (guid != current)
    {
        const int generation = WidgetGuidGeneration(guid);
        if (generation)
            return readOlder(in, header, generation);
    }
    uint8_t block[kWidgetBlockSize];
    if (!in.Read(block, kWidgetBlockSize))
        return 0;
    std::string texts[9];
    PanelStringRead results[9];
    for (int i = 0; i < 9; ++i)
    {
        results[i] = ReadPanelString(in, true, &texts[i]);
        if (results[i] == PanelStringFailed)
            return 0;
    }
    SetLabel(TextOrNull(results[0], texts[0]));
    SetValueFormula(TextOrNull(results[1], texts[1]));
    mainAction.Compile(GetLe32(block + 172), TextOrNull(results[2], texts[2]), TextOrNull(results[3], texts[3]),
                       TextOrNull(results[4], texts[4]), static_cast<uint32_t>(GetLe32(block + 176)),
                       GetLe32(block + 180));
    offAction.Compile(GetLe32(block + 184), TextOrNull(results[5], texts[5]), TextOrNull(results[6], texts[6]),
                      TextOrNull(results[7], texts[7]), static_cast<uint32_t>(GetLe32(block + 188)),
                      GetLe32(block + 192));
    // The other side is set to null, since the target may be an existing widget that still holds a
    // text there.
    if (GetLe32(block + 96))
    {
        SetTrackText(nullptr);
        SetPortText(TextOrNull(results[8], texts[8]));
        m_toPort = 1;
    }
    else
    {
        SetTrackText(TextOrNull(results[8], texts[8]));
        SetPortText(nullptr);
        m_toPort = 0;
    }
    applyBlock(block);
    SetValueFormula(TextOrNull(results[1], texts[1]));
    return ReadChildren(in);
}

// Generations 1 and 2 share one set of offsets, while 3 and 4 lie four bytes apart from the range
// on. Only offsets within the generation's own block size may be used, since readOlder leaves the
// rest of its buffer unset.
void CWidget::applyOlderBlock(const uint8_t* b, int generation)
{
    const bool g12 = generation <= 2;
    RememberId(GetLe32(b + 0), this);
    linkId = GetLe32(b + 8);
    // No radio id is read for generations 1 and 2; the widget's own id stands in, which resolves
    // to a ring of one when that id is unique.
    radioId = g12 ? GetLe32(b + 0) : GetLe32(b + 12);
    const int track = GetLe32(b + (g12 ? 108 : 96));
    const int toPort = GetLe32(b + (g12 ? 112 : 100)) != 0;
    const int port = GetLe32(b + (g12 ? 116 : 104));
    if (toPort)
    {
        SetTrackText(nullptr);
        SetPortNumber(port);
    }
    else
    {
        SetTrackNumber(track);
        SetPortText(nullptr);
    }
    m_toPort = toPort;
    // Offsets of the range, value and colours by generation.
    const int rangeAt = g12 ? 124 : generation == 3 ? 112 : 108;
    // Six numbers stand in a row from rangeAt. For generation 3 they fill 112 to 135, so
    // radioRestValue follows at 136, the flags at 172 and the availability at 176.
    low = GetLe32(b + rangeAt);
    high = GetLe32(b + rangeAt + 4);
    linkLow = GetLe32(b + rangeAt + 8);
    linkHigh = GetLe32(b + rangeAt + 12);
    releaseValue = GetLe32(b + rangeAt + 16);
    m_value = GetLe32(b + rangeAt + 20);
    int flagsAt;
    int availableAt;
    if (g12)
    {
        momentary = GetLe32(b + 148);
        onColour = static_cast<PanelColour>(GetLe32(b + 152));
        offColour = static_cast<PanelColour>(GetLe32(b + 156));
        squareFace = GetLe32(b + 160);
        flagsAt = 164;
        availableAt = 168;
    }
    else
    {
        const int at = rangeAt + 24; // radioRestValue
        radioRestValue = GetLe32(b + at);
        momentary = GetLe32(b + at + 4);
        onColour = static_cast<PanelColour>(GetLe32(b + at + 8));
        offColour = static_cast<PanelColour>(GetLe32(b + at + 12));
        labelColour = static_cast<PanelColour>(GetLe32(b + at + 16));
        valueColour = static_cast<PanelColour>(GetLe32(b + at + 20));
        foreFaceInUse = static_cast<uint32_t>(GetLe32(b + at + 24));
        backFaceInUse = static_cast<uint32_t>(GetLe32(b + at + 28));
        squareFace = GetLe32(b + at + 32);
        flagsAt = at + 36;
        availableAt = at + 40;
    }
    const int32_t flags = GetLe32(b + flagsAt);
    // Generations 1 and 2 hold plain visibility here, so their bits are not taken apart even if
    // 0x8000 is set. The frame bit is read for generation 4 alone.
    if (!g12 && (flags & 0x8000))
    {
        SetVisible(flags & 1);
        showLabel = (flags >> 1) & 1;
        showValue = (flags >> 2) & 1;
        if (generation == 4)
            framed = (flags >> 3) & 1;
    }
    else
        SetVisible(flags);
    m_available = GetLe32(b + availableAt) != 0;
    // Older records take the default colours in all cases, so the colours loaded above survive
    // only where SetDefaultColours keeps them, as with an LED's onColour.
    SetDefaultColours();
    if (generation >= 2)
    {
        const int kindAt = generation == 2 ? 176 : generation == 3 ? 184 : 180;
        if (GetLe32(b + kindAt) == ActionCommand)
            mainAction.Compile(ActionCommand, nullptr, nullptr, nullptr, static_cast<uint32_t>(GetLe32(b + kindAt + 4)),
                               0);
        if (generation == 4 && GetLe32(b + 192) == ActionCommand)
            offAction.Compile(ActionCommand, nullptr, nullptr, nullptr, static_cast<uint32_t>(GetLe32(b + 196)), 0);
        if (generation <= 3)
            offAction.Compile(ActionNoOff, nullptr, nullptr, nullptr, 0, 0);
    }
    // The five rectangles take 80 bytes and end where the track number starts: 28 + 80 = 108 for
    // generations 1 and 2, and 16 + 80 = 96 for the later ones.
    const int rectsAt = g12 ? 28 : 16;
    const PanelRect stored = RectAt(b, rectsAt);
    innerRect = RectAt(b, rectsAt + 16);
    faceRect = RectAt(b, rectsAt + 32);
    valueRect = RectAt(b, rectsAt + 48);
    labelRect = RectAt(b, rectsAt + 64);
    SetBounds(stored.left, stored.top, PanelSpan(stored.left, stored.right), PanelSpan(stored.top, stored.bottom));
}

// Here the track and port come from numbers in the block, not from a ninth string.
int CWidget::readOlder(PanelInput& in, const uint8_t* header, int generation)
{
    const int blockSize = generation <= 2 ? 184 : generation == 3 ? 192 : 204;
    const bool cluster = GetKind() == WidgetCluster;
    // A length of 184 or less leaves no room after the block for the texts and the child count
    // that a cluster must have.
    if (generation == 1 && cluster && GetLe32(header + 16) <= 184)
        return 0;
    uint8_t block[204];
    if (!in.Read(block, blockSize))
        return 0;
    std::string texts[8];
    PanelStringRead results[8];
    std::string valueText;
    auto read = [&](int i, bool scrambled) {
        results[i] = ReadPanelString(in, scrambled, &texts[i]);
        return results[i] != PanelStringFailed;
    };
    if (generation == 4)
    {
        for (int i = 0; i < 8; ++i)
        {
            if (!read(i, true))
                return 0;
        }
        SetLabel(TextOrNull(results[0], texts[0]));
        SetValueFormula(TextOrNull(results[1], texts[1]));
        mainAction.Compile(GetLe32(block + 180), TextOrNull(results[2], texts[2]), TextOrNull(results[3], texts[3]),
                           TextOrNull(results[4], texts[4]), static_cast<uint32_t>(GetLe32(block + 184)),
                           GetLe32(block + 188));
        offAction.Compile(GetLe32(block + 192), TextOrNull(results[5], texts[5]), TextOrNull(results[6], texts[6]),
                          TextOrNull(results[7], texts[7]), static_cast<uint32_t>(GetLe32(block + 196)),
                          GetLe32(block + 200));
    }
    else
    {
        // The order of the calls is the order in the file. In these generations only the formula
        // text is read as scrambled, and for generation 1 only in a cluster.
        if (!read(0, false) || !read(1, generation != 1 || cluster) || !read(2, false))
            return 0;
        if (generation >= 2 && !read(3, false))
            return 0;
        SetLabel(TextOrNull(results[0], texts[0]));
        SetValueFormula(TextOrNull(results[1], texts[1]));
        if (generation == 1)
            mainAction.Compile(GetLe32(block + 176), nullptr, TextOrNull(results[2], texts[2]), nullptr, 0, 0);
        else
        {
            const int kindAt = generation == 2 ? 176 : 184;
            mainAction.Compile(GetLe32(block + kindAt), nullptr, TextOrNull(results[2], texts[2]),
                               TextOrNull(results[3], texts[3]), static_cast<uint32_t>(GetLe32(block + kindAt + 4)),
                               0);
        }
        offAction.Compile(ActionNoOff, nullptr, nullptr, nullptr, 0, 0);
    }
    applyOlderBlock(block, generation);
    SetValueFormula(TextOrNull(results[1], texts[1]));
    return ReadChildren(in);
}

int CWCluster::ReadChildren(PanelInput& in)
{
    int32_t count = 0;
    if (!in.Read32(&count) || count < 0)
        return 0;
    // Every child takes at least its header.
    if (count > in.Left() / kWidgetHeaderSize)
        return 0;
    PanelRecordTables& tables = GetPanelRecordTables();
    // nesting counts the clusters open at this moment, so it goes down again after the children,
    // failed or not. The 33rd cluster inside one another is refused, even with no children, which
    // bounds the recursion. If memory runs out midway, the Clear in LoadPanelRecord resets the
    // count.
    if (tables.nesting >= kPanelClusterNestingMax)
        return 0;
    ++tables.nesting;
    int ok = 1;
    for (int32_t i = 0; ok && i < count; ++i)
    {
        CWidget* child = nullptr;
        ok = ReadWidgetRecord(in, m_panel, this, &child);
    }
    --tables.nesting;
    return ok;
}

// Works in two ways: when widget points to an existing one, the record is read into it; otherwise
// the factory found by the GUID makes a widget, which is handed back through widget.
int ReadWidgetRecord(PanelInput& in, CPanelModel* panel, CWCluster* parent, CWidget** widget)
{
    uint8_t header[kWidgetHeaderSize];
    if (!in.Read(header, kWidgetHeaderSize))
        return 0;
    const int32_t length = GetLe32(header + 16);
    if (length < 0 || length > in.Left())
        return 0;
    CWidget* target = widget ? *widget : nullptr;
    if (!target)
    {
        PanelGuid guid;
        std::memcpy(guid.bytes, header, 16);
        const CWidgetFactory* factory = FindWidgetFactoryByGuid(guid);
        if (!factory)
            return 0;
        target = factory->Create(panel, parent);
        if (!target)
            return 0;
        if (widget)
            *widget = target;
    }
    // The record's body reads within its own length.
    PanelInput body(in.File(), length);
    const int ok = target->Read(body, header);
    // body keeps its own count over the same file, so in has to be charged separately. With a
    // length of 400 and 30 bytes left unread, 370 are charged.
    in.Consumed(length - body.Left());
    return ok;
}

// Needs the filled id tables and must run once per read: afterwards the ids are 0 and the face
// fields hold pointers, so a second run would undo the rings and take part of a pointer for a
// picture id.
void CWidget::ResolveLinks()
{
    const std::map<int32_t, CWidget*>& ids = GetPanelRecordTables().widgetIds;
    auto linked = ids.find(linkId);
    // An id of 0, or one that no widget stored, leaves the widget pointing to itself, a ring of
    // one.
    nextLinked = linkId != 0 && linked != ids.end() ? linked->second : this;
    auto radio = ids.find(radioId);
    nextRadio = radioId != 0 && radio != ids.end() ? radio->second : this;
    linkId = radioId = 0;

    const int32_t foreId = static_cast<int32_t>(foreFaceInUse);
    if (foreId != 0)
    {
        // A miss is normal: default faces get an id when written but no entry in the table. The
        // default face is then used, and the field becomes 0 if that has no pixels.
        if (!ResolveBitmap(foreId, &foreFace))
        {
            GetDefaultForeFace(&foreFace);
            foreFaceInUse = foreFace.HasPixels() ? reinterpret_cast<uintptr_t>(foreFace.GetImp()) : 0;
        }
        else
            foreFaceInUse = reinterpret_cast<uintptr_t>(foreFace.GetImp());
    }
    const int32_t backId = static_cast<int32_t>(backFaceInUse);
    if (backId != 0)
    {
        if (!ResolveBitmap(backId, &backFace))
        {
            GetDefaultBackFace(&backFace);
            backFaceInUse = backFace.HasPixels() ? reinterpret_cast<uintptr_t>(backFace.GetImp()) : 0;
        }
        else
            backFaceInUse = reinterpret_cast<uintptr_t>(backFace.GetImp());
    }
    if (GetKind() == WidgetSlider)
        SetBounds(bounds.left, bounds.top, PanelSpan(bounds.left, bounds.right), PanelSpan(bounds.top, bounds.bottom));
}

namespace {

void collectWidgets(CWidget* widget, std::vector<CWidget*>* widgets)
{
    widgets->push_back(widget);
    if (widget->GetKind() == WidgetCluster)
    {
        auto* cluster = static_cast<CWCluster*>(widget);
        for (int i = 0; i < cluster->GetChildCount(); ++i)
            collectWidgets(cluster->GetChild(i), widgets);
    }
}

} // namespace

// A ring is sound when following it from a widget leads back to that widget. Take A to B, B to C
// and C to B: A never comes round and is detached, while B and C do and stay linked.
void RepairWidgetRings(CWidget* root)
{
    // Every widget of the tree is walked, not one per stored id: a record
    // may store two widgets under one id, and the second one's ring then
    // leads to the first and never back.
    std::vector<CWidget*> widgets;
    collectWidgets(root, &widgets);
    // A ring through all n widgets closes within n steps, so n + 1 is enough to tell; without the
    // limit, a walk caught in a loop that misses its start would not end.
    const size_t limit = widgets.size() + 1;
    std::vector<CWidget*> brokenLinked;
    std::vector<CWidget*> brokenRadio;
    for (CWidget* widget : widgets)
    {
        size_t steps = 0;
        CWidget* w = widget->nextLinked;
        while (w != widget && ++steps <= limit)
            w = w->nextLinked;
        if (w != widget)
            brokenLinked.push_back(widget);
        steps = 0;
        w = widget->nextRadio;
        while (w != widget && ++steps <= limit)
            w = w->nextRadio;
        if (w != widget)
            brokenRadio.push_back(widget);
    }
    for (CWidget* widget : brokenLinked)
    {
        widget->nextLinked = widget;
        // A widget that stands alone gets its full range as its link range.
        widget->linkLow = widget->low;
        widget->linkHigh = widget->high;
    }
    for (CWidget* widget : brokenRadio)
        widget->nextRadio = widget;
}
