/*
 * Turns panel text into live nodes that compute integers: a formula, which writes its result to a
 * target variable, or an expression, which keeps the result as its own value. The parser leaves
 * its items in a list reached without a parser object, and BuildProgram copies them into the
 * node's program, so nothing may parse other text in between. The node is then linked to its
 * aliases as inputs. Prepare recomputes a queued node and passes the result on, while GetValue
 * evaluates afresh without storing anything.
 */
#include "src32/wnx/panels/expr/Expression.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/expr/PanelParser.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"

// A null pointer counts as blank, as does an empty string.
bool IsBlankPanelText(const char* text)
{
    if (!text)
        return true;
    for (; *text; ++text)
    {
        // The cast keeps characters above 127 from reaching IsBlank as negative numbers.
        if (!PanelTokenizer::IsBlank(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

namespace {

// The variable comes back without a reference taken for the caller, who must add one to hold it.
// Without a panel nothing is looked up, so two mentions of one name give two separate variables.
// Null means that no variable could be had.
CVariable* FindOrMakeAlias(CPanelModel* panel, const std::string& name)
{
    if (panel)
        return panel->FindOrCreateAlias(name.c_str());
    return new (std::nothrow) CVariable(nullptr, name.c_str());
}

// Turns the parser's items into the program: aliases found or made, each
// held once per item. False when memory runs out (the program is empty).
bool BuildProgram(CPanelModel* panel, PanelProgram& program)
{
    const std::vector<PanelParsedItem>& parsed = PanelParser::Items();
    program.Clear();
    try
    {
        program.items.reserve(parsed.size());
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (const PanelParsedItem& from : parsed)
    {
        PanelProgramItem item;
        item.code = from.code;
        item.number = from.number;
        if (from.code == TokIdent)
        {
            item.alias = FindOrMakeAlias(panel, from.name);
            if (!item.alias)
            {
                program.Clear();
                return false;
            }
            item.alias->AddRef();
        }
        program.items.push_back(item);
    }
    return true;
}

// Links every alias of the program to the node as an input, once each.
void LinkProgramInputs(CDependent* node, PanelProgram& program)
{
    // Compares each alias with the items before it, so items a, b, a link a and b once each
    // although the program holds two references on a.
    for (size_t i = 0; i < program.items.size(); ++i)
    {
        CVariable* alias = program.items[i].alias;
        if (!alias)
            continue;
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = program.items[j].alias == alias;
        if (!seen)
            node->Link(alias, CDependent::LinkInput);
    }
}

int EvaluateNode(PanelProgram& program, int32_t* result)
{
    // A program that is just one variable is read directly and cannot fail here; others go through
    // EvaluateProgram, whose zero return means there is no usable result.
    if (program.soleAlias)
    {
        *result = program.soleAlias->GetValue();
        return 1;
    }
    return EvaluateProgram(program, result);
}

void Append(char* buffer, int size, int* used, const char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    // One byte stays reserved for the terminator, and text that does not fit is cut. With size 8
    // and 5 used, room is 2: "abcd" adds "ab", used becomes 7 and the terminator lands at index 7.
    int room = size - 1 - *used;
    if (room <= 0)
        return;
    const int n = length < room ? length : room;
    std::memcpy(buffer + *used, text, static_cast<size_t>(n));
    *used += n;
    buffer[*used] = '\0';
}

} // namespace

// Returns the number of characters written, without the terminator. Alias names go straight to
// Append, so the 64 bytes of piece do not limit their length.
int DescribeProgram(const PanelProgram& program, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    int used = 0;
    char piece[64];
    for (const PanelProgramItem& item : program.items)
    {
        if (item.code == TokNumber)
            std::snprintf(piece, sizeof piece, "%d ", static_cast<int>(item.number));
        else if (item.code == TokIdent)
        {
            Append(buffer, size, &used, item.alias ? item.alias->GetName() : "");
            std::snprintf(piece, sizeof piece, " ");
        }
        else
            std::snprintf(piece, sizeof piece, "%s", PanelOperatorSpelling(item.code));
        Append(buffer, size, &used, piece);
    }
    return used;
}

CExpression::CExpression(CPanelModel* panel) : CDependent(panel)
{
    if (m_panel)
        m_panel->AddExpression(this);
}

CExpression::~CExpression()
{
    if (m_panel)
        m_panel->RemoveExpression(this);
    UnlinkAll();
    m_program.Clear();
}

// Runs only for a queued node that is not already updating. m_updating stays set on return, so
// another call does nothing until it is reset elsewhere. The return is 1 whenever evaluation
// succeeds, but dependents are marked only on a change: 5 recomputed as 5 marks none.
int CExpression::Prepare()
{
    if (!m_queued || m_updating || !HasProgram())
        return 0;
    m_queued = 0;
    m_updating = 1;
    int32_t result = 0;
    if (!EvaluateNode(m_program, &result))
        return 0;
    if (result != m_value)
    {
        m_value = result;
        MarkDependentsDirty();
    }
    return 1;
}

// A failed evaluation and a missing program both give 0, which a caller cannot tell from a real
// result of 0.
int CExpression::GetValue()
{
    int32_t result = 0;
    if (!HasProgram() || !EvaluateNode(m_program, &result))
        return 0;
    return result;
}

int CExpression::Describe(char* buffer, int size)
{
    return DescribeProgram(m_program, buffer, size);
}

CFormula::CFormula(CPanelModel* panel) : CDependent(panel)
{
    if (m_panel)
        m_panel->AddFormula(this);
}

CFormula::~CFormula()
{
    if (m_panel)
        m_panel->RemoveFormula(this);
    m_program.Clear();
    // The formula's own reference on the target is given up last, so it still stands while
    // UnlinkAll undoes the links.
    CVariable* target = m_target;
    m_target = nullptr;
    UnlinkAll();
    if (target)
        target->Release();
}

void CFormula::SetTarget(CVariable* target)
{
    if (m_target == target)
        return;
    CVariable* old = m_target;
    m_target = target;
    if (target)
    {
        target->AddRef();
        // The target's links show the formula as an input, the formula's
        // show the target as an output.
        target->Link(this, LinkInput);
    }
    if (old)
    {
        // Unlinking comes before Release, since the formula's reference may be the last one on the
        // old target.
        Unlink(old);
        old->Release();
    }
}

int CFormula::Prepare()
{
    if (!m_queued || m_updating || m_program.items.empty() || !m_target)
        return 0;
    m_queued = 0;
    m_updating = 1;
    int32_t result = 0;
    // A failed evaluation leaves m_value and the target as they were, yet returns 1, unlike the
    // expression's Prepare.
    if (!EvaluateNode(m_program, &result))
        return 1;
    m_value = result;
    m_target->SetValue(result, 0, nullptr, 0);
    return 1;
}

int CFormula::GetValue()
{
    int32_t result = 0;
    if (m_program.items.empty() || !EvaluateNode(m_program, &result))
        return 0;
    return result;
}

int CFormula::Describe(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    int used = 0;
    if (m_target)
    {
        m_target->Describe(buffer, size);
        used = static_cast<int>(std::strlen(buffer));
    }
    // Without a target the text starts with " = ". Append leaves used at most size - 1, so
    // DescribeProgram still has at least one byte for its terminator.
    Append(buffer, size, &used, " = ");
    DescribeProgram(m_program, buffer + used, size - used);
    return static_cast<int>(std::strlen(buffer));
}

int CompileExpression(CPanelModel* panel, const char* text, CExpression** result)
{
    if (result)
        *result = nullptr;
    if (IsBlankPanelText(text))
    {
        RecordExpressionError(nullptr, PanelErrMissingParameter);
        return 0;
    }
    PanelParser parser(text);
    if (!parser.ParseWholeExpression())
        return 0;
    if (parser.OutOfMemory())
    {
        RecordExpressionError(nullptr, PanelErrOutOfMemory);
        return 0;
    }
    // A null result asks for a syntax check only: success is reported and no node is made.
    if (!result)
        return 1;
    CExpression* expression = new (std::nothrow) CExpression(panel);
    if (!expression || !BuildProgram(panel, expression->Program()))
    {
        delete expression;
        RecordExpressionError(nullptr, PanelErrOutOfMemory);
        return 0;
    }
    PanelProgram& program = expression->Program();
    // The first token is read again from the text because the program alone does not show how it
    // was written. "a" gets the direct path, while text opening with a bracket does not, even if
    // its program is a single alias.
    PanelTokenizer first(text);
    if (first.Peek().code == TokIdent && program.items.size() == 1 && program.items[0].code == TokIdent)
        program.soleAlias = program.items[0].alias;
    LinkProgramInputs(expression, program);
    *result = expression;
    return 1;
}

int CompileAssignment(CPanelModel* panel, const char* text, CFormula** result)
{
    if (result)
        *result = nullptr;
    PanelParser parser(text);
    PanelTokenizer& tokens = parser.Tokens();
    if (tokens.Peek().code != TokIdent)
    {
        PanelTokenizer atStart(text);
        RecordExpressionError(&atStart, PanelErrIllegalCharacter);
        return 0;
    }
    // The name is copied before Consume moves the tokenizer past it; the target is looked up only
    // once the whole text has parsed.
    const std::string name = tokens.Peek().text;
    tokens.Consume();
    if (tokens.Peek().code != TokAssign)
    {
        PanelTokenizer atStart(text);
        RecordExpressionError(&atStart, PanelErrIllegalCharacter);
        return 0;
    }
    tokens.Consume();
    // Items left from an earlier parse must not end up in this formula's program.
    PanelParser::Items().clear();
    if (!parser.Parse(PanelParser::RuleWhole) || tokens.Peek().code != TokEnd)
    {
        RecordExpressionError(&tokens, PanelErrIllegalCharacter);
        return 0;
    }
    if (parser.OutOfMemory())
    {
        RecordExpressionError(nullptr, PanelErrOutOfMemory);
        return 0;
    }
    if (!result)
        return 1;
    CFormula* formula = new (std::nothrow) CFormula(panel);
    CVariable* target = formula ? FindOrMakeAlias(panel, name) : nullptr;
    if (!formula || !target || !BuildProgram(panel, formula->Program()))
    {
        // A target nobody refers to or links to would be left without an owner. Adding a reference
        // and releasing it takes the count from 1 to 0 through Release; a variable in use
        // elsewhere is left alone.
        if (target && target->GetRefCount() == 0 && target->GetLinkCount() == 0)
        {
            target->AddRef();
            target->Release();
        }
        delete formula;
        RecordExpressionError(nullptr, PanelErrOutOfMemory);
        return 0;
    }
    formula->SetTarget(target);
    LinkProgramInputs(formula, formula->Program());
    *result = formula;
    return 1;
}

// Tries an assignment first, then an expression: "x = y + 1" gives a formula, "y + 1" an
// expression and "y" the variable itself. Blank text that is not required gives null with no error
// recorded. The caller gives the node back through DropCompiledNode.
CDependent* CompilePanelText(CPanelModel* panel, const char* text, bool required)
{
    if (!required && IsBlankPanelText(text))
        return nullptr;
    CFormula* formula = nullptr;
    if (CompileAssignment(panel, text, &formula))
        return formula;
    // Failing as an assignment is normal for a plain expression, so that error is cleared before
    // the second attempt records its own.
    ClearExpressionError();
    CExpression* expression = nullptr;
    if (!CompileExpression(panel, text, &expression))
    {
        NoteFailedPanelText(text);
        return nullptr;
    }
    if (CVariable* alias = expression->GetSoleVariable())
    {
        // The caller holds the alias itself; the expression's hold goes.
        alias->AddRef();
        delete expression;
        return alias;
    }
    return expression;
}

void DropCompiledNode(CDependent* node)
{
    if (!node)
        return;
    // Variables are shared, so only the caller's reference goes; formulas and expressions belong
    // to the caller and are deleted.
    if (node->IsVariable())
        node->Release();
    else
        delete node;
}
