// The twelve property commands of the Track menu (Name, Status, Archive,
// Time+, Key+, Vel+, Port, Channel, Bank, Patch, Volume, Pan), the menu's
// handlers and enabling, and the script built-ins that run them.
#pragma once

#include <string>

#include "src32/wnx/edit/tracks/CmdSetTrackProperty.h"

class CTrkEvtSelection;

class CCmdTrackName : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
    std::string m_name;

protected:
    bool AskValue() override;
    void ReadScriptValue(const IScriptArgs& args) override;
    void RecordEcho() override;
};

// Status and Archive: 0 mutes (archives), 1 unmutes (un-archives), -1
// toggles each track on its own state; the menu toggles.
class CCmdTrackMute : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;

protected:
    bool AskValue() override { return true; }
    void RecordEcho() override;
};

class CCmdTrackArchive : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;

protected:
    bool AskValue() override { return true; }
};

class CCmdTrackTimePlus : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

class CCmdTrackKeyPlus : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

class CCmdTrackVelPlus : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

// The port from the "TRACK_PORT" dialog; a script's number wraps over the
// ports there are.
class CCmdTrackPort : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;

protected:
    bool AskValue() override;
    void ReadScriptValue(const IScriptArgs& args) override;
};

// The prompt asks 0..16, 0 for no forced channel; the value is 0-based.
class CCmdTrackChan : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;

protected:
    bool AskValue() override;
};

class CCmdTrackBank : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

class CCmdTrackPatch : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

class CCmdTrackVolume : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

class CCmdTrackPan : public CCmdSetTrackProperty
{
public:
    const TrackPropertySpec& GetSpec() const override;
    int Visit(CSelection* sel, CTrack* track) override;
};

// The command of a Track menu id (371-384), or null.
CCmdSetTrackProperty* CreateTrackPropertyCommand(UINT id);
// The command of a script built-in ("TrackName", "TrackActive", ...), or
// null.
CCmdSetTrackProperty* CreateTrackPropertyScriptCommand(const char* builtin);
// The built-in run on the selection: error 3 or 14 before anything
// changes; the done command goes to the undo history.
ScriptValue RunTrackPropertyScript(CTrkEvtSelection* selection, const char* builtin, const IScriptArgs& args);

// The menu: the command of the id prompted on the active selection and
// recorded when done.
void RunTrackPropertyCommand(HWND frame, UINT id);
// The selection has tracks or the current track exists.
int TrackCommandEnabled(UINT id);
// That, and the transport is stopped.
int TrackCommandEnabledWhenStopped(UINT id);
