// CSysxBank: a numbered bank of system-exclusive data kept in a song (patch
// dumps, device set-ups): a name, an output port, an auto-send flag and a
// sequence of complete messages, F0 ... F7 each. Events of kind SysxBank
// refer to a bank by its number. The bank converts its bytes to and from a
// hexadecimal text for editing, reads them from files, and cuts them into
// the packets in which they are sent.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/strings/String.h"

class CSeq;
class CFile;

// Told how far a send has come; FALSE asks the sender to stop.
class ISysxSend
{
public:
    virtual BOOL OnSendProgress(unsigned long bytesSent) = 0;

protected:
    ~ISysxSend() {}
};

// Polled while a bank receives; FALSE ends the reception with *result
// (0 accepts what came).
class ISysxReceive
{
public:
    virtual BOOL OnReceivePoll(int* result, unsigned long bytesReceived, unsigned long availablePageFile) = 0;

protected:
    ~ISysxReceive() {}
};

class SEQENG_API CSysxBank
{
public:
    enum SendResult
    {
        SendOk = 0,
        SendStopped = 1,   // by the sink
        SendRefused = 2,   // the device refused a packet
        SendNoDevice = 3   // no port or no device for it
    };
    enum TextResult
    {
        TextOk = 0,
        TextNoF0 = 1,      // does not start with F0 (also an empty text)
        TextNoF7 = 2,      // starts with F0 but does not end with F7
        TextNoMemory = 3,
        TextBadChar = 4    // neither a hexadecimal digit nor white space
    };
    enum ADFFResult
    {
        ADFFOk = 0,
        ADFFNoMemory = 1,
        ADFFShortRead = 2,    // the file holds fewer bytes than asked
        ADFFIncomplete = 3    // nothing to read, or not F0 ... F7
    };
    enum ReceiveResult
    {
        ReceiveOk = 0,
        ReceiveNothing = 2,
        ReceiveIncomplete = 3,
        ReceiveNoMemory = 4
    };

    // The send options ("Options" of "VLWSEQ.INI"), read when the first bank
    // of the process is made.
    struct SendOptions
    {
        unsigned long packetSize;   // "SysxSendPacketSize", 1024
        unsigned long delayMsecs;   // "SysxSendDelayMsecs", 60
        int delayAfterF7;           // "SysxDelayAfterF7", 1
    };

    // A new empty bank entered in the song under number; null when memory is
    // short or the number is taken.
    static CSysxBank* Create(CSeq* song, int number);
    // Takes the bank out of its song and frees it; null is ignored.
    static void Destroy(CSysxBank* bank);
    // A bank of the same number, bytes, port, name and auto-send flag in
    // song; null (nothing left behind) when memory is short or the number
    // is taken there.
    CSysxBank* CreateCopy(CSeq* song) const;

    CSeq* GetParentSeq() const { return m_pSeq; }
    BOOL GetIsAutoSend() const { return m_bAutoSend; }
    void SetIsAutoSend(BOOL autoSend) { m_bAutoSend = autoSend ? 1 : 0; }
    int GetBankNumber() const { return m_nNumber; }
    // Moves the bank to number in its song's dictionary; nothing when the
    // number is taken.
    void SetBankNumber(int number);
    int GetPort() const { return m_nPort; }
    void SetPort(int port) { m_nPort = port; }
    unsigned long GetLength() const { return m_ulLength; }
    const BYTE* GetData() const { return m_pData; }
    const char* GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name; }

    // Frees the data.
    void RemoveAll();

    // The characters ConvertDataToText needs, the terminator included
    // (bytesPerLine at least 1).
    unsigned long GetTextLength(int bytesPerLine) const;
    // Each byte as two upper-case digits and a blank, a CR LF after every
    // bytesPerLine-th byte (at least 4), the text zero-terminated.
    void ConvertDataToText(char* buffer, int bytesPerLine) const;
    // Replaces the bytes with those of a hexadecimal text (tokens of one or
    // two digits, separated by blanks, tabs and line ends); on any failure
    // the bytes stay as they were. For TextBadChar *errorPosition (when not
    // null) receives the offending character's offset in the text.
    TextResult SetDataFromText(const char* text, unsigned long* errorPosition);
    // Appends length bytes without checking message boundaries; FALSE (bytes
    // unchanged) when memory is short.
    BOOL AppendData(const BYTE* bytes, unsigned long length);
    // Appends length bytes read from the file; on any failure the data is as
    // before. A length beyond the bytes the file has left is refused before
    // anything is allocated or read.
    ADFFResult AppendDataFromFile(CFile& file, unsigned long length);

    static const SendOptions& GetSendOptions();
    // The length of the next packet of a send of the remaining bytes at data:
    // at most the packet size, and with delayAfterF7 ending right after the
    // first F7 among its first (size - 1) bytes.
    static unsigned long GetSendPacketLength(const BYTE* data, unsigned long remaining, const SendOptions& options);

    // The general heap of the utility library.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    // Sends the bytes to the bank's port in packets of the send options,
    // telling the sink (when given) the bytes sent so far before each packet
    // and at the end. With delayAfterF7 a packet ends after its first F7 and
    // waits until delayMsecs have passed since the last packet of any bank.
    SendResult Send(ISysxSend* sink) const;
    SendResult Send(ISysxSend* sink, const SendOptions& options) const;
    // Appends what arrives at the MIDI inputs, after sending request (when
    // given) on every MIDI output port, polling the sink (required) until it
    // returns FALSE. ReceiveOk keeps a bank of F0 ... F7; ReceiveNothing for
    // an empty bank, ReceiveIncomplete otherwise. Any other result (the
    // sink's own, or ReceiveNoMemory when an append failed) and
    // ReceiveIncomplete take the bank back to its length before.
    ReceiveResult Receive(ISysxReceive* sink, const BYTE* request, unsigned long requestLength);

private:
    explicit CSysxBank(CSeq* song);
    ~CSysxBank();
    CSysxBank(const CSysxBank&) = delete;
    CSysxBank& operator=(const CSysxBank&) = delete;

    // Sizes the data block to length bytes (new bytes zero); FALSE (nothing
    // changed) when memory is short. Length 0 frees it.
    BOOL resize(unsigned long length);

    CSeq* m_pSeq;
    CString m_strName;
    int m_nNumber;
    BOOL m_bAutoSend;
    int m_nPort;
    unsigned long m_ulLength;
    BYTE* m_pData;
};
