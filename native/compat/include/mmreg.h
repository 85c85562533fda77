// The wave format tags of RIFF "fmt " chunks beyond PCM (the record itself
// comes with mmsystem.h).
#pragma once

#include <mmsystem.h>

#define WAVE_FORMAT_IEEE_FLOAT 0x0003
#define WAVE_FORMAT_ALAW 0x0006
#define WAVE_FORMAT_MULAW 0x0007
#define WAVE_FORMAT_EXTENSIBLE 0xFFFE
