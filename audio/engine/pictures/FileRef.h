// CFileRef: one wave file in use by the engine.
//
// Clips' regions hold counted references to it. It keeps the file open
// through the driver's IFile, knows whether the file may be deleted when the
// last reference goes, and draws the file's waveform for the views. For low
// zoom it keeps an overview picture: a ".WOV" file in the picture folder with
// the minimum and maximum of every 64 samples, rendered in the background by
// CFileRef::CRenderer while the views draw from the wave file itself.
//
// References are made and released on the caller's thread only; the instance
// list and the counts have no lock. The renderer's queue has its own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "audio/engine/AudApi.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/mixing/Render16M.h"
#include "audio/engine/settings/AudThread.h"
#include "util/containers/PtrArray.h"
#include "util/containers/RangeSet.h"

class CEventArchive;
class CFxMemoList;
class CString;

class VLWAUD_API CFileRef
{
public:
  // Samples per overview point.
  enum { SamplesPerPoint = 64 };
  // Samples of one piece read from a file while rendering (32 KB).
  enum { ScratchSamples = 16384 };
  // Size of every path buffer of the class, terminator included.
  enum { PathSize = MAX_PATH };

  // The progress of one rendering: the primitive's state plus the sample
  // frames of the wave file read so far.
  struct RenderState
  {
    OverviewRender16 render;
    int32_t done;
  };

  // The low-priority background renderer of overview pictures: a first-in
  // first-out queue of references served one step per tick of its thread.
  class VLWAUD_API CRenderer : public IAudThreadClient
  {
  public:
    enum { TickInterval = 1 };

    CRenderer();
    ~CRenderer();

    // Queues ref and starts the thread; 0 when ref is queued already or the
    // thread cannot be made.
    int Add(CFileRef* ref);
    // Takes ref out of the queue; an empty queue suspends the thread.
    void Remove(CFileRef* ref);
    // Whether ref is queued. An empty queue destroys the thread (result 0).
    int Contains(CFileRef* ref);
    void StopThread();
    // Whether the renderer holds a thread now.
    int HasThread();

    // One step of the first queued reference.
    DWORD OnTick() override;

    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

  private:
    // Takes the thread out under the lock; the caller destroys it after
    // leaving the lock, so a tick waiting for the lock never blocks it.
    CAudThread* DetachThreadLocked();

    CRITICAL_SECTION m_lock;
    CAudThread* m_pThread;
    CPtrArray m_queue;
  };

  // Each returns the reference with one reference added, or null (the cause
  // in theAudHR).
  //
  // For an existing wave file. A live reference to the file is shared; one
  // whose file was missing opens it now that it can be found again, so that
  // every region holding it plays the file from then on.
  static CFileRef* CreateExisting(const char* path, int autoDelete);
  // A reference to a wave file that a saved song names but that cannot be
  // found or opened: it has no file, the regions holding it play silence,
  // and a save of their song names the file again (see IsMissing). A live
  // reference to path is shared.
  static CFileRef* CreateMissing(const char* path);
  static CFileRef* CreateNew(const char* path, long length);
  static CFileRef* CreateOnFS(IFileSys* fs, const char* path, long length);
  // The live reference to path; with a buffer, the canonical path is put
  // into it first (null when that fails).
  static CFileRef* Probe(const char* path, char* canonical, int size);

  long AddRef();
  // Destroys the reference at 0; returns the new count.
  long Release();
  long GetRefCount() const { return m_cRef; }

  IFile* GetFile() const { return m_pFile; }
  const char* GetFileName() const { return m_pszName; }
  // The ".WOV" path; null until an overview was first asked for.
  const char* GetOverviewName() const { return m_pszOverviewName; }
  CFileRef* GetNext() const { return m_pNext; }
  static CFileRef* GetFirst() { return m_pInstList; }
  // The live reference of the file at canonical (its path as the driver
  // names it, compared without case), or null.
  static CFileRef* FindLive(const char* canonical);
  CFxMemoList* GetFxMemos() const { return m_pFxMemos; }
  CRangeSet& GetUsedRanges() { return m_usedRanges; }
  // Number of overview points; 0 until an overview was first asked for.
  long GetPointCount() const { return m_lPoints; }

  long GetID() const { return m_lArchiveId; }
  void SetID(long id) { m_lArchiveId = id; }
  BOOL IsExternal() const { return m_bExternal; }
  void SetExternal(BOOL on) { m_bExternal = on; }
  BOOL IsArchived() const { return m_bArchived; }
  void SetArchived(BOOL on) { m_bArchived = on; }
  BOOL IsAutoDelete() const { return m_bAutoDelete; }
  void SetAutoDelete(BOOL on) { m_bAutoDelete = on; }
  BOOL IsActive() const { return m_bActive; }
  void SetActive(BOOL on) { m_bActive = on; }
  BOOL IsBundle() const { return m_bBundle; }
  void SetBundle(BOOL on) { m_bBundle = on; }
  // Made by CreateMissing and not found since: no file, never deleted.
  BOOL IsMissing() const { return m_bMissing; }

