// The bytes of a persisted object: a memory stream holding given bytes,
// positioned at its start, and what an object's Save writes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>

#include <vector>

namespace uitest {

// A new stream (the caller releases it) over a copy of the bytes.
inline IStream* StreamOfBytes(const void* bytes, ULONG size)
{
    IStream* s = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
    ULONG written = 0;
    if (size)
        s->Write(bytes, size, &written);
    LARGE_INTEGER zero = {};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    return s;
}

inline std::vector<unsigned char> SavedBytes(IPersistStream* persist)
{
    IStream* s = StreamOfBytes(nullptr, 0);
    EXPECT_EQ(persist->Save(s, TRUE), S_OK);
    STATSTG st = {};
    s->Stat(&st, STATFLAG_NONAME);
    std::vector<unsigned char> bytes(static_cast<size_t>(st.cbSize.QuadPart));
    LARGE_INTEGER zero = {};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    s->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    s->Release();
    return bytes;
}

} // namespace uitest
