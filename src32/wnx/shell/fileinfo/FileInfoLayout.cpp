/*
 * Computes the places of the form's controls from the client size, in multiples of cw and ch,
 * without touching a window.
 */
#include "src32/wnx/shell/fileinfo/FileInfoLayout.h"

#include <algorithm>

#include "src32/wnx/shell/fileinfo/FileInfoIds.h"

void LayOutFileInfo(int clientWidth, int clientHeight, int cw, int ch, int labelWidth,
                    FileInfoPlace places[kFileInfoControlCount])
{
    // With ch 16 an edit is 28 high and rows are 32 apart, which leaves a gap of 4.
    const int editHeight = 7 * ch / 4;
    for (int i = 0; i < 6; ++i)
    {
        places[IDC_FILEINFO_FIRST_LABEL + i] = {cw, 2 * i * ch + 2 * (ch / 2), labelWidth, ch};
        // The Title field leaves room for the statistics button beside it.
        const int room = clientWidth - 2 * cw - labelWidth - (i == 0 ? 10 * cw : 0);
        places[IDC_FILEINFO_TITLE + i] = {cw + labelWidth, ch / 2 + 2 * i * ch, std::max(5 * cw, room), editHeight};
    }
    // The sixth row ends at 196 when ch is 16, so Comments, starting at 208, clears it and takes
    // the remaining height.
    const int commentsTop = 13 * ch;
    places[IDC_FILEINFO_COMMENTS] = {cw, commentsTop, clientWidth - 2 * cw,
                                     std::max(editHeight, clientHeight - commentsTop - ch / 2)};
    places[IDC_FILEINFO_STATS] = {clientWidth - 9 * cw, ch / 2, 8 * cw, 3 * ch / 2};
}
