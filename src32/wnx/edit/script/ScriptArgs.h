// The one narrow interface through which commands and settings dialogs read
// the arguments of a script built-in: a vector of values, the first being
// the built-in itself, read by position with bounds, and the errors a
// script sees when they do not fit.
#pragma once

#include <string>
#include <vector>

struct DialogField;

// The script errors that argument reading raises.
enum ScriptErrorCode
{
    ScriptErrorArgCount = 3,    // "Wrong number of arguments"
    ScriptErrorOutOfMemory = 7, // "Out of memory"
    ScriptErrorTypes = 10,      // "Types do not match"
    ScriptErrorOutOfRange = 14  // "Value out of range"
};

// Raised by the readers below; the runner of the built-in catches it and
// reports it to the script. Never thrown across a window or timer callback.
class CScriptError
{
public:
    explicit CScriptError(int code) : m_code(code) {}
    int GetCode() const { return m_code; }

private:
    int m_code;
};

// A script value: empty, a number or a text.
struct ScriptValue
{
    enum Kind
    {
        Empty,
        Number,
        Text
    };
    Kind kind = Empty;
    long number = 0;
    std::string text;

    static ScriptValue OfNumber(long value);
    static ScriptValue OfText(const char* value);
};

// The empty value that a built-in returns when it has nothing to give.
ScriptValue QslEmptyValue();

// The arguments of one call; index 0 is the built-in itself.
class IScriptArgs
{
public:
    virtual int GetCount() const = 0;
    // The value at index (0 <= index < GetCount()).
    virtual const ScriptValue& GetAt(int index) const = 0;

protected:
    ~IScriptArgs() = default;
};

// The arguments as a plain vector of values.
class CScriptArgVector : public IScriptArgs
{
public:
    explicit CScriptArgVector(std::vector<ScriptValue> values) : m_values(std::move(values)) {}
    int GetCount() const override { return static_cast<int>(m_values.size()); }
    const ScriptValue& GetAt(int index) const override { return m_values.at(static_cast<size_t>(index)); }

private:
    std::vector<ScriptValue> m_values;
};

// The argument at index as a number within min..max: error 14 outside it,
// error 10 when it is no number, error 3 when there is no such argument.
long GetQslLongArg(const IScriptArgs& args, int index, long min, long max);
int GetQslIntArg(const IScriptArgs& args, int index, int min, int max);
// The argument at index as text (a number is written out).
std::string GetQslStringArg(const IScriptArgs& args, int index);
// Raises error 3.
[[noreturn]] void ThrowQslArgCountError();

// Fills the values of a dialog's field table from the arguments in table
// order, each by its field's value kind and bounds. Error 3 when the
// argument count is not the field count plus one, or a field's kind cannot
// be set from a script; error 10 for a text where a number belongs; error
// 14 for a number outside a field's bounds. The bounds are the dialog's
// own, so that a script can give a command no value its dialog would
// refuse (a radio index past the group, a check box of 5), which the
// commands and settings take as checked. Nothing is stored unless every
// argument fits, so a refused call leaves the dialog's values as they were.
void FillFieldsFromArgs(const IScriptArgs& args, DialogField* fields, int count);
