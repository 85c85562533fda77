// The audio view's wave pane over 16 rows of clips: a full repaint with the
// view's picture cache emptied first (cold: every column read again from
// the engine's overview pictures) and with it filled (warm), and 100 one-
// line scrolls to the right, beside a plain loop drawing the same minimum
// and maximum columns from an array into the same device context, in one
// run. The ratios say what the pane adds to the bare line drawing: the
// cache lookups, the clip frames, labels and knobs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchClips.h"
#include "bench/views/BenchWindows.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/track/TrackView.h"
#include "src32/wnx/views/track/TrackViewFactory.h"

namespace {

const int kRows = 16;
// Ten seconds of audio a clip.
const long kClipSamples = 441000;

// A tone whose loudness swells and falls, different on every row.
std::vector<int16_t> RowSamples(int row)
{
    std::vector<int16_t> samples(static_cast<size_t>(kClipSamples));
    for (long i = 0; i < kClipSamples; ++i)
    {
        const double swell = 0.5 + 0.5 * std::sin(i * 6.2831853 / (44100.0 * (1 + row % 4)));
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(20000 * swell * std::sin(i * 6.2831853 / (90.0 + 7 * row)));
    }
    return samples;
}

bool AddClip(CSeq* song, int number, const std::string& path, const std::vector<int16_t>& samples)
{
    if (!WriteWave(path, samples.data(), static_cast<long>(samples.size())))
        return false;
    CTrack* track = CTrack::Create(song, number);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    CRegion region;
    CAudEvent* clip = CAudEvent::Create();
    if (region.Init(path.c_str()) != 1 || CAudEventImp::AllocImp(clip->GetImpRef()) != 1 ||
        clip->GetImp()->PasteRegion(region, 0) != 1)
        return false;
    CEvent event(clip);
    event.SetStartSample(song, 0);
    return stream->Append(event) != 0;
}

// The pane's columns of each row as (minimum, maximum) pairs, for the plain
// loop: the samples under each pixel column at the view's zoom.
std::vector<std::vector<std::pair<int16_t, int16_t>>> Columns(CAudioView* view, int width)
{
    std::vector<std::vector<std::pair<int16_t, int16_t>>> rows(kRows);
    for (int r = 0; r < kRows; ++r)
    {
        const std::vector<int16_t> samples = RowSamples(r);
        for (int x = 0; x < width; ++x)
        {
            const long a = view->m_time.PixelToUnit(x), b = std::min(kClipSamples, view->m_time.PixelToUnit(x + 1));
            int16_t lo = 32767, hi = -32768;
            for (long s = a; s < b; ++s)
            {
                lo = std::min(lo, samples[static_cast<size_t>(s)]);
                hi = std::max(hi, samples[static_cast<size_t>(s)]);
            }
            rows[static_cast<size_t>(r)].push_back({lo, hi});
        }
    }
    return rows;
}

} // namespace

