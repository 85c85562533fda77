/*
 * Builds a single equalizer filter from the field table and applies it to the gathered clips. The
 * page or a script fills g_audParamEqFields, BuildBand turns the values into filter parameters and
 * Process runs them. LimitEdges has to come before either source of values, because the upper
 * limit of both frequencies depends on the current sample rate.
 */
#include "src32/wnx/edit/audio/CmdAudParamEq.h"

#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/edit/audio/AudioCommandPage.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The frequency maxima here are only starting values, which LimitEdges replaces. The table
// outlives the command, so the page opens with the values last used.
DialogField g_audParamEqFields[CCmdAudParamEq::FieldCount] = {
    {IDC_AUDCMD_PEQ_F1, Unsigned16, 2000, 1, 32767}, {IDC_AUDCMD_PEQ_F2, Unsigned16, 4000, 1, 32767},
    {IDC_AUDCMD_PEQ_QUALITY, Unsigned16, 2, 1, 200}, {IDC_AUDCMD_PEQ_HIGH_PASS, Radio, 0, IDC_AUDCMD_PEQ_HIGH_PASS, IDC_AUDCMD_PEQ_BAND_STOP},
    {IDC_AUDCMD_PEQ_GAIN, Integer, 0, -32768, 32767}, {IDC_AUDCMD_PEQ_CUT, Integer, -96, -32768, 32767}};

HWND g_audParamEqPage = nullptr;

// The edges go up to half the sample rate.
void LimitEdges()
{
    // At 44100 Hz both edges may go up to 22050.
    const int nyquist = static_cast<int>(CAudTransport::GetSampleRate() / 2);
    g_audParamEqFields[CCmdAudParamEq::FieldF1].max = nyquist;
    g_audParamEqFields[CCmdAudParamEq::FieldF2].max = nyquist;
}

// F2 is an edge only of band-pass and band-stop filters.
void EnableF2(HWND page, bool enable)
{
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_PEQ_F2_LABEL), enable);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_PEQ_F2), enable);
}

} // namespace

DialogField* CCmdAudParamEq::GetFields()
{
    return g_audParamEqFields;
}

const char* CCmdAudParamEq::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_PARAM_EQ_NAME);
}

INT_PTR CALLBACK CCmdAudParamEq::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
            g_audParamEqPage = page;
            // Type values 0 and 1 are the high-pass and low-pass filters, which have one edge; the
            // values above 1 use F2 as well.
            EnableF2(page, g_audParamEqFields[FieldType].value > 1);
            return result;
        }
        // The range test needs the radio buttons' IDs to be consecutive. The buttons themselves
        // are asked here, not the field, and the click still goes on to the common handler.
        if (message == WM_COMMAND && LOWORD(wParam) >= IDC_AUDCMD_PEQ_HIGH_PASS &&
            LOWORD(wParam) <= IDC_AUDCMD_PEQ_BAND_STOP && HIWORD(wParam) == BN_CLICKED)
            EnableF2(page, !IsDlgButtonChecked(page, IDC_AUDCMD_PEQ_HIGH_PASS) &&
                               !IsDlgButtonChecked(page, IDC_AUDCMD_PEQ_LOW_PASS));
        if (message == WM_DESTROY && g_audParamEqPage == page)
            g_audParamEqPage = nullptr;
        return CommonDlgHandler(page, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

int CCmdAudParamEq::AfterLoad()
{
    // A loaded preset can change the filter type while the page is open, so F2 is enabled or
    // disabled again.
    if (g_audParamEqPage && IsWindow(g_audParamEqPage))
        EnableF2(g_audParamEqPage, g_audParamEqFields[FieldType].value > 1);
    return 1;
}

bool CCmdAudParamEq::Prompt(CSelection* selection)
{
    LimitEdges();
    if (!ShowAudioCommandPage(this, this, "ParamEQ", g_audParamEqFields, FieldCount, PageProc))
        return false;
    RecordQslCommand(g_audParamEqFields, FieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdAudParamEq::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    // The limits are set first, so that the script's values meet those of the current sample rate.
    // The script gets an empty value whether or not Execute succeeds.
    LimitEdges();
    FillFieldsFromArgs(args, g_audParamEqFields, FieldCount);
    Execute(selection);
    return QslEmptyValue();
}

// bands must hold two entries: the filter and the cleared one that ends the list.
void CCmdAudParamEq::BuildBand(AudEqParams* bands)
{
    bands[0].family = AudEqFamilyChebyshev;
    // The radio value is passed on unchanged, so the order of the buttons must match the engine's
    // band type numbers.
    bands[0].bandType = static_cast<long>(g_audParamEqFields[FieldType].value);
    bands[0].frequency1 = static_cast<long>(g_audParamEqFields[FieldF1].value);
    // F2 is passed for each type, even when the page has it disabled.
    bands[0].frequency2 = static_cast<long>(g_audParamEqFields[FieldF2].value);
    bands[0].sections = static_cast<long>(g_audParamEqFields[FieldQuality].value);
    bands[0].passGainDb = static_cast<long>(g_audParamEqFields[FieldGain].value);
    bands[0].stopGainDb = static_cast<long>(g_audParamEqFields[FieldCut].value);
    bands[1] = AudEqParams{};
}

bool CCmdAudParamEq::Process()
{
    AudEqParams bands[2];
    BuildBand(bands);
    CAudFxEq eq(bands);
    // When Apply fails, the result of AudioErrorReport decides whether the command still counts as
    // done.
    if (!eq.Apply(m_gathered, 1, m_fromSample, m_thruSample))
        return AudioErrorReport() != 0;
    return true;
}
