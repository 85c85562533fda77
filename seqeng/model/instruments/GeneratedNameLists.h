// Generated name lists: read-only lists that compute every name, so they
// hold nothing, are never a base and are never written to a file. The
// engine makes one of each at its first open.
#pragma once

#include "seqeng/model/instruments/NameList.h"

class SEQENG_API CGeneratedNameList : public CNameList
{
public:
    explicit CGeneratedNameList(const char* title);

    CNameList* CreateCopy(const char*) override { return nullptr; }
    int IsReadOnly() const override { return 1; }
    void Set(int, const char*) override {}
    void Clear() override {}
};

// "0..127": the index itself.
class SEQENG_API CNumericNames0to127 : public CGeneratedNameList
{
public:
    CNumericNames0to127();
    int GetMaxNames() const override { return 128; }
    int Find(const char* name, int* index) const override;

protected:
    const char* getRaw(int index) const override;
};

// "1..128": the index plus one, as instruments that count patches from 1
// show them.
class SEQENG_API CNumericNames1to128 : public CGeneratedNameList
{
public:
    CNumericNames1to128();
    int GetMaxNames() const override { return 128; }
    int Find(const char* name, int* index) const override;

protected:
    const char* getRaw(int index) const override;
};

// "0..16383": RPN and NRPN numbers.
class SEQENG_API CNumericNames0to16383 : public CGeneratedNameList
{
public:
    CNumericNames0to16383();
    int GetMaxNames() const override { return 16384; }
    int Find(const char* name, int* index) const override;

protected:
    const char* getRaw(int index) const override;
};
