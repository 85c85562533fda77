// Split and Combine of audio events. Split cuts every selected clip at one
// time, or at both ends of a range (the audio view's scissors); Combine
// replaces, track by track, the selected clips with one clip of their
// audio, asking once how overlapping parts are combined.
#pragma once

#include "src32/wnx/edit/audio/CmdAud.h"

struct DialogField;

class CCmdAudSplitEvents : public CCmdAudBase, public IForEachEvent, public IForEachStream
{
public:
    const char* GetName() override;
    UINT GetCommandId() override { return 231; }
    bool Prompt(CSelection* selection) override;
    // One value: the split time in samples.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    // Splits at both ends of a range (in either order).
    bool ExecuteAt(CSelection* selection, long a, long b);

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

    void SetSplitPoints(long first, long second);
    static DialogField* GetFields();

private:
    long m_first = 0;
    long m_second = 0;
};

class CCmdAudJoinEvents : public CCmdAudBase, public IForEachTrack, public IForEachStream
{
public:
    UINT GetCommandId() override { return 232; }
    bool DoIt(CSelection* mirror) override;

    int Visit(CSelection* sel, CTrack* track) override;
    int Visit(CSelection* sel, CStream* stream) override;

    // The Combine question's one field: 0 Polyphonic, 1 Monophonic.
    static DialogField* GetQuestionFields();

private:
    bool askOverlap();

    bool m_blend = false;
    bool m_asked = false;
};
