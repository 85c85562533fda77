// A named alias of a panel: a node that holds a value under a name, shared
// by every text of the panel that names it. It lives while something holds
// a reference (program items, links, formula targets) and is kept in its
// panel's alias list, sorted by name without regard to case.
#pragma once

#include <string>

#include "src32/wnx/panels/model/Dependent.h"

class CVariable : public CDependent
{
public:
    // Enters the alias into the panel's alias list (when there is a panel).
    CVariable(CPanelModel* panel, const char* name);
    ~CVariable() override;

    int AddRef() override;
    int Release() override;
    int SetValue(int value, int flush, CDependent* exclude, int force) override;
    CVariable* GetBoundVariable() override { return this; }
    CVariable* GetSoleVariable() override { return this; }
    int IsVariable() const override { return 1; }
    int GetDependentKind() const override { return KindAlias; }
    const char* GetName() const override { return m_name.c_str(); }
    int Describe(char* buffer, int size) override;
    int GetText(char* buffer, int size) override;
    int GetRefCount() const { return m_refCount; }

private:
    std::string m_name;
    int m_refCount = 0;
    int m_dying = 0;
};

// Compares two alias names without regard to the case of ASCII letters.
int CompareAliasNames(const char* a, const char* b);
