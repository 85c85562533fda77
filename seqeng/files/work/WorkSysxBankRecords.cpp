// The system-exclusive bank records: 44 (current version), 20 and 6 (older
// version, long and short form).
#include "seqeng/files/work/WorkSongRecords.h"

#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "util/strings/String.h"

using namespace WorkFile;

namespace
{
enum
{
    // Bank numbers 0 to 255 (a bank reference event holds one byte); the
    // short form holds 0 to 63 with at most 61440 bytes on port 0.
    WorkSysxBankCount = 256,
    ShortFormBankCount = 64,
    // Below 65536, so that a length in the short form fits its 16-bit field.
    ShortFormMaxLength = 61440
};

// What the three record forms have in common; each reader fills it from its own layout and
// ReadBank does the rest.
struct BankFields
{
    int number;
    uint32_t length;
    int port;
    int autoSend;
    CString name;
};

// Makes the bank and reads its data. A number outside the form's range or
// already taken holds a value the song cannot keep: BadData, and the record
// is skipped. A bank without data is not made.
void ReadBank(CWorkLoad& load, const BankFields& fields, int numberLimit)
{
    CWorkReader& in = load.m_in;
    // The record readers do not test their field reads, so a failure in them is caught here,
    // before the fields are used.
    if (!in.IsOk())
        return;
    if (fields.number < 0 || fields.number >= numberLimit || load.m_pSong->GetSysxBanks()->Lookup(fields.number, nullptr))
    {
        in.Fail(CSeq::BadData);
        return;
    }
    // Comes after the number test, so an empty bank with a bad or taken number still fails.
    if (fields.length == 0)
        return;
    // Tested before the bank is created, so a length that the reader cannot hold makes no bank.
    if (!in.CanHold(fields.length, 1))
    {
        in.Fail(CSeq::ReadError);
        return;
    }
    CSysxBank* bank = CSysxBank::Create(load.m_pSong, fields.number);
    if (!bank)
    {
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    bank->SetIsAutoSend(fields.autoSend);
    bank->SetPort(fields.port);
    bank->SetName(fields.name);
    const CSysxBank::ADFFResult read = bank->AppendDataFromFile(in.GetFile(), fields.length);
    // The data was read from the file directly, past the reader, which therefore has to find its
    // place again before it is used further.
    in.Resync();
    if (read == CSysxBank::ADFFShortRead || read == CSysxBank::ADFFIncomplete)
        in.Fail(CSeq::ReadError);
    else if (read != CSysxBank::ADFFOk)
        in.Fail(CSeq::OutOfMemory);
}

// The common tail of the three forms: the name, then the data, in the order the readers take them.
void WriteBankData(CWorkWriter& out, const CSysxBank* bank)
{
    out.ShortString(bank->GetName());
    out.Write(bank->GetData(), static_cast<long>(bank->GetLength()));
}
}

void ReadSysxBankRecord(CWorkLoad& load)
{
    BankFields fields;
    fields.number = load.m_in.I16();
    fields.length = load.m_in.U32();
    fields.port = load.m_in.I16();
    fields.autoSend = load.m_in.U8();
    load.m_in.ShortString(fields.name);
    ReadBank(load, fields, WorkSysxBankCount);
}

void ReadSysxBankLongRecord(CWorkLoad& load)
{
    BankFields fields;
    fields.number = load.m_in.I16();
    fields.length = load.m_in.U32();
    // Bit 0 is auto-send and the upper four bits are the port: 0x31 gives port 3 with auto-send
    // on.
    const uint8_t flags = load.m_in.U8();
    fields.autoSend = flags & 1;
    fields.port = flags >> 4;
    load.m_in.ShortString(fields.name);
    ReadBank(load, fields, WorkSysxBankCount);
}

void ReadSysxBankShortRecord(CWorkLoad& load)
{
    BankFields fields;
    fields.number = load.m_in.U8();
    fields.length = load.m_in.U16();
    fields.autoSend = load.m_in.U8();
    fields.port = 0;
    load.m_in.ShortString(fields.name);
    ReadBank(load, fields, ShortFormBankCount);
}

void WriteSysxBankRecords(CWorkWriter& out, CSeq* song)
{
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    for (int i = 0; i < banks->GetCount() && out.IsOk(); ++i)
    {
        const CSysxBank* bank = banks->GetAt(i);
        // The length is filled in by PatchRecordLength once the name and data are out, so the two
        // calls must stay paired.
        const long lengthAt = out.BeginRecord(RecSysxBank);
        out.I16(bank->GetBankNumber());
        out.U32(static_cast<uint32_t>(bank->GetLength()));
        out.I16(bank->GetPort());
        out.U8(bank->GetIsAutoSend() ? 1 : 0);
        WriteBankData(out, bank);
        out.PatchRecordLength(lengthAt);
    }
}

void WriteSysxBankRecordsOld(CWorkWriter& out, CSeq* song)
{
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    for (int i = 0; i < banks->GetCount() && out.IsOk(); ++i)
    {
        const CSysxBank* bank = banks->GetAt(i);
        const int number = bank->GetBankNumber();
        // The readers refuse such numbers, so these banks are left out.
        if (number < 0 || number >= WorkSysxBankCount)
            continue;
        // The short form is used only if all three limits hold: bank 10 with 61440 bytes on port 0
        // is short; one byte more, or port 1, makes it long.
        const bool longForm =
            bank->GetLength() > ShortFormMaxLength || number >= ShortFormBankCount || bank->GetPort() != 0;
        const long lengthAt = out.BeginRecord(longForm ? RecSysxBankLong : RecSysxBankShort);
        if (longForm)
        {
            const int port = bank->GetPort() < 0 ? 0 : bank->GetPort();
            out.I16(number);
            out.U32(static_cast<uint32_t>(bank->GetLength()));
            // Packs what ReadSysxBankLongRecord takes apart: port 5 with auto-send gives 0x51.
            // Four bits hold ports 0 to 15.
            out.U8((bank->GetIsAutoSend() ? 1u : 0u) | ((static_cast<unsigned>(port) & 15u) << 4));
        }
        else
        {
            out.U8(static_cast<unsigned>(number));
            out.U16(static_cast<unsigned>(bank->GetLength()));
            out.U8(bank->GetIsAutoSend() ? 1 : 0);
        }
        WriteBankData(out, bank);
        out.PatchRecordLength(lengthAt);
    }
}
