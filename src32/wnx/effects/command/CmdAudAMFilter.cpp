#include "src32/wnx/effects/command/CmdAudAMFilter.h"

#include <strmif.h>

#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

std::string CleanMenuText(const std::string& text)
{
    std::string name = text.substr(0, text.find("..."));
    std::string clean;
    for (char c : name)
        if (c != '&')
            clean += c;
    return clean;
}

} // namespace

CCmdAudAMFilter::CCmdAudAMFilter(IUnknown* filter, REFCLSID clsid, UINT commandId)
    : m_filter(filter), m_clsid(clsid), m_commandId(commandId), m_presetClass(GuidRegistryText(clsid))
{
    const CPlugIn* entry = GetPlugInOfCommand(commandId);
    m_name = CleanMenuText(entry ? entry->m_strName : std::string());
}

const char* CCmdAudAMFilter::GetName()
{
    return m_name.c_str();
}

bool CCmdAudAMFilter::Prompt(CSelection* selection)
{
    HWND owner = FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
    {
        CPropPagesDlg dialog(m_filter, this, m_name.c_str(), this, m_commandId, owner);
        if (dialog.DoModal() == 2)
            return false;
    }
    if (!Execute(selection))
    {
        AudioErrorReport();
        return false;
    }
    return true;
}

bool CCmdAudAMFilter::Process()
{
    CDict<int, CAudTrack*> sources;
    if (!sources.Add(0, m_gathered))
        return false;
    CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(m_filter)));
    return run.Apply(&sources, nullptr, GetFromSample(), GetThruSample(), AMFilterReplaceClips) == 1;
}
