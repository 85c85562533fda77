// One factory per widget kind: the kind's class GUIDs (the current one
// written at the head of its records, and the four older generations it
// still reads), its names and the creation of its widgets. A registry keyed
// by kind number holds the eight, and seven shared face bitmaps are the
// kinds' default faces.
#pragma once

#include <cstdint>

class CPanelModel;
class CSharedBitmap;
class CWCluster;
class CWidget;

// A GUID in its in-memory byte layout (as records store it).
struct PanelGuid
{
    uint8_t bytes[16];
    bool operator==(const PanelGuid& other) const;
    bool operator!=(const PanelGuid& other) const { return !(*this == other); }
};

// Builds a GUID's bytes from its usual parts.
PanelGuid MakePanelGuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t (&data4)[8]);

class CWidgetFactory
{
public:
    virtual ~CWidgetFactory() = default;
    virtual void GetGuid(PanelGuid* guid) const = 0;
    virtual CWidget* Create(CPanelModel* panel, CWCluster* parent) const = 0;
    // The string id of the kind's display name, and its prompt.
    virtual int GetNameId() const = 0;
    virtual const char* GetName() const = 0;
    virtual int GetPromptId() const = 0;
    // The kind's tool-bar bitmap resource name.
    virtual const char* GetToolBitmapName() const = 0;
    virtual int AcceptsGuid(const PanelGuid&) const { return 0; }
    virtual int RegisterClasses() { return 1; }
    virtual int Init() { return 1; }
    virtual int Term() { return 1; }
};

// Fills the registry with the eight factories (a second pass changes
// nothing).
void RegisterWidgetFactories();
int InitWidgetFactoryClasses();
// Runs the factories' Init and loads the six face bitmaps when the display
// shows at least 256 colours.
int InitWidgetFactories();
int TermWidgetFactories();
const CWidgetFactory* FindWidgetFactoryByGuid(const PanelGuid& guid);
CWidget* CreateWidgetOfKind(int kind, CPanelModel* panel, CWCluster* parent);
const CWidgetFactory* GetWidgetFactory(int kind);
int GetWidgetFactoryCount();
// 4, 3, 2 or 1 for an older generation's GUID of any kind, else 0.
int WidgetGuidGeneration(const PanelGuid& guid);

// The display's colour count, replaceable (tests run the fewer-colours
// path on a true-colour display).
using ColourCountFn = unsigned (*)();
void SetPanelColourCountSource(ColourCountFn source);
unsigned GetPanelColourCount();
// Loads a face bitmap resource by name into the handle; 1 on success. The
// window side installs the loader; without one nothing loads.
using FaceLoaderFn = int (*)(const char* name, CSharedBitmap* face);
void SetPanelFaceLoader(FaceLoaderFn loader);

// The shared faces.
enum PanelFace
{
    FaceEmpty,
    FaceForeButton,
    FaceBackButton,
    FaceForeKnob,
    FaceBackKnob,
    FaceForeSlider,
    FaceWallpaper,
    FaceCount
};
CSharedBitmap& GetPanelFace(PanelFace face);
// Whether a bitmap shares the image of one of the six loaded faces.
bool IsLoadedPanelFace(const CSharedBitmap& bitmap);

// The "PanelsShowWidgetBitmaps" setting (1 by default): faces are drawn from
// their pictures only while it is on.
int GetPanelShowWidgetBitmaps();
void SetPanelShowWidgetBitmaps(int show);
// A face is shown when the setting is on, the face is in use and its image
// has pixels.
bool IsPanelFaceShown(const CSharedBitmap& face, uintptr_t inUse);
