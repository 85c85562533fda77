// What a program gave when it opened one of our ports, and the call that
// hands it a MOM_/MIM_ notification.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>

extern "C" BOOL WINAPI DriverCallback(DWORD_PTR callback, DWORD flags, HDRVR device, DWORD message,
                                      DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

namespace vlwmidi {

struct ClientCallback {
    DWORD_PTR callback = 0;
    DWORD flags = 0;         // the callback kind (high word of the open flags)
    HMIDI device = nullptr;  // the program's handle
    DWORD_PTR instance = 0;

    void Set(const MIDIOPENDESC* desc, DWORD_PTR openFlags)
    {
        callback = desc->dwCallback;
        instance = desc->dwInstance;
        device = desc->hMidi;
        flags = HIWORD(openFlags);
    }

    void Notify(DWORD message, DWORD_PTR param1, DWORD_PTR param2) const
    {
        DriverCallback(callback, flags, reinterpret_cast<HDRVR>(device), message, instance, param1, param2);
    }
};

} // namespace vlwmidi
