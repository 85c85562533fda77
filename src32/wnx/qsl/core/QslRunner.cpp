/*
 * Runs script programs from text or from a file and turns their outcome into a result text, a
 * caller's variable and error boxes. RunQslFile loads a file and hands its text to EvalQslText,
 * which puts the arguments in order and calls RunQslProgram; that sets up heap, scope and
 * evaluation stack, evaluates the expressions and tears everything down again. The shared run
 * state admits one run at a time, and script errors end inside RunQslProgram as messages.
 */
#include "src32/wnx/qsl/core/QslRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslInclude.h"
#include "src32/wnx/qsl/core/QslReader.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/core/QslScope.h"

namespace qsl {

namespace {

const int kQslIdsCannotLoadFile = 3;
const int kQslIdsFileTooLarge = 1071;
const size_t kMaxMessage = 127;
const char kErrorResult[] = "#ERROR#";

// The script core's own body runner (the program's event command takes
// its place): once for every selected event, with nothing loaded from or
// stored into the events.
void evaluateOncePerSelectedEvent(const char* body, QslScope* scope)
{
    // The count is taken once, so a body that changes the selection does not change the number of
    // passes.
    const long count = QslHost().CountSelectedEvents();
    for (long i = 0; i < count; ++i)
    {
        QslRun().inBody = true;
        // Each event counts as a call: a body that is a name makes none.
        PollQslEscape();
        EvalQslExpr(body, scope);
    }
    // Not reached when the body throws: inBody then stays set, and reportError relies on that to
    // tell that a body was interrupted.
    QslRun().inBody = false;
}

QslBodyRunner g_bodyRunner = evaluateOncePerSelectedEvent;

void showOutOfMemory()
{
    const std::string text = QslHost().LoadText(1);
    QslHost().ErrorBox(text.c_str());
}

// After an error: the message, the frames popped, a body's track put back
// in order and the result text replaced.
void reportError(int code, const char* detail, char* buffer, int limit)
{
    const std::string message = FormatQslErrorMessage(code, detail);
    QslHost().ErrorBox(message.c_str());
    PopAllQslFrames();
    QslRunState& run = QslRun();
    if (run.inBody && run.bodyTrack < 256)
        QslHost().SortTrackEvents(run.bodyTrack);
    if (buffer && limit >= 0)
    {
        // Cuts the marker to the room there is: a limit of 4 leaves "#ERR" with the terminator at
        // index 4.
        const size_t length = std::min(sizeof kErrorResult - 1, static_cast<size_t>(limit));
        std::memcpy(buffer, kErrorResult, length);
        buffer[length] = '\0';
    }
}

// Steps 7.2 to 7.7: the prologue, the body and the epilogue.
void runExpressions(const char* program, char* buffer, int limit, QslScope* scope, const char* name, long* value)
{
    QslRunState& run = QslRun();
    int position = 0;
    // The prologue is required, so an empty program is reported; the body and the epilogue may be
    // missing without a message.
    QslExprText prologue = ReadQslExpr(program, position, true);
    if (!prologue)
        return;
    run.inBody = false;
    // The caller's variable is copied back here and again after the epilogue, so an error in the
    // body leaves it with the prologue's value.
    EmitQslResult(EvalQslExpr(prologue.get(), scope), buffer, limit, scope, name, value);
    prologue.reset();

    QslExprText body = ReadQslExpr(program, position, false);
    if (!body)
        return;
    RunQslForEachEvent(body.get(), scope);
    body.reset();

    QslExprText epilogue = ReadQslExpr(program, position, false);
    if (!epilogue)
        return;
    run.inBody = false;
    EmitQslResult(EvalQslExpr(epilogue.get(), scope), buffer, limit, scope, name, value);
}

} // namespace

// With a detail, the heading and the text come first and the detail fills what is left of the 127
// characters: a 20-character text makes a header of 17 + 20 + 1 = 38, leaving 89. A program error
// with a detail shows the detail alone. A code out of range gets an empty text.
std::string FormatQslErrorMessage(int code, const char* detail)
{
    const std::string text = code >= 0 && code < QslErrorCount ? QslHost().LoadText(QslErrorStringId(code)) : "";
    char header[kMaxMessage + 1];
    if (!detail || !*detail)
    {
        std::snprintf(header, sizeof header, "QSL Error %03d:\n  %s", code, text.c_str());
        return header;
    }
    if (code == QslErrProgramError)
        return std::string(detail).substr(0, kMaxMessage);
    std::snprintf(header, sizeof header, "QSL Error %03d:\n  %s\n", code, text.c_str());
    std::string message(header);
    if (message.size() < kMaxMessage)
        message += std::string(detail).substr(0, kMaxMessage - message.size());
    return message.substr(0, kMaxMessage);
}

// Appends behind the text already in the buffer, which must be terminated. A String's text is
// freed once it has been copied, so the caller must not use the value after a 1.
int AppendQslValue(char* text, int limit, QslValue value)
{
    char number[24];
    const char* piece = number;
    size_t width = 0;
    switch (value.type)
    {
    case Int:
        std::snprintf(number, sizeof number, "%d ", static_cast<int>(static_cast<int32_t>(value.payload)));
        width = 7;
        break;
    case Word:
        std::snprintf(number, sizeof number, "%u ", static_cast<unsigned>(value.payload & 0xFFFFu));
        width = 6;
        break;
    case Long:
        std::snprintf(number, sizeof number, "%ld ", static_cast<long>(static_cast<int32_t>(value.payload)));
        width = 13;
        break;
    case Dword:
        std::snprintf(number, sizeof number, "%lu ", static_cast<unsigned long>(value.payload));
        width = 12;
        break;
    case String:
        piece = value.text ? value.text : "";
        width = std::strlen(piece);
        break;
    case Nil:
        piece = "NIL";
        width = 4;
        break;
    default: ThrowQslError(QslErrTypes, nullptr);
    }
    // width is the room reserved for the type, not the length written: with limit 20 an Int is
    // refused once 13 characters are there, as 13 + 7 reaches 20, even if it prints as "5 ". The
    // last test catches numbers longer than their width, such as a ten-digit Int.
    const size_t length = std::strlen(text);
    const size_t pieceLength = std::strlen(piece);
    if (limit < 0 || length + width >= static_cast<size_t>(limit) ||
        length + pieceLength + 1 > static_cast<size_t>(limit) + 1)
        return 0;
    std::memcpy(text + length, piece, pieceLength + 1);
    if (value.type == String)
        QslFree(value.text);
    return 1;
}

void EmitQslResult(QslValue value, char* buffer, int limit, QslScope* scope, const char* name, long* valuePointer)
{
    if (buffer)
        AppendQslValue(buffer, limit, value);
    if (name && valuePointer)
        *valuePointer = static_cast<long>(static_cast<int32_t>(ReadQslNameStrict(scope, name).payload));
}

QslBodyRunner SetQslBodyRunner(QslBodyRunner runner)
{
    const QslBodyRunner previous = g_bodyRunner;
    g_bodyRunner = runner ? runner : evaluateOncePerSelectedEvent;
    return previous;
}

void RunQslForEachEvent(const char* body, QslScope* scope)
{
    g_bodyRunner(body, scope);
}

bool IsQslRunning() { return QslRun().running; }

// Returns 1 whenever no other run was active, also after a script error or when memory ran out
// before the script began. A given buffer must hold a terminated text, since results are appended
// to it. Set-up goes heap, scope, evaluation stack, and the teardown frees them in the reverse
// order.
int RunQslProgram(const char* program, char* buffer, int limit, const char* name, long* value)
{
    QslRunState& run = QslRun();
    if (run.running)
        return 0;
    run.running = true;
    IQslHost& host = QslHost();

    std::unique_ptr<CQslHeap> heap(new (std::nothrow) CQslHeap);
    if (!heap)
    {
        showOutOfMemory();
    }
    else
    {
        SetQslScriptHeap(heap.get());
        QslScope* scope = nullptr;
        try
        {
            scope = CreateQslScope(nullptr);
        }
        catch (const CScriptError&)
        {
            scope = nullptr;
        }
        if (!scope)
        {
            showOutOfMemory();
        }
        else if (!AllocQslEvalStack())
        {
            showOutOfMemory();
            DestroyQslScope(scope);
        }
        else
        {
            run.evaluating = true;
            run.inBody = false;
            run.bodyTrack = 256;
            run.escapePolled = false;
            try
            {
                // Declaring happens inside the try, so a caller's name that clashes with a
                // predefined one is reported like a script error.
                DeclarePredefinedQslNames(scope, name, value);
                runExpressions(program, buffer, limit, scope, name, value);
            }
            catch (const CQslError& error)
            {
                reportError(error.GetCode(), error.GetDetail().c_str(), buffer, limit);
            }
            catch (const CScriptError& error)
            {
                reportError(error.GetCode(), nullptr, buffer, limit);
            }
            catch (const std::bad_alloc&)
            {
                reportError(QslErrOutOfMemory, nullptr, buffer, limit);
            }
            catch (...)
            {
                // Any other failure of code the script ran ends the run
                // like a script error, so that the run is torn down and the
                // next one may start.
                reportError(QslErrMiscellaneous, nullptr, buffer, limit);
            }
            run.evaluating = false;
            run.inBody = false;
            host.SelectionChanged();
            FreeQslEvalStack();
            DestroyQslScope(scope);
        }
        SetQslScriptHeap(nullptr);
        heap.reset();
    }
    host.StatusLine(nullptr);
    run.running = false;
    return 1;
}

int EvalQslText(const char* program, char* buffer, int size, const char* name, long* value)
{
    // Checked before the buffer is cleared, so a refused call leaves the caller's text as it was.
    if (QslRun().running)
        return 0;
    int limit = -1;
    if (buffer && size > 0)
    {
        // AppendQslValue needs this empty text to append to. A size of 8 gives a limit of 7,
        // keeping a byte for the terminator.
        buffer[0] = '\0';
        limit = size - 1;
    }
    else
    {
        buffer = nullptr;
    }
    if (!name || !value)
    {
        name = nullptr;
        value = nullptr;
    }
    IQslHost& host = QslHost();
    host.BeginWaitCursor();
    const int result = RunQslProgram(program ? program : "", buffer, limit, name, value);
    host.EndWaitCursor();
    return result;
}

std::string& LastQslFolder()
{
    static std::string folder;
    return folder;
}

int RunQslFile(const char* name)
{
    IQslHost& host = QslHost();
    std::string path;
    bool autoexec = false;
    if (name)
    {
        // A bare name is looked for in the script folder: "demo.qsl" with the folder "C:\QSL"
        // gives "C:\QSL\demo.qsl". A name with a backslash or a colon gets no folder put in front.
        if (!std::strchr(name, '\\') && !std::strchr(name, ':'))
        {
            path = host.QslFolder();
            if (!path.empty() && path.back() != '\\')
                path += '\\';
        }
        autoexec = name[0] == '.';
        path += autoexec ? "AUTOEXEC.QSL" : name;
    }
    else if (!host.AskProgramFile(LastQslFolder(), &path))
    {
        return 0;
    }

    std::string text;
    switch (ReadQslFileText(path, &text))
    {
    case QslFileRead::Ok: break;
    case QslFileRead::CannotOpen:
        if (!autoexec)
            host.ErrorBox(host.LoadText(kQslIdsCannotLoadFile).c_str());
        return 0;
    case QslFileRead::TooLarge: host.ErrorBox(host.LoadText(kQslIdsFileTooLarge).c_str()); return 0;
    case QslFileRead::OutOfMemory: showOutOfMemory(); return 0;
    }
    // Remembered only once the file was read, for named files as well as chosen ones, so a failed
    // load keeps the earlier folder.
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos)
        LastQslFolder() = path.substr(0, slash);
    return EvalQslText(text.c_str(), nullptr, 0, nullptr, nullptr);
}

} // namespace qsl
