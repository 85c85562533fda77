// The settings the wave files and file systems read, in one place: the
// engine's settings object over AUD.INI.
#pragma once

#include "audio/engine/settings/AudConfig.h"

inline int WaveSettingReadCache() { return theAudCfg.m_bReadCache; }
inline int WaveSettingWriteCache() { return theAudCfg.m_bWriteCache; }
inline int WaveSettingMultiBlockRead() { return theAudCfg.m_bMultiBlockRead; }
inline int WaveSettingMultiBlockWrite() { return theAudCfg.m_bMultiBlockWrite; }
inline int WaveSettingDiskBlockFactor() { return theAudCfg.m_nDiskBlockFactor; }
inline const char* WaveSettingDataDir() { return theAudCfg.m_szDataDir; }
