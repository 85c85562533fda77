// The wave core object of WaveBridge16.DLL: each operation runs in the
// 16-bit wave core through the thunk layer. The bridge turns the 16:16
// addresses the 16-bit core hands out into flat pointers, and builds the
// flat views of each buffer set that the driver reads.
#pragma once

#include "audio/mmdriver/core/WaveCore.h"
#include "bridges/thunk/ThunkLayer.h"

extern "C" ThunkData32 thk_ThunkData32;

class WaveCoreBridge final : public IWaveCore
{
public:
    int Init() override;
    int Term() override;
    WaveBufferSet* AllocBufferSet(int count, long bytes) override;
    void FreeBufferSet(WaveBufferSet* set) override;
    WAVEFORMATEX* GetFormat() override;
    WaveSyncBlock* GetSyncBlock() override;
    WaveControllerTable* GetControllers() override;
    CAudCoreAdvise* GetCoreAdvise() override;
    void SetController(int index, DWORD message) override;
    long MeasureDmaFill(WaveBufferSet* set) override;

    MMRESULT OutOpen(WaveBufferSet* set, UINT device, DWORD flags) override;
    MMRESULT OutClose(WaveBufferSet* set) override;
    MMRESULT OutPrepare(WaveBufferSet* set, int i) override;
    MMRESULT OutUnprepare(WaveBufferSet* set, int i) override;
    MMRESULT OutWrite(WaveBufferSet* set, int i) override;
    MMRESULT OutPause(WaveBufferSet* set) override;
    MMRESULT OutRestart(WaveBufferSet* set) override;
    MMRESULT OutReset(WaveBufferSet* set) override;
    MMRESULT OutGetPosition(WaveBufferSet* set, DWORD* samples) override;

    MMRESULT InOpen(WaveBufferSet* set, UINT device, DWORD flags) override;
    MMRESULT InClose(WaveBufferSet* set) override;
    MMRESULT InPrepare(WaveBufferSet* set, int i) override;
    MMRESULT InUnprepare(WaveBufferSet* set, int i) override;
    MMRESULT InAddBuffer(WaveBufferSet* set, int i) override;
    MMRESULT InStart(WaveBufferSet* set) override;
    MMRESULT InStop(WaveBufferSet* set) override;
    MMRESULT InReset(WaveBufferSet* set) override;
    MMRESULT InGetPosition(WaveBufferSet* set, DWORD* samples) override;

    // Not routines of the 16-bit core: the controller goes to the
    // controller routine, the start request into the mapped sync block.
    void SetChannelController(int index, DWORD message) override;
    void RequestStart() override;
};
