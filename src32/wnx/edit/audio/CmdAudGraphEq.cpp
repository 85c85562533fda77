/*
 * Turns ten band gains into one chain of equalizer filters and runs the page that sets them. The
 * gains live in two tables: g_bands, which the sliders change, and g_audGraphEqFields, which
 * BuildBands reads. BeforeSave copies the first into the second and AfterLoad copies back, so a
 * slider move counts in Process only once BeforeSave has run. Both tables share their band index
 * with kEdges, so the three must keep the same order.
 */
#include "src32/wnx/edit/audio/CmdAudGraphEq.h"

#include <commctrl.h>

#include <cstdio>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/edit/audio/AudioCommandPage.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/catalogue/PresetClassIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

struct Band
{
    int slider;
    int label;
    long gain; // dB
};

// The bands in order: their controls and the gain the page shows.
Band g_bands[CCmdAudGraphEq::BandCount] = {{206, 210, 0}, {207, 220, 0}, {208, 221, 0}, {209, 222, 0},
                                           {214, 223, 0}, {215, 224, 0}, {216, 225, 0}, {217, 226, 0},
                                           {218, 227, 0}, {219, 228, 0}};

// Band edges in Hz; 0 where a low- or high-pass band has no second edge.
const unsigned long kEdges[CCmdAudGraphEq::BandCount][2] = {
    {43, 0},      {43, 86},      {86, 172},      {172, 344},     {344, 689},
    {689, 1378}, {1378, 2756}, {2756, 5512}, {5512, 11025}, {11025, 0}};

// What presets store and Process reads: the gains. Kind 21 moves no value
// by itself; the page's procedure does.
DialogField g_audGraphEqFields[CCmdAudGraphEq::BandCount] = {
    {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24},
    {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24},
    {0, Custom, 0, -24, 24}, {0, Custom, 0, -24, 24}};

// The open page, or null; AfterLoad refreshes its controls through this handle.
HWND g_audGraphEqPage = nullptr;

void ShowGain(HWND page, const Band& band)
{
    char text[16];
    // Zero takes the plus sign too and shows as +0dB.
    std::snprintf(text, sizeof text, band.gain < 0 ? "%lddB" : "+%lddB", band.gain);
    SetDlgItemTextA(page, band.label, text);
}

// Slider positions run from 0 at +24 dB to 48 at -24 dB, so a position is 24 minus the gain: +6 dB
// sits at 18. A band with an edge above half the sample rate is disabled: at 11025 Hz the limit is
// 5512, so the band from 2756 to 5512 stays enabled and the two above it do not. Disabling leaves
// the stored gain as it is.
void InitPage(HWND page)
{
    const unsigned long nyquist = static_cast<unsigned long>(CAudTransport::GetSampleRate() / 2);
    for (const Band& band : g_bands)
    {
        const size_t i = static_cast<size_t>(&band - g_bands);
        const bool enabled = kEdges[i][0] <= nyquist && kEdges[i][1] <= nyquist;
        HWND slider = GetDlgItem(page, band.slider);
        SendMessageA(slider, TBM_SETRANGEMIN, FALSE, 0);
        SendMessageA(slider, TBM_SETRANGEMAX, FALSE, 48);
        SendMessageA(slider, TBM_SETLINESIZE, 0, 1);
        SendMessageA(slider, TBM_SETPAGESIZE, 0, 4);
        SendMessageA(slider, TBM_SETTICFREQ, 4, 0);
        SendMessageA(slider, TBM_SETPOS, TRUE, enabled ? 24 - band.gain : 24);
        ShowGain(page, band);
        EnableWindow(slider, enabled);
        EnableWindow(GetDlgItem(page, band.label), enabled);
    }
    g_audGraphEqPage = page;
}

void OnSlider(HWND page, HWND slider)
{
    const int id = GetDlgCtrlID(slider);
    for (Band& band : g_bands)
        if (band.slider == id)
        {
            band.gain = 24 - static_cast<long>(SendMessageA(slider, TBM_GETPOS, 0, 0));
            ShowGain(page, band);
        }
}

} // namespace

