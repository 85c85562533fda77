// How the effects view reaches the property view of a plug-in instance:
// the property view connects its open and close operations here at run
// time; until it does, opening gives no view and closing closes nothing.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

class CAppView;
struct FxPlugInInfo;

struct EffectPropsLink
{
    // Opens or activates the property view of a chain's plug-in object;
    // loop is 1 for an instance in an effects loop, 0 for a track insert.
    // The view, or null.
    CAppView* (*open)(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop);
    // Closes the object's property view when one is open; nonzero then.
    int (*close)(IUnknown* object);
};

// Connects the property view (a null link, or null members, disconnects).
void SetEffectPropsLink(const EffectPropsLink* link);

CAppView* OpenEffectPropsFor(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop);
int CloseEffectPropsFor(IUnknown* object);
