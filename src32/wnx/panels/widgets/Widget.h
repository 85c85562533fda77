// The base of every control on a panel. A widget is a node of the panel's
// dependency graph: setting its value repaints it (through the panel
// window, when there is one), drives its two actions and wakes what reads
// it. It knows its cluster, rectangles, label, colours, faces, target (a
// track or an output port) and its linked group and radio ring.
#pragma once

#include <cstdint>
#include <string>

#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/model/PanelRect.h"

class CFile;
class PanelInput;
class CSeq;
class CWCluster;
class CWidgetFactory;

// Widget kinds (GetKind, and the keys of the factory registry).
enum PanelWidgetKind
{
    WidgetCluster = 0,
    WidgetButton = 1,
    WidgetKnob = 2,
    WidgetSlider = 3,
    WidgetLed = 4,
    WidgetMeter = 5,
    WidgetText = 6,
    WidgetImage = 7,
    WidgetKindCount = 8
};

// The system colours widgets use, read when the panel type starts.
struct PanelSystemColours
{
    PanelColour buttonFace = 0xC0C0C0;
    PanelColour buttonText = 0x000000;
    PanelColour buttonHighlight = 0xFFFFFF;
    PanelColour buttonShadow = 0x808080;
};
PanelSystemColours& GetPanelSystemColours();

class CWidget : public CDependent
{
public:
    CWidget(CPanelModel* panel, CWCluster* parent);
    ~CWidget() override;

    // CDependent
    int SetValue(int value, int flush, CDependent* exclude, int force) override;
    int GetDependentKind() const override { return KindWidget; }
    int Prepare() override;
    int Commit(long now) override;
    int Describe(char* buffer, int size) override;

    virtual int GetKind() const = 0;
    virtual int GetChildCount() const { return 0; }
    virtual void FollowTrack(long now, long since);
    virtual void WriteValueToTrack(CSeq* song, long time);
    const CWidgetFactory* GetFactory() const;
    virtual void SetBounds(int x, int y, int width, int height);
    virtual int GetContentBounds(PanelRect* rect) const;
    virtual void SetParentShown(int shown);
    virtual CWidget* HitTest(int x, int y);
    virtual int HidesAtLow() const { return 0; }
    virtual int UpdateAvailability();
    virtual void GetDefaultForeFace(CSharedBitmap* face) const;
    virtual void GetDefaultBackFace(CSharedBitmap* face) const;
    virtual void SetDefaultColours();

    // Records (WidgetRecord.cpp).
    virtual int Write(CFile& file);
    // Reads the record's body after its 20 header bytes; 1 on success.
    virtual int Read(PanelInput& in, const uint8_t* header);
    virtual void ResolveLinks();
    // The record's children (clusters only); 1 on success.
    virtual int ReadChildren(PanelInput&) { return 1; }

    void SetParent(CWCluster* parent);
    CWCluster* GetParent() const { return m_parent; }
    void SetLabel(const char* text);
    const char* GetLabel() const { return m_hasLabel ? m_label.c_str() : nullptr; }
    void SetValueFormula(const char* text);
    const char* GetValueFormulaText() const { return m_hasValueText ? m_valueText.c_str() : nullptr; }
    CDependent* GetValueFormulaNode() const { return m_valueFormula; }
    void SetTrackText(const char* text);
    void SetPortText(const char* text);
    void SetTrackNumber(int n);
    void SetPortNumber(int n);
    const char* GetTrackText() const { return m_hasTrackText ? m_trackText.c_str() : nullptr; }
    const char* GetPortText() const { return m_hasPortText ? m_portText.c_str() : nullptr; }
    int GetTrackNumber() const;
    int GetTrackIndex() const;
    int GetTargetPort() const;
    CDependent* GetTrackFormula() const { return m_toPort ? nullptr : m_trackFormula; }
    CDependent* GetPortFormula() const { return m_toPort ? m_portFormula : nullptr; }
    int IsToPort() const { return m_toPort; }
    CVariable* GetValueVariable() const;
    void SetVisible(int visible);
    int IsShown() const { return m_visible && m_parentShown; }
    int IsAvailable() const { return m_available; }

    // The action that stands for the current value.
    CAction* PickActionForValue();
    // Builds the events of the current value (see PickAction in the track
    // binding); 1 when an event was built.
    int PickAction(CEvent& event, int* index);
    int GetTrackMixValue(int* value);
    int RecordActionEvent(CAction* action, int track, const CEvent& event);

    // The widget's record id: given on first use from one counter.
    int32_t GetWidgetId();

    // Compiles a widget formula text: an assignment (linked both ways to
    // its target), else an expression (an alias alone is the alias). Null
    // without a panel or, when not required, for a blank text.
    CDependent* CompileWidgetFormula(const char* text, bool required);

    // Fields, public as the panel code and the records read and write them.
    CWidget* nextLinked;
    int32_t linkId = 0;
    CWidget* nextRadio;
    int32_t radioId = 0;
    CAction mainAction;
    CAction offAction;
    PanelRect bounds;
    PanelRect innerRect;
    PanelRect faceRect;
    PanelRect valueRect;
    PanelRect labelRect;
    int32_t low = 0;
    int32_t high = 127;
    int32_t linkLow = 0;
    int32_t linkHigh = 127;
    int32_t releaseValue = 0;
    int32_t radioRestValue = 127;
    int32_t momentary = 0;
    PanelColour onColour;
    PanelColour offColour;
    PanelColour labelColour;
    PanelColour valueColour;
    int32_t squareFace = 0;
    int32_t framed = 0;
    int32_t showLabel = 1;
    int32_t showValue = 1;
    int32_t dropShadow = 0;
    CSharedBitmap backFace;
    CSharedBitmap foreFace;
    // Non-null when the face is used; between reading a record and
    // ResolveLinks, the face's bitmap id.
    uintptr_t backFaceInUse = 0;
    uintptr_t foreFaceInUse = 0;
    // Text heights of the value and label fonts: the panel's when the
    // widget is made (its window measures them; 0 without one).
    int valueTextHeight = 0;
    int labelTextHeight = 0;

    int32_t GetValueRaw() const { return m_value; }
    void StoreValueRaw(int32_t value) { m_value = value; }
    void SetAvailableRaw(int available) { m_available = available; }
    void SetToPortRaw(int toPort) { m_toPort = toPort; }
    int GetVisibleFlag() const { return m_visible; }

protected:
    void InvalidateBounds(bool erase);
    void ApplyValueVisibility();
    // Record helpers (WidgetRecord.cpp).
    int readOlder(PanelInput& in, const uint8_t* header, int generation);
    void applyBlock(const uint8_t* block);
    void applyOlderBlock(const uint8_t* block, int generation);
    void fillBlock(uint8_t* block);

    CWCluster* m_parent = nullptr;
    int m_visible = 1;
    int m_parentShown = 1;
    int m_available = 1;
    int m_toPort = 0;

private:
    void replaceFormula(CDependent** slot, CDependent* node);
    int addressesTarget() const;

    std::string m_label;
    bool m_hasLabel = false;
    std::string m_valueText;
    bool m_hasValueText = false;
    CDependent* m_valueFormula = nullptr;
    std::string m_trackText;
    bool m_hasTrackText = false;
    CDependent* m_trackFormula = nullptr;
    std::string m_portText;
    bool m_hasPortText = false;
    CDependent* m_portFormula = nullptr;
    int32_t m_widgetId = 0;
};

// The depth of nested widget value changes (1 inside the outermost).
int GetWidgetChangeDepth();
