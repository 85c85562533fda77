// Clip Properties: the name, colour and start of the selected clips. The
// name and colour belong to a clip's shared events, so linked clips change
// together; each change is one action, all of them one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CSelection;
class CStream;

// One clip's (name, colour, start): doing, undoing and redoing each
// exchange them with the clip's, so the action always holds what to
// restore. Colour -1 is the default clip colour.
class CClipProperties : public CStatedUndoAction
{
public:
    CClipProperties(CStream* clip, const std::string& name, uint32_t color, long start)
        : m_clip(clip), m_name(name), m_color(color), m_start(start)
    {
    }
    const char* GetName() override;
    bool Do();
    bool Undo() override;
    bool Redo() override;

private:
    void exchange();

    CStream* m_clip;
    std::string m_name;
    uint32_t m_color;
    long m_start;
};

// Gathers the selected clips, shows "CLIP_PROPERTIES" and applies it as
// one recorded step; 1 when applied and recorded.
int EditClipProperties(CSelection* selection);
