// CPlugInSrc: the engine's push source filter, which feeds 16-bit PCM from
// the engine into a plug-in through its one pin, a CPlugInSrcStream. It has
// no streaming thread: its owner pushes every buffer.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/plugins/PlugInSrcStream.h"
#include "platform/dshow/DsPushSource.h"

// {6F6FCB80-B891-11CF-BBF8-00AA00A8658E}
inline const CLSID CLSID_AudPlugInSource = {0x6F6FCB80, 0xB891, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

class VLWAUD_API CPlugInSrc : public CDsPushSource
{
public:
  // The count starts at 0: the creator adds the first reference. *phr
  // becomes E_OUTOFMEMORY when the pin cannot be made.
  CPlugInSrc(IUnknown* outer, HRESULT* phr, const WAVEFORMATEX* format, long bufferBytes);
  ~CPlugInSrc() override;

  CPlugInSrcStream* GetStream() const { return m_pStream; }
  CRITICAL_SECTION* GetStateLock() { return &m_stateLock; }

private:
  CRITICAL_SECTION m_stateLock;
  CPlugInSrcStream* m_pStream;
};
