// The instrument definitions editor's trees over a large MASTER.INS (400
// instruments, 120 patch lists, three RPN and NRPN lists of 16384 names)
// built and expanded whole, beside the engine reading the same file: the
// seconds each takes and their ratio. The file is written to the folder
// named on the command line (the temporary folder by default) and removed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "bench/BenchCount.h"
#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "src32/wnx/effects/instruments/InstrumentTreeDialog.h"
#include "src32/wnx/effects/instruments/InstrumentTreeState.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// A monotonic clock, so an adjustment of the system time during a run cannot distort the
// difference between two readings.
typedef std::chrono::steady_clock Clock;

// Returns false when the file cannot be opened or when the closing flush fails. The name lists are
// written ahead of the instruments, which refer to them by name.
bool writeLargeFile(const std::string& path)
{
    // Binary mode keeps the hand-written \r\n pairs as they are; text mode would turn each into
    // \r\r\n.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fputs(".Patch Names\r\n", file);
    for (int list = 0; list < 120; ++list)
    {
        std::fprintf(file, "[Patch List %d]\r\n", list);
        for (int patch = 0; patch < 128; ++patch)
            std::fprintf(file, "%d=Sound %d of list %d\r\n", patch, patch, list);
    }
    std::fputs(".Note Names\r\n[Kit]\r\n", file);
    for (int key = 27; key < 88; ++key)
        std::fprintf(file, "%d=Drum %d\r\n", key, key);
    for (const char* section : {".RPN Names", ".NRPN Names"})
    {
        std::fprintf(file, "%s\r\n", section);
        for (int list = 0; list < 3; ++list)
        {
            // section + 1 skips the leading dot, so ".RPN Names" gives the lists "RPN Names 0" to
            // "RPN Names 2" that the instruments name below.
            std::fprintf(file, "[%s %d]\r\n", section + 1, list);
            for (int number = 0; number < 16384; ++number)
                std::fprintf(file, "%d=Parameter %d\r\n", number, number);
        }
    }
    std::fputs(".Instrument Definitions\r\n", file);
    for (int instrument = 0; instrument < 400; ++instrument)
    {
        std::fprintf(file, "[Instrument %03d]\r\nRPN=RPN Names %d\r\nNRPN=NRPN Names %d\r\n", instrument,
                     instrument % 3, instrument % 3);
        // Four consecutive lists per instrument, wrapping at 120: instrument 119 takes lists 119,
        // 0, 1 and 2. Neighbouring instruments therefore share lists.
        for (int bank = 0; bank < 4; ++bank)
            std::fprintf(file, "Patch[%d]=Patch List %d\r\n", bank, (instrument + bank) % 120);
        // The remainder keeps the number within 0 to 127: instrument 130 writes Key[0,2] and
        // Drum[0,2].
        std::fprintf(file, "Key[0,%d]=Kit\r\nDrum[0,%d]=1\r\n", instrument % 128, instrument % 128);
    }
    return std::fclose(file) == 0;
}

// Times a single call. The counting starts before the first clock reading and stops after the
// last, so its own cost stays out of the result. A plain function pointer carries no arguments, so
// the work finds its input in globals.
double secondsOf(void (*work)())
{
    BenchCountStart();
    const Clock::time_point start = Clock::now();
    work();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    BenchCountStop();
    return took;
}

std::string g_path;
HWND g_window = nullptr;

void readFile()
{
    SeqReadInstrumentFile(g_path.c_str());
}

// Both tree handles must already be in the shared state, since the loop walks the roots of those
// two windows. Building and expanding are timed together as one piece of work.
void buildAndExpandTrees()
{
    InstrumentTreeShared& shared = InstrumentTree();
    BuildInstrumentTrees();
    for (HWND tree : {shared.instrumentsTree, shared.namesTree})
        for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root))
            GetTreeNode(tree, root)->ExpandAll();
}

} // namespace

int main(int argc, char** argv)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps two runs at the same time from writing one file. The temporary folder
    // already ends in a backslash; Windows accepts the doubled one.
    g_path = std::string(argc > 1 ? argv[1] : temp) + "\\bench-master-" + std::to_string(::GetCurrentProcessId()) +
             ".ins";
    g_hInstance = ::GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Results up to and including SeqOpenNoAudioDriver are accepted, so a machine without an audio
    // driver can still run this. The file is written only once the engine has opened.
    if (SeqOpen("", INT_MAX) > SeqOpenNoAudioDriver || !writeLargeFile(g_path))
    {
        std::fprintf(stderr, "cannot open the engine or write %s\n", g_path.c_str());
        return 1;
    }
    const double reading = secondsOf(readFile);

    // This window is never shown, so its child trees stay off the screen although they have
    // WS_VISIBLE.
    g_window = ::CreateWindowA("STATIC", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                               g_hInstance, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    InstrumentTreeShared& shared = InstrumentTree();
    // The handles go into the shared state, where buildAndExpandTrees picks them up.
    shared.instrumentsTree = ::CreateWindowA(WC_TREEVIEWA, "", style, 0, 0, 390, 560, g_window, nullptr, g_hInstance,
                                             nullptr);
    shared.namesTree = ::CreateWindowA(WC_TREEVIEWA, "", style, 400, 0, 390, 560, g_window, nullptr, g_hInstance,
                                       nullptr);
    const double trees = secondsOf(buildAndExpandTrees);
    // Counted before the parent is destroyed, because the tree windows and their items go with it.
    const unsigned items = TreeView_GetCount(shared.instrumentsTree) + TreeView_GetCount(shared.namesTree);
    // The static parent does not route the deletion notifications: the
    // nodes are left to the process's end.
    ::DestroyWindow(g_window);
    // The handles no longer name living windows, so none is left behind in the shared state.
    shared.instrumentsTree = shared.namesTree = nullptr;
    ::DeleteFileA(g_path.c_str());
    SeqClose();

    std::printf("engine reads the file:       %8.3f s\n", reading);
    std::printf("trees built and expanded:    %8.3f s (%u items)\n", trees, items);
    std::printf("ratio trees / reading:       %8.1f\n", reading > 0 ? trees / reading : 0.0);
    return 0;
}
