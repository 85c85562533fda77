// A stand-in for the outside time-stretch server, for the pitch analysis
// only: it keeps the samples the engine feeds it and, when the run
// finishes, reports one pitch per 512 samples, found by normalised
// autocorrelation over 2048 samples between the lowest and the highest
// frequency it was given.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/engine/cliport/TimeStretchServer.h"

// Gathers 16-bit samples between Start and Finish, then runs the whole analysis inside Finish.
// Start empties the buffer, Process appends to it, and Finish slides a window over it, asks
// pitchAt for each position and passes the answer to the sink. The rate and the frequency limits
// must be set before Finish, since pitchAt turns them into the range of lags it searches. No
// stretched audio comes out: Process and Drain both report zero samples produced.
class CPitchServerDouble : public IVariTimeStretch, public IVariTimeStretchProcess
{
public:
    enum { Frame = 2048, Hop = 512 };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // The two bases have separate vtables, so each cast must pick the base that matches the
        // requested interface.
        if (iid == IID_IUnknown || iid == IID_IVariTimeStretch)
            *object = static_cast<IVariTimeStretch*>(this);
        else if (iid == IID_IVariTimeStretchProcess)
            *object = static_cast<IVariTimeStretchProcess*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // The counts are constants and Release deletes nothing, so the object's lifetime belongs to
    // whoever created it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SetMaterial(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTimeRatio(double) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetPitchRatio(double) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetLink(IVariTimeStretch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMode(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetDetectParams(double lowest, double highest) override
    {
        m_lowest = lowest;
        m_highest = highest;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPitchAdviseSink(IPitchAdviseSink* sink) override
    {
        // Kept as a plain pointer without AddRef, so the sink must live until Finish has run.
        m_sink = sink;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetFormatTag(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetChannels(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) override
    {
        m_rate = rate;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBitsPerSample(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetBlockAlign(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetOutputSize(long input, long* output) override
    {
        *output = input;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Start(long, long, long) override
    {
        m_samples.clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Process(const void* input, long count, void*, long, long* produced) override
    {
        const int16_t* samples = static_cast<const int16_t*>(input);
        m_samples.insert(m_samples.end(), samples, samples + count);
        *produced = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drain(void*, long, long* produced) override
    {
        *produced = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Finish() override
    {
        // Only full windows are analysed: 4096 samples give five reports, at 0, 512, 1024, 1536
        // and 2048, and fewer than 2048 give none.
        for (size_t at = 0; m_sink && at + Frame <= m_samples.size(); at += Hop)
        {
            double confidence = 0;
            const double frequency = pitchAt(at, &confidence);
            m_sink->OnPitch(static_cast<long>(at), frequency, confidence);
            ++m_reports;
        }
        // The sink serves one run; another run reports nothing unless it is set again.
        m_sink = nullptr;
        return S_OK;
    }

    int Reports() const { return m_reports; }

private:
    double correlation(size_t at, int lag) const
    {
        double xy = 0, xx = 0, yy = 0;
        // Both samples of a pair stay inside the window, so a longer lag compares fewer pairs.
        for (int i = 0; i + lag < Frame; ++i)
        {
            const double x = m_samples[at + i], y = m_samples[at + i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        // Silence would divide by zero, so it counts as no correlation.
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }

    // The frequency of the shortest strong period (0 for none).
    double pitchAt(size_t at, double* confidence) const
    {
        // At 44100 Hz with limits of 50 and 2000, the lags run from 22 to 883.
        const int shortest = std::max(2, static_cast<int>(m_rate / m_highest));
        const int longest = std::min(Frame / 2, static_cast<int>(m_rate / m_lowest) + 1);
        // One extra lag at each end gives every candidate two neighbours for the peak test.
        std::vector<double> r(static_cast<size_t>(longest + 2), 0.0);
        double best = 0;
        for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        {
            r[static_cast<size_t>(lag)] = correlation(at, lag);
            if (lag >= shortest && lag <= longest)
                best = std::max(best, r[static_cast<size_t>(lag)]);
        }
        *confidence = 0;
        if (best <= 0.3)
            return 0;
        for (int lag = shortest; lag <= longest; ++lag)
        {
            const double a = r[static_cast<size_t>(lag - 1)], b = r[static_cast<size_t>(lag)],
                         c = r[static_cast<size_t>(lag + 1)];
            // Multiples of the true period correlate about as well, so the first peak near the
            // best wins: with 0.97 at lag 100 and 0.99 at lag 200, lag 100 passes 0.891 and gives
            // 441 Hz.
            if (b >= 0.9 * best && b >= a && b >= c)
            {
                const double bend = a - 2 * b + c;
                // The top of a parabola through the three points: 0.90, 0.98 and 0.94 shift the
                // lag by about 0.17.
                const double shift = bend != 0 ? 0.5 * (a - c) / bend : 0;
                *confidence = b;
                return m_rate / (lag + shift);
            }
        }
        // Reached when the strong values only climb towards a lag outside the range; confidence
        // stays 0.
        return 0;
    }

    IPitchAdviseSink* m_sink = nullptr;
    std::vector<int16_t> m_samples;
    double m_lowest = 50, m_highest = 2000;
    long m_rate = 44100;
    // Start does not reset this, so it adds up over runs.
    int m_reports = 0;
};
