// CRealNameList: an editable name list. Its own names are kept by index in a
// sorted dictionary; their texts live in the shared name text pool, where a
// replaced name keeps its bytes until the last editable list goes.
#pragma once

#include "seqeng/model/instruments/InstrContainers.h"
#include "seqeng/model/instruments/NameList.h"

class SEQENG_API CRealNameList : public CNameList
{
public:
    // maxNames bounds what the file writer writes and what the base Find
    // searches; Set takes any index.
    CRealNameList(int maxNames, const char* title, CNameList* basedOn);
    ~CRealNameList() override;

    CNameList* CreateCopy(const char* title) override;
    int IsReadOnly() const override { return 0; }
    int IsNameDefined(int index) const override;
    int IsAnyNameDefined() const override;
    int GetMaxNames() const override { return m_nMaxNames; }
    // Stores nothing when the pool cannot grow.
    void Set(int index, const char* name) override;
    // Searches the own names only, in ascending index order.
    int Find(const char* name, int* index) const override;
    int GetNextDefined(int* position, int* index, const char** name) const override;
    void Clear() override;

protected:
    const char* getRaw(int index) const override;

private:
    CIntToCharPtrDict m_names;
    int m_nMaxNames;
};
