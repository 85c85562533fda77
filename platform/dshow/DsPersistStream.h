// CDsPersistStream: IPersistStream over a version and the object's own
// data. The stream starts with the software version as eleven decimal
// digits and a space in UTF-16 (24 bytes); the derived object writes and
// reads the rest. The IUnknown and GetClassID operations are the derived
// object's.
#pragma once

#include "platform/dshow/DsTypes.h"

class CDsPersistStream : public IPersistStream
{
public:
  CDsPersistStream();
  virtual ~CDsPersistStream();

  // S_OK while dirty, else S_FALSE.
  HRESULT STDMETHODCALLTYPE IsDirty() override;
  // Reads the version (kept for GetFileVersion), then ReadFromStream.
  HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
  // Writes the version, then WriteToStream; a successful save leaves the
  // object dirty unless clearDirty is set.
  HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
  // 24 bytes of version plus SizeMax.
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

  virtual DWORD GetSoftwareVersion();
  // Bytes WriteToStream writes at most.
  virtual int SizeMax();
  virtual HRESULT WriteToStream(IStream* stream);
  virtual HRESULT ReadFromStream(IStream* stream);

  DWORD GetFileVersion() const { return m_dwFileVersion; }
  void SetDirty(BOOL dirty) { m_bDirty = dirty; }

  // The version text: value as "%011d " in 12 UTF-16 code units.
  static HRESULT WriteInt(IStream* stream, int value);
  // Reads an optional minus sign, decimal digits and the one character that
  // ends them; *hr receives a read failure.
  static int ReadInt(IStream* stream, HRESULT* hr);

private:
  BOOL m_bDirty;
  DWORD m_dwFileVersion;
};
