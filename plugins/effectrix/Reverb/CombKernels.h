// The comb's kernels, written once over the arithmetic of a path (Fixed/
// and Float/ instantiate them).
#pragma once

#include "plugins/effectrix/Reverb/CombFilter.h"

// Steps the six combs together sample by sample, each with its own memory, delay and previous
// output. The first comb's write index replaces the others', so the combs have to be reset and
// advanced together.
template <class Arith>
void CCombFilter::RunBank(CCombFilter* combs, const typename Arith::Cell* in,
                          typename Arith::Cell* out, int count)
{
    typedef typename Arith::Cell Cell;
    Cell* memory[CombCount];
    int delay[CombCount];
    for (int k = 0; k < CombCount; ++k) {
        memory[k] = combs[k].Cells<Cell>();
        delay[k] = combs[k].m_nDelay;
    }
    // A constant mask serves because the comb's Setup gives each memory MemoryCells cells.
    const int mask = MemoryCells - 1;
    int w = combs[0].m_nWrite;
    for (int i = 0; i < count; ++i) {
        const Cell x = in[i];
        typename Arith::Sum sum = 0;
        for (int k = 0; k < CombCount; ++k) {
            CCombFilter& comb = combs[k];
            // The null pointer is never read; its type picks the int32 or float overload of Prev.
            Cell& p = comb.Prev(static_cast<Cell*>(nullptr));
            // The mask wraps a negative index: write index 2 with delay 5 reads cell 8189.
            const Cell y = memory[k][(w - delay[k]) & mask];
            memory[k][w] = Arith::Store(Arith::Scale(comb.m_nG2, comb.m_fG2, y) +
                                        Arith::Scale(comb.m_nG1, comb.m_fG1, p) + x);
            // Stored only after the feedback above has used the older value.
            p = y;
            sum += y;
        }
        out[i] = Arith::CombBankOut(sum);
        w = (w + 1) & mask;
    }
    for (int k = 0; k < CombCount; ++k)
        combs[k].m_nWrite = w;
}

template <class Arith>
int CCombFilter::RunSingle(const typename Arith::Cell* in, typename Arith::Cell* out, int count)
{
    typedef typename Arith::Cell Cell;
    if (!m_bValid)
        return 0;
    Cell* memory = Cells<Cell>();
    Cell& p = Prev(static_cast<Cell*>(nullptr));
    int w = m_nWrite;
    for (int i = 0; i < count; ++i) {
        const Cell y = memory[(w - m_nDelay) & m_nMask];
        memory[w] = Arith::Store(Arith::Scale(m_nG2, m_fG2, y) + Arith::Scale(m_nG1, m_fG1, p) + in[i]);
        p = y;
        out[i] = y;
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    return 1;
}

template <class Arith>
int CCombFilter::RunTail(typename Arith::Cell* out, int capacity, int* produced)
{
    typedef typename Arith::Cell Cell;
    *produced = 0;
    if (!m_bValid)
        return 0;
    // TakeTail has already deducted n, so repeated calls carry on through the ring until it
    // returns 0.
    const int n = TakeTail(capacity);
    if (n == 0)
        return 0;
    Cell* memory = Cells<Cell>();
    Cell& p = Prev(static_cast<Cell*>(nullptr));
    int w = m_nWrite;
    for (int i = 0; i < n; ++i) {
        const Cell y = memory[(w - m_nDelay) & m_nMask];
        // Added, so several combs can sum into one buffer; the caller must initialise it.
        out[i] += y;
        memory[w] = Arith::Store(Arith::Scale(m_nG2, m_fG2, y) + Arith::Scale(m_nG1, m_fG1, p));
        p = y;
        w = (w + 1) & m_nMask;
    }
    m_nWrite = w;
    *produced = n;
    return 1;
}
