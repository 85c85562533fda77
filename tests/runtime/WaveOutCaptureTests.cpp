// The test runtime's wave output: the ALSA configuration of the test prefix
// routes waveOut into a file on drive T:, so what a program plays can be read
// back sample by sample.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const char* const kCapturePath = "T:\\alsa-out.raw";
const int kRate = 44100;

std::vector<int16_t> MakeTone(int frequency, int samples)
{
    std::vector<int16_t> tone(samples);
    for (int i = 0; i < samples; ++i)
        tone[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * frequency * i / kRate));
    return tone;
}

std::vector<int16_t> ReadCapture()
{
    std::vector<int16_t> samples;
    FILE* f = std::fopen(kCapturePath, "rb");
    if (!f)
        return samples;
    int16_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, sizeof(int16_t), 4096, f)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    std::fclose(f);
    return samples;
}

std::vector<int16_t> NonZero(const std::vector<int16_t>& samples)
{
    std::vector<int16_t> kept;
    for (int16_t sample : samples)
        if (sample != 0)
            kept.push_back(sample);
    return kept;
}

TEST(WaveOutCapture, PlayedToneLandsInTheCaptureFile)
{
    ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";

    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;

    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR,
              waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT));
    WaitForSingleObject(done, 0);  // the open notification

    std::vector<int16_t> tone = MakeTone(1000, kRate / 2);
    WAVEHDR header = {};
    header.lpData = reinterpret_cast<LPSTR>(tone.data());
    header.dwBufferLength = static_cast<DWORD>(tone.size() * sizeof(int16_t));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutPrepareHeader(device, &header, sizeof header));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, &header, sizeof header));

    // The device signals the event when the buffer has been played; the bound
    // only keeps a broken device from hanging the run.
    for (int i = 0; i < 100 && !(header.dwFlags & WHDR_DONE); ++i)
        WaitForSingleObject(done, 100);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    waveOutUnprepareHeader(device, &header, sizeof header);
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
    CloseHandle(done);

    // The capture holds the tone, possibly with runs of silence that Wine's
    // mixer writes when a busy machine lets its buffer run dry. Every
    // non-zero sample of the tone must arrive, in order and unchanged.
    std::vector<int16_t> captured = NonZero(ReadCapture());
    std::vector<int16_t> expected = NonZero(tone);
    ASSERT_EQ(expected.size(), captured.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(expected[i], captured[i]) << "at non-zero sample " << i;
}

}  // namespace
