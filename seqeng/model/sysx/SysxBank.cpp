/*
 * Manages the life, storage and packet cutting of system-exclusive banks. A bank is entered in its
 * song's dictionary by Create and taken out by Destroy, and its stored number has to match its key
 * there. Appends from memory and from files both go through resize, which keeps the bytes in a
 * movable global block that stays locked between calls. The send options are shared by all banks
 * and read once per process.
 */
#include "seqeng/model/sysx/SysxBank.h"

#include <cstring>
#include <mutex>

#include "util/files/File.h"
#include "util/memory/UtilHeap.h"
#include "seqeng/files/FileBytesLeft.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
// A bank's number before it is entered in a song.
const int NoBankNumber = -666;
const BYTE SysxStart = 0xF0;
const BYTE SysxEnd = 0xF7;

CSysxBank::SendOptions g_sendOptions = {1024, 60, 1};
std::once_flag g_sendOptionsRead;

void ReadSendOptions()
{
    std::call_once(g_sendOptionsRead, [] {
        const int size = ReadSeqOption("SysxSendPacketSize", 1024);
        const int delay = ReadSeqOption("SysxSendDelayMsecs", 60);
        // A packet holds at least one byte, and no delay is negative.
        g_sendOptions.packetSize = size > 0 ? static_cast<unsigned long>(size) : 1;
        g_sendOptions.delayMsecs = delay > 0 ? static_cast<unsigned long>(delay) : 0;
        g_sendOptions.delayAfterF7 = ReadSeqOption("SysxDelayAfterF7", 1);
    });
}

// Checks the two ends only, not the bytes between; the length test comes first so that an empty
// run is never indexed.
bool IsCompleteMessage(const BYTE* bytes, unsigned long length)
{
    return length > 0 && bytes[0] == SysxStart && bytes[length - 1] == SysxEnd;
}
}

// Being noexcept, it may return null, and new then yields null without running the constructor;
// Create relies on this for its null check.
void* CSysxBank::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CSysxBank::operator delete(void* block) noexcept
{
    UtilFree(block);
}

CSysxBank::CSysxBank(CSeq* song)
    : m_pSeq(song), m_nNumber(NoBankNumber), m_bAutoSend(0), m_nPort(0), m_ulLength(0), m_pData(nullptr)
{
    ReadSendOptions();
}

CSysxBank::~CSysxBank()
{
    RemoveAll();
}

CSysxBank* CSysxBank::Create(CSeq* song, int number)
{
    if (!song)
        return nullptr;
    CSysxBank* bank = new CSysxBank(song);
    if (!bank)
        return nullptr;
    bank->m_nNumber = number;
    // Add fails for a number already taken. The bank is then deleted directly, as the dictionary
    // has no entry of its own to remove.
    if (!song->GetSysxBanks()->Add(number, bank))
    {
        delete bank;
        return nullptr;
    }
    return bank;
}

void CSysxBank::Destroy(CSysxBank* bank)
{
    if (!bank)
        return;
    CIntToSysxBankPtrDict* banks = bank->m_pSeq ? bank->m_pSeq->GetSysxBanks() : nullptr;
    CSysxBank* held = nullptr;
    // The entry is removed only if it is this very bank, so another bank under the same number
    // keeps its place.
    if (banks && banks->Lookup(bank->m_nNumber, &held) && held == bank)
        banks->Remove(bank->m_nNumber);
    delete bank;
}

CSysxBank* CSysxBank::CreateCopy(CSeq* song) const
{
    CSysxBank* copy = Create(song, m_nNumber);
    if (!copy)
        return nullptr;
    // An empty bank copies successfully, because AppendData accepts length 0 before it looks at
    // the pointer.
    if (!copy->AppendData(m_pData, m_ulLength))
    {
        Destroy(copy);
        return nullptr;
    }
    copy->m_nPort = m_nPort;
    copy->m_bAutoSend = m_bAutoSend;
    copy->m_strName = m_strName;
    return copy;
}

void CSysxBank::SetBankNumber(int number)
{
    if (number == m_nNumber)
        return;
    CIntToSysxBankPtrDict* banks = m_pSeq ? m_pSeq->GetSysxBanks() : nullptr;
    CSysxBank* held = nullptr;
    if (banks && banks->Lookup(m_nNumber, &held) && held == this)
    {
        // Keep the dictionary's key and the bank's number the same.
        if (banks->Lookup(number, nullptr) || !banks->Add(number, this))
            return;
        // The old key goes only after the new one is in, so a failed Add leaves the bank reachable
        // under its old number.
        banks->Remove(m_nNumber);
    }
    m_nNumber = number;
}

