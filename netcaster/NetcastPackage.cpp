// DoInit, DoAbort and DoEnd: the encoder package's lifetime and the slot
// table made from its flavors.
#include "netcaster/Netcaster.h"
#include "netcaster/NetcastMessages.h"
#include "netcaster/NetcastState.h"
#include "platform/raenc/RaEncoder.h"
#include <cstring>
#include <string>

namespace {

// The longest flavor name read.
constexpr size_t kMaxFlavorName = 260;
// Every flavor name starts with a tag of this many characters.
constexpr size_t kFlavorTagLength = 10;

// A failed query or null data gives an empty name, which BuildSlotTable passes over because it is
// not longer than the tag.
std::string FlavorName(RAencInstance probe, RAencFlavor flavor)
{
    const void* data = nullptr;
    uint16_t size = 0;
    if (RAenc_GetFlavorProperty(probe, flavor, RAencPropertyName, &data, &size) != 0 || !data)
        return {};
    const char* text = static_cast<const char*>(data);
    const size_t limit = size < kMaxFlavorName ? size : kMaxFlavorName;
    // The copy ends at the first zero byte or at the limit, so a property without a terminator is
    // not read past its size.
    return std::string(text, strnlen(text, limit));
}

void BuildSlotTable(RAencInstance probe)
{
    netcast::NetcasterState& state = netcast::State();
    const uint16_t count = RAenc_GetNumFlavors(probe);
    state.slots = std::make_unique<netcast::SlotTable>();
    for (uint16_t index = 0; index < count; ++index) {
        RAencFlavor flavor = 0;
        if (RAenc_GetFlavorByIndex(probe, index, &flavor) != 0) {
            netcast::ShowMessage(netcast::kMsgBadFlavor);
            // An unreadable flavor costs one message box, but the flavors after it still get their
            // slots.
            continue;
        }
        const std::string name = FlavorName(probe, flavor);
        // Strictly longer, so something is left after the tag: "RAE-02.20 3.0 - 28.8 Mono - Voice"
        // is handed on as "3.0 - 28.8 Mono - Voice". The table gets the flavor's index, not its
        // RAencFlavor value.
        if (name.size() > kFlavorTagLength)
            state.slots->Assign(name.c_str() + kFlavorTagLength, index);
    }
}

} // namespace

extern "C" int32_t NETCASTER_CALL DoInit(HWND owner)
{
    try {
        RAenc_PackageInit(3);
        netcast::State().owner = owner;
        const RAencInstance probe = RAenc_Create();
        BuildSlotTable(probe);
        return RAenc_Destroy(probe);
    } catch (...) {
        // Exceptions stop here because the caller binds this function through a plain C interface.
        return -1;
    }
}

// Unlike DoEnd, this leaves the encoder package open, so DoEnd is still due afterwards.
extern "C" void NETCASTER_CALL DoAbort()
{
    netcast::NetcasterState& state = netcast::State();
    state.encoding = 0;
    RAenc_Abort(state.encoder, 0);
    state.slots.reset();
    state.owner = nullptr;
}

extern "C" void NETCASTER_CALL DoEnd()
{
    netcast::NetcasterState& state = netcast::State();
    state.encoding = 0;
    RAenc_PackageRelease();
    state.slots.reset();
    state.owner = nullptr;
}
