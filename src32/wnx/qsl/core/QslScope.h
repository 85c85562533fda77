// Named variables in scopes of 64 hash buckets, the special names Now,
// From, Thru and End, and the names every run predefines.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

const int kQslBuckets = 64;

struct QslVariable
{
    QslType type;
    uint32_t payload;
    char* text;          // a String variable's own block
    QslVariable* next;   // in the same bucket
    int constant;        // nonzero: assignment is refused
    char name[1];        // as written, stored inline
};

struct QslScope
{
    QslScope* enclosing;
    QslVariable* buckets[kQslBuckets];
};

// The bucket of a name (0 to 63).
int HashQslName(const char* name);

QslScope* CreateQslScope(QslScope* enclosing);
void ClearQslScope(QslScope* scope);
void DestroyQslScope(QslScope* scope);

QslVariable* FindQslVariable(QslScope* scope, const char* name, bool walkOutward);
// Error 11 when this scope already holds the name. A String value's block
// moves into the variable.
QslVariable* DeclareQslVariable(QslScope* scope, const char* name, QslType type, QslValue value, bool constant);
void DeclareQslConstant(QslScope* scope, const char* name, int32_t value);
void AssignQslVariable(QslScope* scope, const char* name, QslValue value);
// Assignment to a variable already found under that name: error 13 for a
// constant, error 10 when the value does not convert to its type.
void StoreQslVariable(QslVariable& variable, const char* name, QslValue value);
bool RemoveQslVariable(QslScope* scope, const char* name, bool walkOutward);

// A variable (a string as a fresh copy), else a special name, else
// Undefined.
QslValue ReadQslName(QslScope* scope, const char* name);
// The value of a variable found (a string as a fresh copy).
QslValue ReadQslStringVariable(const QslVariable& variable);
inline QslValue ReadQslVariable(const QslVariable& variable)
{
    if (variable.type == String)
        return ReadQslStringVariable(variable);
    QslValue value;
    value.type = variable.type;
    value.payload = variable.payload;
    return value;
}
// Now, From, Thru or End; Undefined for any other name.
QslValue ReadQslSpecialName(const char* name);
// Changes whenever a scope or variable comes or goes: while it stays, a
// name looked up in a scope finds what it found before. Read at every
// evaluation of a remembered name, so inline.
extern unsigned long g_qslNameGeneration;
inline unsigned long QslNameGeneration() { return g_qslNameGeneration; }
// The same, but an unknown name raises error 5.
QslValue ReadQslNameStrict(QslScope* scope, const char* name);

// The predefined names, and the caller's variable when both are given.
void DeclarePredefinedQslNames(QslScope* scope, const char* callerName, const long* callerValue);

} // namespace qsl
