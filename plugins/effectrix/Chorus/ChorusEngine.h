// CChorusEngine: the chorus of the effect, a delay line with feedback over
// mono 16-bit samples in fixed point, whose read position a sine LFO moves
// around its centre (read with linear interpolation); the output mixes the
// dry input with the delayed signal. After the input ends it rings on until
// the feedback has died away.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "plugins/effectrix/Chorus/ChorusLfo.h"

class CChorusEngine
{
public:
    enum { MaxDepthSamples = 0x7FFF };

    // 44100 Hz; delay 50 ms, dry 1.0, wet 0.5, feedback 0.25, rate 0.5 Hz,
    // depth 5 ms, applied in this order.
    CChorusEngine();
    ~CChorusEngine();

    // The format's samples per second; a new rate recomputes the delay,
    // depth and rate in samples. TRUE.
    BOOL SetSampleRate(const WAVEFORMATEX* format);
    // Clears the line, restarts the tail and puts the LFO at the phase of
    // the position last given. TRUE.
    BOOL Reset();
    // The centre delay in milliseconds: E_INVALIDARG under one sample (or
    // not a number), E_OUTOFMEMORY when the line cannot grow; else S_OK.
    HRESULT SetDelay(double milliseconds);
    // The swing of the LFO in milliseconds: E_INVALIDARG for a negative
    // sample count or one above 32767, E_OUTOFMEMORY as SetDelay.
    HRESULT SetDepth(double milliseconds);
    // The LFO's frequency; 0 (or a rate so high that a quarter period is
    // under one sample) turns the modulation off. S_OK.
    HRESULT SetRate(double hertz);
    HRESULT SetFeedback(double factor);
    HRESULT SetWetGain(double factor);
    HRESULT SetDryGain(double factor);
    // Ties the LFO's phase to a sample position of the material (an
    // offline pass starting at start), so that two passes over the same
    // material sound the same. TRUE.
    BOOL SetLfoPosition(int pass, long start, long length);
    // count samples in place; FALSE without a delay line.
    BOOL Process(short* samples, int count);
    // Up to capacity samples of the ring with silence as input; TRUE while
    // it writes some.
    BOOL GetTail(short* samples, int capacity, int* written);

    int GetSampleRate() const { return m_nSampleRate; }
    int GetDelaySamples() const { return m_nDelaySamples; }
    int GetDepthSamples() const { return m_nDepthSamples; }
    int GetTotalDelay() const { return m_nTotalDelay; }
    int GetLineLength() const { return m_nLength; }
    int GetTailLength() const { return m_nTailLength; }
    int GetTailRemaining() const { return m_nTailRemaining; }
    int32_t GetWet() const { return m_nWet; }
    int32_t GetDry() const { return m_nDry; }
    int32_t GetFeedback() const { return m_nFeedback; }
    const CChorusLfo& GetLfo() const { return m_lfo; }

private:
    CChorusEngine(const CChorusEngine&) = delete;
    CChorusEngine& operator=(const CChorusEngine&) = delete;

    // Grows the line to the smallest power of two above delay + depth
    // samples (never shrinks it) and sets the total delay.
    HRESULT SizeLine();
    void ComputeTailLength();
    void ConfigureLfo();
    // The delayed sample for the current write index.
    int32_t Delayed() const;
    void Advance();

    double m_dDelay;       // ms
    double m_dDepth;       // ms
    double m_dRate;        // Hz
    double m_dFeedback;
    double m_dWet;
    double m_dDry;
    int m_nSampleRate;
    int32_t* m_pLine;
    int m_nLength;
    int m_nMask;
    int m_nWrite;
    int m_nDelaySamples;
    int m_nTotalDelay;
    int m_nDepthSamples;
    int32_t m_nWet;        // 16.16
    int32_t m_nDry;
    int32_t m_nFeedback;
    int m_nQuarter;        // Q
    CChorusLfo m_lfo;
    int64_t m_nPosition;   // the sample to which the LFO's phase is tied
    int m_nTailLength;
    int m_nTailRemaining;
};
