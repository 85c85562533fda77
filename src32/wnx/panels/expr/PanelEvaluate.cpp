/*
 * Runs compiled panel programs: EvaluateProgram walks the items left to right, pushing numbers and
 * alias values, and an operator replaces its operands on the stack with its result. Binary
 * operators go through ApplyPanelBinary, which defines a result for every pair of operands. The
 * program owns one reference to each alias in its items, and Clear, also run by the destructor,
 * gives them back.
 */
#include "src32/wnx/panels/expr/PanelProgram.h"

#include "src32/wnx/panels/expr/PanelTokens.h"
#include "src32/wnx/panels/model/Variable.h"

PanelProgram::~PanelProgram()
{
    Clear();
}

void PanelProgram::Clear()
{
    std::vector<PanelProgramItem> old;
    // The items are moved out first, so the program is already empty while the aliases are
    // released. soleAlias is only reset, as the references given back here are those of the items.
    old.swap(items);
    soleAlias = nullptr;
    for (PanelProgramItem& item : old)
    {
        if (item.code == TokIdent && item.alias)
            item.alias->Release();
    }
}

int32_t ApplyPanelBinary(int code, int32_t left, int32_t right)
{
    // Sums, differences, products and shifts are computed unsigned, so that
    // they wrap around without undefined behaviour.
    const uint32_t l = static_cast<uint32_t>(left);
    const uint32_t r = static_cast<uint32_t>(right);
    switch (code)
    {
    case TokAdd: return static_cast<int32_t>(l + r);
    case TokSub: return static_cast<int32_t>(l - r);
    case TokMul: return static_cast<int32_t>(l * r);
    case TokDiv:
        if (right == 0)
            return 2147483647;
        // INT32_MIN / -1 would be 2147483648, which does not fit and traps on x86, so the wrapped
        // value is returned.
        if (left == INT32_MIN && right == -1)
            return INT32_MIN;
        return left / right;
    case TokRem:
        if (right == 0)
            return 2147483647;
        if (right == -1)
            return 0;
        return left % right;
    case TokAnd: return left & right;
    case TokOr: return left | right;
    case TokXor: return left ^ right;
    // Only the low five bits of the count are used: 1 << 33 gives 2.
    case TokShl: return static_cast<int32_t>(l << (r & 31));
    // For -8 >> 1, ~l is 7, which shifts to 3 and inverts to -4.
    case TokShr:
        // Arithmetic: the sign is kept.
        return left < 0 ? static_cast<int32_t>(~(~l >> (r & 31))) : static_cast<int32_t>(l >> (r & 31));
    case TokLess: return left < right;
    case TokGreater: return left > right;
    case TokLessEqual: return left <= right;
    case TokGreaterEqual: return left >= right;
    case TokEqual: return left == right;
    case TokNotEqual: return left != right;
    case TokLogAnd: return left != 0 && right != 0;
    case TokLogOr: return left != 0 || right != 0;
    default: return 0;
    }
}

int EvaluateProgram(const PanelProgram& program, int32_t* result, int first, int end)
{
    // One process-wide stack, as the user-interface thread is the only one
    // that evaluates.
    static int32_t stack[kPanelStackDepth];
    int depth = 0;
    const int count = static_cast<int>(program.items.size());
    if (end < 0 || end > count)
        end = count;
    if (first < 0)
        first = 0;
    for (int i = first; i < end; ++i)
    {
        if (depth >= kPanelStackDepth)
            return 0;
        const PanelProgramItem& item = program.items[static_cast<size_t>(i)];
        switch (item.code)
        {
        case TokNumber:
            stack[depth++] = item.number;
            break;
        case TokIdent:
            stack[depth++] = item.alias ? item.alias->GetValue() : 0;
            break;
        case TokNot:
            if (depth >= 1)
                stack[depth - 1] = stack[depth - 1] == 0;
            break;
        case TokCompl:
            if (depth >= 1)
                stack[depth - 1] = ~stack[depth - 1];
            break;
        case TokNegate:
            if (depth >= 1)
                stack[depth - 1] = static_cast<int32_t>(0u - static_cast<uint32_t>(stack[depth - 1]));
            break;
        // The stack holds condition, true value and false value: 1 2 3 ? leaves 2. Both clauses
        // have been evaluated by then.
        case TokQuestion:
            if (depth >= 3)
            {
                const int32_t value = stack[depth - 3] ? stack[depth - 2] : stack[depth - 1];
                depth -= 2;
                stack[depth - 1] = value;
            }
            break;
        default:
            if (depth >= 2)
            {
                const int32_t value = ApplyPanelBinary(item.code, stack[depth - 2], stack[depth - 1]);
                --depth;
                stack[depth - 1] = value;
            }
            break;
        }
    }
    // A well-formed program leaves exactly one value; an empty one leaves none and fails, with
    // result untouched.
    if (depth != 1)
        return 0;
    if (result)
        *result = stack[0];
    return 1;
}
