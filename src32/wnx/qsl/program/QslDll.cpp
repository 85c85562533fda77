/*
 * Lets a script call a procedure in a DLL by name. The library is found and loaded, the procedure
 * looked up, and the remaining arguments are evaluated and packed into one byte list that
 * CallPackedProcedure takes. Small owner objects release the string blocks and then the library
 * when the call is over, so neither outlives QslDll.
 */
#include "src32/wnx/qsl/program/QslExternal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/program/QslProcedureCall.h"

namespace qslprogram {

using namespace qsl;

namespace {

const char kNoPackedCalls[] = "DLL: library calls need the 32-bit program";

// The folders a library name without a folder is looked up in: the
// program's, the system's and those of PATH. The current folder is left
// out, since the open dialog leaves it at the script's folder.
std::string librarySearchPath()
{
    std::string path;
    char folder[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, folder, sizeof folder);
    // A length equal to the buffer size means the path was cut, so it is not used.
    if (length > 0 && length < sizeof folder)
    {
        std::string program(folder, length);
        path = program.substr(0, program.find_last_of("\\/"));
    }
    if (::GetSystemDirectoryA(folder, sizeof folder))
        path += std::string(";") + folder;
    if (::GetWindowsDirectoryA(folder, sizeof folder))
        path += std::string(";") + folder;
    // 32768 bytes hold the longest value Windows allows for a variable.
    std::vector<char> variable(32768);
    const DWORD count = ::GetEnvironmentVariableA("PATH", variable.data(), static_cast<DWORD>(variable.size()));
    if (count > 0 && count < variable.size())
    {
        std::string entries(variable.data(), count);
        size_t start = 0;
        while (start <= entries.size())
        {
            // The minimum turns "no further semicolon" into the end of the text. For "A;.;B" the
            // entries are A, a dot that is dropped, and B; start then becomes 6, past the size of
            // 5, and the loop ends.
            const size_t end = std::min(entries.find(';', start), entries.size());
            const std::string entry = entries.substr(start, end - start);
            if (!entry.empty() && entry != ".")
                path += ";" + entry;
            start = end + 1;
        }
    }
    return path;
}

HMODULE loadLibrary(const char* name)
{
    // A name with a folder or drive is loaded as given, without the search.
    if (std::strpbrk(name, "\\/:"))
        return ::LoadLibraryA(name);
    char found[MAX_PATH];
    const std::string path = librarySearchPath();
    // The extension is added only to a name that has none. A result as large as the buffer is the
    // size needed, not a path.
    const DWORD length = ::SearchPathA(path.c_str(), name, ".dll", sizeof found, found, nullptr);
    if (length == 0 || length >= sizeof found)
        return nullptr;
    return ::LoadLibraryA(found);
}

// Holds one reference to the module; the procedure's address is good only while it lasts.
class CLibrary
{
public:
    explicit CLibrary(HMODULE module) : m_module(module) {}
    ~CLibrary()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    HMODULE get() const { return m_module; }

private:
    HMODULE m_module;
};

// Owns one block of the script heap; a null block reads as an empty text.
class CHeapText
{
public:
    explicit CHeapText(char* text) : m_text(text) {}
    ~CHeapText() { QslFree(m_text); }
    const char* get() const { return m_text ? m_text : ""; }

private:
    char* m_text;
};

} // namespace

QslValue QslDll(int n, char** args, QslScope* scope)
{
    // n counts the name, so library and procedure are required and a call without further
    // arguments passes no bytes.
    if (n < 3)
        ThrowQslError(QslErrArgCount, "DLL");
    CHeapText library(GetQslArg(String, args[1], scope).text);
    CHeapText procedureName(GetQslArg(String, args[2], scope).text);
    CLibrary module(loadLibrary(library.get()));
    if (!module.get())
        ThrowQslError(QslErrMiscellaneous, args[1]);
    const FARPROC procedure = ::GetProcAddress(module.get(), procedureName.get());
    if (!procedure)
        ThrowQslError(QslErrMiscellaneous, args[2]);
    // The 64-bit program cannot lay out a list of mixed 16-bit and 32-bit
    // entries for a call.
    if (!CanCallPackedProcedure())
        ThrowQslError(QslErrMiscellaneous, kNoPackedCalls);

    // Evaluated from the last argument to the first, each placed below the
    // one before, so that argument 3 ends at the lowest address.
    std::vector<uint8_t> bytes;
    // The procedure receives bare pointers into these blocks, so they must stay until it has
    // returned.
    std::vector<CHeapText*> texts;
    struct FreeTexts
    {
        std::vector<CHeapText*>& texts;
        ~FreeTexts()
        {
            for (CHeapText* text : texts)
                delete text;
        }
    } freeTexts{texts};
    for (int i = n - 1; i >= 3; --i)
    {
        const QslValue value = EvalQslExpr(args[i], scope);
        uint8_t piece[4];
        size_t width = 4;
        uint32_t word = value.payload;
        switch (value.type)
        {
        // Two bytes are passed, so an Int loses its high half: 70000 arrives as 4464.
        case Int:
        case Word: width = 2; break;
        case Long:
        case Dword: break;
        case String:
            texts.push_back(new CHeapText(value.text));
            word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value.text));
            break;
        default: ThrowQslError(QslErrTypes, "DLL");
        }
        std::memcpy(piece, &word, 4);
        // Inserting at the front puts later arguments higher. For an Int 1 followed by a Long 2,
        // the Long goes in first and the list ends as 01 00 02 00 00 00.
        bytes.insert(bytes.begin(), piece, piece + width);
    }
    const uint32_t result = CallPackedProcedure(procedure, bytes.data(), bytes.size());
    // The result is taken as an unsigned 32-bit number whatever the procedure returns.
    return QslValue::Number(Dword, result);
}

} // namespace qslprogram
