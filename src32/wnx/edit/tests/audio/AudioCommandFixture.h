// The fixture of the audio command tests: a test frame with an empty song
// at 480 ticks per quarter note, one view and its selection, the audio
// engine's data and picture folders named after the process (the effects
// write their results there), and clips over wave files made here.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "tests/support/files/RemoveTestFolder.h"

typedef std::vector<int16_t> Samples;

// A sine of amplitude and period (in samples).
inline Samples SineSamples(long count, double amplitude, double period)
{
    Samples samples(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * 3.14159265358979 * i / period)));
    return samples;
}

struct ControlSearch
{
    int id;
    HWND found;
};

// A named callback, not a lambda: on 32-bit x86 the enumeration calls it
// with the stdcall convention, which a lambda cannot take.
inline BOOL CALLBACK FindControlChild(HWND child, LPARAM data)
{
    ControlSearch* s = reinterpret_cast<ControlSearch*>(data);
    if (GetDlgCtrlID(child) != s->id)
        return TRUE;
    s->found = child;
    return FALSE;
}

// The control of an id anywhere inside a window (a page inside a property
// frame included); null when none.
inline HWND FindControl(HWND top, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(top, FindControlChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class AudioCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearUndoHistory();
        frame.m_song->SetPPQ(480);
        view = frame.OpenView();
        ASSERT_NE(view, nullptr);
        sel = view->m_selection.get();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        m_folder = std::string(temp) + "EditAudio-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_folder.c_str(), nullptr);
        memcpy(m_savedData, theAudCfg.m_szDataDir, sizeof m_savedData);
        memcpy(m_savedPictures, theAudCfg.m_szPictureDir, sizeof m_savedPictures);
        lstrcpynA(theAudCfg.m_szDataDir, m_folder.c_str(), CAudConfig::FolderSize);
        lstrcpynA(theAudCfg.m_szPictureDir, m_folder.c_str(), CAudConfig::FolderSize);
    }
    void TearDown() override
    {
        // A test skipped before this fixture's SetUp made no folder: with an
        // empty name the clean-up below would empty the drive's root.
        if (m_folder.empty())
            return;
        ClearUndoHistory();
        // The song and its clips go before their files.
        if (view)
            frame.CloseView(view);
        view = nullptr;
        m_frame.reset();
        CFileRef::OnExit();
        memcpy(theAudCfg.m_szDataDir, m_savedData, sizeof m_savedData);
        memcpy(theAudCfg.m_szPictureDir, m_savedPictures, sizeof m_savedPictures);
        RemoveTestFolder(m_folder);
    }

    std::string DataPath(const std::string& name) const { return m_folder + "\\" + name; }
    const std::string& DataFolder() const { return m_folder; }

    // A new clip over a new wave file of samples.
    CAudEvent* MakeClip(const Samples& samples)
    {
        const std::string path = m_folder + "\\in" + std::to_string(++m_files) + ".wav";
        EXPECT_TRUE(PictureTestWriteWave(path, samples));
        return ClipOfFile(path);
    }

    // A new clip over the whole of a wave file.
    static CAudEvent* ClipOfFile(const std::string& path)
    {
        CRegion region;
        CAudEvent* clip = CAudEvent::Create();
        EXPECT_EQ(1, region.Init(path.c_str()));
        EXPECT_EQ(1, CAudEventImp::AllocImp(clip->GetImpRef()));
        EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        return clip;
    }

    // An audio event of samples at sample start, in a clip of its own on
    // the track (made when missing).
    CStream* AddClip(int number, long start, const Samples& samples)
    {
        CTrack* track = nullptr;
        if (!frame.m_song->GetTracks()->Lookup(number, &track) || !track)
            track = CTrack::Create(frame.m_song, number);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        CEvent event(MakeClip(samples));
        event.SetStartSample(frame.m_song, start);
        EXPECT_TRUE(stream->Append(event));
        sel->AddTrackToScope(number);
        return stream;
    }

    // Every track of the song selected over a wide range.
    void SelectEverything()
    {
        sel->SetTickRange(0, 200000);
        CIntToTrackPtrDict* tracks = frame.m_song->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
            sel->SelectTrack(tracks->GetAt(i)->GetTrackNumber(), 1);
    }

    static Samples ClipSamples(const CAudEvent* clip)
    {
        Samples samples(static_cast<size_t>(clip->GetDuration()));
        if (!samples.empty())
        {
            EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
        }
        return samples;
    }

    // (start sample, samples) of every audio event of a track, by start.
    std::vector<std::pair<long, Samples>> TrackAudio(int number)
    {
        std::vector<std::pair<long, Samples>> parts;
        CTrack* track = nullptr;
        if (!frame.m_song->GetTracks()->Lookup(number, &track) || !track)
            return parts;
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long start = 0;
                const CEvent& event = stream->GetRefAtSamples(i, &start, nullptr);
                if (event.GetType() == CEvent::Wave && event.GetAudEvent())
                    parts.emplace_back(start, ClipSamples(event.GetAudEvent()));
            }
        }
        std::sort(parts.begin(), parts.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return parts;
    }

    std::unique_ptr<CEditTestFrame> m_frame{new CEditTestFrame};
    CEditTestFrame& frame = *m_frame;
    CLoggingView* view = nullptr;
    CTrkEvtSelection* sel = nullptr;

private:
    std::string m_folder;
    char m_savedData[CAudConfig::FolderSize];
    char m_savedPictures[CAudConfig::FolderSize];
    int m_files = 0;
};
