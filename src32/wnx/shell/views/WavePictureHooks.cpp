/*
 * Passes the request to the registered hook, if there is one.
 */
#include "src32/wnx/shell/views/WavePictureHooks.h"

void (*ClearTrackViewPictures)() = nullptr;

void ForgetViewWavePictures()
{
    if (ClearTrackViewPictures)
        ClearTrackViewPictures();
}
