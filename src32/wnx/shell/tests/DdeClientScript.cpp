/*
 * Plays both sides of a DDE test run. In the calling process, RunDdeClient writes the script to a
 * temporary file, puts the paths of the script and results files into environment variables,
 * starts the program again and pumps messages until that call returns. The variables must be set
 * before the start, since the second process finds its files only through them. There the disabled
 * test reads the script line by line, lets Client turn each known verb into DDEML calls and writes
 * the answers, which RunDdeClient then reads back.
 */
#include "src32/wnx/shell/tests/DdeClientScript.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ddeml.h>

#include <fstream>

#include "tests/support/process/PumpedProcess.h"
#include "tests/support/process/ThisProgram.h"

namespace {

const char kScriptVariable[] = "NXSHELL_DDE_SCRIPT";
const char kResultsVariable[] = "NXSHELL_DDE_RESULTS";
const DWORD kTransactionTimeoutMs = 20000;

// Gives an empty string both for an unset variable and for a value that does not fit. On success
// the length leaves out the zero, so it is below the buffer size; for a longer value the call
// returns the size it needs, which is not.
std::string Variable(const char* name)
{
    char value[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length && length < sizeof value ? value : "";
}

// The files of one run, named after this process and the run (a run may
// start inside another one's server callback).
std::string TempFile(int run, const char* what)
{
    char folder[MAX_PATH] = "";
    ::GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "nxshell-dde-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(run) + "-" + what + ".txt";
}

std::string TransactionFailure(DWORD instance)
{
    const UINT error = ::DdeGetLastError(instance);
    if (error == DMLERR_BUSY)
        return "busy";
    if (error == DMLERR_NOTPROCESSED)
        return "failed";
    return "error " + std::to_string(error);
}

// Between transactions a client's message loop runs: what DDEML still
// has to say about the last one is taken before the next begins.
void DrainMessages()
{
    // With no handles to wait for, WAIT_OBJECT_0 means new input. The loop ends after 100 ms
    // without any, so each Close takes at least that long. The inner loop must empty the queue,
    // because messages already looked at do not wake the next wait.
    while (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
    {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

// Each transaction runs in a conversation of its own, so that nothing
// DDEML still delivers for one can be taken as the answer to the next.
class Client
{
public:
    explicit Client(DWORD instance) : m_instance(instance) {}

    std::string Connect(const std::string& topic)
    {
        // Kept even when the connection is refused: the later Request and Execute calls open their
        // own conversations on this topic.
        m_topic = topic;
        HCONV conversation = Open();
        Close(conversation);
        return conversation ? "connected" : "refused";
    }

    std::string Request(const std::string& item)
    {
        HCONV conversation = Open();
        HSZ name = ::DdeCreateStringHandleA(m_instance, item.c_str(), CP_WINANSI);
        // A timeout other than TIMEOUT_ASYNC makes the call synchronous: it returns with the data
        // or a failure. The data handle then belongs to the caller, who must free it.
        HDDEDATA data = ::DdeClientTransaction(nullptr, 0, conversation, name, CF_TEXT, XTYP_REQUEST,
                                               kTransactionTimeoutMs, nullptr);
        ::DdeFreeStringHandle(m_instance, name);
        // Read before Close, whose DDEML calls could replace the last error. When data came, the
        // block below overwrites this text.
        std::string answer = TransactionFailure(m_instance);
        if (data)
        {
            // The first DdeGetData call, with no buffer, only returns the size. The copy is then
            // cut at its first zero, as a CF_TEXT block may carry a terminator and bytes after it:
            // six bytes holding "Ready" and a zero give five letters. Without a zero, find returns
            // npos and the whole block stays.
            answer.assign(::DdeGetData(data, nullptr, 0, 0), '\0');
            ::DdeGetData(data, reinterpret_cast<LPBYTE>(&answer[0]), static_cast<DWORD>(answer.size()), 0);
            ::DdeFreeDataHandle(data);
            answer = answer.substr(0, answer.find('\0'));
        }
        Close(conversation);
        return answer;
    }

    std::string Execute(const std::string& text, bool withZero)
    {
        HCONV conversation = Open();
        DWORD result = 0;
        // The size alone decides whether the zero is sent: "good" goes out as 5 bytes with it and
        // as 4 without. Reading the extra byte is valid because c_str() ends in a zero.
        HDDEDATA done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(text.c_str())),
                                               static_cast<DWORD>(text.size() + (withZero ? 1 : 0)), conversation,
                                               nullptr, 0, XTYP_EXECUTE, kTransactionTimeoutMs, &result);
        // For an execute the return value is only a success flag, not a data handle, so there is
        // nothing to free.
        const std::string answer = done ? "ack" : TransactionFailure(m_instance);
        Close(conversation);
        return answer;
    }

private:
    // Returns null when no server accepts the topic. The result must go to Close, null included.
    HCONV Open()
    {
        HSZ service = ::DdeCreateStringHandleA(m_instance, "DERIDOD", CP_WINANSI);
        HSZ name = ::DdeCreateStringHandleA(m_instance, m_topic.c_str(), CP_WINANSI);
        HCONV conversation = ::DdeConnect(m_instance, service, name, nullptr);
        ::DdeFreeStringHandle(m_instance, name);
        ::DdeFreeStringHandle(m_instance, service);
        return conversation;
    }
    // Drains the queue after a refused connection too, so the next transaction starts with it
    // quiet in either case.
    static void Close(HCONV conversation)
    {
        if (conversation)
            ::DdeDisconnect(conversation);
        DrainMessages();
    }

    DWORD m_instance;
    std::string m_topic;
};

// Has nothing to handle: the transactions are synchronous, so their results come back from
// DdeClientTransaction itself.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

} // namespace

// The second process's side: run only by RunDdeClient.
TEST(DdeClient, DISABLED_RunScript)
{
    std::ifstream script(Variable(kScriptVariable));
    ASSERT_TRUE(script.is_open());
    std::ofstream results(Variable(kResultsVariable), std::ios::binary);
    ASSERT_TRUE(results.is_open());

    DWORD instance = 0;
    ASSERT_EQ(static_cast<UINT>(DMLERR_NO_ERROR), ::DdeInitializeA(&instance, ClientCallback, APPCMD_CLIENTONLY, 0));
    {
        Client client(instance);
        std::string line;
        while (std::getline(script, line))
        {
            // Only the first space separates, so an argument may contain more of them. Without a
            // space the whole line is the verb; the npos check matters there, since npos + 1 wraps
            // to 0 and would make the whole line the argument too.
            const size_t space = line.find(' ');
            const std::string verb = line.substr(0, space);
            const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
            if (verb == "connect")
                results << client.Connect(argument) << '\n';
            else if (verb == "request")
                results << client.Request(argument) << '\n';
            else if (verb == "execute")
                results << client.Execute(argument, true) << '\n';
            else if (verb == "unterminated")
                results << client.Execute(argument, false) << '\n';
            else
                results << "unknown verb " << verb << '\n';
        }
    }
    ::DdeUninitialize(instance);
}

std::vector<std::string> RunDdeClient(const std::vector<std::string>& script)
{
    static int s_runs = 0;
    const int run = ++s_runs;
    const std::string scriptPath = TempFile(run, "script"), resultsPath = TempFile(run, "results");
    {
        // The inner scope closes the file, and so flushes it, before the second process opens it.
        std::ofstream out(scriptPath, std::ios::binary);
        for (const std::string& line : script)
            out << line << '\n';
    }
    ::DeleteFileA(resultsPath.c_str());
    ::SetEnvironmentVariableA(kScriptVariable, scriptPath.c_str());
    ::SetEnvironmentVariableA(kResultsVariable, resultsPath.c_str());

    const std::string command = vlwtest::ThisProgramRunning("DdeClient.DISABLED_RunScript");
    // The server answers from this thread's messages while the client runs.
    const vlwtest::PumpedProcessResult client = vlwtest::RunPumpingMessages(command, 60000);
    if (!client.started)
    {
        ADD_FAILURE() << "the client process did not start";
        return {};
    }

    std::vector<std::string> results;
    std::ifstream in(resultsPath, std::ios::binary);
    // An empty answer still has its line, so it comes back as an empty string and the results stay
    // in step with the script.
    for (std::string line; std::getline(in, line);)
        results.push_back(line);
    in.close();
    ::DeleteFileA(scriptPath.c_str());
    ::DeleteFileA(resultsPath.c_str());
    // Checked after the files are deleted and without leaving the function, so lines written
    // before a bad end are still returned.
    EXPECT_TRUE(client.ended) << "the client process did not end";
    EXPECT_EQ(0u, client.exitCode) << "the client process failed";
    return results;
}
