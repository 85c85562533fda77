// The audio engine's last status (read and cleared) turned into a file result
// after each audio import, archive read or write and audio chunk. With a load
// context, a missing wave file and a differing sample rate are noted there
// instead of failing.
#pragma once

#include "seqeng/model/song/Seq.h"

struct LoadContext;

void MapAudioStatus(CSeq::FileResult& result, LoadContext* context);
// Clears the status before a load or save begins.
void ClearAudioStatus();
