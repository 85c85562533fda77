// The tokens of the panel expression language and its tokenizer: one
// token of look-ahead over a NUL-terminated text.
#pragma once

#include <cstdint>

enum PanelToken : int
{
    TokBad = -1,       // a character that starts no token
    TokEnd = 0,
    TokNot = 33,
    TokRem = 37,
    TokAnd = 38,
    TokOpen = 40,
    TokClose = 41,
    TokMul = 42,
    TokAdd = 43,
    TokSub = 45,
    TokDiv = 47,
    TokColon = 58,
    TokLess = 60,
    TokAssign = 61,
    TokGreater = 62,
    TokQuestion = 63,
    TokXor = 94,
    TokOr = 124,
    TokCompl = 126,
    TokEqual = 256,
    TokLessEqual = 257,
    TokGreaterEqual = 258,
    TokNotEqual = 259,
    TokLogAnd = 260,
    TokLogOr = 261,
    TokShl = 262,
    TokShr = 263,
    TokNegate = 264,
    TokIdent = 265,
    TokNumber = 266
};

// The most characters an identifier takes; the next one starts a new token.
constexpr int kPanelIdentMax = 47;

struct PanelTokenValue
{
    int code = TokEnd;
    int32_t number = 0;
    int start = 0;  // offset of the token's first character
    int end = 0;    // offset just after it
    char text[kPanelIdentMax + 1] = {};
};

class PanelTokenizer
{
public:
    explicit PanelTokenizer(const char* text) : m_text(text ? text : "") {}

    // The current token, read when it has not been looked at yet.
    const PanelTokenValue& Peek();
    // Consumes the current token (and the white space after it).
    void Consume();
    // The offset of the next unread character, after white space.
    int Position();
    // Whether a token has been looked at and not consumed.
    bool Looked() const { return m_looked; }
    const char* Text() const { return m_text; }

    // The classes of the C locale for ASCII; bytes above 127 are none of them.
    static bool IsBlank(int c);
    static bool IsLetter(int c);
    static bool IsDigit(int c);

private:
    void skipBlanks();
    void readToken();

    const char* m_text;
    int m_pos = 0;
    bool m_looked = false;
    PanelTokenValue m_token;
};

// The source spelling of an operator code ("neg" for unary minus).
const char* PanelOperatorSpelling(int code);
