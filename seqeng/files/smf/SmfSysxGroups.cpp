// CSmfFileReader: system-exclusive messages. Consecutive messages close in
// time gather in a group; a group becomes an inline SysxData event, or a
// bank of the song that is sent when the song opens or named by a SysxBank
// event.
#include "seqeng/files/smf/SmfFileReader.h"

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"

namespace
{
const int BankCount = 256;
const uint8_t SmfSysxGroupsSysxStart = 0xF0;
const uint8_t SmfSysxGroupsSysxEnd = 0xF7;
const size_t LongestInlineMessage = 254;
}

void CSmfFileReader::readSysx()
{
    uint32_t length;
    if (!m_in.ReadVarLen(&length) || length > static_cast<uint32_t>(m_in.BytesLeft()))
    {
        fail(CSeq::ReadError);
        return;
    }
    bool joins = false;
    if (m_group.pending)
    {
        const uint64_t gap = m_ullTime - m_group.fileTime;
        // The gap is in file ticks, so a beat is the file's division. Only
        // set-up data is gathered across a beat: messages inside the music
        // keep their own times, which a bank would lose.
        const bool withinBeat = m_options.bankSysxInSameBeat && isSetupGroup(m_group.fileTime);
        joins = withinBeat ? gap < static_cast<uint64_t>(m_uDivision) : gap == 0;
    }
    if (joins)
    {
        m_group.joined = true;
    }
    else
    {
        storeSysxGroup();
        m_group.pending = true;
        m_group.fileTime = m_ullTime;
        m_group.joined = false;
        m_group.bytes.clear();
    }
    const size_t at = m_group.bytes.size();
    m_group.bytes.resize(at + 1 + length);
    m_group.bytes[at] = SmfSysxGroupsSysxStart;
    if (length > 0 && !m_in.Read(&m_group.bytes[at + 1], length))
    {
        fail(CSeq::ReadError);
        return;
    }
    m_group.awaitsContinuation = m_group.bytes.back() != SmfSysxGroupsSysxEnd;
}

void CSmfFileReader::readSysxPacket()
{
    uint32_t length;
    if (!m_in.ReadVarLen(&length) || length > static_cast<uint32_t>(m_in.BytesLeft()))
    {
        fail(CSeq::ReadError);
        return;
    }
    if (m_group.pending && m_group.awaitsContinuation)
    {
        // A message cut into packets: the packets that follow it carry the
        // rest, up to its closing F7.
        const size_t at = m_group.bytes.size();
        m_group.bytes.resize(at + length);
        if (length > 0 && !m_in.Read(&m_group.bytes[at], length))
        {
            fail(CSeq::ReadError);
            return;
        }
        m_group.awaitsContinuation = m_group.bytes.back() != SmfSysxGroupsSysxEnd;
        return;
    }
    // Escape packets (anything sent as is) are not kept.
    storeSysxGroup();
    if (!m_in.Skip(length))
        fail(CSeq::ReadError);
}

bool CSmfFileReader::isSetupGroup(uint64_t fileTime) const
{
    // Set-up data comes before the music: a message after the file's first
    // note (other than at time 0) is a timed change and keeps its time, even
    // in a chunk without notes.
    return m_bSetup && (fileTime == 0 || fileTime < m_ullFirstNote);
}

void CSmfFileReader::storeSysxGroup()
{
    if (!m_group.pending)
        return;
    m_group.pending = false;
    const std::vector<uint8_t>& bytes = m_group.bytes;
    const long time = songTime(m_group.fileTime);
    const bool setup = isSetupGroup(m_group.fileTime);
    const bool asBank = bytes.size() > LongestInlineMessage || m_group.joined ||
                        (setup && m_options.useSysxBanksInSetup);
    const int chan = runningChan();
    if (!asBank)
    {
        CStream* stream = streamFor(trackNumberFor(chan));
        if (!stream)
        {
            fail(CSeq::OutOfMemory);
            return;
        }
        CEvent event(CEvent::SysxData);
        event.SetTime(time);
        if (!event.SetSysxData(bytes.data(), static_cast<int>(bytes.size())) || !append(stream, event))
        {
            fail(CSeq::OutOfMemory);
            return;
        }
        m_bSetup = false;
        noteEarliest(time);
        return;
    }
    // Bank numbers are one byte in a SysxBank event: groups beyond the
    // 256th bank are dropped.
    if (m_nNextBank >= BankCount)
        return;
    const int number = m_nNextBank++;
    CSysxBank* bank = CSysxBank::Create(m_pSeq, number);
    if (!bank || !bank->AppendData(bytes.data(), static_cast<unsigned long>(bytes.size())))
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    if (IdentifyResetMessage(bank, 1))
        m_bForceAutoSend = m_bForceAutoSend || m_options.generalMidiSmfs;
    if (setup && (time == 0 || m_bForceAutoSend))
    {
        bank->SetIsAutoSend(1);
    }
    else
    {
        bank->SetIsAutoSend(0);
        CStream* stream = streamFor(trackNumberFor(chan));
        if (!stream)
        {
            fail(CSeq::OutOfMemory);
            return;
        }
        CEvent event(CEvent::SysxBank, number);
        event.SetTime(time);
        if (!append(stream, event))
            return;
        m_bSetup = false;
        noteEarliest(time);
    }
    if (m_nPort != 255)
        bank->SetPort(m_nPort);
}
