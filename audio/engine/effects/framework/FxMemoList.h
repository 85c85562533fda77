// CFxMemoList: the effect results remembered for one source wave file, so
// that an equal effect applied to the same source audio again re-points
// regions to the earlier output instead of computing it again.
#pragma once

#include "audio/engine/AudApi.h"

class CAudFxImp;
class CFileRef;
class CRegion;

struct CFxMemo
{
  CAudFxImp* pParams;   // parameter-only object, owned by the list
  long lSrcFrom;        // processed stretch in the source file
  long lSrcTo;
  CFileRef* pOutFile;   // the file with the result (not counted)
  long lOutOffset;      // where the result starts in it
};

class VLWAUD_API CFxMemoList
{
public:
  explicit CFxMemoList(CFileRef* owner);
  // Deletes every parameter object.
  ~CFxMemoList();

  // The memo of an effect equal to imp that covers the region's audio from
  // offset on (or starts later inside it); null when none.
  CFxMemo* Find(CAudFxImp* imp, const CRegion* region, long offset);
  // Stores memo (the list takes its parameter object); stretches shorter
  // than "FxMemoThreshold" are dropped. 0 when the array cannot grow.
  int Add(const CFxMemo& memo);
  // Removes every memo whose result lies in file.
  int RemoveOutput(CFileRef* file);

  int GetCount() const { return m_count; }
  const CFxMemo& GetAt(int i) const { return m_pMemos[i]; }

  CFxMemoList(const CFxMemoList&) = delete;
  CFxMemoList& operator=(const CFxMemoList&) = delete;

private:
  // The first memo whose kind is not below kind.
  int LowerBound(int kind) const;
  static int KindOf(const CFxMemo& memo);

  CFileRef* m_pOwner;
  CFxMemo* m_pMemos;
  int m_count;
  int m_capacity;
};
