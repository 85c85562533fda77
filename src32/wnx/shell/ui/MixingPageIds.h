// Control ids of the "MIXING" page.
#pragma once

#define IdMixInPlace 900
#define IdMixStereoTracks 901
#define IdMixSubmix 902
#define IdMixReturnLabel 152
#define IdMixReturnTrack 153
#define IdMixKeepOriginal 127
