// CReverbEngine: the reverberator of the effect: optional early reflections,
// six parallel damped combs, two series all-passes, an equaliser on the wet
// signal and a saturating wet/dry mix over mono 16-bit blocks processed in
// place. It computes either in 32-bit floats or in 16.16 fixed point,
// chosen once per engine; both paths share one structure.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "plugins/effectrix/Reverb/AllpassFilter.h"
#include "plugins/effectrix/Reverb/CombFilter.h"
#include "plugins/effectrix/Reverb/EarlyReflections.h"

class CReverbEngine
{
public:
    enum { PresetCount = 8 };

    // An engine on the path that QFX.INI selects, with preset 0 built for
    // 44100 Hz; null without memory.
    static CReverbEngine* Create();
    // The same on the given path (nonzero: float).
    static CReverbEngine* Create(int bFloatingPoint);
    static void Destroy(CReverbEngine* engine);
    virtual ~CReverbEngine();

    // The stream's samples per second; an unchanged rate gives 1 at once,
    // else the filters are rebuilt for it: 1 on success, 0 when the rebuild
    // failed (the rate stays stored, and Process fails until a rebuild
    // succeeds).
    int SetSampleRate(const WAVEFORMATEX* format);
    // One of the eight built-in rooms (0..7): its reflections, decay, gains
    // and equaliser; E_INVALIDARG (nothing changed) for any other index.
    HRESULT SetPreset(int index);
    // Linear gains of the reverberated and the untouched signal, from the
    // next block on.
    HRESULT SetWetGain(double gain);
    HRESULT SetDryGain(double gain);
    // The time in seconds the combs take to decay; rebuilds the combs only.
    // A decay outside ShortestDecay..LongestDecay, or one that is not a
    // number, is refused with E_INVALIDARG and changes nothing; a rebuild
    // that fails (no memory) keeps the decay before and reports its error.
    HRESULT SetDecay(double seconds);
    // The decays the combs can take. Below the shortest the combs' feedback
    // 1 - 0.366 / decay nears -1 (past 0.183 s it passes it): they ring at
    // the top of the band instead of decaying, and then grow without bound;
    // the shortest is the one the Reverb page offers. Beyond the longest the
    // loop gain rounds to 1 at some rates and the tails outgrow their
    // counters.
    static const double ShortestDecay;
    static const double LongestDecay;
    static bool IsApplicableDecay(double seconds);
    // Clears every memory and restarts the tail; 1.
    int Reset();
    // One block in place; 1, or 0 (block untouched) when a work buffer
    // cannot be had or an element is invalid.
    int Process(short* samples, int count);
    // Up to capacity samples of tail after the input ended: the early
    // reflections' first, then the combs', then each all-pass's. 1 with the
    // count while tail remains; 0 with 0 when it is exhausted or on failure
    // (the block is then silent).
    int GetTail(short* samples, int capacity, int* produced);

    int IsFloatingPoint() const { return m_bFloatingPoint; }
    int GetPreset() const { return m_nPreset; }
    int GetSampleRate() const { return m_nSampleRate; }
    double GetDecay() const { return m_dDecay; }
    double GetWetGain() const { return m_dWetGain; }
    double GetDryGain() const { return m_dDryGain; }
    const CCombFilter& GetComb(int i) const { return m_aCombs[i]; }
    const CAllpassFilter* GetAllpass(int i) const { return m_apAllpass[i]; }
    const CEarlyReflections* GetEarlyReflections() const { return m_pEarly; }
    int GetEqualiserSectionCount() const { return m_nEqSections; }

    // The comb delays in milliseconds, longest first, and the all-passes'.
    static const int CombDelayMs[CCombFilter::CombCount];
    static const int AllpassDelayMs[2];

private:
    explicit CReverbEngine(int bFloatingPoint);
    CReverbEngine(const CReverbEngine&) = delete;
    CReverbEngine& operator=(const CReverbEngine&) = delete;

    HRESULT Rebuild();
    HRESULT BuildEqualiser();
    HRESULT BuildEarlyReflections();
    HRESULT BuildAllpasses();
    HRESULT BuildCombs();
    void FreeEqualiser();
    int EnsureWorkBuffers(int count);
    void FreeWorkBuffers();
    int ElementsValid() const;
    int Bypassed() const { return m_dWetGain == 0 && m_dDryGain == 1.0; }

    // The block and the tail on each path (Fixed/ and Float/).
    void RunBlockFixed(short* samples, int count);
    void RunBlockFloat(short* samples, int count);
    int RunTailFixed(short* samples, int capacity);
    int RunTailFloat(short* samples, int capacity);
    template <class Arith> void RunBlock(short* samples, int count);
    template <class Arith> int RunTail(short* samples, int capacity);
    // The wet cells through the equaliser and the mix with the incoming
    // samples of block, written over them; scratch is the other work buffer.
    void MixWet(int32_t* wet, void* scratch, short* block, int count);
    void MixWet(float* wet, void* scratch, short* block, int count);

    int m_nPreset;
    double m_dEarlyType;      // 0 none, exactly 1 six taps, else eighteen
    double m_dWetGain;
    double m_dDryGain;
    double m_dLowPass;        // Hz; in use when 0 <= corner < rate / 2
    double m_dHighPass;
    double m_dUnread;         // the preset's seventh value, kept as given
    double m_dDecay;          // seconds
    int m_nSampleRate;
    CAllpassFilter* m_apAllpass[2];
    CCombFilter m_aCombs[CCombFilter::CombCount];
    CEarlyReflections* m_pEarly;
    void* m_pWorkA;
    void* m_pWorkB;
    int m_nWorkCapacity;
    void* m_pEq;              // sections of 7 cells: IIR (fixed) or float
    int m_nEqSections;
    int m_nTailAllpass;       // the all-pass draining its tail; 2 when done
    int m_bCombsDrained;
    int m_bFloatingPoint;
};
