/*
 * Maps the names a script can call to handlers, argument counts and menu commands. The table is
 * sorted once, after which FindQslBuiltin looks a name up through a small cache and then by binary
 * search. Handlers from other parts of the program replace the placeholders in place, before or
 * after sorting. The evaluator keeps pointers to entries, so the table must not be sorted again
 * once scripts have run.
 */
#include "src32/wnx/qsl/core/QslBuiltins.h"

#include <cstring>
#include <utility>

#include "src32/wnx/qsl/core/QslControl.h"
#include "src32/wnx/qsl/core/QslDeclarations.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslInclude.h"
#include "src32/wnx/qsl/core/QslNames.h"
#include "src32/wnx/qsl/core/QslOperators.h"
#include "src32/wnx/qsl/core/QslStatements.h"
#include "src32/wnx/qsl/core/QslTextBuiltins.h"

namespace qsl {

namespace {

// The built-ins whose handlers the program installs at start-up
// (InstallQslProgramBuiltins): the script core alone, as its own tests run
// it, answers them with an error.
QslValue notInstalled(int, char** args, QslScope*)
{
    // The name called becomes the error's detail. ThrowQslError does not return, so no value is
    // needed here.
    ThrowQslError(QslErrMiscellaneous, args[0]);
}

const int A = kQslAnyCount;

// The number of rows must equal kQslBuiltinCount: a row too many does not compile, and a row too
// few leaves an entry with a null name that sorting would compare. The counts leave out the name,
// so "while" with 2 takes a condition and a body. An entry with a nonzero command goes through the
// evaluator's menu path, which refuses it inside a body and, when called without arguments, runs
// the command itself instead of the handler.
QslBuiltin g_table[kQslBuiltinCount] = {
    {"if", A, QslIf, 0},
    {"do", A, QslDo, 0},
    {"switch", A, QslSwitch, 0},
    {"while", 2, QslWhile, 0},
    {"forEachEvent", 1, notInstalled, 0},
    {"=", 2, QslAssign, 0},
    {"<", 2, QslCompare, 0},
    {">", 2, QslCompare, 0},
    {"<=", 2, QslCompare, 0},
    {">=", 2, QslCompare, 0},
    {"==", 2, QslCompare, 0},
    {"!=", 2, QslCompare, 0},
    {"&&", 2, QslCompare, 0},
    {"||", 2, QslCompare, 0},
    {"+", 2, QslArithmetic, 0},
    {"-", 2, QslArithmetic, 0},
    {"*", 2, QslArithmetic, 0},
    {"/", 2, QslArithmetic, 0},
    {"%", 2, QslArithmetic, 0},
    {"+=", 2, QslArithmetic, 0},
    {"-=", 2, QslArithmetic, 0},
    {"*=", 2, QslArithmetic, 0},
    {"/=", 2, QslArithmetic, 0},
    {"%=", 2, QslArithmetic, 0},
    {"random", 2, QslRandom, 0},
    {"++", 1, QslIncrement, 0},
    {"--", 1, QslIncrement, 0},
    {"index", 0, notInstalled, 0},
    {"delete", 0, notInstalled, 0},
    {"insert", A, notInstalled, 0},
    {"meas", 1, notInstalled, 0},
    {"beat", 1, notInstalled, 0},
    {"tick", 1, notInstalled, 0},
    {"makeTime", 3, notInstalled, 0},
    {"SetCurrentTrack", 1, notInstalled, 0},
    {"GetCurrentTrack", 0, notInstalled, 0},
    {"int", A, QslDeclare, 0},
    {"word", A, QslDeclare, 0},
    {"long", A, QslDeclare, 0},
    {"dword", A, QslDeclare, 0},
    {"string", A, QslDeclare, 0},
    {"undef", 1, QslUndef, 0},
    {"message", A, QslMessage, 0},
    {"pause", A, notInstalled, 0},
    {"format", A, QslFormat, 0},
    {"getInt", 4, notInstalled, 0},
    {"getWord", 4, notInstalled, 0},
    {"getTime", 2, notInstalled, 0},
    {"error", A, QslErrorStatement, 0},
    {"exit", 0, QslExit, 0},
    {"beep", 0, QslBeep, 0},
    {"include", 1, QslInclude, 0},
    {"delay", 1, QslDelay, 0},
    {"sendMIDI", A, notInstalled, 0},
    {"DLL", A, notInstalled, 0},
    {"FileNew", A, notInstalled, 102},
    {"FileOpen", A, notInstalled, 103},
    {"FileSave", 0, notInstalled, 104},
    {"FileSaveAs", A, notInstalled, 105},
    {"FileMerge", A, notInstalled, 106},
    {"FileExtract", A, notInstalled, 107},
    {"EditCopy", A, notInstalled, 254},
    {"EditCopy40", A, notInstalled, 254},
    {"EditCut", A, notInstalled, 255},
    {"EditCut40", A, notInstalled, 255},
    {"EditDelete40", A, notInstalled, 270},
    {"EditPaste", A, notInstalled, 256},
    {"EditPasteToTrack", A, notInstalled, 257},
    {"EditPaste40", A, notInstalled, 256},
    {"EditQuantize", A, notInstalled, 258},
    {"EditQuantize40", A, notInstalled, 258},
    {"EditSlide", A, notInstalled, 261},
    {"EditSlide40", A, notInstalled, 261},
    {"EditTranspose", A, notInstalled, 263},
    {"EditTranspose40", A, notInstalled, 263},
    {"EditLength", A, notInstalled, 260},
    {"EditLength40", A, notInstalled, 260},
    {"EditControlFill", A, notInstalled, 355},
    {"ResetFilter", 2, notInstalled, 0},
    {"SetFilterKind", 3, notInstalled, 0},
    {"SetFilterRange", 5, notInstalled, 0},
    {"Play", 0, nullptr, 151},
    {"Record", 0, nullptr, 152},
    {"Rewind", 0, nullptr, 153},
    {"GotoSearch", A, notInstalled, 208},
    {"GotoSearchNext", A, notInstalled, 209},
    {"TrackName", A, notInstalled, 371},
    {"TrackActive", A, notInstalled, 372},
    {"TrackArchive", A, notInstalled, 373},
    {"TrackKey+", A, notInstalled, 376},
    {"TrackVel+", A, notInstalled, 377},
    {"TrackTime+", A, notInstalled, 375},
    {"TrackPort", A, notInstalled, 379},
    {"TrackChannel", A, notInstalled, 380},
    {"TrackBank", A, notInstalled, 381},
    {"TrackPatch", A, notInstalled, 382},
    {"TrackVolume", A, notInstalled, 383},
    {"TrackPan", A, notInstalled, 384},
    {"TrackSelect", A, notInstalled, 0},
    {"TrackClone", A, notInstalled, 385},
    {"TrackArmAudio", 2, notInstalled, 0},
    {"TrackSolo", 1, notInstalled, 389},
    {"SettingsMetronome", A, notInstalled, 402},
    {"SettingsMidiThru", A, notInstalled, 405},
    {"SettingsMidiOut", A, notInstalled, 406},
    {"SettingsMidiIn", A, notInstalled, 404},
    {"SettingsRecordFilter", A, notInstalled, 407},
};

// Sorting and searching both go through this one comparison; if their orders differed, the binary
// search would miss names that are present.
int compareNames(const char* left, const char* right)
{
    return CompareQslNames(left, right);
}

// The entries found last, by a hash of their names: every pass of a loop
// calls the same few built-ins, and a binary search over the table costs
// more than all else an evaluation does. A slot holds an entry of the
// sorted table; a name found in its slot is compared in full all the same.
const QslBuiltin* g_recent[256];

// Multiplies by 31 and adds each byte, keeping the low 8 bits as the slot. For "if" that is 105 *
// 31 + 102 = 3357, which gives slot 29. Overflow on long names just wraps, as the arithmetic is
// unsigned.
unsigned recentSlot(const char* name)
{
    unsigned h = 0;
    // The cast keeps bytes above 127 from being added as negative numbers where char is signed.
    for (const char* c = name; *c; ++c)
        h = h * 31u + static_cast<unsigned char>(*c);
    return h & 255u;
}

} // namespace

QslBuiltin* QslBuiltinTable() { return g_table; }

// The gaps run 53, 26, 13, 6, 3, 1. The last pass is a plain insertion sort, so the order is
// complete whatever the wider gaps left.
void SortQslBuiltinTable()
{
    // The cached pointers name positions in the table, and sorting puts other entries there, so
    // they are dropped first.
    for (const QslBuiltin*& slot : g_recent)
        slot = nullptr;
    // A Shell sort with halving gaps from 53.
    for (int gap = kQslBuiltinCount / 2; gap > 0; gap /= 2)
        for (int i = 0; i < kQslBuiltinCount; ++i)
            for (int j = i - gap; j >= 0 && compareNames(g_table[j].name, g_table[j + gap].name) > 0; j -= gap)
                std::swap(g_table[j], g_table[j + gap]);
}

// Needs the sorted table: on an unsorted one the halving can pass over a name that exists. The
// entry returned belongs to the table and must not be freed.
const QslBuiltin* FindQslBuiltin(const char* name)
{
    // A reference to the slot itself, so that the assignment further down updates the cache.
    const QslBuiltin*& recent = g_recent[recentSlot(name)];
    // Different names can share a slot, so the hash alone proves nothing; on a mismatch the search
    // runs and its result takes over the slot.
    if (recent && SameQslName(recent->name, name))
        return recent;
    int low = 0;
    int high = kQslBuiltinCount - 1;
    // The first probe is at 53, halfway between 0 and 106. Each miss drops the middle entry too,
    // so the range shrinks every time and the loop ends.
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        const int order = compareNames(name, g_table[middle].name);
        if (order == 0)
        {
            recent = &g_table[middle];
            return recent;
        }
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // An unknown name leaves the slot as it was, so misses are searched for again each time.
    return nullptr;
}

// Scans from the start with an exact comparison, so it works whether or not the table is sorted.
// Only the handler changes: the argument count and command stay, and pointers already held to the
// entry see the new handler.
bool SetQslBuiltinHandler(const char* name, QslBuiltinHandler handler)
{
    for (QslBuiltin& entry : g_table)
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            entry.handler = handler;
            return true;
        }
    }
    return false;
}

} // namespace qsl
