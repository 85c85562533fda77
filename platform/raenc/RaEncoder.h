// PNC32301.DLL: the project's own small encoder library behind Netcaster.
// It offers a fixed set of output formats ("flavors") and writes what it is
// fed into a simple container of its own (RaContainer.h). Instances and
// flavors are 32-bit values of this library; flavor counts and indexes are
// 16-bit unsigned. Functions return 0 for success unless said otherwise.
#pragma once
#include <cstdint>

#if defined(PNC32301_BUILD)
#define RAENC_API extern "C" __declspec(dllexport)
#else
#define RAENC_API extern "C" __declspec(dllimport)
#endif

using RAencInstance = uint32_t;
using RAencFlavor = uint32_t;

// Flavor properties.
enum : uint16_t
{
    RAencPropertyName = 0,    // zero-terminated name; its first 10 characters are a tag
    RAencPropertyFormat = 2,  // a RAencFlavorFormat record
};

#pragma pack(push, 1)
// The format record of a flavor (property 2).
struct RAencFlavorFormat
{
    uint32_t bitsPerSecond;   // the stream's nominal bit rate
    uint32_t samplesPerSecond;
    uint16_t channels;        // at byte 8
    uint16_t bitsPerSample;
};

// The input record handed to RAenc_InitializeEncoder (10 bytes).
struct RAencInputFormat
{
    uint16_t complete;        // 1 when the caller read the header completely
    uint32_t samplesPerSecond;
    uint16_t bitsPerSample;   // only 16 is accepted
    uint16_t channels;
};
#pragma pack(pop)
static_assert(sizeof(RAencFlavorFormat) == 12, "flavor format record");
static_assert(sizeof(RAencInputFormat) == 10, "input format record");

// Error codes of RAenc_InitializeEncoder and friends.
enum : int32_t
{
    RAencBadInstance = 1,
    RAencBadFlavor = 2,
    RAencBadInputFormat = 3,
    RAencCannotWrite = 4,
    RAencNotOpen = 5,
};

// Opens the package (counted); version must be 3.
RAENC_API int32_t RAenc_PackageInit(int32_t version);
RAENC_API int32_t RAenc_PackageRelease();

// A new instance, or 0 when the package is not open.
RAENC_API RAencInstance RAenc_Create();
RAENC_API int32_t RAenc_Destroy(RAencInstance instance);

RAENC_API uint16_t RAenc_GetNumFlavors(RAencInstance instance);
// 0 and the flavor, or nonzero for an index out of range.
RAENC_API int32_t RAenc_GetFlavorByIndex(RAencInstance instance, uint16_t index,
                                         RAencFlavor* flavor);
// Points *data at the property (owned by the library) and stores its size.
RAENC_API int32_t RAenc_GetFlavorProperty(RAencInstance instance, RAencFlavor flavor,
                                          uint16_t property, const void** data,
                                          uint16_t* size);

// input points at a RAencInputFormat.
RAENC_API int32_t RAenc_InitializeEncoder(RAencInstance instance, RAencFlavor flavor,
                                          const void* input);
// 1: to a file (the only destination offered).
RAENC_API int32_t RAenc_SetDestination(RAencInstance instance, int32_t destination);
// Creates the output file: 0, or nonzero when it can't be used.
RAENC_API int32_t RAenc_SetOutputFile(RAencInstance instance, const char* path);
// The input block size in bytes, the output block size and the header size.
RAENC_API int32_t RAenc_GetBufferSizes(RAencInstance instance, uint32_t* inputBlock,
                                       uint32_t* outputBlock, uint32_t* headerSize);

RAENC_API int32_t RAenc_Title(RAencInstance instance, const char* text);
RAENC_API int32_t RAenc_Author(RAencInstance instance, const char* text);
RAENC_API int32_t RAenc_Copyright(RAencInstance instance, const char* text);
RAENC_API int32_t RAenc_SelRecBit(RAencInstance instance, int32_t on);
RAENC_API int32_t RAenc_PerfPlayBit(RAencInstance instance, int32_t on);

// Writes the container header; samples follow with RAenc_Encode.
RAENC_API int32_t RAenc_Start(RAencInstance instance);
// Appends byteCount bytes of 16-bit samples; *nextBlock gets the byte count
// wanted next. reserved1 and reserved2 must be 0; *unused is set to 0.
RAENC_API int32_t RAenc_Encode(RAencInstance instance, const int16_t* samples,
                               uint32_t byteCount, int32_t reserved1, uint32_t* unused,
                               int32_t reserved2, uint32_t* nextBlock);
// Completes the file: the sample count in the header, then closes it.
RAENC_API int32_t RAenc_Done(RAencInstance instance);
// Ends an encode early: later RAenc_Encode calls append nothing.
RAENC_API int32_t RAenc_Abort(RAencInstance instance, int32_t reserved);
