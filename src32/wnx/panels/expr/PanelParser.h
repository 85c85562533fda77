// The table-driven recursive-descent parser of panel texts. It builds the
// reverse Polish program of a text in a process-wide buffer; identifiers
// stay names until the caller resolves them into aliases.
#pragma once

#include <string>
#include <vector>

#include "src32/wnx/panels/expr/PanelTokens.h"

struct PanelParsedItem
{
    int code = 0;
    int32_t number = 0;
    std::string name; // identifiers
};

class PanelParser
{
public:
    explicit PanelParser(const char* text) : m_tokens(text) {}

    // Parses the whole expression (rule 267) up to the end of the text;
    // records 1945 when text is left over. 1 on success.
    bool ParseWholeExpression();
    PanelTokenizer& Tokens() { return m_tokens; }
    // The items built so far (the process-wide buffer).
    static std::vector<PanelParsedItem>& Items();
    // A failed memory allocation while building.
    bool OutOfMemory() const { return m_outOfMemory; }

    // Nonterminal codes.
    enum { RuleWhole = 267, RuleNothing = 296 };
    bool Parse(int nonterminal);

private:
    void emit(int code, const PanelTokenValue& token);

    PanelTokenizer m_tokens;
    bool m_outOfMemory = false;
};
