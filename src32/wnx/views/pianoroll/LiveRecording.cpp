// Drawing notes while they are recorded: on each move of Now the notes of
// the record stream from the first one that may still sound are drawn up
// to Now, a held note growing with it. One remembered stream for the whole
// program; it is only ever compared with the transport's current record
// stream, never used on its own, since undo or closing the song may have
// freed it.
#include <algorithm>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/views/pianoroll/LiveRecording.h"
#include "src32/wnx/views/pianoroll/NoteDrawer.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// A note that is still held while recording carries this duration.
const unsigned kHeldDuration = 0xFFFF;

RecordStreamSource g_source = nullptr;
const CStream* g_remembered = nullptr;
int g_firstUnfinished = 0;

CStream* transportRecordStream()
{
    CStream* stream = nullptr;
    if (!CTransport::IsRecording() || !CTransport::GetCurrentRecordStream(&stream))
        return nullptr;
    return stream;
}

} // namespace

void SetRecordStreamSource(RecordStreamSource source)
{
    g_source = source;
    g_remembered = nullptr;
    g_firstUnfinished = 0;
}

CStream* CurrentRecordStream()
{
    return g_source ? g_source() : transportRecordStream();
}

void CNoteView::DrawRecordingNotes(long now, long oldNow)
{
    CStream* stream = CurrentRecordStream();
    if (!stream || !m_pTrack || stream->GetParentTrack() != m_pTrack)
    {
        if (!stream)
            g_remembered = nullptr;
        g_firstUnfinished = 0;
        return;
    }
    if (stream != g_remembered)
    {
        g_remembered = stream;
        g_firstUnfinished = 0;
    }
    // A take freed (undo, the song closed) and another made at the same
    // address may be shorter than the index: start that one afresh.
    if (g_firstUnfinished < 0 || g_firstUnfinished > stream->GetLength())
        g_firstUnfinished = 0;
    if (now <= oldNow || !m_hwndNotes)
        return;
    HDC dc = ::GetDC(m_hwndNotes);
    if (!dc)
        return;
    {
        NoteDrawer drawer(dc, NoteDrawer::Recording);
        const int bottomKey = BottomKey(), row = RowHeight();
        const int xNow = TickToX(now);
        bool advancing = true;
        for (int i = g_firstUnfinished; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            const bool note = e.GetType() == CEvent::Note;
            if (advancing)
            {
                // Finished notes and the events between them are not looked
                // at again; the walk next starts at the first held note.
                if (!note || e.GetDur() != kHeldDuration)
                    g_firstUnfinished = i + 1;
                else
                    advancing = false;
            }
            if (!note)
                continue;
            const long length = DisplayLength(e.GetDur());
            const int key = e.GetKey();
            if (e.GetTime() + length < m_tickLeft || key < bottomKey || key > m_nTopKey)
                continue;
            const int left = TickToX(e.GetTime());
            const int right = std::min(left + LengthToWidth(length), xNow);
            if (right > left)
                drawer.Draw(left, KeyToY(key), right, KeyToY(key) + row - 1, false);
        }
    }
    ::ReleaseDC(m_hwndNotes, dc);
}
