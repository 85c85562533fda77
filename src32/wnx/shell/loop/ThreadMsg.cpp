/*
 * Maps a registered message id back to its object: the constructor enters the object, the
 * destructor removes it, and DispatchThreadMsg looks up messages that carry no window.
 */
#include "src32/wnx/shell/loop/ThreadMsg.h"

#include <map>

namespace {

// Message id to object; used on the UI thread only.
std::map<UINT, CThreadMsg*>& threadMsgDict()
{
    static std::map<UINT, CThreadMsg*> dict;
    return dict;
}

} // namespace

CThreadMsg::CThreadMsg(const char* name)
    : m_uMsg(::RegisterWindowMessageA(name)), m_dwThreadId(::GetCurrentThreadId())
{
    threadMsgDict().emplace(m_uMsg, this);
}

CThreadMsg::~CThreadMsg()
{
    auto& dict = threadMsgDict();
    auto entry = dict.find(m_uMsg);
    // An object whose name was already taken has no entry; without this test its end would remove
    // the first one's.
    if (entry != dict.end() && entry->second == this)
        dict.erase(entry);
}

BOOL CThreadMsg::Post(WPARAM wParam, LPARAM lParam) const
{
    return ::PostThreadMessageA(m_dwThreadId, m_uMsg, wParam, lParam);
}

int DispatchThreadMsg(const MSG& msg)
{
    if (msg.hwnd)
        return 0;
    auto& dict = threadMsgDict();
    auto entry = dict.find(msg.message);
    if (entry == dict.end())
        return 0;
    entry->second->OnMessage(msg.wParam, msg.lParam);
    return 1;
}
