/*
 * Keeps the remembered results of one source file in a flat array sorted by effect kind, then by
 * start of the processed stretch, the longer one first among equal starts. Add keeps that order;
 * Find relies on it to jump to the kind by binary search and to stop early. The list deletes the
 * parameter objects of its entries but only points to the output files, so RemoveOutput has to run
 * before such a file goes away.
 */
#include "audio/engine/effects/framework/FxMemoList.h"

#include <cstdlib>
#include <cstring>

#include "audio/engine/clips/Region.h"
#include "audio/engine/effects/framework/AudFxImp.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"

CFxMemoList::CFxMemoList(CFileRef* owner) : m_pOwner(owner), m_pMemos(nullptr), m_count(0), m_capacity(0) {}

CFxMemoList::~CFxMemoList()
{
  for (int i = 0; i < m_count; ++i)
    m_pMemos[i].pParams->Delete(1);
  std::free(m_pMemos);
}

int CFxMemoList::KindOf(const CFxMemo& memo)
{
  return memo.pParams->GetKind();
}

int CFxMemoList::LowerBound(int kind) const
{
  // Halve until the middle stops moving, then step past smaller kinds.
  int lo = 0;
  int hi = m_count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (KindOf(m_pMemos[mid]) < kind)
      lo = mid + 1;
    else
      hi = mid;
  }
  while (lo < m_count && KindOf(m_pMemos[lo]) < kind)
    ++lo;
  return lo;
}

CFxMemo* CFxMemoList::Find(CAudFxImp* imp, const CRegion* region, long offset)
{
  const int kind = imp->GetKind();
  const long from = region->GetOffset() + offset;
  const long end = static_cast<long>(region->GetOffset()) + region->GetLength();
  for (int i = LowerBound(kind); i < m_count && KindOf(m_pMemos[i]) == kind; ++i) {
    CFxMemo& memo = m_pMemos[i];
    if (memo.lSrcTo <= from || !memo.pOutFile || !memo.pOutFile->GetFile())
      continue;
    // Starts ascend within a kind, so no later entry can overlap either. With 1200..1500 left of
    // the region, a memo of 900..1200 is skipped above and one starting at 1500 ends the search.
    if (memo.lSrcFrom >= end)
      return nullptr;
    if (imp->IsSameParams(memo.pParams))
      return &memo;
  }
  return nullptr;
}

int CFxMemoList::Add(const CFxMemo& memo)
{
  // Dropping a short stretch counts as success and uses up its parameter object; after a return of
  // 0 that object still belongs to the caller.
  if (memo.lSrcTo - memo.lSrcFrom < theAudCfg.m_lFxMemoThreshold) {
    memo.pParams->Delete(1);
    return 1;
  }
  if (m_count == m_capacity) {
    const int capacity = m_capacity ? 2 * m_capacity : 8;
    void* grown = std::realloc(m_pMemos, static_cast<size_t>(capacity) * sizeof(CFxMemo));
    if (!grown)
      return 0;
    m_pMemos = static_cast<CFxMemo*>(grown);
    m_capacity = capacity;
  }
  const int kind = KindOf(memo);
  int at = LowerBound(kind);
  while (at < m_count && KindOf(m_pMemos[at]) == kind) {
    const CFxMemo& other = m_pMemos[at];
    // A new 0..200 goes before a stored 0..100, a new 0..50 after it.
    if (other.lSrcFrom > memo.lSrcFrom ||
        (other.lSrcFrom == memo.lSrcFrom && other.lSrcTo - other.lSrcFrom <= memo.lSrcTo - memo.lSrcFrom))
      break;
    ++at;
  }
  std::memmove(m_pMemos + at + 1, m_pMemos + at, static_cast<size_t>(m_count - at) * sizeof(CFxMemo));
  m_pMemos[at] = memo;
  ++m_count;
  return 1;
}

int CFxMemoList::RemoveOutput(CFileRef* file)
{
  int kept = 0;
  for (int i = 0; i < m_count; ++i) {
    if (m_pMemos[i].pOutFile == file)
      m_pMemos[i].pParams->Delete(1);
    else
      m_pMemos[kept++] = m_pMemos[i];
  }
  m_count = kept;
  return 1;
}
