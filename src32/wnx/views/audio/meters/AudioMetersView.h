// The audio meters view: one level bar per audio channel of the sound card
// (inputs or outputs) with a held peak read-out, the free space on the
// audio data disk, an input test and Close. While the transport runs the
// meters update on a fast timer; stopped they idle at one pass in 5 s.
#pragma once

#include <cstdint>
#include <vector>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/views/audio/meters/AudioMeterBar.h"
#include "util/schedule/ScheduleClient.h"

extern const char kAudioMetersClass[]; // "AM.1"
// The one meters window; null while it is closed.
extern HWND AudioMetersWindow;

class CAudioMetersViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

CAudioMetersViewFactory& GetAudioMetersViewFactory();

// Bits of UpdateMetersForTransport's code.
enum : unsigned
{
    kMetersEndTest = 0x01,
    kMetersStopped = 0x02,
    kMetersEnableTest = 0x04,
    kMetersDisableTest = 0x08,
    kMetersRecording = 0x10,
    kMetersPlaying = 0x20
};

// Tells the meters window that the transport starts or stops; nothing when
// the window is closed.
void UpdateMetersForTransport(unsigned code);

// The saved state: the window's placement and the inputs/outputs choice.
#pragma pack(push, 4)
struct AudioMetersRecord
{
    WINDOWPLACEMENT placement;
    int32_t showOutputs;
};
#pragma pack(pop)
static_assert(sizeof(AudioMetersRecord) == 48, "the meters record is 48 bytes");

class CAudioMetersView : public CBaseWindow, public CAppView, public IScheduleClient
{
public:
    explicit CAudioMetersView(HWND window);
    ~CAudioMetersView() override;

    // CAppView
    CAppViewFactory* GetFactory() override { return &GetAudioMetersViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return 322; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    // One update pass on a device context of the window.
    int OnScheduleTick() override;

    int Setup();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void StartInputTest();
    void StopInputTest();
    void StartMetering();
    void StopMetering();
    // Ends the test and metering (song closed, session ending, closing).
    void EndAll();

    bool IsTesting() const { return m_testing; }
    bool IsMetering() const { return m_metering; }
    bool ShowsOutputs() const { return m_showOutputs; }
    int ChannelCount() const { return static_cast<int>(m_bars.size()); }
    const MeterBarState& Bar(int channel) const { return m_bars[channel]; }
    UINT_PTR TimerResult() const { return m_timer; }
    // The fast timer's period in milliseconds, from "AudioMeterFreq".
    static int FastPeriod();

private:
    void StartTimer(UINT period);
    void StopTimer();
    void DrawPass(HDC dc, bool full);
    void DrawScale(HDC dc);
    void DrawDiskSpace(HDC dc);
    void SetTitle(int suffixId);
    void OnCommand(int id, int code);
    void OnLeftButtonDown(int x, int y);
    RECT ChildRect(int id, int shrink) const;

    std::vector<MeterBarState> m_bars;
    std::vector<long> m_levels; // two per channel, as the engine fills them
    bool m_testing = false;
    bool m_metering = false;
    bool m_showOutputs = false;
    UINT_PTR m_timer = 0;
    DWORD m_lastDiskTime = 0;
};

// Reads the fast timer period ("AudioMeterFreq", at least 2 ms).
void ReadAudioMeterPeriod();

// The meters view of the open window, or null.
CAudioMetersView* GetAudioMetersView();
