// The fixture of the audio view's tests: the shell's sandbox, a frame with
// a new song at 480 ticks a quarter, a view that hands the audio view its
// tracks as the active view, the audio engine's data and picture folders
// named after the process, and clips over wave files made here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/pictures/WaveClipSource.h"
#include "src32/wnx/views/tests/TrackSourceView.h"
#include "tests/support/files/RemoveTestFolder.h"

// Builds the surroundings an audio view needs for a test and takes them down in dependency order.
// SetUp saves the shell hooks and the engine's folder settings, which are shared by the whole
// process, before it changes them, and TearDown puts them back. A test first fills the song
// through AddClip or Track. Open then passes the chosen tracks to m_source, from which the view
// factory gets them through the active view window. Pictures are rendered apart from the window's
// drawing, so a test that compares pixels calls WaitForPictures first.
class AudioViewFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_savedHooks = GetShellHooks();
        // The dialog toolkit's error boxes are recorded like message boxes.
        GetShellHooks().errorBox = [](HWND, const char* text) { s_boxes.push_back({text, "", MB_OK}); };
        ClearUndoHistory();
        RegisterControlClasses();
        m_frame.reset(new CEditTestFrame);
        m_frame->m_song->SetPPQ(480);
        // The dialogs' time fields read and write times of this song.
        SetValueSong(m_frame->m_song);
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_folder = std::string(temp) + "AudioView-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        // Saved ahead of the assertions below: a failed one leaves SetUp, but TearDown still runs
        // and copies these back.
        memcpy(m_savedData, theAudCfg.m_szDataDir, sizeof m_savedData);
        memcpy(m_savedPictures, theAudCfg.m_szPictureDir, sizeof m_savedPictures);
        lstrcpynA(theAudCfg.m_szDataDir, m_folder.c_str(), CAudConfig::FolderSize);
        lstrcpynA(theAudCfg.m_szPictureDir, m_folder.c_str(), CAudConfig::FolderSize);
        ASSERT_TRUE(GetAudioViewFactory().RegisterClasses());
        ASSERT_TRUE(GetAudioViewFactory().Init());
        WNDCLASSA wc = {};
        // A window class lasts as long as the process, so only the first test registers it and
        // later ones find it here.
        if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "AudioViewTestSource", &wc))
        {
            wc.lpfnWndProc = SourceProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "AudioViewTestSource";
            ::RegisterClassA(&wc);
        }
        m_source.window = ::CreateWindowA("AudioViewTestSource", "", WS_CHILD, 0, 0, 1, 1, m_frame->m_frame, nullptr,
                                          ::GetModuleHandleA(nullptr), nullptr);
        SourceView() = &m_source;
        ActiveViewWindow = m_source.window;
    }
    void TearDown() override
    {
        // An empty name means SetUp never got as far as saving the folder settings, so there is
        // nothing valid to copy back.
        if (m_folder.empty())
        {
            GetShellHooks() = m_savedHooks;
            ShellSandbox::TearDown();
            return;
        }
        // The loop walks a copy, because a view may leave the open list while it is being
        // destroyed.
        for (CAudioView* view : std::vector<CAudioView*>(OpenAudioViews.begin(), OpenAudioViews.end()))
            ::DestroyWindow(view->GetHwnd());
        ActiveViewWindow = nullptr;
        SourceView() = nullptr;
        // Undo steps and the dialogs' value song can refer to the song, so both are dropped before
        // the frame goes.
        ClearUndoHistory();
        SetValueSong(nullptr);
        m_frame.reset();
        CFileRef::OnExit();
        memcpy(theAudCfg.m_szDataDir, m_savedData, sizeof m_savedData);
        memcpy(theAudCfg.m_szPictureDir, m_savedPictures, sizeof m_savedPictures);
        RemoveTestFolder(m_folder);
        GetShellHooks() = m_savedHooks;
        ShellSandbox::TearDown();
    }

    // Each call writes a new file (in1.wav, in2.wav and so on). The caller must hand the clip to a
    // CEvent, which frees it.
    CAudEvent* MakeClip(const Samples& samples)
    {
        const std::string path = m_folder + "\\in" + std::to_string(++m_files) + ".wav";
        EXPECT_TRUE(PictureTestWriteWave(path, samples));
        CRegion region;
        CAudEvent* clip = CAudEvent::Create();
        EXPECT_EQ(1, region.Init(path.c_str()));
        EXPECT_EQ(1, CAudEventImp::AllocImp(clip->GetImpRef()));
        EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        return clip;
    }

    // Creates the track if the song has none under this number, so repeated calls with one number
    // give the same track.
    CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        if (!m_frame->m_song->GetTracks()->Lookup(number, &track) || !track)
            track = CTrack::Create(m_frame->m_song, number);
        return track;
    }

    // The start is in samples: 44100 is one second in at that rate. Each call adds a new stream to
    // the track, even if it already has one.
    CAudEvent* AddClip(int number, long start, const Samples& samples, const char* name = "")
    {
        CTrack* track = Track(number);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        CAudEvent* clip = MakeClip(samples);
        clip->SetDescription(name);
        CEvent event(clip);
        event.SetStartSample(m_frame->m_song, start);
        EXPECT_TRUE(stream->Append(event));
        // The stream holds a copy of the event with a clip of its own; the
        // event here frees its clip when it goes, so the stored one is what
        // a test may keep.
        long time = 0;
        return stream->GetRefAt(stream->GetLength() - 1, &time).GetAudEvent();
    }

    // ActiveViewWindow must name the source's window at this point; a test that closed a view sets
    // it again first. The fixed size keeps pixel positions the same from test to test.
    CAudioView* Open(std::initializer_list<int> numbers)
    {
        m_source.tracks.clear();
        for (int n : numbers)
            m_source.tracks.push_back(Track(n));
        // Null if the factory gives no view or one of another type, so callers check the result.
        auto* view = dynamic_cast<CAudioView*>(GetAudioViewFactory().CreateOrActivate());
        if (view)
        {
            ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
            ::MoveWindow(view->GetHwnd(), 0, 0, 760, 420, TRUE);
            ::UpdateWindow(view->GetHwnd());
        }
        return view;
    }

    // Waits (bounded) until the engine has rendered every pending picture.
    static void WaitForPictures(CAudioView* view)
    {
        // At most 3000 rounds of 2 ms, so roughly six seconds or somewhat more.
        for (int i = 0; i < 3000 && view->m_pending.IsActive(); ++i)
        {
            ::Sleep(2);
            // No messages are pumped in this loop, so the view's timer handler is called directly.
            view->OnTimer(1);
        }
        ::UpdateWindow(view->m_wave);
    }

    const std::string& Folder() const { return m_folder; }
    CSeq* Song() const { return m_frame->m_song; }

    ShellHooks m_savedHooks;
    std::unique_ptr<CEditTestFrame> m_frame;
    TrackSourceView m_source;
    std::string m_folder;
    char m_savedData[CAudConfig::FolderSize];
    char m_savedPictures[CAudConfig::FolderSize];
    int m_files = 0;
};

