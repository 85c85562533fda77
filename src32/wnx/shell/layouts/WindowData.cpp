#include "src32/wnx/shell/layouts/WindowData.h"

#include <climits>
#include <cstring>
#include <vector>

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "util/files/File.h"
#include "util/files/MemFile.h"

void (*SetCurrentTrackNumber)(int number) = nullptr;

namespace {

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

// Opens the view of a record and hands it the data; false stops the reader.
bool LoadViewRecord(CFile* file, CAppViewFactory* factory, const WindowRecordHeader& header, int fromLayout)
{
    const int mode = fromLayout ? 2 : (LoadFromWrkFiles ? 0 : 1);
    if (!factory->MayOpenForLoad(mode))
        return true;
    CAppView* view = factory->CreateOrActivate();
    if (!view)
        return false;
    if (!view->LoadState(file, &header.guid, static_cast<long>(header.length), fromLayout))
    {
        // Through the MDI client, so the child is really gone and its
        // object freed, not merely told it is being destroyed.
        ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
        return false;
    }
    view->ShowViewWindow(0);
    return true;
}

} // namespace

int WriteWindowData(CFile* file)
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
    for (CAppView* view : ViewsBottomUp())
        if (!WriteViewRecord(file, view))
            return 0;
    return WriteHeader(file, kWindowEndGuid, 0) ? 1 : 0;
}

int ReadWindowData(CFile* file, int fromLayout)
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
        CAppViewFactory* factory = FindViewFactoryOfRecord(&header.guid, static_cast<long>(header.length));
        if (factory && !LoadViewRecord(file, factory, header, fromLayout))
            return 0;
        // Past the record whatever the view read, so a view that read too
        // little or too much does not shift the records after it.
        if (!SeekTo(file, dataEnd))
            return 0;
    }
}

int ReadWindowDataFromBytes(const unsigned char* data, long length, int fromLayout)
{
    return ReadThroughGlobalBlock(data, length,
                                  [fromLayout](CMemFile* file) { return ReadWindowData(file, fromLayout); });
}
