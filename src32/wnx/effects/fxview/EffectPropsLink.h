// How the effects view reaches the property view of a plug-in instance.
// The link starts on the effect properties view; a test may put its own
// open and close operations in its place (a null member then does nothing).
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

// Puts a link in place of the property view's; null restores the property view's.
void SetEffectPropsLink(const EffectPropsLink* link);

CAppView* OpenInstanceProps(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop);
int CloseInstanceProps(IUnknown* object);
