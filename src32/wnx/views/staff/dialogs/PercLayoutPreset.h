// The percussion bindings page's presets: a track's whole layout of
// bindings stored as its flat image after a 32-bit length.
#pragma once

#include <functional>

#include "src32/wnx/shell/ui/HasPresetUI.h"

class CPercLayout;

class CPercLayoutPreset : public IHasPresetUI
{
public:
    // refill shows the layout again in the open page after a load.
    CPercLayoutPreset(CPercLayout* layout, std::function<void()> refill)
        : m_layout(layout), m_refill(std::move(refill))
    {
    }
    const char* GetPresetClassId() override;
    // The layout is edited in place: it is always ready to be stored.
    int BeforeSave() override { return 1; }
    int AfterLoad() override;
    // 0, with the layout as it was, when the data is short, too long for a
    // layout or not a layout.
    int LoadPresetData(IStream* stream) override;
    int SavePresetData(IStream* stream) override;

private:
    CPercLayout* m_layout;
    std::function<void()> m_refill;
};
