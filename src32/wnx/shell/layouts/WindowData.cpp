#include "src32/wnx/shell/layouts/WindowData.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "util/files/File.h"
#include "util/files/MemFile.h"

void (*SetCurrentTrackNumber)(int number) = nullptr;

namespace {

// The number of the stream being read and the last one given.
unsigned long WindowDataStream = 0;
unsigned long WindowDataStreamsRead = 0;

// Gives the stream read while it lives a number of its own.
class CWindowDataStreamRead
{
public:
    CWindowDataStreamRead() : m_previous(WindowDataStream)
    {
        if (++WindowDataStreamsRead == 0)
            ++WindowDataStreamsRead;
        WindowDataStream = WindowDataStreamsRead;
    }
    ~CWindowDataStreamRead() { WindowDataStream = m_previous; }
    CWindowDataStreamRead(const CWindowDataStreamRead&) = delete;
    CWindowDataStreamRead& operator=(const CWindowDataStreamRead&) = delete;

private:
    unsigned long m_previous;
};

bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool WriteHeader(CFile* file, const GUID& guid, unsigned long length)
{
    unsigned char bytes[kWindowRecordHeaderSize];
    PackWindowRecordHeader({guid, length}, bytes);
    return file->Write(bytes, kWindowRecordHeaderSize) == kWindowRecordHeaderSize;
}

bool ReadHeader(CFile* file, WindowRecordHeader* header)
{
    unsigned char bytes[kWindowRecordHeaderSize];
    if (file->Read(bytes, kWindowRecordHeaderSize) != kWindowRecordHeaderSize)
        return false;
    UnpackWindowRecordHeader(bytes, header);
    return true;
}

bool SeekTo(CFile* file, long position)
{
    return file->Seek(position, CFile::FromStart) == position;
}

// The MDI views from the bottom-most up.
std::vector<CAppView*> ViewsBottomUp()
{
    std::vector<CAppView*> views;
    if (!MdiClientWindow)
        return views;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CAppView* view = GetAppView(child))
            views.insert(views.begin(), view);
    return views;
}

bool WriteViewRecord(CFile* file, CAppView* view)
{
    const long start = file->GetPosition();
    const unsigned char placeholder[kWindowRecordHeaderSize] = {};
    if (start < 0 || file->Write(placeholder, kWindowRecordHeaderSize) != kWindowRecordHeaderSize)
        return false;
    const long dataStart = start + kWindowRecordHeaderSize;
    if (!view->SaveState(file))
    {
        SeekTo(file, start);
        return false;
    }
    const long dataEnd = file->GetPosition();
    if (dataEnd < dataStart)
        return false;
    if (dataEnd == dataStart)
        return SeekTo(file, start); // a view that saved nothing gets no record
    CAppViewFactory* factory = view->GetFactory();
    if (!factory)
        return false;
    GUID guid = {};
    factory->GetClassGuid(&guid);
    return SeekTo(file, start) && WriteHeader(file, guid, static_cast<unsigned long>(dataEnd - dataStart)) &&
           SeekTo(file, dataEnd);
}

// The name the user knows a view's window by: its caption.
std::string ViewWindowName(CAppView* view)
{
    char caption[256] = "";
    if (HWND window = view ? view->GetHwnd() : nullptr)
        ::GetWindowTextA(window, caption, sizeof caption);
    return caption[0] ? std::string(caption) : LoadProgramString(IDS_WINDOW_UNNAMED);
}

// Opens the view of a record and hands it the data. False when the view
// cannot be made or refuses the data: a view made for the record is gone
// again (one that was open already and was only activated stays), and
// refused says which window and why.
bool LoadViewRecord(CFile* file, CAppViewFactory* factory, const WindowRecordHeader& header, int fromLayout,
                    RefusedWindow* refused)
{
    std::vector<CAppView*> open;
    for (int i = 0; i < LiveViews.GetCount(); ++i)
        open.push_back(LiveViews.GetAt(i));
    CAppView* view = factory->CreateOrActivate();
    if (!view)
    {
        refused->window = LoadProgramString(IDS_WINDOW_UNNAMED);
        refused->problem = ViewLoadProblem::NoMemory;
        return false;
    }
    if (view->LoadState(file, &header.guid, static_cast<long>(header.length), fromLayout))
    {
        view->ShowViewWindow(0);
        return true;
    }
    std::string window;
    refused->problem = view->LoadProblem(&window);
    refused->window = !window.empty() ? window : ViewWindowName(view);
    // Through the MDI client, so the child is really gone and its object
    // freed, not merely told it is being destroyed.
    if (std::find(open.begin(), open.end(), view) == open.end())
        ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
    return false;
}

