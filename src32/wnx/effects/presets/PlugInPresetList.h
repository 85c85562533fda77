// The interface through which a plug-in filter may offer presets of its
// own, listed before the user's in every preset combo box.
#pragma once

#include <unknwn.h>

// {36A22460-0CC9-11D0-8574-00A0C9053912}
inline const IID IID_IPlugInPresetList = {0x36A22460, 0x0CC9, 0x11D0, {0x85, 0x74, 0x00, 0xA0, 0xC9, 0x05, 0x39, 0x12}};

class IPlugInPresetList : public IUnknown
{
public:
    // Not used by the program.
    virtual HRESULT STDMETHODCALLTYPE GetPresetCount(int* count) = 0;
    // S_OK while the index exists; name receives at most length characters.
    virtual HRESULT STDMETHODCALLTYPE GetPresetName(int index, wchar_t* name, int length) = 0;
    // A success code once the filter has taken over the preset's state.
    virtual HRESULT STDMETHODCALLTYPE LoadPreset(int index) = 0;
};
