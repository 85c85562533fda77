// System-exclusive banks: life in a song, the hexadecimal text form, data
// read from files and the packets of a send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteFile.h"
#include "SongTestSupport.h"
#include "seqeng/model/sysx/SysxBank.h"

using namespace SongTest;

namespace
{
// Checks CSysxBank against fixed bytes and fixed results. The helpers put given bytes into a bank
// in the fixture's song, read them back as a vector and render the text form, so tests can compare
// whole values. The parsing and file tests walk a table with a fresh bank for every row, destroyed
// at the row's end so that its number is free for the next. The packet test needs no bank: it
// works on plain data and options.
class SysxBanks : public SongFixture
{
protected:
    // The number must be free in the song: Create gives null for a taken one, and the result is
    // used here without a check.
    CSysxBank* BankWith(const std::vector<BYTE>& bytes, int number = 1)
    {
        CSysxBank* bank = CSysxBank::Create(song, number);
        bank->AppendData(bytes.data(), static_cast<unsigned long>(bytes.size()));
        return bank;
    }
    static std::vector<BYTE> DataOf(const CSysxBank* bank)
    {
        return std::vector<BYTE>(bank->GetData(), bank->GetData() + bank->GetLength());
    }
    static std::string TextOf(const CSysxBank* bank, int bytesPerLine)
    {
        const size_t length = bank->GetTextLength(bytesPerLine);
        // Eight spare characters beyond the measured length let a slightly longer text show up as
        // a mismatch below instead of running past the string.
        std::string text(length + 8, '?');
        bank->ConvertDataToText(&text[0], bytesPerLine);
        const size_t used = std::string(text.c_str()).size() + 1;
        // The length counts the terminator; it is exact from four bytes a line.
        if (bytesPerLine >= 4)
            EXPECT_EQ(length, used);
        else
            EXPECT_LE(used, length);
        // Going through the C string cuts the result at the terminator and drops the spare filler.
        return text.c_str();
    }
};
}

TEST_F(SysxBanks, ABankLivesInItsSongUnderItsNumber)
{
    CSysxBank* bank = BankWith({0xF0, 0x41, 0xF7}, 3);
    ASSERT_NE(nullptr, bank);
    EXPECT_EQ(nullptr, CSysxBank::Create(song, 3));
    bank->SetName("Reset");
    bank->SetPort(2);
    bank->SetIsAutoSend(1);
    // Numbers are taken per song, so the copy can keep 3 in the other song while the original
    // still holds it.
    CSysxBank* copy = bank->CreateCopy(other);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3, copy->GetBankNumber());
    EXPECT_STREQ("Reset", copy->GetName());
    EXPECT_EQ(2, copy->GetPort());
    EXPECT_EQ(1, copy->GetIsAutoSend());
    EXPECT_EQ(DataOf(bank), DataOf(copy));
    // Equal bytes at different addresses: the copy has a buffer of its own.
    EXPECT_NE(bank->GetData(), copy->GetData());

    // Renumbering moves the song's entry: 3 no longer finds a bank and 9 finds this one.
    bank->SetBankNumber(9);
    EXPECT_FALSE(song->GetSysxBanks()->Lookup(3, nullptr));
    CSysxBank* held = nullptr;
    ASSERT_TRUE(song->GetSysxBanks()->Lookup(9, &held));
    EXPECT_EQ(bank, held);
    CSysxBank* second = CSysxBank::Create(song, 4);
    second->SetBankNumber(9);
    EXPECT_EQ(4, second->GetBankNumber()) << "a taken number is refused";
    CSysxBank::Destroy(bank);
    EXPECT_FALSE(song->GetSysxBanks()->Lookup(9, nullptr));
}

TEST_F(SysxBanks, TextHasTwoDigitsAndABlankPerByteAndBreaksLines)
{
    CSysxBank* bank = BankWith({0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7});
    // Six bytes of three characters each make 18, plus the terminator.
    EXPECT_EQ(19u, bank->GetTextLength(16));
    EXPECT_EQ("F0 41 10 42 12 F7 ", TextOf(bank, 16));
    EXPECT_EQ("F0 41 10 42 \r\n12 F7 ", TextOf(bank, 4));
    EXPECT_EQ("F0 41 10 42 \r\n12 F7 ", TextOf(bank, 1)) << "fewer than four count as four";
    CSysxBank* eight = BankWith({0xF0, 1, 2, 3, 4, 5, 6, 0xF7}, 2);
    // A full line gets its break even when it is the last one; six bytes at four a line end
    // without one.
    EXPECT_EQ("F0 01 02 03 \r\n04 05 06 F7 \r\n", TextOf(eight, 4));
    EXPECT_EQ(1u, CSysxBank::Create(song, 7)->GetTextLength(16));
}

