/*
 * Maps widget kinds to the objects that create them, and recognises the class GUIDs, current and
 * older, that records carry. Two tables indexed by kind supply the GUIDs, names and ids, and one
 * template turns each pair of rows into a factory. Lookups by kind or GUID fill the shared
 * registry on demand, so they work before either Init function has run. Start-up and shutdown walk
 * the same registry, then load or empty the shared face bitmaps. The colour count source and the
 * face loader are replaceable hooks that have to be in place before InitWidgetFactories reads
 * them.
 */
#include "src32/wnx/panels/widgets/WidgetFactory.h"

#include <cstring>
#include <map>
#include <new>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"

bool PanelGuid::operator==(const PanelGuid& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

// Writes the three numeric parts low byte first whatever the machine's byte order, and copies
// data4 as it stands. A data1 of 0x636E46A7 is stored as A7 46 6E 63.
PanelGuid MakePanelGuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t (&data4)[8])
{
    PanelGuid guid;
    guid.bytes[0] = static_cast<uint8_t>(data1);
    guid.bytes[1] = static_cast<uint8_t>(data1 >> 8);
    guid.bytes[2] = static_cast<uint8_t>(data1 >> 16);
    guid.bytes[3] = static_cast<uint8_t>(data1 >> 24);
    guid.bytes[4] = static_cast<uint8_t>(data2);
    guid.bytes[5] = static_cast<uint8_t>(data2 >> 8);
    guid.bytes[6] = static_cast<uint8_t>(data3);
    guid.bytes[7] = static_cast<uint8_t>(data3 >> 8);
    std::memcpy(guid.bytes + 8, data4, 8);
    return guid;
}

namespace {

const uint8_t kWidgetFactoryB2A5[8] = {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D};
const uint8_t kWidgetFactoryBBF2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};

// Each kind's current GUID and those of generations 1 to 4 (0 in data1
// for a generation the kind never had).
struct KindGuids
{
    uint32_t current;
    uint16_t currentData2;
    uint16_t currentData3;
    uint32_t generation1; // {xxxxxxxx-2139-11D0-BBF2-00AA00A8659C}
    uint32_t generation2;
    uint32_t generation3;
    uint32_t generation4; // {xxxxxxxx-7F5A/7F5B-11D0-B2A5-...}
};

// Rows are indexed by kind number. In each row the current GUID and generation 4 differ only in
// data1, as in 0x636E46A7 against 0x636E46A0. The last two rows have no generation 1.
const KindGuids kGuids[WidgetKindCount] = {
    {0x636E46A7, 0x7F5A, 0x11D0, 0xD9BC6780, 0xD9BC6788, 0xD9BC6790, 0x636E46A0},
    {0x872E7F67, 0x7F5A, 0x11D0, 0xD9BC6781, 0xD9BC6789, 0xD9BC6791, 0x872E7F60},
    {0xA4495D47, 0x7F5A, 0x11D0, 0xD9BC6782, 0xD9BC678A, 0xD9BC6792, 0xA4495D40},
    {0xBEF732C7, 0x7F5A, 0x11D0, 0xD9BC6783, 0xD9BC678B, 0xD9BC6793, 0xBEF732C0},
    {0xD81B5B07, 0x7F5A, 0x11D0, 0xD9BC6784, 0xD9BC678C, 0xD9BC6794, 0xD81B5B00},
    {0xF3696827, 0x7F5A, 0x11D0, 0xD9BC6785, 0xD9BC678D, 0xD9BC6795, 0xF3696820},
    {0x036449C7, 0x7F5B, 0x11D0, 0, 0xD9BC678E, 0xD9BC6796, 0x036449C0},
    {0x224BF867, 0x7F5B, 0x11D0, 0, 0xD9BC678F, 0xD9BC6797, 0x224BF860},
};

// Indexes the table directly, so kind has to lie in 0 to WidgetKindCount - 1.
PanelGuid CurrentGuid(int kind)
{
    const KindGuids& g = kGuids[kind];
    return MakePanelGuid(g.current, g.currentData2, g.currentData3, kWidgetFactoryB2A5);
}

// The GUID of a kind's older generation; false when the kind has none.
bool GenerationGuid(int kind, int generation, PanelGuid* guid)
{
    const KindGuids& g = kGuids[kind];
    switch (generation)
    {
    case 1:
        // Without this test a kind that lacks generation 1 would answer to a GUID whose data1 is
        // 0. The other generations are filled in for every row and need no test.
        if (!g.generation1)
            return false;
        *guid = MakePanelGuid(g.generation1, 0x2139, 0x11D0, kWidgetFactoryBBF2);
        return true;
    case 2: *guid = MakePanelGuid(g.generation2, 0x2139, 0x11D0, kWidgetFactoryBBF2); return true;
    case 3: *guid = MakePanelGuid(g.generation3, 0x2139, 0x11D0, kWidgetFactoryBBF2); return true;
    case 4: *guid = MakePanelGuid(g.generation4, g.currentData2, g.currentData3, kWidgetFactoryB2A5); return true;
    default: return false;
    }
}

