// The audio commands on clips of waves made by sox. The host step
// audio-commands-sox.sh makes the inputs, names their folder in
// VLW_EDIT_AUDIO_SOX, and measures the clips written back here with sox
// and numpy (elsewhere these tests skip).
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdlib>

#include "src32/wnx/edit/audio/CmdAudFade.h"
#include "src32/wnx/edit/audio/CmdAudGraphEq.h"
#include "src32/wnx/edit/audio/CmdAudLevel.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

class AudioSox : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("VLW_EDIT_AUDIO_SOX");
        if (!folder || !*folder)
            GTEST_SKIP() << "VLW_EDIT_AUDIO_SOX is not set: the ctest step edit.audio_sox runs these tests";
        m_sox = folder;
        AudioCommandTest::SetUp();
    }

    // A clip over the sox file name, alone on track 1, all selected.
    Samples Load(const std::string& name)
    {
        // The engine may delete a file it no longer refers to: the clip
        // refers to a copy in the fixture's folder.
        const std::string copy = DataPath("sox-" + name);
        EXPECT_TRUE(CopyFileA((m_sox + "\\" + name).c_str(), copy.c_str(), FALSE));
        CAudEvent* clip = ClipOfFile(copy);
        CTrack* track = CTrack::Create(frame.m_song, 1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        stream->Append(CEvent(clip));
        sel->AddTrackToScope(1);
        SelectEverything();
        const Samples samples = TrackAudio(1).at(0).second;
        EXPECT_EQ(samples.size(), 44100u);
        return samples;
    }

    bool Run(CCommand* command)
    {
        if (command->Execute(sel) && AddUndoAction(command))
            return true;
        delete command;
        return false;
    }

    // Writes track 1's clip for the host step.
    void Write(const std::string& name)
    {
        EXPECT_TRUE(PictureTestWriteWave(m_sox + "\\" + name, TrackAudio(1).at(0).second));
    }

    std::string m_sox;
};

TEST_F(AudioSox, LouderAndQuieter)
{
    const Samples sine = Load("sine.wav");
    ASSERT_TRUE(Run(new CCmdAudLouder));
    ASSERT_TRUE(Run(new CCmdAudSofter));
    Write("louder-quieter.wav");
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(TrackAudio(1).at(0).second, sine);
    ASSERT_TRUE(Run(new CCmdAudLouder));
    ASSERT_TRUE(Run(new CCmdAudLouder));
    Write("louder-twice.wav");
}

TEST_F(AudioSox, Reverse)
{
    Load("sine.wav");
    ASSERT_TRUE(Run(new CCmdAudReverse));
    Write("reversed.wav");
    ASSERT_TRUE(Run(new CCmdAudReverse));
    Write("reversed-twice.wav");
}

TEST_F(AudioSox, GraphicEq)
{
    DialogField* gains = CCmdAudGraphEq::GetFields();
    for (int i = 0; i < CCmdAudGraphEq::BandCount; ++i)
        gains[i].value = 0;
    Load("sweep.wav");
    ASSERT_TRUE(Run(new CCmdAudGraphEq));
    Write("eq-zero.wav");
    gains[5].value = -12;
    ASSERT_TRUE(Run(new CCmdAudGraphEq));
    gains[5].value = 0;
    Write("eq-1k.wav");
}

// The script form of Fade/Envelope with a linear fade in over the clip.
TEST_F(AudioSox, LinearFadeIn)
{
    Load("sine.wav");
    SetFadeShapeInUse(FadeKindEnvelope, AudFadeLinearIn);
    CCmdAudFade* fade = new CCmdAudFade;
    fade->RunFromScript(sel, CScriptArgVector({ScriptValue::OfText("fade")}));
    ASSERT_TRUE(fade->CanUndo());
    ASSERT_TRUE(AddUndoAction(fade));
    Write("fade-in.wav");
}

} // namespace
