// A compiled panel expression in reverse Polish order, and its evaluation
// on a stack of 256 signed 32-bit entries.
#pragma once

#include <cstdint>
#include <vector>

class CVariable;

struct PanelProgramItem
{
    int code = 0;        // TokNumber, TokIdent or an operator
    int32_t number = 0;  // the number of a TokNumber item
    CVariable* alias = nullptr; // the alias of a TokIdent item (held with AddRef)
};

class PanelProgram
{
public:
    PanelProgram() = default;
    ~PanelProgram();

    std::vector<PanelProgramItem> items;
    // The alias the whole program consists of, when the text was just it.
    CVariable* soleAlias = nullptr;

    bool IsOneNumber() const { return items.size() == 1 && items[0].code == 266; }
    // Releases every alias and empties the program.
    void Clear();

private:
    PanelProgram(const PanelProgram&) = delete;
    PanelProgram& operator=(const PanelProgram&) = delete;
};

// The most items a program keeps; later ones are dropped.
constexpr int kPanelProgramMax = 1024;
// The evaluation stack's depth.
constexpr int kPanelStackDepth = 256;

// Evaluates items first .. end-1 (end -1: all); 1 and the result, or 0
// when the stack overflows or the program is malformed.
int EvaluateProgram(const PanelProgram& program, int32_t* result, int first = 0, int end = -1);
// The binary operators' arithmetic, never trapping.
int32_t ApplyPanelBinary(int code, int32_t left, int32_t right);
