#include "src32/wnx/effects/fxview/EffectPropsLink.h"

namespace {

EffectPropsLink g_link = {nullptr, nullptr};

} // namespace

void SetEffectPropsLink(const EffectPropsLink* link)
{
    g_link = link ? *link : EffectPropsLink{nullptr, nullptr};
}

CAppView* OpenEffectPropsFor(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop)
{
    return g_link.open ? g_link.open(object, info, name, loop) : nullptr;
}

int CloseEffectPropsFor(IUnknown* object)
{
    return g_link.close ? g_link.close(object) : 0;
}
