#include "src32/wnx/edit/audio/CmdAudSplitJoin.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/audio/AudioMenuText.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/PromptBox.h"

namespace {

// The script's one value: the split time of the last split, in samples.
DialogField g_audSplitEventsFields[1] = {{-1, LongInteger, 0, 0, 0}};

} // namespace

DialogField* CCmdAudSplitEvents::GetFields()
{
    return g_audSplitEventsFields;
}

const char* CCmdAudSplitEvents::GetName()
{
    // The main menu has no item for the split: the audio menu names it.
    return GetAudioMenuItemText(GetCommandId());
}

void CCmdAudSplitEvents::SetSplitPoints(long first, long second)
{
    m_first = first < second ? first : second;
    m_second = first < second ? second : first;
}

bool CCmdAudSplitEvents::ExecuteAt(CSelection* selection, long a, long b)
{
    SetSplitPoints(a, b);
    return Execute(selection);
}

bool CCmdAudSplitEvents::Prompt(CSelection* selection)
{
    CSeq* song = selection ? selection->GetSeq() : nullptr;
    if (!song)
        return false;
    // No audio view offers its Now line yet: the time is asked in measures,
    // beats and ticks from the song's Now.
    const long rate = CAudTransport::GetSampleRate();
    long ticks = song->GetNow();
    if (!DoPromptBoxIds(FrameWindow, IDS_AUDCMD_SPLIT_CAPTION, IDS_AUDCMD_SPLIT_AT_MBT, &ticks, MbtTime, 0, 0x7FFFFFFF,
                        HELP_AUDCMD_SPLIT))
        return false;
    const long sample = song->GetTempoMap()->Tick2Sample(ticks, rate);
    SetSplitPoints(sample, sample);
    if (!Execute(selection))
        return AudioErrorReport() != 0;
    g_audSplitEventsFields[0].value = m_first;
    RecordQslCommand(g_audSplitEventsFields, 1, GetScriptName());
    return true;
}

ScriptValue CCmdAudSplitEvents::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    FillFieldsFromArgs(args, g_audSplitEventsFields, 1);
    const long sample = static_cast<long>(g_audSplitEventsFields[0].value);
    SetSplitPoints(sample, sample);
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdAudSplitEvents::DoIt(CSelection* mirror)
{
    // Every stream, linked clips included; the right pieces are appended
    // out of order, so a second walk sorts every stream.
    return mirror->ForEachEvent(static_cast<IForEachEvent*>(this), 1) &&
           mirror->ForEachStream(static_cast<IForEachStream*>(this), 0);
}

int CCmdAudSplitEvents::Visit(CSelection*, CStream* stream, int index)
{
    if (stream->GetRefAt(index, nullptr).GetType() != CEvent::Wave)
        return VisitNext;
    // Writing the event back gives the stream its own copy of it.
    stream->SetAt(index, stream->GetAt(index));
    if (SplitAudioEventAt(stream, index, m_first) != AudioSplitNone)
    {
        SplitAudioEventAt(stream, stream->GetLength() - 1, m_second);
        return VisitNext;
    }
    return SplitAudioEventAt(stream, index, m_second) != AudioSplitNone ? VisitRemoved : VisitNext;
}

int CCmdAudSplitEvents::Visit(CSelection*, CStream* stream)
{
    stream->TemporalSort();
    return VisitNext;
}