  BOOL IsOpen() const;
  // Opens the wave file for reading when it is closed.
  HRESULT Open();
  HRESULT Close();
  long Seek(long position, int origin);
  long Read(char* buffer, long count);
  long Write(char* buffer, long count);

  // Fills count (at least 1) cells, each a minimum in the low 16 bits and a
  // maximum in the high 16 bits, with the extremes of the samples
  // start..end-1, and advances cells by count cells: S_OK. S_FALSE (1) while
  // the picture is being rendered (nothing filled, draw later); S_OK and
  // nothing filled for a file without samples; a failing HRESULT (also in
  // theAudHR) on failure. With more cells than samples, each cell holds the
  // sample it lies over (cell k: sample start + k x samples / count).
  HRESULT GetRenderData(long start, long end, char*& cells, long count);
  // A picture of this file is being rendered now.
  BOOL IsRendering() const { return m_pView != nullptr; }
  // The reference is queued on the renderer.
  static BOOL IsRendering(CFileRef* ref);

  // The reference's record in an audio chunk: the stored name, then an
  // empty second text. The name is "*" and the full path for an external
  // file, "**" for the bundle file, else the name and extension alone (the
  // file lies in the data folder). 0 when a transfer falls short or the
  // name cannot be split.
  int WriteTo(CEventArchive* archive) const;
  // Reads a record and opens the file it names: 1 with *ref the reference
  // (one reference added). A file that cannot be opened gives a missing
  // reference (CreateMissing), a name that cannot be resolved (or the
  // bundle's file that cannot be opened) null; the cause is in theAudHR
  // either way. 0 when the record falls short.
  static int ReadFrom(CEventArchive* archive, CFileRef** ref);
  // Reads a record without opening its file: *path and *second become new
  // strings (the caller deletes them), the full path ("" when the name
  // cannot be resolved, cause in theAudHR) and the second text.
  static int GetFileRefs(CEventArchive* archive, CString** path, CString** second);
  // The full path a stored name stands for: "*" and a path, that path; "**",
  // the data file of the last bundle read; any other name, the name and
  // extension joined to the data folder.
  static HRESULT ResolveArchivedName(const char* name, char* path, int size);

  // Stops the renderer and ends every reference, whatever its count: its
  // file is closed (and deleted when the engine made it and no saved song
  // refers to it), its picture let go, and it leaves the list of live
  // references. A reference still held (by a clip that outlives the engine)
  // stays until its last Release, with no file: opening and reading it fail.
  static void OnExit();
  // Closes every open file; failures go to theAudHR.
  static void CloseAll();

  static CRenderer& GetRenderer() { return m_renderer; }

  CFileRef(const CFileRef&) = delete;
  CFileRef& operator=(const CFileRef&) = delete;

protected:
  HRESULT MakeOverviewFileName();
  HRESULT GetOverview();
  HRESULT ResizePictureCache();
  HRESULT Render(IFile* file, long start, long end, char*& cells, long count);
  HRESULT BeginBkRender();
  HRESULT StepBkRender();
  void EndBkRender(int failed);

private:
  CFileRef(const char* name, IFile* file);
  ~CFileRef();
  // Whether the object was made whole (name copied, scratch buffers there).
  bool IsComplete() const;
  // The scratch buffers go when no live reference is left.
  static void FreeScratch();
  static IFileSys* DriverFileSys();
  // The driver's file system, with path's canonical form in canonical
  // (PathSize characters); null with theAudHR set (E_INVALIDARG for a null
  // path, failure when the path has no canonical form).
  static IFileSys* CanonicalOnDriver(const char* path, char* canonical, HRESULT failure);
  // Checks that the engine can play the opened file: its format is readable
  // and the engine takes its rate. The cause of a refusal is in theAudHR.
  static bool IsPlayable(IFile* file);
  // A missing file found again: the reference takes the opened file (and
  // the file reference the caller held).
  void TakeFoundFile(IFileSys* fs, IFile* file);
  // Takes the reference out of the live or the ended list.
  void Unlink();
  // Lets go of the renderer, the picture and the wave file (see OnExit).
  void EndFileUse();
  void DeleteWaveFileIfUnused();
  void ClosePictureView();

  long m_cRef;
  char* m_pszName;
  RenderState* m_pRenderState;
  long m_lPoints;
  char* m_pszOverviewName;
  HANDLE m_hOverviewFile;
  HANDLE m_hOverviewMapping;
  char* m_pView;
  IFile* m_pFile;
  IFileSys* m_pFileSys;  // where the wave file lives (borrowed)
  long m_lArchiveId;
  CFxMemoList* m_pFxMemos;
  CFileRef* m_pNext;
  BOOL m_bExternal;
  BOOL m_bArchived;
  BOOL m_bActive;
  BOOL m_bAutoDelete;
  BOOL m_bBundle;
  BOOL m_bMissing;
  CRangeSet m_usedRanges;

  static CFileRef* m_pInstList;
  // The references OnExit ended that are still held.
  static CFileRef* m_pEndedList;
  static CRenderer m_renderer;
  // Scratch for renderings on the caller's thread, and a second one for the
  // renderer's thread, so the two never read into the same buffer.
  static int16_t* m_pScratch;
  static int16_t* m_pBkScratch;
};
