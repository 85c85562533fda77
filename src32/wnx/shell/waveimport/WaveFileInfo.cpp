/*
 * Turns a wave file into the three texts of the import panel. ShowWaveFileInfo asks
 * DescribeWaveFile for them, which reads the format and data size with ReadWaveFileFacts, has the
 * ACM name the tag, computes the length and fills the panel's templates. All three fields are
 * written on each call, so nothing of the file selected before stays on the panel.
 */
#include "src32/wnx/shell/waveimport/WaveFileInfo.h"

#include <mmsystem.h>
#include <msacm.h>

#include <cstring>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"

bool ReadWaveFileFacts(const char* path, WaveFileFacts* facts)
{
    *facts = WaveFileFacts();
    if (!path || !*path)
        return false;
    char name[MAX_PATH];
    // mmioOpenA takes a non-const name, hence the copy; lstrcpynA cuts it to fit and terminates
    // it.
    lstrcpynA(name, path, sizeof name);
    HMMIO file = ::mmioOpenA(name, nullptr, MMIO_READ | MMIO_DENYNONE);
    if (!file)
        return false;
    bool ok = false;
    MMCKINFO form{};
    form.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (::mmioDescend(file, &form, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR)
    {
        MMCKINFO chunk{};
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (::mmioDescend(file, &chunk, &form, MMIO_FINDCHUNK) == MMSYSERR_NOERROR)
        {
            // A plain PCM chunk has 16 bytes, without cbSize, which then stays zero. A longer
            // chunk is cut to the 18 bytes of WAVEFORMATEX, so the read cannot run past the
            // structure.
            const LONG wanted = static_cast<LONG>(chunk.cksize < 18 ? chunk.cksize : 18);
            // The ascend moves past the whole chunk, with any bytes not read, so that the search
            // for "data" starts at the next chunk header. A "data" chunk lying before "fmt " is
            // therefore not found.
            if (::mmioRead(file, reinterpret_cast<HPSTR>(&facts->format), wanted) == wanted &&
                ::mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR)
            {
                MMCKINFO data{};
                data.ckid = mmioFOURCC('d', 'a', 't', 'a');
                if (::mmioDescend(file, &data, &form, MMIO_FINDCHUNK) == MMSYSERR_NOERROR)
                {
                    facts->dataBytes = data.cksize;
                    ok = true;
                }
            }
        }
    }
    ::mmioClose(file, 0);
    // The format may have been read before a later step failed; it is wiped so that false comes
    // with zeroed facts.
    if (!ok)
        *facts = WaveFileFacts();
    return ok;
}

std::string WaveFormatTagName(WORD tag)
{
    ACMFORMATTAGDETAILSA details{};
    details.cbStruct = sizeof details;
    details.dwFormatTag = tag;
    if (::acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) != MMSYSERR_NOERROR)
        return std::string();
    return details.szFormatTag;
}

WaveLength ComputeWaveLength(const WaveFileFacts& facts)
{
    WaveLength length;
    // 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes. Compressed formats may state 0 bits, so the
    // size is raised to 1 to keep the division valid; their sample count is then simply the byte
    // count.
    int64_t frameBytes = static_cast<int64_t>(facts.format.nChannels) * facts.format.wBitsPerSample / 8;
    if (frameBytes < 1)
        frameBytes = 1;
    const int64_t rate = facts.format.nSamplesPerSec < 2 ? 1 : facts.format.nSamplesPerSec;
    length.samples = static_cast<int64_t>(facts.dataBytes) / frameBytes;
    // 1000000 bytes in 4-byte frames are 250000 samples; at 44100 Hz, 25000000 / 44100 gives 566
    // hundredths, rounded down, thus 5 seconds and 66.
    const int64_t hundredths = length.samples * 100 / rate;
    length.seconds = hundredths / 100;
    length.hundredths = static_cast<int>(hundredths % 100);
    return length;
}

std::string FillTemplate(const std::string& tmpl, const std::vector<std::string>& values)
{
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < tmpl.size(); ++i)
    {
        if (tmpl[i] != '%')
        {
            text.push_back(tmpl[i]);
            continue;
        }
        if (i + 1 < tmpl.size() && tmpl[i + 1] == '%')
        {
            text.push_back('%');
            ++i;
            continue;
        }
        // Flags, width, precision and length letters up to the conversion.
        size_t j = i + 1;
        // For "%ld Hz" j passes the l and stops on the d; i = j then lets the loop go on with the
        // blank.
        while (j < tmpl.size() && std::strchr("-+ #0123456789.lhIL", tmpl[j]))
            ++j;
        if (j < tmpl.size())
        {
            // A conversion beyond the last value adds nothing to the text.
            if (next < values.size())
                text += values[next];
            ++next;
        }
        i = j;
    }
    return text;
}

WaveInfoTexts DescribeWaveFile(const char* path, const WaveInfoTemplates& templates)
{
    WaveInfoTexts texts;
    WaveFileFacts facts;
    if (!ReadWaveFileFacts(path, &facts))
    {
        texts.tag = templates.unknown;
        return texts;
    }
    texts.tag = WaveFormatTagName(facts.format.wFormatTag);
    if (texts.tag.empty())
        texts.tag = templates.unknown;
    // Every channel count other than one is shown as stereo.
    const std::string channels = LoadProgramString(facts.format.nChannels == 1 ? IDS_WAVE_MONO : IDS_WAVE_STEREO);
    texts.attributes = FillTemplate(templates.attributes, {std::to_string(facts.format.nSamplesPerSec),
                                                           std::to_string(facts.format.wBitsPerSample), channels});
    const WaveLength length = ComputeWaveLength(facts);
    // FillTemplate ignores widths, so the two digits are made here: 3 seconds and 5 hundredths
    // must read 3.05, not 3.5.
    char hundredths[4];
    hundredths[0] = static_cast<char>('0' + length.hundredths / 10);
    hundredths[1] = static_cast<char>('0' + length.hundredths % 10);
    hundredths[2] = '\0';
    texts.length =
        FillTemplate(templates.length, {std::to_string(length.samples), std::to_string(length.seconds), hundredths});
    return texts;
}

void ShowWaveFileInfo(HWND panel, const char* path, const WaveInfoTemplates& templates)
{
    const WaveInfoTexts texts = DescribeWaveFile(path, templates);
    ::SetDlgItemTextA(panel, IDC_IMPORTWAVE_TAG, texts.tag.c_str());
    ::SetDlgItemTextA(panel, IDC_IMPORTWAVE_ATTRIBUTES, texts.attributes.c_str());
    ::SetDlgItemTextA(panel, IDC_IMPORTWAVE_LENGTH, texts.length.c_str());
}
