/*
 * Keeps a script's variables in scopes, each a hash table of chained buckets linked to the scope
 * that encloses it. Reads and assignments look for a variable first, from the innermost scope
 * outward, and turn to the special names served by the host when there is none.
 * g_qslNameGeneration rises whenever a scope is created or cleared or a variable is added or
 * removed, but not when a value is stored, so a lookup result kept from an earlier generation may
 * be stale.
 */
#include "src32/wnx/qsl/core/QslScope.h"

#include <cstddef>
#include <cstring>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslNames.h"

namespace qsl {

unsigned long g_qslNameGeneration = 0;

// Adds the length and the first two bytes, then takes the bucket: "Now" gives 3 + 78 + 111 = 192,
// bucket 0. Names alike in these share a bucket, as "Note.Key" and "Note.Vel" do, and are told
// apart by comparing.
int HashQslName(const char* name)
{
    // Names are short: counting them here is cheaper than a library call.
    size_t length = 0;
    while (name[length])
        ++length;
    int h = static_cast<int>(length);
    if (length >= 1)
        h += static_cast<signed char>(name[0]);
    if (length >= 2)
        h += static_cast<signed char>(name[1]);
    // Bytes of 128 and above count negative; the bucket stays in 0..63 by
    // taking the remainder of the two's-complement form.
    return static_cast<int>(static_cast<unsigned int>(h) % kQslBuckets);
}

QslScope* CreateQslScope(QslScope* enclosing)
{
    // The buckets are not set here: the code relies on QslAlloc handing out zeroed memory.
    QslScope* scope = static_cast<QslScope*>(QslAlloc(sizeof(QslScope)));
    scope->enclosing = enclosing;
    ++g_qslNameGeneration;
    return scope;
}

void ClearQslScope(QslScope* scope)
{
    ++g_qslNameGeneration;
    for (QslVariable*& head : scope->buckets)
    {
        while (head)
        {
            // Read before the variable holding it is freed. Walking through head itself leaves the
            // bucket empty, so a cleared scope can be used again.
            QslVariable* next = head->next;
            QslFree(head->text);
            QslFree(head);
            head = next;
        }
    }
}

void DestroyQslScope(QslScope* scope)
{
    if (!scope)
        return;
    ClearQslScope(scope);
    QslFree(scope);
}

QslVariable* FindQslVariable(QslScope* scope, const char* name, bool walkOutward)
{
    const int bucket = HashQslName(name);
    for (; scope; scope = walkOutward ? scope->enclosing : nullptr)
        for (QslVariable* variable = scope->buckets[bucket]; variable; variable = variable->next)
            if (SameQslName(variable->name, name))
                return variable;
    return nullptr;
}

// Looks only in this scope, so an inner variable may hide an outer one of the same name. The value
// is stored without conversion and must already fit the type; a String's text passes to the
// variable and is freed with it.
QslVariable* DeclareQslVariable(QslScope* scope, const char* name, QslType type, QslValue value, bool constant)
{
    if (FindQslVariable(scope, name, false))
        ThrowQslError(QslErrRedefined, name);
    const size_t length = std::strlen(name);
    // The name sits at the end of the block. The byte added for its terminator is not written
    // here, so it too relies on zeroed memory.
    QslVariable* variable = static_cast<QslVariable*>(QslAlloc(offsetof(QslVariable, name) + length + 1));
    std::memcpy(variable->name, name, length);
    variable->type = type;
    variable->payload = type == String ? 0 : value.payload;
    variable->text = type == String ? value.text : nullptr;
    variable->constant = constant ? 1 : 0;
    const int bucket = HashQslName(name);
    variable->next = scope->buckets[bucket];
    scope->buckets[bucket] = variable;
    ++g_qslNameGeneration;
    return variable;
}

void DeclareQslConstant(QslScope* scope, const char* name, int32_t value)
{
    DeclareQslVariable(scope, name, Int, QslValue::OfInt(value), true);
}

QslValue ReadQslStringVariable(const QslVariable& variable)
{
    // A copy, because the receiver of a value may free its text, as AppendQslValue does.
    return QslValue::OfText(QslDuplicate(variable.text ? variable.text : ""));
}

namespace {

// The special names work on the active selection; without one there is
// nothing to read or set.
void requireSelection(const char* name)
{
    if (!QslHost().HasSelection())
        ThrowQslError(QslErrMiscellaneous, name);
}

} // namespace

QslValue ReadQslName(QslScope* scope, const char* name)
{
    if (const QslVariable* variable = FindQslVariable(scope, name, true))
        return ReadQslVariable(*variable);
    return ReadQslSpecialName(name);
}

QslValue ReadQslSpecialName(const char* name)
{
    // Most names that are no variable are literals: the special names are
    // told apart by their first letter before they are compared.
    IQslHost& host = QslHost();
    switch (name[0])
    {
    case 'N':
        if (SameQslName(name, "Now"))
            return QslValue::Number(Dword, static_cast<uint32_t>(host.GetNow()));
        break;
    case 'F':
        if (SameQslName(name, "From"))
        {
            requireSelection(name);
            return QslValue::Number(Dword, static_cast<uint32_t>(host.GetFrom()));
        }
        break;
    case 'T':
        if (SameQslName(name, "Thru"))
        {
            requireSelection(name);
            return QslValue::Number(Dword, static_cast<uint32_t>(host.GetThru()));
        }
        break;
    case 'E':
        if (SameQslName(name, "End"))
            return QslValue::Number(Dword, static_cast<uint32_t>(host.GetEnd()));
        break;
    default: break;
    }
    // Undefined rather than an error, so the caller decides; ReadQslNameStrict turns it into one.
    return QslValue::NotDefined();
}

QslValue ReadQslNameStrict(QslScope* scope, const char* name)
{
    const QslValue value = ReadQslName(scope, name);
    if (value.type == Undefined)
        ThrowQslError(QslErrUnknownVariable, name);
    return value;
}

void AssignQslVariable(QslScope* scope, const char* name, QslValue value)
{
    if (QslVariable* variable = FindQslVariable(scope, name, true))
    {
        StoreQslVariable(*variable, name, value);
        return;
    }
    // Conversion comes before the names are compared, so an unknown name given a value that cannot
    // convert raises the type error, not the unknown-variable one.
    if (value.type != Dword && !ConvertQslValue(value, Dword))
        ThrowQslError(QslErrTypes, name);
    const long ticks = static_cast<long>(static_cast<int32_t>(value.payload));
    IQslHost& host = QslHost();
    if (std::strcmp(name, "Now") == 0)
    {
        // While the transport plays the position belongs to it.
        if (!host.IsPlaying())
            host.SetNow(value.payload);
        return;
    }
    if (std::strcmp(name, "From") == 0)
    {
        requireSelection(name);
        const long thru = host.GetThru();
        // Keeps the range from running backwards by moving the other end: with Thru at 300,
        // setting From to 500 gives 500 to 500.
        host.SetTickRange(ticks, thru > ticks ? thru : ticks);
        return;
    }
    if (std::strcmp(name, "Thru") == 0)
    {
        requireSelection(name);
        const long from = host.GetFrom();
        host.SetTickRange(from < ticks ? from : ticks, ticks);
        return;
    }
    // "End" lands here too: it can be read but not assigned.
    ThrowQslError(QslErrUnknownVariable, name);
}

void StoreQslVariable(QslVariable& variable, const char* name, QslValue value)
{
    if (variable.constant)
        ThrowQslError(QslErrConstant, name);
    // The variable keeps its own type. Converting before anything is freed means that a failed
    // conversion leaves the old value in place.
    if (value.type != variable.type && !ConvertQslValue(value, variable.type))
        ThrowQslError(QslErrTypes, name);
    if (variable.type == String)
    {
        // The new text must be a block of its own, as ReadQslStringVariable makes it, since the
        // old one is freed first.
        QslFree(variable.text);
        variable.text = value.text;
    }
    else
    {
        variable.payload = value.payload;
    }
}

bool RemoveQslVariable(QslScope* scope, const char* name, bool walkOutward)
{
    const int bucket = HashQslName(name);
    for (; scope; scope = walkOutward ? scope->enclosing : nullptr)
    {
        // link points at the pointer that leads to the variable, so the first in a bucket and a
        // later one are unlinked alike. Only the innermost match goes, and constants are not
        // exempt.
        for (QslVariable** link = &scope->buckets[bucket]; *link; link = &(*link)->next)
        {
            QslVariable* variable = *link;
            if (!SameQslName(variable->name, name))
                continue;
            *link = variable->next;
            ++g_qslNameGeneration;
            QslFree(variable->text);
            QslFree(variable);
            return true;
        }
    }
    return false;
}

// Needs a scope without these names, since declaring one twice throws; a caller's name equal to a
// predefined one does so too.
void DeclarePredefinedQslNames(QslScope* scope, const char* callerName, const long* callerValue)
{
    static const char* const kEventInts[] = {"Event.Kind", "Event.Chan",  "Note.Key",    "Note.Vel",
                                             "Patch.Num",  "Patch.Bank",  "Control.Num", "Control.Val",
                                             "KeyAft.Key", "KeyAft.Val",  "ChanAft.Val", "Wheel.Val"};
    for (const char* name : kEventInts)
        DeclareQslVariable(scope, name, Int, QslValue::OfInt(0), false);
    DeclareQslVariable(scope, "Note.Dur", Word, QslValue::Number(Word, 0), false);
    DeclareQslVariable(scope, "Event.Time", Dword, QslValue::Number(Dword, 0), false);

    static const struct
    {
        const char* name;
        int32_t value;
    } kKinds[] = {{"NOTE", 144},      {"KEYAFT", 160}, {"CONTROL", 176},   {"PATCH", 192}, {"CHANAFT", 208},
                  {"WHEEL", 224},     {"SYSX", 0},     {"TEXT", 1},        {"LYRIC", 2},   {"WAVE", 3},
                  {"MCI", 4},         {"EXPRESSION", 5}, {"HAIRPIN", 6},   {"CHORD", 7},   {"SYSXDATA", 8},
                  {"RPN", 9},         {"NRPN", 10}};
    for (const auto& kind : kKinds)
        DeclareQslConstant(scope, kind.name, kind.value);

    DeclareQslVariable(scope, "NOTHING", Nil, QslValue::Empty(), false);
    DeclareQslVariable(scope, "NIL", Nil, QslValue::Empty(), false);
    DeclareQslConstant(scope, "TIMEBASE", QslHost().GetTimebase());
    DeclareQslConstant(scope, "VERSION", 60);
    DeclareQslConstant(scope, "TRUE", 1);
    DeclareQslConstant(scope, "FALSE", 0);
    // Declared as a Long that scripts may change; EmitQslResult copies it back to the caller.
    if (callerName && callerValue)
        DeclareQslVariable(scope, callerName, Long, QslValue::Number(Long, static_cast<uint32_t>(*callerValue)),
                           false);
}

} // namespace qsl
