// Fuzz target of the system-exclusive bank's hexadecimal text parser and of
// the length-checked record readers of banks and bags. Each input is
//   - a text (up to its first NUL) for CSysxBank::SetDataFromText: refused
//     texts leave the bank empty and point inside the text; accepted bytes
//     are written out by ConvertDataToText into exactly GetTextLength
//     characters and parse back to the same bytes;
//   - a file whose first 4 bytes give a length (little-endian), as a record
//     header would: the bank appends that many bytes from the rest
//     (AppendDataFromFile; on failure the bank is as before), and a bag
//     reads them (CSeqBag::ReadFromFile; on failure it is empty).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "util/tests/GlobalMemFile.h"

namespace {

void Check(bool ok)
{
  if (!ok)
    std::abort();
}

std::vector<BYTE> DataOf(const CSysxBank* bank)
{
  const BYTE* data = bank->GetData();
  return data ? std::vector<BYTE>(data, data + bank->GetLength()) : std::vector<BYTE>();
}

// The bank's text at bytesPerLine, in a buffer of exactly the length asked
// for, parsed back into another bank of the song.
void TextRoundTrip(CSeq* song, const CSysxBank* bank, int bytesPerLine)
{
  std::vector<char> text(bank->GetTextLength(bytesPerLine));
  bank->ConvertDataToText(text.data(), bytesPerLine);
  Check(std::strlen(text.data()) < text.size());
  CSysxBank* parsed = CSysxBank::Create(song, 2);
  Check(parsed != nullptr);
  Check(parsed->SetDataFromText(text.data(), nullptr) == CSysxBank::TextOk);
  Check(DataOf(parsed) == DataOf(bank));
  CSysxBank::Destroy(parsed);
}

void ParseText(CSeq* song, CSysxBank* bank, const std::string& text)
{
  unsigned long position = ~0ul;
  const CSysxBank::TextResult result = bank->SetDataFromText(text.c_str(), &position);
  if (result != CSysxBank::TextOk) {
    Check(bank->GetLength() == 0 && bank->GetData() == nullptr);
    Check(result != CSysxBank::TextBadChar || position < text.size());
    return;
  }
  const std::vector<BYTE> bytes = DataOf(bank);
  Check(!bytes.empty() && bytes.front() == 0xF0 && bytes.back() == 0xF7);
  for (int bytesPerLine : {1, 4, 16, 1000})
    TextRoundTrip(song, bank, bytesPerLine);
}

void ReadRecords(CSysxBank* bank, const std::vector<unsigned char>& input)
{
  uint32_t length = 0;
  if (!input.empty())
    std::memcpy(&length, input.data(), input.size() < 4 ? input.size() : 4);
  const size_t held = input.size() > 4 ? input.size() - 4 : 0;
  const std::vector<BYTE> before = DataOf(bank);
  CGlobalMemFile file(input);
  file.File().Seek(4, CFile::FromStart);
  if (bank->AppendDataFromFile(file.File(), length) == CSysxBank::ADFFOk) {
    Check(length <= held);
    std::vector<BYTE> expected = before;
    expected.insert(expected.end(), input.begin() + 4, input.begin() + 4 + length);
    Check(DataOf(bank) == expected);
  }
  else
    Check(DataOf(bank) == before);

  file.File().Seek(4, CFile::FromStart);
  CSeqBag* bag = CSeqBag::Create();
  Check(bag != nullptr);
  if (bag->ReadFromFile(file.File(), static_cast<long>(length)))
    Check(length <= held && bag->GetDataLength() == static_cast<long>(length) &&
          std::memcmp(bag->GetDataPtr(), input.data() + 4, length) == 0);
  else
    Check(bag->GetDataLength() == 0);
  CSeqBag::Destroy(bag);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::vector<unsigned char> input(data, data + size);
  CSeq* song = CSeq::Create();
  Check(song != nullptr);
  CSysxBank* bank = CSysxBank::Create(song, 1);
  Check(bank != nullptr);
  // The text ends at the first NUL, as a C string does.
  const char* text = reinterpret_cast<const char*>(input.data());
  ParseText(song, bank, input.empty() ? std::string() : std::string(text, strnlen(text, size)));
  ReadRecords(bank, input);
  CSeq::Destroy(song);
  return 0;
}