// Copies the record's data (from dataStart, whatever a view read of it)
// into kept, and leaves the file at its end. False when the file does not
// give the record; a copy that memory cannot take is left out.
bool KeepRecord(CFile* file, const WindowRecordHeader& header, long dataStart, long dataEnd,
                WindowDataReading* reading)
{
    if (!reading || !reading->keep)
        return SeekTo(file, dataEnd);
    try
    {
        WindowRecord record;
        record.guid = header.guid;
        record.data.resize(static_cast<size_t>(header.length));
        if (!SeekTo(file, dataStart) ||
            (header.length && file->Read(record.data.data(), static_cast<long>(header.length)) !=
                                  static_cast<long>(header.length)))
            return false;
        reading->kept.push_back(std::move(record));
    }
    catch (const std::bad_alloc&)
    {
        reading->keptAll = false;
    }
    return SeekTo(file, dataEnd);
}

int ReadRecords(CFile* file, int fromLayout, WindowDataReading* reading)
{
    GUID stream = {};
    if (!file || file->Read(&stream, 16) != 16 || !SameGuid(stream, kWindowStreamGuid))
        return 0;
    for (;;)
    {
        WindowRecordHeader header = {};
        if (!ReadHeader(file, &header))
            return 0;
        if (SameGuid(header.guid, kWindowEndGuid))
            return 1;
        if (SameGuid(header.guid, kCurrentTrackGuid))
        {
            unsigned char bytes[4];
            if (header.length != 4 || file->Read(bytes, 4) != 4)
                return 0;
            const long track = static_cast<long>(static_cast<unsigned long>(bytes[0]) |
                                                 (static_cast<unsigned long>(bytes[1]) << 8) |
                                                 (static_cast<unsigned long>(bytes[2]) << 16) |
                                                 (static_cast<unsigned long>(bytes[3]) << 24));
            if (!fromLayout && SetCurrentTrackNumber)
                SetCurrentTrackNumber(static_cast<int>(track));
            continue;
        }
        const long dataStart = file->GetPosition();
        if (dataStart < 0 || header.length > static_cast<unsigned long>(LONG_MAX - dataStart))
            return 0;
        const long dataEnd = dataStart + static_cast<long>(header.length);
        // A record cut off by the stream's end is the stream's damage, not
        // the view's.
        if (!SeekTo(file, dataEnd) || !SeekTo(file, dataStart))
            return 0;
        CAppViewFactory* factory = FindViewFactoryOfRecord(&header.guid, static_cast<long>(header.length));
        const int mode = fromLayout ? 2 : (LoadFromWrkFiles ? 0 : 1);
        bool opened = true;
        if (factory && factory->MayOpenForLoad(mode))
        {
            RefusedWindow refused;
            opened = LoadViewRecord(file, factory, header, fromLayout, &refused);
            if (!opened && reading)
                reading->refused.push_back(refused);
        }
        else if (!factory)
            opened = false;
        // Past the record whatever the view read, so a view that read too
        // little or too much does not shift the records after it; a record
        // not opened is kept as it was.
        if (opened ? !SeekTo(file, dataEnd) : !KeepRecord(file, header, dataStart, dataEnd, reading))
            return 0;
    }
}

} // namespace

int WriteWindowData(CFile* file, const std::vector<WindowRecord>* kept)
{
    if (!file || file->Write(&kWindowStreamGuid, 16) != 16)
        return 0;
    const long trackRecord = file->GetPosition();
    if (!WriteHeader(file, kCurrentTrackGuid, 4))
        return 0;
    const long track = CurrentTrackNumber ? CurrentTrackNumber() : 0;
    const unsigned char trackBytes[4] = {static_cast<unsigned char>(track), static_cast<unsigned char>(track >> 8),
                                         static_cast<unsigned char>(track >> 16),
                                         static_cast<unsigned char>(track >> 24)};
    if (file->Write(trackBytes, 4) != 4)
    {
        SeekTo(file, trackRecord);
        return 0;
    }
    if (kept)
        for (const WindowRecord& record : *kept)
        {
            const long length = static_cast<long>(record.data.size());
            if (!WriteHeader(file, record.guid, static_cast<unsigned long>(length)) ||
                (length && file->Write(record.data.data(), length) != length))
                return 0;
        }
    for (CAppView* view : ViewsBottomUp())
        if (!WriteViewRecord(file, view))
            return 0;
    return WriteHeader(file, kWindowEndGuid, 0) ? 1 : 0;
}

int ReadWindowData(CFile* file, int fromLayout, WindowDataReading* reading)
{
    CWindowDataStreamRead stream;
    const int read = ReadRecords(file, fromLayout, reading);
    if (!read && reading)
        reading->damaged = true;
    return read;
}

int ReadWindowDataFromBytes(const unsigned char* data, long length, int fromLayout, WindowDataReading* reading)
{
    return ReadThroughGlobalBlock(data, length, [fromLayout, reading](CMemFile* file) {
        return ReadWindowData(file, fromLayout, reading);
    });
}

unsigned long WindowDataBeingRead()
{
    return WindowDataStream;
}
