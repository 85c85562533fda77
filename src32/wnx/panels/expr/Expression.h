// The two nodes that carry compiled programs: an expression, and a formula
// (name = expression) that writes its result into the named alias. And the
// compilers that make them from panel texts.
#pragma once

#include "src32/wnx/panels/expr/PanelProgram.h"
#include "src32/wnx/panels/model/Dependent.h"

class CExpression : public CDependent
{
public:
    explicit CExpression(CPanelModel* panel);
    ~CExpression() override;

    CVariable* GetBoundVariable() override { return m_program.soleAlias; }
    CVariable* GetSoleVariable() override { return m_program.soleAlias; }
    int IsConstant() const override { return m_program.IsOneNumber(); }
    int GetDependentKind() const override { return KindExpression; }
    int Prepare() override;
    int GetValue() override;
    int Describe(char* buffer, int size) override;

    PanelProgram& Program() { return m_program; }
    bool HasProgram() const { return !m_program.items.empty(); }

private:
    PanelProgram m_program;
};

class CFormula : public CDependent
{
public:
    explicit CFormula(CPanelModel* panel);
    ~CFormula() override;

    CVariable* GetBoundVariable() override { return m_target; }
    int GetDependentKind() const override { return KindFormula; }
    int Prepare() override;
    int GetValue() override;
    int Describe(char* buffer, int size) override;

    // Holds the alias and links it: the target reads the formula.
    void SetTarget(CVariable* target);
    CVariable* GetTarget() const { return m_target; }
    PanelProgram& Program() { return m_program; }

private:
    CVariable* m_target = nullptr;
    PanelProgram m_program;
};

// Compiles an expression text; with result, a new CExpression whose aliases
// are linked to it as inputs. 1 on success; failures record the error.
int CompileExpression(CPanelModel* panel, const char* text, CExpression** result);
// Compiles "name = expression"; with result, a new CFormula on that alias.
int CompileAssignment(CPanelModel* panel, const char* text, CFormula** result);
// The callers' one way: an assignment, else an expression; an expression
// that is one alias gives the alias itself. Null when the text fails (the
// error stays recorded) or is blank and not required.
CDependent* CompilePanelText(CPanelModel* panel, const char* text, bool required);
// Deletes a node compiled from a text: an alias is released, anything else
// deleted.
void DropCompiledNode(CDependent* node);
// Writes the program in reverse Polish order ("1 2 +").
int DescribeProgram(const PanelProgram& program, char* buffer, int size);
// Whether a text holds only white space (or is null).
bool IsBlankPanelText(const char* text);