TEST_F(SysxBanks, TextIsParsedIntoBytesOrRefusedWithoutChange)
{
    const struct
    {
        const char* text;
        CSysxBank::TextResult result;
        // A lone digit ended by a blank is a byte (9 gives 09), and pairs need no blank between
        // them (F07E).
        std::vector<BYTE> bytes; // for TextOk
        // Counted from zero in the text: in "F0 7G" the G is at 4.
        unsigned long position;  // for TextBadChar
    } cases[] = {
        {"f0 7e 7f 9 1 f7", CSysxBank::TextOk, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 0},
        {"F07E\r\n\tF7", CSysxBank::TextOk, {0xF0, 0x7E, 0xF7}, 0},
        {"F0 7G", CSysxBank::TextBadChar, {}, 4},
        {"F0 x7 F7", CSysxBank::TextBadChar, {}, 3},
        {"41 F7", CSysxBank::TextNoF0, {}, 0},
        {"", CSysxBank::TextNoF0, {}, 0},
        {"F0 41", CSysxBank::TextNoF7, {}, 0},
    };
    for (const auto& c : cases)
    {
        // The starting bytes show both outcomes: accepted text replaces them, refused text leaves
        // them as they were.
        CSysxBank* bank = BankWith({0xF0, 0x01, 0xF7}, 20);
        unsigned long position = 999;
        EXPECT_EQ(c.result, bank->SetDataFromText(c.text, &position)) << c.text;
        if (c.result == CSysxBank::TextOk)
        {
            EXPECT_EQ(c.bytes, DataOf(bank)) << c.text;
        }
        else
        {
            EXPECT_EQ((std::vector<BYTE>{0xF0, 0x01, 0xF7}), DataOf(bank)) << c.text;
        }
        if (c.result == CSysxBank::TextBadChar)
        {
            EXPECT_EQ(c.position, position) << c.text;
        }
        CSysxBank::Destroy(bank);
    }
}

TEST_F(SysxBanks, DataFromAFileIsAppendedWhenWholeAndComplete)
{
    const struct
    {
        std::vector<uint8_t> file;
        // The count asked for, independent of the file's real size: 3 from a two-byte file is a
        // short read.
        unsigned long length;
        CSysxBank::ADFFResult result;
        // The bank starts with 3 bytes, so 6 means appended and 3 means refused.
        size_t lengthAfter;
    } cases[] = {
        {{0xF0, 0x43, 0xF7}, 3, CSysxBank::ADFFOk, 6},
        {{0xF0, 0x43, 0xF7}, 0, CSysxBank::ADFFIncomplete, 3},
        {{0xF0, 0x43, 0x00}, 3, CSysxBank::ADFFIncomplete, 3},
        {{0xF0, 0x43}, 3, CSysxBank::ADFFShortRead, 3},
        // A damaged length is refused before anything is allocated.
        {{0xF0, 0x43, 0xF7}, 0xFFFFFFF0ul, CSysxBank::ADFFShortRead, 3},
    };
    for (const auto& c : cases)
    {
        CSysxBank* bank = BankWith({0xF0, 0x01, 0xF7}, 30);
        ByteFile file(c.file);
        EXPECT_EQ(c.result, bank->AppendDataFromFile(file, c.length)) << c.length;
        EXPECT_EQ(c.lengthAfter, bank->GetLength()) << c.length;
        // The second starting byte survives in every row, so new data goes behind the old, not
        // over it.
        EXPECT_EQ(0x01, bank->GetData()[1]);
        CSysxBank::Destroy(bank);
    }
}

TEST_F(SysxBanks, SendPacketsEndAfterAnF7OrAtThePacketSize)
{
    // Two ten-byte messages back to back: cut after each F7 they give 10 and 10, otherwise all 20
    // fit in one packet.
    std::vector<BYTE> two(20, 0x10);
    two[0] = two[10] = 0xF0;
    two[9] = two[19] = 0xF7;
    // The only F7 is the last byte, so both options cut by size alone: 1024 + 1024 + 952 = 3000.
    std::vector<BYTE> long3000(3000, 0x22);
    long3000.front() = 0xF0;
    long3000.back() = 0xF7;
    const CSysxBank::SendOptions afterF7 = {1024, 60, 1};
    const CSysxBank::SendOptions plain = {1024, 60, 0};
    const struct
    {
        const std::vector<BYTE>* data;
        CSysxBank::SendOptions options;
        std::vector<unsigned long> packets;
    } cases[] = {
        {&two, afterF7, {10, 10}},
        {&two, plain, {20}},
        {&long3000, plain, {1024, 1024, 952}},
        {&long3000, afterF7, {1024, 1024, 952}},
    };
    for (const auto& c : cases)
    {
        std::vector<unsigned long> packets;
        unsigned long sent = 0;
        // Each length is asked for the data still unsent; the loop ends only because no packet is
        // empty.
        while (sent < c.data->size())
        {
            const unsigned long n =
                CSysxBank::GetSendPacketLength(c.data->data() + sent, c.data->size() - sent, c.options);
            packets.push_back(n);
            sent += n;
        }
        EXPECT_EQ(c.packets, packets);
    }
    const CSysxBank::SendOptions& defaults = CSysxBank::GetSendOptions();
    EXPECT_EQ(1024u, defaults.packetSize);
    EXPECT_EQ(60u, defaults.delayMsecs);
    EXPECT_EQ(1, defaults.delayAfterF7);
}