BOOL CSysxBank::resize(unsigned long length)
{
    if (length == 0)
    {
        RemoveAll();
        return 1;
    }
    HGLOBAL block;
    if (!m_pData)
    {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
    }
    else
    {
        HGLOBAL old = GlobalHandle(m_pData);
        // The block must be unlocked for GlobalReAlloc to be free to move it. Pointers from
        // GetData are therefore stale after a resize.
        GlobalUnlock(old);
        block = GlobalReAlloc(old, length, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!block)
        {
            // The old block is still there: lock it again.
            m_pData = static_cast<BYTE*>(GlobalLock(old));
            return 0;
        }
    }
    if (!block)
        return 0;
    m_pData = static_cast<BYTE*>(GlobalLock(block));
    m_ulLength = length;
    return 1;
}

void CSysxBank::RemoveAll()
{
    if (m_pData)
    {
        HGLOBAL block = GlobalHandle(m_pData);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    m_pData = nullptr;
    m_ulLength = 0;
}

unsigned long CSysxBank::GetTextLength(int bytesPerLine) const
{
    if (bytesPerLine < 1)
        bytesPerLine = 1;
    // Three characters a byte, two a line break and the terminator: 10 bytes at 4 a line need 30 +
    // 4 + 1 = 35. Widths below 4, which ConvertDataToText raises to 4, give a larger figure than
    // needed, never a smaller one.
    return 3 * m_ulLength + 2 * (m_ulLength / static_cast<unsigned long>(bytesPerLine)) + 1;
}

void CSysxBank::ConvertDataToText(char* buffer, int bytesPerLine) const
{
    static const char Digits[] = "0123456789ABCDEF";
    if (bytesPerLine < 4)
        bytesPerLine = 4;
    char* p = buffer;
    for (unsigned long i = 0; i < m_ulLength; ++i)
    {
        *p++ = Digits[m_pData[i] >> 4];
        *p++ = Digits[m_pData[i] & 15];
        *p++ = ' ';
        if ((i + 1) % static_cast<unsigned long>(bytesPerLine) == 0)
        {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    *p = '\0';
}

BOOL CSysxBank::AppendData(const BYTE* bytes, unsigned long length)
{
    if (length == 0)
        return 1;
    if (!bytes)
        return 0;
    const unsigned long old = m_ulLength;
    // The first test catches a sum that wraps around, which would otherwise shrink the block
    // before the copy.
    if (old + length < old || !resize(old + length))
        return 0;
    std::memcpy(m_pData + old, bytes, length);
    return 1;
}

CSysxBank::ADFFResult CSysxBank::AppendDataFromFile(CFile& file, unsigned long length)
{
    if (length == 0)
        return ADFFIncomplete;
    // A damaged length must neither make a huge block nor read past the
    // file.
    if (length > static_cast<unsigned long>(FileBytesLeft(file)))
        return ADFFShortRead;
    const unsigned long old = m_ulLength;
    if (old + length < old || !resize(old + length))
        return ADFFNoMemory;
    ADFFResult result = ADFFOk;
    // The bytes are read straight into the enlarged block and checked there, so a failure has to
    // cut the block back to old.
    if (file.Read(m_pData + old, static_cast<long>(length)) != static_cast<long>(length))
        result = ADFFShortRead;
    else if (!IsCompleteMessage(m_pData + old, length))
        result = ADFFIncomplete;
    if (result != ADFFOk && !resize(old))
        RemoveAll();
    return result;
}

const CSysxBank::SendOptions& CSysxBank::GetSendOptions()
{
    // Also called here, so the options are read even if no bank has been made yet.
    ReadSendOptions();
    return g_sendOptions;
}

// For F0 01 F7 F0 02 F7 with delayAfterF7 and a large packet size, the F7 at index 2 gives 3, and
// the next call gives the last 3. The final byte needs no test, since the packet ends there
// anyway. A packetSize of at least 1 is required, or Send's loop would not advance.
unsigned long CSysxBank::GetSendPacketLength(const BYTE* data, unsigned long remaining, const SendOptions& options)
{
    unsigned long size = remaining < options.packetSize ? remaining : options.packetSize;
    if (options.delayAfterF7)
        for (unsigned long i = 0; i + 1 < size; ++i)
            if (data[i] == SysxEnd)
                return i + 1;
    return size;
}
