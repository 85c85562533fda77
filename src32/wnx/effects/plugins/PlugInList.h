// The program's list of DirectShow audio filters offered as offline effects,
// one CPlugIn record per listed filter, and the plug-in commands' ids (600
// and up, one per list position). The list is filled once at start-up from
// the filter mapper and lives until shut-down.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

#include <string>
#include <vector>

class CSelection;

const UINT kFirstPlugInCommand = 600;
// At most 99 entries: ids 600 to 698.
const UINT kLastPlugInCommand = 698;
const int kMaxPlugIns = 99;

// IBaseFilter's IID, the interface every listed filter is created for.
extern const IID kPlugInFilterIid;
// The reverb/chorus filter of the system's own effect module: the one
// filter the list accepts.
extern const CLSID kAcceptedPlugInClsid;

struct CPlugIn
{
    // The filter instance: null until the first run of its command, then
    // kept until shut-down.
    IUnknown* m_pFilter = nullptr;
    CLSID m_clsid = {};
    IID m_iid = {};
    // The friendly name followed by "...": the menu text.
    std::string m_strName;
    // "Description" of the plug-in's registry key: the status-bar text.
    std::string m_strDescription;
    std::string m_strHelpFile;
    // -1 shows the help file's contents.
    long m_nHelpTopic = -1;
};

// A filter as the filter mapper reports it.
struct PlugInCandidate
{
    CLSID clsid;
    std::wstring name;
};

// Initialises COM for the thread; 1 when COM reports success (also when it
// was already initialised), else 0.
int InitPlugInSupport();
// Releases every filter and empties the list.
void TermPlugInSupport();
// Undoes InitPlugInSupport's COM initialisation. The program calls it last,
// after the engines closed: they may still hold COM objects until then.
void UninitializePlugInCom();
// Asks the filter mapper for filters that take and give PCM audio and adds
// the accepted ones; always 1.
int DiscoverPlugIns();
// Adds the accepted candidates, in their order, to the list (sorted by
// name, at most 99 entries) with their descriptions from HKEY_CLASSES_ROOT
// "NorvantaPlugIns".
void AddPlugInCandidates(const std::vector<PlugInCandidate>& candidates);

int GetPlugInCount();
// The entry of a plug-in command id; null for other ids.
CPlugIn* GetPlugInOfCommand(UINT id);

int IsPlugInCommand(UINT id);
// 1 for a plug-in command whose filter is created as a filter while the
// selection is not empty.
int IsPlugInCommandEnabled(UINT id, CSelection* selection);
// The entry's description; "" for other ids.
std::string GetPlugInDescription(UINT id);
