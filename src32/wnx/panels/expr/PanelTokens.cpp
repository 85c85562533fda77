/*
 * Splits a panel text into tokens, one at a time and on demand. Peek reads a token through
 * readToken and keeps it in m_token until Consume drops it; m_pos then already lies behind the
 * token, which is why Position answers from m_token while one is held. The text is not copied, so
 * it must outlive the tokenizer. Numbers saturate instead of failing, and a character that starts
 * no token is reported as TokBad without moving on.
 */
#include "src32/wnx/panels/expr/PanelTokens.h"

#include <cstring>

bool PanelTokenizer::IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool PanelTokenizer::IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PanelTokenizer::IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

namespace {

int DigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base used here, so every other character, the terminator included, ends a
    // number.
    return 99;
}

} // namespace

void PanelTokenizer::skipBlanks()
{
    // The terminating zero is not blank, so the loop stops at the end of the text.
    while (IsBlank(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
}

int PanelTokenizer::Position()
{
    if (m_looked)
        return m_token.start;
    skipBlanks();
    return m_pos;
}

const PanelTokenValue& PanelTokenizer::Peek()
{
    if (!m_looked)
    {
        readToken();
        m_looked = true;
    }
    return m_token;
}

void PanelTokenizer::Consume()
{
    // Reads the token first if it has not been looked at, so that Consume also works without a
    // Peek before it.
    Peek();
    m_looked = false;
    skipBlanks();
}

void PanelTokenizer::readToken()
{
    skipBlanks();
    PanelTokenValue token;
    token.start = m_pos;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(m_text);
    int p = m_pos;
    const int c = s[p];
    if (c == 0)
    {
        token.code = TokEnd;
    }
    else if (IsLetter(c))
    {
        int n = 0;
        while (n < kPanelIdentMax && (IsLetter(s[p]) || IsDigit(s[p]) || s[p] == '_'))
            token.text[n++] = static_cast<char>(s[p++]);
        token.text[n] = '\0';
        token.code = TokIdent;
    }
    else if (IsDigit(c) || c == '$' || c == '#')
    {
        int base = 10;
        if (c == '$' || c == '#')
        {
            base = 16;
            ++p;
        }
        else if (c == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X'))
        {
            base = 16;
            p += 2;
        }
        else if (c == '0' && (s[p + 1] == 'b' || s[p + 1] == 'B'))
        {
            base = 2;
            p += 2;
        }
        // Beyond the signed 32-bit range the value saturates.
        int64_t value = 0;
        while (DigitValue(s[p]) < base)
        {
            // Clamping after each digit keeps the 64-bit product from overflowing. $1F gives 1 *
            // 16 + 15 = 31, and $FFFFFFFF gives 2147483647, not -1.
            value = value * base + DigitValue(s[p]);
            if (value > 2147483647)
                value = 2147483647;
            ++p;
        }
        token.code = TokNumber;
        token.number = static_cast<int32_t>(value);
        // Only the spelling is cut to the buffer; the value has used all the digits.
        const int length = p - m_pos < kPanelIdentMax ? p - m_pos : kPanelIdentMax;
        std::memcpy(token.text, m_text + m_pos, static_cast<size_t>(length));
        token.text[length] = '\0';
    }
    else
    {
        // c is not the terminator here, so the next character can be read, if only as the
        // terminator.
        const int next = s[p + 1];
        int code = TokBad;
        int length = 1;
        switch (c)
        {
        case '!': code = next == '=' ? (length = 2, TokNotEqual) : TokNot; break;
        case '<':
            code = next == '=' ? (length = 2, TokLessEqual) : next == '<' ? (length = 2, TokShl) : TokLess;
            break;
        case '>':
            code = next == '=' ? (length = 2, TokGreaterEqual) : next == '>' ? (length = 2, TokShr) : TokGreater;
            break;
        case '&': code = next == '&' ? (length = 2, TokLogAnd) : TokAnd; break;
        case '|': code = next == '|' ? (length = 2, TokLogOr) : TokOr; break;
        case '=': code = next == '=' ? (length = 2, TokEqual) : TokAssign; break;
        case ':': case '?': case '~': case '(': case ')': case '-': case '+': case '*': case '/': case '%':
        case '^':
            // These tokens' codes are their ASCII values, such as 43 for '+'.
            code = c;
            break;
        default:
            code = TokBad;
            // With no length the tokenizer stays on this character, and each later read gives
            // TokBad at the same offset.
            length = 0;
            break;
        }
        token.code = code;
        p += length;
        std::memcpy(token.text, m_text + m_pos, static_cast<size_t>(length));
        token.text[length] = '\0';
    }
    token.end = p;
    m_pos = p;
    m_token = token;
}

const char* PanelOperatorSpelling(int code)
{
    switch (code)
    {
    case TokNot: return "!";
    case TokRem: return "%";
    case TokAnd: return "&";
    case TokMul: return "*";
    case TokAdd: return "+";
    case TokSub: return "-";
    case TokDiv: return "/";
    case TokLess: return "<";
    case TokGreater: return ">";
    case TokQuestion: return "?";
    case TokXor: return "^";
    case TokOr: return "|";
    case TokCompl: return "~";
    case TokEqual: return "==";
    case TokLessEqual: return "<=";
    case TokGreaterEqual: return ">=";
    case TokNotEqual: return "!=";
    case TokLogAnd: return "&&";
    case TokLogOr: return "||";
    case TokShl: return "<<";
    case TokShr: return ">>";
    case TokNegate: return "neg";
    default: return "?";
    }
}