struct KindText
{
    int nameId;
    const char* name;
    const char* bitmap;
    int promptId;
};

// Indexed by the same kind numbers as kGuids, so the two tables have to keep the same row order.
const KindText kTexts[WidgetKindCount] = {
    {1959, "Cluster", "WCLUSTER", 1799}, {1960, "Button", "WBUTTON", 1800}, {1961, "Knob", "WKNOB", 1801},
    {1962, "Slider", "WSLIDER", 1802},   {1963, "Led", "WLED", 1803},       {1964, "Meter", "WMETER", 1804},
    {1965, "Text", "WTEXT", 1805},       {1966, "Image", "WIMAGE", 1806},
};

// Binds a kind number to the widget class it creates; the rest comes from the two tables. Nothing
// checks that number and class belong together, so the aliases below have to pair them correctly.
template <int Kind, class Widget>
class CKindFactory : public CWidgetFactory
{
public:
    void GetGuid(PanelGuid* guid) const override { *guid = CurrentGuid(Kind); }
    CWidget* Create(CPanelModel* panel, CWCluster* parent) const override
    {
        // Gives null when memory runs out instead of throwing, so callers have to test the result.
        return new (std::nothrow) Widget(panel, parent);
    }
    int GetNameId() const override { return kTexts[Kind].nameId; }
    const char* GetName() const override { return kTexts[Kind].name; }
    int GetPromptId() const override { return kTexts[Kind].promptId; }
    const char* GetToolBitmapName() const override { return kTexts[Kind].bitmap; }
    int AcceptsGuid(const PanelGuid& guid) const override
    {
        if (guid == CurrentGuid(Kind))
            return 1;
        for (int generation = 1; generation <= 4; ++generation)
        {
            PanelGuid older;
            // GenerationGuid leaves older unset when it returns false, so its answer is tested
            // before the comparison.
            if (GenerationGuid(Kind, generation, &older) && older == guid)
                return 1;
        }
        return 0;
    }
};

using CClusterFactory = CKindFactory<WidgetCluster, CWCluster>;
using CButtonFactory = CKindFactory<WidgetButton, CWButton>;
using CKnobFactory = CKindFactory<WidgetKnob, CWKnob>;
using CSliderFactory = CKindFactory<WidgetSlider, CWSlider>;
using CLedFactory = CKindFactory<WidgetLed, CWLed>;
using CMeterFactory = CKindFactory<WidgetMeter, CWBarMeter>;
using CTextFactory = CKindFactory<WidgetText, CWText>;
using CImageFactory = CKindFactory<WidgetImage, CWImage>;

// The registry keeps plain pointers to these static objects and never deletes them.
CClusterFactory g_clusterFactory;
CButtonFactory g_buttonFactory;
CKnobFactory g_knobFactory;
CSliderFactory g_sliderFactory;
CLedFactory g_ledFactory;
CMeterFactory g_meterFactory;
CTextFactory g_textFactory;
CImageFactory g_imageFactory;

// The local static is built on the first call, so the map is ready even for a caller that runs
// during static initialisation.
std::map<int, CWidgetFactory*>& Registry()
{
    static std::map<int, CWidgetFactory*> registry;
    return registry;
}

// 16,777,216 colours, above the 256 that InitWidgetFactories asks for, so by default only a
// missing loader keeps the faces from loading.
unsigned DefaultColourCount()
{
    return 1u << 24;
}

ColourCountFn g_colourCount = DefaultColourCount;
FaceLoaderFn g_faceLoader = nullptr;

CSharedBitmap* Faces()
{
    static CSharedBitmap faces[FaceCount];
    return faces;
}

// The six faces in their order of loading and emptying.
const struct
{
    // FaceEmpty has no row, so the loops over this table pass it by. The rows do not follow the
    // enum's order, so the slot comes from this field and not from the row's position.
    PanelFace face;
    const char* resource;
} kFaceResources[] = {
    {FaceBackButton, "PNLBACKBUTT"}, {FaceForeButton, "PNLFOREBUTT"},  {FaceBackKnob, "PNLBACKKNOB"},
    {FaceForeKnob, "PNLFOREKNOB"},   {FaceForeSlider, "PNLFORESLID"}, {FaceWallpaper, "PANELWALLPAPER"},
};

} // namespace

