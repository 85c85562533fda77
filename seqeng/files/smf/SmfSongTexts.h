// The texts of a format 0 file after its start, which a song opened from
// the file holds as markers. Writing a format 0 file as it will open reads
// them back apart, so that the file still holds them as texts.
#pragma once

#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"

class CFile;

struct SmfSongText
{
    long time;
    std::string text;
};

// ReadSmf, with the texts of the first chunk after time 0 kept in texts
// instead of becoming markers.
void ReadSmfKeepingTexts(CFile& file, CSeq* song, CSeq::FileResult& result, std::vector<SmfSongText>* texts);
