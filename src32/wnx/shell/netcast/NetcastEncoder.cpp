/*
 * Exports one wave file to one or several formats through the loaded library. The constructor
 * loads the library under the name current at that moment, the settings sheet edits the choices,
 * and Encode turns them into a list of codes and file names. One settings block is filled once and
 * encodeOne changes just its output path and code for each format. Cancel arrives through a
 * callback of the progress dialog and leaves its mark in m_cancelled, which Encode checks between
 * formats and at the end.
 */
#include "src32/wnx/shell/netcast/NetcastEncoder.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/netcast/NetcastProgress.h"
#include "src32/wnx/shell/netcast/NetcastSettingsSheet.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

std::string s_libraryName = kNetcasterLibrary;
// Storage behind the pointer that UseLibrary returns; it holds until the next call, which
// overwrites it.
std::string s_previousName;

// Copies text into a field of the block, cut to the field and terminated.
template <size_t N>
void putText(char (&field)[N], const std::string& text)
{
    // Clearing first supplies the terminator and wipes the rest of a longer text from the format
    // before, as the block is reused. A field of 8 keeps the first 7 characters.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

} // namespace

NetcastEncoder::NetcastEncoder(const char* wavePath, const char* outputPath)
    : m_wavePath(wavePath ? wavePath : ""), m_outputPath(outputPath ? outputPath : ""), m_owner(FrameWindow)
{
    // The result is not checked here: after a failure IsLoaded is false and Encode answers
    // EncodeNotPossible. A later UseLibrary does not affect this object.
    m_library.Load(s_libraryName.c_str());
}

NetcastEncoder::~NetcastEncoder() = default;

const char* NetcastEncoder::UseLibrary(const char* name)
{
    s_previousName = s_libraryName;
    s_libraryName = name ? name : kNetcasterLibrary;
    return s_previousName.c_str();
}

const char* NetcastEncoder::LibraryName()
{
    return s_libraryName.c_str();
}

// The codes run on from format to format: 0 and 1 for the mono ones, 2 to 5 for the variants of
// 28.8, 6 and 7 for ISDN, 8 and 9 for Dual ISDN. ISDN with variant 1 gives 6 + 1 = 7.
int NetcastEncoder::FormatCode(NetcastFormat format, int variant)
{
    switch (format)
    {
    case NetcastFormat144Mono:
        return 0;
    case NetcastFormat288Mono:
        return 1;
    case NetcastFormat288:
        return 2 + variant;
    case NetcastFormatIsdn:
        return 6 + variant;
    case NetcastFormatDualIsdn:
        return 8 + variant;
    default:
        return 0;
    }
}

const char* NetcastEncoder::FormatFileName(NetcastFormat format, int variant)
{
    switch (format)
    {
    case NetcastFormat144Mono:
        return "14_4.18";
    case NetcastFormat288Mono:
        return "28_8.36";
    case NetcastFormat288:
        return variant == 3 ? "dnet.25" : "dnet.20";
    case NetcastFormatIsdn:
        return "dnet.50";
    case NetcastFormatDualIsdn:
        return "dnet.100";
    default:
        return "";
    }
}

INT_PTR NetcastEncoder::EditSettings()
{
    return RunNetcastSettingsSheet(*this);
}

void NetcastEncoder::CancelFromProgress()
{
    // Encode has no message loop of its own, so Cancel is handled while a call made by Encode
    // dispatches messages. The flag then outlasts that call, whatever the library answers.
    m_cancelled = true;
    if (m_library.DoAbort)
        m_library.DoAbort();
}

bool NetcastEncoder::encodeOne(HWND progress, NetcastSettings* block, const std::string& output, int code)
{
    putText(block->outputPath, output);
    block->slot = code;
    CWaitCursor wait;
    // The library's answer only tells whether it could read the wave file:
    // an output it could not open is shown to the user and still answered
    // with success, so the output file itself is the proof.
    ::DeleteFileA(output.c_str());
    const BOOL answered = m_library.DoEncode(progress, block);
    const DWORD attributes = ::GetFileAttributesA(output.c_str());
    // All three must hold: a success answer without a file, or with a folder of that name, counts
    // as a failure.
    return answered && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

NetcastEncoder::EncodeResult NetcastEncoder::Encode()
{
    if (!m_library.IsLoaded())
        return EncodeNotPossible;
    struct Chosen
    {
        int code;
        const char* fileName;
    };
    std::vector<Chosen> chosen;
    for (int f = 0; f < NetcastFormatCount; ++f)
    {
        if (!m_choices.formats[f])
            continue;
        const NetcastFormat format = static_cast<NetcastFormat>(f);
        const int variant = f >= NetcastFormat288 ? m_choices.variants[f - NetcastFormat288] : 0;
        // No radio button (-1) is encoded as variant 0. Unchanged, -1 would give 28.8 the code 2 -
        // 1 = 1, which belongs to 28.8 Mono.
        chosen.push_back({FormatCode(format, variant < 0 ? 0 : variant), FormatFileName(format, variant)});
    }
    if (chosen.empty())
        return EncodeNotPossible;

    // Encode may be called again on the same object, so a Cancel of the last run must not count.
    m_cancelled = false;
    bool failed = false;
    {
        NetcastProgress progress(m_owner, [this] { CancelFromProgress(); });
        m_library.DoInit(m_owner);

        NetcastSettings block;
        std::memset(&block, 0, sizeof block);
        putText(block.inputPath, m_wavePath);
        putText(block.title, m_choices.title);
        putText(block.author, m_choices.author);
        putText(block.copyright, m_choices.copyright);
        block.reserved0 = 0;
        block.reserved16 = 16;
        block.perfectPlay = m_choices.perfectPlay ? 1 : 0;
        block.selectiveRecord = m_choices.selectiveRecord ? 1 : 0;

        if (chosen.size() == 1)
            failed = !encodeOne(progress.Bar(), &block, m_outputPath, chosen[0].code);
        else
        {
            // Several formats: the output path is a folder of one file each.
            ::CreateDirectoryA(m_outputPath.c_str(), nullptr);
            const std::string format = LoadProgramString(IDS_NETCAST_ENCODING);
            for (const Chosen& one : chosen)
            {
                const std::string output = m_outputPath + "\\" + one.fileName;
                char label[512];
                std::snprintf(label, sizeof label, format.c_str(), output.c_str());
                progress.SetLabel(label);
                failed = !encodeOne(progress.Bar(), &block, output, one.code);
                // The first failure or Cancel ends the run; the files of formats already finished
                // stay in the folder.
                if (m_cancelled || failed)
                    break;
            }
        }
    }
    // Reached from both branches and after a break, so each DoInit gets its DoEnd; the progress
    // dialog is already destroyed here.
    m_library.DoEnd();
    // Cancel is tested first, since an aborted encode may also have been marked as failed.
    if (m_cancelled)
        return EncodeCancelled;
    return failed ? EncodeFailed : EncodeDone;
}
