/*
 * Turns a text into reverse Polish items by walking kRules with one token of look-ahead.
 * ParseWholeExpression empties the shared buffer and starts at RuleWhole; Parse calls itself for
 * the nonterminals in a row and appends the row's operator through emit once the operands are in
 * place. The buffer is shared by all parsers, so the items must be taken before the next text is
 * parsed.
 */
#include "src32/wnx/panels/expr/PanelParser.h"

#include <new>

#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/expr/PanelProgram.h"

namespace {

// A row reads: to parse left, match first, then parse rest, then emit. In first, 0 matches without
// taking a token; emit 0 adds nothing and error 0 means 1945.
struct Rule
{
    int left;
    int first;
    int rest;
    int emit;
    int error;
};

// Each binary level is right-recursive and emits its operator after the
// right operand, so every binary operator groups to the right.
const Rule kRules[] = {
    {268, TokIdent, 296, TokIdent, 0},
    {268, TokNumber, 296, TokNumber, 0},
    {268, TokOpen, 269, 0, 1956},
    {269, 292, 270, 0, 0},
    {270, TokClose, 296, 0, 0},
    {271, TokSub, 271, TokNegate, 1954},
    {271, TokNot, 271, TokNot, 1954},
    {271, TokCompl, 271, TokCompl, 1954},
    {271, 268, 296, 0, 0},
    {272, 271, 273, 0, 0},
    {273, TokMul, 272, TokMul, 1953},
    {273, TokDiv, 272, TokDiv, 1953},
    {273, TokRem, 272, TokRem, 1953},
    {273, 0, 296, 0, 0},
    {274, 272, 275, 0, 0},
    {275, TokAdd, 274, TokAdd, 1953},
    {275, TokSub, 274, TokSub, 1953},
    {275, 0, 296, 0, 0},
    {276, 274, 277, 0, 0},
    {277, TokShl, 276, TokShl, 1953},
    {277, TokShr, 276, TokShr, 1953},
    {277, 0, 296, 0, 0},
    {278, 276, 279, 0, 0},
    {279, TokGreater, 278, TokGreater, 1952},
    {279, TokLess, 278, TokLess, 1952},
    {279, TokLessEqual, 278, TokLessEqual, 1952},
    {279, TokGreaterEqual, 278, TokGreaterEqual, 1952},
    {279, 0, 296, 0, 0},
    {280, 278, 281, 0, 0},
    {281, TokEqual, 280, TokEqual, 1952},
    {281, TokNotEqual, 280, TokNotEqual, 1952},
    {281, 0, 296, 0, 0},
    {282, 280, 283, 0, 0},
    {283, TokAnd, 282, TokAnd, 1953},
    {283, 0, 296, 0, 0},
    {284, 282, 285, 0, 0},
    {285, TokXor, 284, TokXor, 1953},
    {285, 0, 296, 0, 0},
    {286, 284, 287, 0, 0},
    {287, TokOr, 286, TokOr, 1953},
    {287, 0, 296, 0, 0},
    {288, 286, 289, 0, 0},
    {289, TokLogAnd, 288, TokLogAnd, 1953},
    {289, 0, 296, 0, 0},
    {290, 288, 291, 0, 0},
    {291, TokLogOr, 290, TokLogOr, 1953},
    {291, 0, 296, 0, 0},
    {292, 290, 293, 0, 0},
    {293, TokQuestion, 294, TokQuestion, 1947},
    {293, 0, 296, 0, 0},
    {294, 292, 295, 0, 0},
    {295, TokColon, 292, 0, 1948},
    {267, 292, 296, 0, 0},
};

bool IsNonterminal(int code)
{
    return code >= 267 && code <= 296;
}

// The nesting of a text is bounded by its length; this bound keeps a
// hostile text from exhausting the machine stack.
constexpr int kMaxNesting = 2000;

} // namespace

std::vector<PanelParsedItem>& PanelParser::Items()
{
    static std::vector<PanelParsedItem> items;
    return items;
}

void PanelParser::emit(int code, const PanelTokenValue& token)
{
    std::vector<PanelParsedItem>& items = Items();
    // Items beyond the buffer's size are dropped.
    if (static_cast<int>(items.size()) >= kPanelProgramMax)
        return;
    try
    {
        PanelParsedItem item;
        item.code = code;
        if (code == TokNumber)
            item.number = token.number;
        else if (code == TokIdent)
            item.name = token.text;
        items.push_back(std::move(item));
    }
    catch (const std::bad_alloc&)
    {
        // Parsing goes on with this item missing, so the flag has to be read besides the result.
        m_outOfMemory = true;
    }
}

bool PanelParser::Parse(int nonterminal)
{
    if (nonterminal == RuleNothing)
        return true;
    // The bound counts nested Parse calls, not parentheses: each open parenthesis adds 14, from
    // 268 through 269 and 292 back down to 268.
    static int depth = 0;
    if (depth >= kMaxNesting)
        return false;
    struct DepthGuard
    {
        DepthGuard() { ++depth; }
        ~DepthGuard() { --depth; }
    } guard;

    // A copy, as the token behind Peek's reference changes while rest is parsed, and emit needs
    // the name or number of the first token.
    const PanelTokenValue start = m_tokens.Peek();
    for (const Rule& rule : kRules)
    {
        if (rule.left != nonterminal)
            continue;
        const int current = m_tokens.Peek().code;
        const bool nonterminalFirst = IsNonterminal(rule.first);
        if (!nonterminalFirst && rule.first != 0 && rule.first != current)
            continue;
        bool consumedTerminal = false;
        if (nonterminalFirst)
        {
            if (!Parse(rule.first))
                return false;
        }
        else if (rule.first != 0)
        {
            m_tokens.Consume();
            consumedTerminal = true;
        }
        // Emitting after rest puts the operands first: "1 ? 2 : 3" becomes 1 2 3 ?, the colon's
        // row emitting nothing.
        if (Parse(rule.rest))
        {
            if (rule.emit)
                emit(rule.emit, start);
            return true;
        }
        if (consumedTerminal)
        {
            // The innermost failing row records first, so the rows around it that fail at the same
            // position do not replace its message.
            RecordExpressionError(&m_tokens, rule.error ? rule.error : PanelErrIllegalCharacter);
            return false;
        }
    }
    return false;
}

bool PanelParser::ParseWholeExpression()
{
    Items().clear();
    const bool parsed = Parse(RuleWhole);
    // A valid beginning is not enough: "1 2" parses the 1 and fails at offset 2.
    if (parsed && m_tokens.Peek().code == TokEnd)
        return true;
    RecordExpressionError(&m_tokens, PanelErrIllegalCharacter);
    return false;
}