DialogField* CCmdAudGraphEq::GetFields()
{
    return g_audGraphEqFields;
}

INT_PTR CALLBACK CCmdAudGraphEq::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler goes first, so that InitPage has the last word on the sliders and
            // labels.
            const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
            InitPage(page);
            return result;
        }
        // lParam is the slider's handle; it is null when the message comes from a window's own
        // scroll bar.
        if (message == WM_VSCROLL && lParam)
        {
            OnSlider(page, reinterpret_cast<HWND>(lParam));
            return TRUE;
        }
        if (message == WM_DESTROY && g_audGraphEqPage == page)
            g_audGraphEqPage = nullptr;
        return CommonDlgHandler(page, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not leave a window procedure; FALSE reports the message as not
        // handled.
        return FALSE;
    }
}

const char* CCmdAudGraphEq::GetPresetClassId()
{
    return PRESET_CLASS_GRAPHIC_EQ;
}

int CCmdAudGraphEq::BeforeSave()
{
    for (int i = 0; i < BandCount; ++i)
        g_audGraphEqFields[i].value = g_bands[i].gain;
    return 1;
}

int CCmdAudGraphEq::AfterLoad()
{
    for (int i = 0; i < BandCount; ++i)
        g_bands[i].gain = static_cast<long>(g_audGraphEqFields[i].value);
    // With no page open only the gains change; the next WM_INITDIALOG shows them.
    if (g_audGraphEqPage && IsWindow(g_audGraphEqPage))
        InitPage(g_audGraphEqPage);
    return 1;
}

bool CCmdAudGraphEq::Prompt(CSelection* selection)
{
    if (!ShowAudioCommandPage(this, this, "GraphEQ", g_audGraphEqFields, BandCount, PageProc))
        return false;
    // The echo writes the gains as integers.
    for (DialogField& field : g_audGraphEqFields)
        field.kind = Integer;
    RecordQslCommand(g_audGraphEqFields, BandCount, GetScriptName());
    for (DialogField& field : g_audGraphEqFields)
        field.kind = Custom;
    return Execute(selection);
}

ScriptValue CCmdAudGraphEq::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    FillFieldsFromArgs(args, g_audGraphEqFields, BandCount);
    Execute(selection);
    return QslEmptyValue();
}

// Bands at 0 dB are skipped and the rest are packed from index 0, so bands needs room for
// BandCount + 1 entries. If only band 3 is set, to -6, bands[0] becomes a band-stop from 172 to
// 344 Hz with stop gain -6, bands[1] is the cleared end mark and the result is 1.
int CCmdAudGraphEq::BuildBands(AudEqParams* bands)
{
    int count = 0;
    for (int i = 0; i < BandCount; ++i)
    {
        const long gain = static_cast<long>(g_audGraphEqFields[i].value);
        if (gain == 0)
            continue;
        AudEqParams& band = bands[count++];
        band.family = AudEqFamilyButterworth;
        // The gain goes into the stop band while the pass band stays at 0 dB. A high-pass at 43 Hz
        // therefore changes what lies below 43 Hz, and a low-pass at 11025 Hz what lies above it.
        band.bandType = i == 0 ? AudEqHighPass : i == BandCount - 1 ? AudEqLowPass : AudEqBandStop;
        band.frequency1 = static_cast<long>(kEdges[i][0]);
        band.frequency2 = static_cast<long>(kEdges[i][1]);
        band.sections = i == 0 || i == BandCount - 1 ? 2 : 1;
        band.passGainDb = 0;
        band.stopGainDb = gain;
    }
    bands[count] = AudEqParams{};
    return count;
}

bool CCmdAudGraphEq::Process()
{
    AudEqParams bands[BandCount + 1];
    if (BuildBands(bands) == 0)
        return true;
    CAudFxEq eq(bands);
    if (!eq.Apply(m_gathered, 1, m_fromSample, m_thruSample))
        return AudioErrorReport() != 0;
    return true;
}