void RegisterWidgetFactories()
{
    std::map<int, CWidgetFactory*>& registry = Registry();
    CWidgetFactory* const all[WidgetKindCount] = {&g_clusterFactory, &g_buttonFactory, &g_knobFactory,
                                                  &g_sliderFactory,  &g_ledFactory,    &g_meterFactory,
                                                  &g_textFactory,    &g_imageFactory};
    // emplace leaves an existing key alone, which lets the lookups below call this each time
    // without checking first.
    for (int kind = 0; kind < WidgetKindCount; ++kind)
        registry.emplace(kind, all[kind]);
}

// A number without a factory, negative ones included, gives null.
const CWidgetFactory* GetWidgetFactory(int kind)
{
    RegisterWidgetFactories();
    auto it = Registry().find(kind);
    return it == Registry().end() ? nullptr : it->second;
}

// Counts what is registered so far and, unlike the lookups, does not fill the registry: the answer
// is 0 until another call has done so.
int GetWidgetFactoryCount()
{
    return static_cast<int>(Registry().size());
}

int InitWidgetFactoryClasses()
{
    RegisterWidgetFactories();
    for (auto& entry : Registry())
    {
        // The first failure ends the pass, and factories already handled are not undone.
        if (!entry.second->RegisterClasses())
            return 0;
    }
    return 1;
}

int InitWidgetFactories()
{
    RegisterWidgetFactories();
    for (auto& entry : Registry())
    {
        if (!entry.second->Init())
            return 0;
    }
    // Reached only after every Init has succeeded. The loader's results are not looked at, so a
    // face that does not load leaves the return value at 1.
    if (GetPanelColourCount() >= 256 && g_faceLoader)
    {
        for (const auto& face : kFaceResources)
            g_faceLoader(face.resource, &Faces()[face.face]);
    }
    return 1;
}

int TermWidgetFactories()
{
    for (auto& entry : Registry())
    {
        if (!entry.second->Term())
            return 0;
    }
    // Reached only after every Term has succeeded, and run whether or not the faces were ever
    // loaded.
    for (const auto& face : kFaceResources)
        Faces()[face.face].MakeEmpty();
    return 1;
}

// Tries the current GUIDs of all kinds first, so a match there wins over another kind's older
// generation. A generation 2 GUID fails that pass and is found through AcceptsGuid in the second.
// Null means that no kind knows the GUID.
const CWidgetFactory* FindWidgetFactoryByGuid(const PanelGuid& guid)
{
    RegisterWidgetFactories();
    for (auto& entry : Registry())
    {
        PanelGuid current;
        entry.second->GetGuid(&current);
        if (current == guid)
            return entry.second;
    }
    for (auto& entry : Registry())
    {
        if (entry.second->AcceptsGuid(guid))
            return entry.second;
    }
    return nullptr;
}

CWidget* CreateWidgetOfKind(int kind, CPanelModel* panel, CWCluster* parent)
{
    const CWidgetFactory* factory = GetWidgetFactory(kind);
    return factory ? factory->Create(panel, parent) : nullptr;
}

// A current GUID gives 0 just as an unknown one does. Kind 0's GUID with data1 0xD9BC6788 gives 2.
int WidgetGuidGeneration(const PanelGuid& guid)
{
    for (int generation = 4; generation >= 1; --generation)
    {
        for (int kind = 0; kind < WidgetKindCount; ++kind)
        {
            PanelGuid older;
            if (GenerationGuid(kind, generation, &older) && older == guid)
                return generation;
        }
    }
    return 0;
}

void SetPanelColourCountSource(ColourCountFn source)
{
    // Null brings back the default, so GetPanelColourCount can call the pointer without testing
    // it.
    g_colourCount = source ? source : DefaultColourCount;
}

unsigned GetPanelColourCount()
{
    return g_colourCount();
}

void SetPanelFaceLoader(FaceLoaderFn loader)
{
    g_faceLoader = loader;
}

CSharedBitmap& GetPanelFace(PanelFace face)
{
    return Faces()[face];
}

// Compares what GetImp returns and not the pixels, so a separately loaded image of the same
// picture does not count.
bool IsLoadedPanelFace(const CSharedBitmap& bitmap)
{
    for (const auto& face : kFaceResources)
    {
        if (Faces()[face.face].GetImp() == bitmap.GetImp())
            return true;
    }
    return false;
}

namespace {
// Loading does not look at this setting, so turning it back on needs no reload of the faces.
int g_showWidgetBitmaps = 1;
} // namespace

int GetPanelShowWidgetBitmaps()
{
    return g_showWidgetBitmaps;
}

void SetPanelShowWidgetBitmaps(int show)
{
    g_showWidgetBitmaps = show;
}

bool IsPanelFaceShown(const CSharedBitmap& face, uintptr_t inUse)
{
    return g_showWidgetBitmaps && inUse && face.HasPixels();
}
