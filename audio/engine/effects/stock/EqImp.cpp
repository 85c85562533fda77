/*
 * Filters audio in place through a cascade of sections designed from a list of equalizer bands.
 * The key holds a private copy of the bands for comparing and cloning; the worker adds the
 * sections, which the first processed piece designs and later pieces use again. The sections keep
 * their state from piece to piece, so pieces must come in order, and BeginClip clears that state
 * between clips.
 */
#include "audio/engine/effects/stock/EqImp.h"

#include <cstdlib>
#include <cstring>

#include "audio/engine/effects/filters/FilterFactory.h"
#include "audio/engine/effects/filters/FilterIIR.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/transport/AudTransport.h"

// A null or empty list is valid and leaves the audio unchanged. If the allocation fails, the count
// stays above 0 with no bands, and IsValid recognizes the failure by that.
CAudFxEqKey::CAudFxEqKey(const AudEqParams* bands) : m_pBands(nullptr), m_count(0)
{
  while (bands && bands[m_count].family != AudEqFamilyEnd)
    ++m_count;
  if (m_count == 0)
    return;
  m_pBands = static_cast<AudEqParams*>(std::malloc(static_cast<size_t>(m_count) * sizeof(AudEqParams)));
  if (m_pBands)
    std::memcpy(m_pBands, bands, static_cast<size_t>(m_count) * sizeof(AudEqParams));
}

CAudFxEqKey::~CAudFxEqKey()
{
  std::free(m_pBands);
}

CAudFxImp* CAudFxEqKey::CloneParams()
{
  // The copy needs the terminating band the constructor looks for.
  AudEqParams* bands = static_cast<AudEqParams*>(std::calloc(static_cast<size_t>(m_count) + 1, sizeof(AudEqParams)));
  if (!bands)
    return nullptr;
  if (m_count)
    std::memcpy(bands, m_pBands, static_cast<size_t>(m_count) * sizeof(AudEqParams));
  // This is a plain key without sections, and it copies the bands again, so the temporary list can
  // be freed at once.
  CAudFxEqKey* key = new CAudFxEqKey(bands);
  std::free(bands);
  if (key && !key->IsValid()) {
    key->Delete(1);
    return nullptr;
  }
  return key;
}

int CAudFxEqKey::IsSameParams(CAudFxImp* other)
{
  if (other->GetKind() != AudFxKindEqualizer)
    return 0;
  const CAudFxEqKey* key = static_cast<CAudFxEqKey*>(other);
  // The comparison is bytewise and in order: the same bands listed in another order count as
  // different.
  return key->m_count == m_count &&
         (m_count == 0 || std::memcmp(key->m_pBands, m_pBands, static_cast<size_t>(m_count) * sizeof(AudEqParams)) == 0);
}

CAudFxEqImp::~CAudFxEqImp()
{
  std::free(m_pSections);
}

int CAudFxEqImp::BeginClip(long, CAudEvent*, long, long)
{
  // Without this, the tail of the previous clip would ring into the start of the next. Before the
  // first design there are no sections and nothing happens.
  for (int i = 0; i < m_sectionCount; ++i)
    m_pSections[i].w1 = m_pSections[i].w2 = 0;
  return 1;
}

// A design that fails leaves no cascade, so a later run designs again and
// a partly designed cascade never runs.
int CAudFxEqImp::Design()
{
  // Counts the sections to reserve; band pass and band stop take twice as many. A band pass with 2
  // sections and a resonator of another band type need 4 + 1 = 5.
  long room = 0;
  for (int i = 0; i < m_count; ++i) {
    const AudEqParams& band = m_pBands[i];
    const long sections = band.family == AudEqFamilyResonator ? 1 : band.sections;
    room += band.bandType == AudEqBandPass || band.bandType == AudEqBandStop ? 2 * sections : sections;
  }
  if (room < 1 || room > 65535)
    return AudFailWith(E_INVALIDARG);
  IIR* sections = static_cast<IIR*>(std::calloc(static_cast<size_t>(room), sizeof(IIR)));
  if (!sections)
    return AudFailWith(E_OUTOFMEMORY);
  const unsigned rate = static_cast<unsigned>(CAudTransport::GetSampleRate());
  int count = 0;
  CFilterFactory factory;
  for (int i = 0; i < m_count; ++i) {
    const int designed = factory.Design(rate, m_pBands[i]);
    if (!designed || factory.GetStageCount() < 1 || count + factory.GetStageCount() > room) {
      // If the design itself failed, the last error is left alone; only a stage count that does
      // not fit is reported here.
      if (designed)
        theAudHR = E_INVALIDARG;
      factory.FreeMem();
      std::free(sections);
      return 0;
    }
    // The stages belong to the factory and must be copied before FreeMem.
    std::memcpy(sections + count, factory.GetStages(), static_cast<size_t>(factory.GetStageCount()) * sizeof(IIR));
    count += factory.GetStageCount();
    factory.FreeMem();
  }
  m_pSections = sections;
  m_sectionCount = count;
  return 1;
}

int CAudFxEqImp::Process(CFxCtx* ctx)
{
  CFxBuffer* buffer = ctx->m_pIn->pBuffer;
  // The caller writes as many samples as the output buffer's count says, so it is set even when
  // there are no bands and nothing is filtered.
  ctx->m_pOut->pBuffer->SetCount(buffer->GetCount());
  if (m_count == 0)
    return 1;
  if (!m_pSections && !Design())
    return 0;
  FilterIIR(m_pSections, m_sectionCount, buffer->GetSamples(), static_cast<int>(buffer->GetCount()));
  return 1;
}
