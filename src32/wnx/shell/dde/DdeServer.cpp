#include "src32/wnx/shell/dde/DdeServer.h"

#include <cstring>
#include <string>

#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

const char kService[] = "DERIDOD";
const char kTopic[] = "System";
const char kItemList[] = "Topics\tSysItems\tFormats\tTopicItemList\tPlaying\tReturnMessage\tStatus";

struct ServerState
{
    // The result text of the last execute; cleared when an execute begins
    // and kept between conversations.
    char returnMessage[kDdeReturnMessageSize];
    DWORD instance;
    HSZ service;
    HSZ topic;
};
ServerState s_server = {};

std::string RequestAnswer(int index)
{
    switch (index)
    {
    case 0: return IsQslRunning() ? "Busy" : "Ready";
    case 1: return g_bPlaying ? "Yes" : "No";
    case 2: return s_server.returnMessage;
    case 3: return kTopic;
    case 4: return kItemList;
    case 5: return "TEXT";
    default: return kItemList; // "TopicItemList"
    }
}

// Items are matched through DDEML's string handles, so their case does
// not matter.
HDDEDATA Request(HSZ item)
{
    static const char* const kItems[] = {"Status",  "Playing", "ReturnMessage", "Topics",
                                         "SysItems", "Formats", "TopicItemList"};
    for (int i = 0; i < static_cast<int>(sizeof kItems / sizeof kItems[0]); ++i)
    {
        HSZ name = ::DdeCreateStringHandleA(s_server.instance, kItems[i], CP_WINANSI);
        const bool match = name && ::DdeCmpStringHandles(item, name) == 0;
        if (name)
            ::DdeFreeStringHandle(s_server.instance, name);
        if (!match)
            continue;
        const std::string answer = RequestAnswer(i);
        return ::DdeCreateDataHandle(s_server.instance,
                                     reinterpret_cast<LPBYTE>(const_cast<char*>(answer.c_str())),
                                     static_cast<DWORD>(answer.size() + 1), 0, item, CF_TEXT, 0);
    }
    return nullptr;
}

// The data comes from another process and need not end with a zero: only
// its own size is read, and the text ends at its first zero if it has one.
HDDEDATA Execute(HDDEDATA data)
{
    s_server.returnMessage[0] = '\0';
    if (IsQslRunning())
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FBUSY));
    DWORD size = 0;
    const BYTE* bytes = data ? ::DdeAccessData(data, &size) : nullptr;
    if (!bytes)
        return nullptr;
    std::string text;
    try
    {
        const char* chars = reinterpret_cast<const char*>(bytes);
        const void* zero = std::memchr(chars, '\0', size);
        text.assign(chars, zero ? static_cast<const char*>(zero) - chars : size);
    }
    catch (...)
    {
        ::DdeUnaccessData(data);
        throw;
    }
    // The program runs on the copy: the data is released whatever it does.
    ::DdeUnaccessData(data);
    const int ok = EvalQslText(text.c_str(), s_server.returnMessage, kDdeReturnMessageSize, 0, nullptr);
    // Whatever the evaluator wrote, the message ends inside its buffer.
    s_server.returnMessage[kDdeReturnMessageSize - 1] = '\0';
    return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(ok ? DDE_FACK : DDE_FBUSY));
}

bool IsSystemTopic(HSZ topic) { return s_server.topic && ::DdeCmpStringHandles(topic, s_server.topic) == 0; }

} // namespace

int DdeStart()
{
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, DdeCallback, CBF_FAIL_POKES | CBF_FAIL_ADVISES, 0) !=
        DMLERR_NO_ERROR)
        return 0;
    s_server.instance = instance;
    s_server.service = ::DdeCreateStringHandleA(instance, kService, CP_WINANSI);
    s_server.topic = ::DdeCreateStringHandleA(instance, kTopic, CP_WINANSI);
    if (!s_server.service || !s_server.topic ||
        !::DdeNameService(instance, s_server.service, nullptr, DNS_REGISTER | DNS_FILTERON))
    {
        DdeStop();
        return 0;
    }
    return 1;
}

void DdeStop()
{
    if (!s_server.instance)
        return;
    ::DdeNameService(s_server.instance, nullptr, nullptr, DNS_UNREGISTER);
    if (s_server.service)
        ::DdeFreeStringHandle(s_server.instance, s_server.service);
    if (s_server.topic)
        ::DdeFreeStringHandle(s_server.instance, s_server.topic);
    ::DdeUninitialize(s_server.instance);
    s_server.service = s_server.topic = nullptr;
    s_server.instance = 0;
}

HDDEDATA CALLBACK DdeCallback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR)
{
    // DDEML calls this from the message loop: nothing may be thrown past it.
    try
    {
        switch (type)
        {
        case XTYP_CONNECT:
            return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(IsSystemTopic(hsz1) ? 1 : 0));
        case XTYP_REQUEST:
            return IsSystemTopic(hsz1) ? Request(hsz2) : nullptr;
        case XTYP_EXECUTE:
            return IsSystemTopic(hsz1) ? Execute(data) : nullptr;
        default:
            return nullptr;
        }
    }
    catch (...)
    {
        return nullptr;
    }
}
