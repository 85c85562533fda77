#include "src32/wnx/effects/fxview/EffectPropsLink.h"

#include "src32/wnx/effects/fxprops/EffectPropsView.h"

namespace {

// The property view titles itself from the instance's place in the song,
// so the name the effects view shows is not passed on.
CAppView* OpenPropsView(IUnknown* object, const FxPlugInInfo* info, const char*, int loop)
{
    return OpenEffectPropsFor(object, info, loop);
}

const EffectPropsLink kPropsView = {OpenPropsView, CloseEffectPropsFor};
EffectPropsLink g_link = kPropsView;

} // namespace

void SetEffectPropsLink(const EffectPropsLink* link)
{
    g_link = link ? *link : kPropsView;
}

CAppView* OpenInstanceProps(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop)
{
    return g_link.open ? g_link.open(object, info, name, loop) : nullptr;
}

int CloseInstanceProps(IUnknown* object)
{
    return g_link.close ? g_link.close(object) : 0;
}
