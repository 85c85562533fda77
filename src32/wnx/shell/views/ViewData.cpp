// The view types' last state, kept in the user's product key under "View
// Data", one binary value per type named by its class GUID.
#include "src32/wnx/shell/views/ViewData.h"

#include <cstdio>
#include <vector>

#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "util/files/MemFile.h"

std::string ViewDataValueName(const GUID& guid)
{
    // The text is 36 characters plus the terminator, so 40 bytes hold it. Fields are padded with
    // zeros: a Data1 of 0x1A gives "0000001a".
    char text[40];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// SaveState writes into a memory file, and the second callback stores the resulting bytes under
// the type's GUID. GetFactory and SaveState are virtual, so this must run while the derived view
// is still whole, not from the base destructor.
void CAppView::SaveViewData()
{
    CAppViewFactory* factory = GetFactory();
    if (!factory)
        return;
    GUID guid = {};
    factory->GetClassGuid(&guid);

    WriteThroughGlobalBlock(
        128, [this](CMemFile* file) { return SaveState(file); },
        [&guid](unsigned char* bytes, long length) {
            CRegKey key("View Data", CRegKey::Write, CRegKey::User);
            key.SetData(ViewDataValueName(guid).c_str(), bytes, static_cast<int>(length));
            return 1;
        });
}

void CAppView::LoadViewData()
{
    CAppViewFactory* factory = GetFactory();
    if (!factory)
        return;
    GUID guid = {};
    factory->GetClassGuid(&guid);
    const std::string name = ViewDataValueName(guid);

    CRegKey key("View Data", CRegKey::Read, CRegKey::User);
    const int length = key.GetDataLength(name.c_str());
    // A type with no stored value, or an empty one, leaves before LoadState, so the view keeps the
    // state it was created with.
    if (length <= 0)
        return;
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    // The size was asked for in a separate call. Data of another length than the buffer was made
    // for is dropped, not passed on in part.
    if (key.GetData(name.c_str(), bytes.data(), length) != length)
        return;
    ReadThroughGlobalBlock(bytes.data(), length,
                           [this, &guid, length](CMemFile* file) { return LoadState(file, &guid, length, 1); });
}