int main()
{
    if (!StartViewBench())
        return 1;
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "BenchAudioWave-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, folder.c_str(), CAudConfig::FolderSize);
    std::vector<std::string> made;

    CurrentSeq = CSeq::Create();
    CurrentSeq->SetPPQ(480);
    for (int r = 0; r < kRows; ++r)
    {
        const std::string path = folder + "\\row" + std::to_string(r) + ".wav";
        made.push_back(path);
        if (!AddClip(CurrentSeq, r, path, RowSamples(r)))
        {
            std::printf("the clip of row %d could not be made\n", r);
            return 1;
        }
    }
    if (!CreateFrameWindow(SW_SHOWNORMAL, 0, 0, 1000, 740) || !GetTrackViewFactory().RegisterClasses() ||
        !GetTrackViewFactory().Init() || !TheTrackView || !GetAudioViewFactory().RegisterClasses() ||
        !GetAudioViewFactory().Init())
    {
        std::printf("the frame or the views could not be made\n");
        return 1;
    }
    ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
    // The audio view shows the track view's current and selected tracks.
    SelectAllTrackViewTracks(1);
    auto* view = dynamic_cast<CAudioView*>(GetAudioViewFactory().CreateOrActivate());
    if (!view || view->m_rowList.size() != static_cast<size_t>(kRows))
    {
        std::printf("the audio view did not show the %d rows\n", kRows);
        return 1;
    }
    ::SendMessageA(MdiClientWindow, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
    // Rows of 32 pixels, so that all 16 are in sight; 1024 samples a pixel.
    view->m_rows.SetRatio(1, 1024);
    view->m_rows.SetOrigin(0, false);
    view->m_time.SetRatio(1, 1024);
    view->m_cache.SetRatio(view->m_time.Num(), view->m_time.Den());
    view->m_time.SetOrigin(0, false);
    Pump();
    HWND wave = view->m_wave;
    auto repaint = [&] {
        ::InvalidateRect(wave, nullptr, TRUE);
        ::UpdateWindow(wave);
    };
    // The engine renders its overview pictures in the background: wait
    // (bounded) until every row has been drawn from them once.
    repaint();
    for (int i = 0; i < 5000 && view->m_pending.IsActive(); ++i)
    {
        ::Sleep(2);
        view->OnTimer(1);
    }
    repaint();
    if (view->m_pending.IsActive())
    {
        std::printf("the overview pictures were not ready\n");
        return 1;
    }
    RECT client = {};
    ::GetClientRect(wave, &client);

    const double warm = SecondsPerCall(repaint);
    const double cold = SecondsPerCall([&] {
        view->m_cache.Clear();
        repaint();
    });
    const double scrolls = TimeMs([&] {
        for (int i = 0; i < 100; ++i)
        {
            view->m_time.OnScroll(SB_LINERIGHT, 0);
            ::UpdateWindow(wave);
        }
    });
    view->m_time.SetOrigin(0, true);
    ::UpdateWindow(wave);

    // The same columns from an array, drawn as the pane draws them.
    const auto columns = Columns(view, client.right);
    const double plain = SecondsPerCall([&] {
        HDC dc = ::GetDC(wave);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (int r = 0; r < kRows; ++r)
        {
            const int top = view->m_rows.UnitToPixel(static_cast<long>(r) * 0x8000);
            const int h = view->m_rows.UnitToPixel(static_cast<long>(r + 1) * 0x8000) - top - 2;
            const int mid = top + h / 2;
            const auto& row = columns[static_cast<size_t>(r)];
            for (int x = 0; x < client.right; ++x)
            {
                const int lo = (row[static_cast<size_t>(x)].first * h) >> 16;
                const int hi = (row[static_cast<size_t>(x)].second * h) >> 16;
                if (x == 0)
                    ::MoveToEx(dc, x, mid - hi, nullptr);
                else
                    ::LineTo(dc, x, mid - hi);
                ::LineTo(dc, x, mid - lo);
            }
        }
        ::ReleaseDC(wave, dc);
    });

    std::printf("audio view wave pane, %d rows of clips, %ld x %ld pixels:\n", kRows, client.right, client.bottom);
    std::printf("  full repaint, cold picture cache: %.3f ms\n", cold * 1e3);
    std::printf("  full repaint, warm picture cache: %.3f ms\n", warm * 1e3);
    std::printf("  100 line scrolls:                 %.3f ms\n", scrolls);
    std::printf("plain min/max columns from an array: %.3f ms\n", plain * 1e3);
    std::printf("ratios: cold %.2f, warm %.2f, a scroll %.2f\n", plain > 0 ? cold / plain : 0.0,
                plain > 0 ? warm / plain : 0.0, plain > 0 ? scrolls / 100 / (plain * 1e3) : 0.0);

    ::DestroyWindow(FrameWindow);
    Pump();
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    CFileRef::OnExit();
    DeleteGdiObjects();
    // Only the files made here, by full path, then their folder.
    for (const std::string& path : made)
        ::DeleteFileA(path.c_str());
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = found.cFileName;
            if (name == "." || name == ".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            // The engine's overview pictures of the rows' files, made for
            // this run.
            const bool picture = name.compare(0, 3, "row") == 0 && name.size() > 4 &&
                                 lstrcmpiA(name.c_str() + name.size() - 4, ".WOV") == 0;
            if (!picture || !::DeleteFileA((folder + "\\" + name).c_str()))
                std::printf("left in the bench folder: %s\n", name.c_str());
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(folder.c_str());
    return 0;
}
