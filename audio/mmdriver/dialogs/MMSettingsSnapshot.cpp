/*
 * Saves and restores the settings of driver and engine field by field. One list of fields per side
 * serves both directions, with a flag choosing the direction, so saving and restoring cannot drift
 * apart. A new setting that the dialogs may change needs a member in the values struct and a line
 * in the list; otherwise Cancel leaves it changed.
 */
#include "audio/mmdriver/dialogs/MMSettingsSnapshot.h"

#include <cstring>

namespace {

// Copies one field between a settings object and the values, in the
// direction given, so that both directions name the same fields.
struct Mover
{
  bool toValues;
  template <class T>
  void operator()(T& field, T& value) const
  {
    if (toValues)
      value = field;
    else
      field = value;
  }
  // Arrays cannot be assigned, so folder names take this more specialised overload. Both sides
  // must have the same N, or the call does not compile.
  template <size_t N>
  void operator()(char (&field)[N], char (&value)[N]) const
  {
    if (toValues)
      std::memcpy(value, field, N);
    else
      std::memcpy(field, value, N);
  }
};

// A template because the values struct is private to the snapshot class: its type can be deduced
// here but not named. Field and value must have exactly the same type for Mover to accept them.
template <class Driver, class Values>
void MoveDriver(Driver& c, Values& v, bool toValues)
{
  const Mover move{toValues};
  move(c.m_nDriverID, v.driverId);
  move(c.m_nWaveInID, v.waveInId);
  move(c.m_lQueueMS, v.queueMs);
  move(c.m_lScrubMS, v.scrubMs);
  move(c.m_lScrubLoops, v.scrubLoops);
  move(c.m_nMultiMix, v.multiMix);
  move(c.m_bHalfDuplex, v.halfDuplex);
  move(c.m_nFs, v.fs);
  move(c.m_bAltTiming, v.altTiming);
  move(c.m_nSyncMaxErr, v.syncMaxErr);
  move(c.m_nSyncDivisor, v.syncDivisor);
  move(c.m_bProfiled, v.profiled);
  move(c.m_nFirstWaveOpen, v.firstWaveOpen);
  move(c.m_nSmpteMode, v.smpteMode);
  move(c.m_nWaveInBuffers, v.waveInBuffers);
  move(c.m_nWaveOutBuffers, v.waveOutBuffers);
  move(c.m_bLowLatency, v.lowLatency);
  move(c.m_bLinkSendPan, v.linkSendPan);
  move(c.m_nOldPreSync, v.oldPreSync);
  move(c.m_nTraceISR, v.traceIsr);
  move(c.m_nCore, v.core);
  for (int i = 0; i < DeviceProfileRows; ++i) {
    move(c.m_outputProfile[i], v.output[i]);
    move(c.m_inputProfile[i], v.input[i]);
  }
}

template <class Engine, class Values>
void MoveEngine(Engine& c, Values& v, bool toValues)
{
  const Mover move{toValues};
  move(c.m_nPicCacheMB, v.picCacheMb);
  move(c.m_szPictureDir, v.pictureDir);
  move(c.m_bFxMemoEnabled, v.fxMemoEnabled);
  move(c.m_lFxMemoThreshold, v.fxMemoThreshold);
  move(c.m_szDataDir, v.dataDir);
  move(c.m_szTakeDir, v.takeDir);
  move(c.m_bCopyOnImport, v.copyOnImport);
  move(c.m_bReadCache, v.readCache);
  move(c.m_bWriteCache, v.writeCache);
  move(c.m_bSaveTakes, v.saveTakes);
  move(c.m_bClipMix, v.clipMix);
  move(c.m_nDiskBlockFactor, v.diskBlockFactor);
  move(c.m_bMultiBlockRead, v.multiBlockRead);
  move(c.m_bMultiBlockWrite, v.multiBlockWrite);
}

} // namespace

CMMSettingsSnapshot::CMMSettingsSnapshot(const CMMConfig& driver, const CAudConfig& engine)
{
  // The cast is harmless to the settings, as toValues = true only reads from them; Restore casts
  // its own values for the opposite direction.
  MoveDriver(const_cast<CMMConfig&>(driver), m_driver, true);
  MoveEngine(const_cast<CAudConfig&>(engine), m_engine, true);
}

void CMMSettingsSnapshot::Restore(CMMConfig* driver, CAudConfig* engine) const
{
  MoveDriver(*driver, const_cast<DriverValues&>(m_driver), false);
  MoveEngine(*engine, const_cast<EngineValues&>(m_engine), false);
}
