// Fuzz target of the work-file reader: each input is loaded as a song (work
// files of either version; the MIDI file probes see it too), a song that a
// host would keep is saved again, and the audio file references are looked
// for in it.
#include <cstdint>
#include <vector>

#include "audio/engine/settings/StringPtrArray.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/tests/ByteFile.h"
#include "util/strings/String.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    CSeq* song = CSeq::Create();
    if (!song)
        return 0;
    ByteFile in(bytes);
    const CSeq::FileResult result = song->Load(in, "");
    if (result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
        result == CSeq::EffectsLost)
    {
        ByteFile out;
        song->Save(out);
    }
    CSeq::Destroy(song);

    ByteFile refs(bytes);
    CSeq::CStringPtrArray paths;
    CSeq::GetAudioFileReferences(refs, paths, 1);
    for (int i = 0; i < paths.GetCount(); ++i)
        delete paths.GetAt(i);
    return 0;
}
