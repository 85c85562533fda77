// The exported functions: a package count, a table of instances by number
// (so that an instance is a 32-bit value in 64-bit builds too) and thin
// calls into EncoderInstance. No C++ exception leaves the library.
#include "platform/raenc/RaEncoder.h"
#include "platform/raenc/RaContainer.h"
#include "platform/raenc/RaEncoderInstance.h"
#include "platform/raenc/RaFlavors.h"
#include <map>
#include <memory>
#include <new>

namespace {

int g_packageOpen = 0;
RAencInstance g_lastInstance = 0;
std::map<RAencInstance, std::unique_ptr<raenc::EncoderInstance>> g_instances;

raenc::EncoderInstance* Find(RAencInstance instance)
{
    const auto found = g_instances.find(instance);
    return found == g_instances.end() ? nullptr : found->second.get();
}

int32_t SetText(RAencInstance instance, void (raenc::EncoderInstance::*set)(const char*),
                const char* text)
{
    raenc::EncoderInstance* encoder = Find(instance);
    if (!encoder)
        return RAencBadInstance;
    try {
        (encoder->*set)(text);
        return 0;
    } catch (const std::exception&) {
        return RAencCannotWrite;
    }
}

int32_t SetFlag(RAencInstance instance, uint16_t flag, int32_t on)
{
    raenc::EncoderInstance* encoder = Find(instance);
    if (!encoder)
        return RAencBadInstance;
    encoder->SetFlag(flag, on != 0);
    return 0;
}

} // namespace

RAENC_API int32_t RAenc_PackageInit(int32_t version)
{
    if (version != 3)
        return RAencNotOpen;
    ++g_packageOpen;
    return 0;
}

RAENC_API int32_t RAenc_PackageRelease()
{
    if (g_packageOpen > 0 && --g_packageOpen == 0)
        g_instances.clear();
    return 0;
}

RAENC_API RAencInstance RAenc_Create()
{
    if (g_packageOpen == 0)
        return 0;
    try {
        const RAencInstance id = ++g_lastInstance == 0 ? ++g_lastInstance : g_lastInstance;
        g_instances[id] = std::make_unique<raenc::EncoderInstance>();
        return id;
    } catch (const std::exception&) {
        return 0;
    }
}

RAENC_API int32_t RAenc_Destroy(RAencInstance instance)
{
    return g_instances.erase(instance) ? 0 : RAencBadInstance;
}

RAENC_API uint16_t RAenc_GetNumFlavors(RAencInstance instance)
{
    return Find(instance) ? raenc::FlavorCount() : 0;
}

RAENC_API int32_t RAenc_GetFlavorByIndex(RAencInstance instance, uint16_t index,
                                         RAencFlavor* flavor)
{
    if (!Find(instance))
        return RAencBadInstance;
    if (!flavor || !raenc::FlavorAt(index))
        return RAencBadFlavor;
    *flavor = raenc::kFlavorBase + index;
    return 0;
}

RAENC_API int32_t RAenc_GetFlavorProperty(RAencInstance instance, RAencFlavor flavor,
                                          uint16_t property, const void** data,
                                          uint16_t* size)
{
    if (!Find(instance))
        return RAencBadInstance;
    const raenc::Flavor* found = raenc::FlavorAt(flavor - raenc::kFlavorBase);
    if (!found || !data || !size)
        return RAencBadFlavor;
    switch (property) {
    case RAencPropertyName:
        *data = found->name;
        *size = static_cast<uint16_t>(std::char_traits<char>::length(found->name) + 1);
        return 0;
    case RAencPropertyFormat:
        *data = &found->format;
        *size = sizeof(found->format);
        return 0;
    default:
        return RAencBadFlavor;
    }
}

RAENC_API int32_t RAenc_InitializeEncoder(RAencInstance instance, RAencFlavor flavor,
                                          const void* input)
{
    raenc::EncoderInstance* encoder = Find(instance);
    if (!encoder)
        return RAencBadInstance;
    if (!input)
        return RAencBadInputFormat;
    return encoder->Initialize(flavor, *static_cast<const RAencInputFormat*>(input));
}

RAENC_API int32_t RAenc_SetDestination(RAencInstance instance, int32_t destination)
{
    if (!Find(instance))
        return RAencBadInstance;
    return destination == 1 ? 0 : RAencCannotWrite;
}

RAENC_API int32_t RAenc_SetOutputFile(RAencInstance instance, const char* path)
{
    raenc::EncoderInstance* encoder = Find(instance);
    return encoder ? encoder->SetOutputFile(path) : RAencBadInstance;
}

RAENC_API int32_t RAenc_GetBufferSizes(RAencInstance instance, uint32_t* inputBlock,
                                       uint32_t* outputBlock, uint32_t* headerSize)
{
    if (!Find(instance))
        return RAencBadInstance;
    if (inputBlock)
        *inputBlock = raenc::EncoderInstance::kBlockBytes;
    if (outputBlock)
        *outputBlock = raenc::EncoderInstance::kBlockBytes;
    if (headerSize)
        *headerSize = 0;
    return 0;
}

RAENC_API int32_t RAenc_Title(RAencInstance instance, const char* text)
{
    return SetText(instance, &raenc::EncoderInstance::SetTitle, text);
}

RAENC_API int32_t RAenc_Author(RAencInstance instance, const char* text)
{
    return SetText(instance, &raenc::EncoderInstance::SetAuthor, text);
}

RAENC_API int32_t RAenc_Copyright(RAencInstance instance, const char* text)
{
    return SetText(instance, &raenc::EncoderInstance::SetCopyright, text);
}

RAENC_API int32_t RAenc_SelRecBit(RAencInstance instance, int32_t on)
{
    return SetFlag(instance, raenc::kFlagSelectiveRecordBit, on);
}

RAENC_API int32_t RAenc_PerfPlayBit(RAencInstance instance, int32_t on)
{
    return SetFlag(instance, raenc::kFlagPerfectPlayBit, on);
}

RAENC_API int32_t RAenc_Start(RAencInstance instance)
{
    raenc::EncoderInstance* encoder = Find(instance);
    if (!encoder)
        return RAencBadInstance;
    try {
        return encoder->Start();
    } catch (const std::exception&) {
        return RAencCannotWrite;
    }
}

RAENC_API int32_t RAenc_Encode(RAencInstance instance, const int16_t* samples,
                               uint32_t byteCount, int32_t reserved1, uint32_t* unused,
                               int32_t reserved2, uint32_t* nextBlock)
{
    if (unused)
        *unused = 0;
    if (nextBlock)
        *nextBlock = raenc::EncoderInstance::kBlockBytes;
    raenc::EncoderInstance* encoder = Find(instance);
    return encoder ? encoder->Encode(samples, byteCount) : RAencBadInstance;
}

RAENC_API int32_t RAenc_Done(RAencInstance instance)
{
    raenc::EncoderInstance* encoder = Find(instance);
    return encoder ? encoder->Done() : RAencBadInstance;
}

RAENC_API int32_t RAenc_Abort(RAencInstance instance, int32_t reserved)
{
    raenc::EncoderInstance* encoder = Find(instance);
    if (!encoder)
        return RAencBadInstance;
    encoder->Abort();
    return 0;
}
