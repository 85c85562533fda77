// CRegion: one stretch of a clip's audio, either samples of one mono wave
// file (through a counted CFileRef) or silence.
//
// A region is a value: copying it adds a reference on its file, destroying or
// overwriting it drops one, and the last drop destroys the CFileRef. Clip
// bodies keep regions in a growable buffer and move them there bitwise,
// which keeps the counts right (a move neither adds nor drops a holder).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <cstdint>

#include "audio/engine/AudApi.h"

class CEventArchive;
class CFileRef;

class VLWAUD_API CRegion
{
public:
  CRegion() : m_position(0), m_offset(0), m_length(0), m_pFileRef(nullptr) {}
  CRegion(const CRegion& other);
  CRegion& operator=(const CRegion& other);
  ~CRegion();

  int32_t GetPosition() const { return m_position; }
  void SetPosition(int32_t position) { m_position = position; }
  int32_t GetOffset() const { return m_offset; }
  void SetOffset(int32_t offset) { m_offset = offset; }
  int32_t GetLength() const { return m_length; }
  void SetLength(int32_t length) { m_length = length; }
  int32_t GetEndPos() const { return m_position + m_length; }
  // Skips n samples at the front: the region then starts n samples later in
  // its file and is n samples shorter.
  void Indent(int32_t n)
  {
    m_offset += n;
    m_length -= n;
  }

  // The file the region's samples come from: null for silence, and while
  // the file the region is linked to is missing.
  CFileRef* GetFileRef() const;
  // The file the region is linked to, found or not. A region whose file was
  // missing when its song was read keeps the link, so that a save names the
  // file again, and plays silence until the file is found.
  CFileRef* GetLinkedFileRef() const { return m_pFileRef; }
  // Refers to ref (adding a reference) and drops the old file.
  void SetFileRef(CFileRef* ref);
  // The region plays silence: it has no file, or its file is missing.
  bool IsSilent() const { return GetFileRef() == nullptr; }
  // The region is linked to a file that is missing.
  bool IsFileMissing() const { return m_pFileRef && !GetFileRef(); }
  // Drops the file (and a link to a missing one); the region then stands
  // for silence of the same length.
  void MakeSilent();
  // Count changes on the file reference; 0 for a silent region.
  long AddRef();
  long Release();

  // Refers to the existing wave file path (deleted with its last reference
  // when the engine made it): position and offset 0, length = the file's
  // duration. 0 when the file cannot be referenced (cause in theAudHR).
  int Init(const char* path);
  // Creates the new wave file path of format for writing; the region starts
  // empty. 0 when the file cannot be made or refuses the format.
  int OpenOutput(const char* path, long expectedLength, const WAVEFORMATEX* format);
  // Completes the written file and takes its duration as the length.
  int CloseOutput();

  // The file's format; a silent region (a missing file's too) gives size
  // bytes of zeros.
  int GetWaveFormat(WAVEFORMATEX* format, int size) const;
  int SetWaveFormat(const WAVEFORMATEX* format);

  // The region's record in an audio chunk: its file's id in the chunk's
  // file table (0 for silence), position, offset and length. 0 when a
  // transfer falls short (cause in theAudHR).
  int WriteTo(CEventArchive* archive) const;
  // Drops the old file and takes a reference on the file of the id read.
  int ReadFrom(CEventArchive* archive);

private:
  int32_t m_position;
  int32_t m_offset;
  int32_t m_length;
  CFileRef* m_pFileRef;
};
