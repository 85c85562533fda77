// CRiffWaveFile: the system's IFile, one RIFF "WAVE" file opened for reading
// or created for writing, with transfers in samples.
//
// Audio is streamed from and recorded to these files while the transport
// runs, so in unbuffered mode the class moves whole disk blocks at
// block-aligned offsets: a written file has its header in the first block
// and its audio from the second block on, and its length is reserved on the
// disk when it is created. Every operation that touches the file runs under
// the audio I/O lock.
//
// Layout of a written file (B = block size, n = audio bytes):
//   0       "RIFF", file length - 8 (set at Close), "WAVE"
//   12      "fmt ", 18, WAVEFORMATEX (18 bytes)
//   38      "PAD ", B - 54, zero bytes
//   B - 8   "data", n (set at Close)
//   B       the audio
//   B + n   unbuffered: "PAD " and its length up to the end of the last block
//           (or zero bytes when 8 or fewer are left)
#pragma once

#include "audio/engine/files/IFile.h"

class CVirtualPages;

class VLWAUD_API CRiffWaveFile : public IFile
{
public:
    CRiffWaveFile();
    CRiffWaveFile(const char* name, int mode, long length);
    virtual ~CRiffWaveFile();

    // IUnknown: IUnknown and IID_IFile; the last Release deletes the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Open(const char* name, int mode, long length) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    BOOL STDMETHODCALLTYPE IsOpen() override;
    long STDMETHODCALLTYPE GetHandle() override;
    HRESULT STDMETHODCALLTYPE GetWaveFormat(WAVEFORMATEX* format, int size) override;
    HRESULT STDMETHODCALLTYPE SetWaveFormat(const WAVEFORMATEX* format) override;
    long STDMETHODCALLTYPE GetDuration() override;
    long STDMETHODCALLTYPE Seek(long position, int origin) override;
    long STDMETHODCALLTYPE Read(char* buffer, long count) override;
    long STDMETHODCALLTYPE Write(char* buffer, long count) override;

    CRiffWaveFile(const CRiffWaveFile&) = delete;
    CRiffWaveFile& operator=(const CRiffWaveFile&) = delete;

private:
    HRESULT OpenLocked(const char* name, int mode, long length);
    HRESULT CreateReserved(const char* name, long length);
    HRESULT ScanRiffHeaders(const char* name, long offset);
    HRESULT CloseLocked();
    HRESULT CompleteWrittenFile();
    long DoAlignedRead(char* buffer, long bytes, CVirtualPages& pages);
    long DoMisalignedRead(char* buffer, long bytes, CVirtualPages& pages);
    long WriteUnbuffered(const char* buffer, long bytes);
    bool WriteBlocks(const char* buffer, long bytes);
    // One system transfer at the current byte position; the bytes moved, or
    // -1 on failure.
    long ReadFile(char* buffer, long bytes);
    long WriteFile(const char* buffer, long bytes);
    bool SetFilePointer(long long position);
    void FreeFormat();

    LONG m_cRef;
    HANDLE m_hFile;
    int m_nMode;
    long m_lDataOffset;
    long m_lDataLength;
    long long m_llPosition;
    WAVEFORMATEX* m_pFormat;
    int m_nFormatSize;
    CVirtualPages* m_pWriteBuf;
    long m_lWaiting;
};
