// The audio commands on clips of waves made by sox. The host step
// audio-commands-sox.sh makes the inputs, names their folder in
// VLW_EDIT_AUDIO_SOX, and measures the clips written back here with sox
// and numpy (elsewhere these tests skip).
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdlib>
#include <fstream>

#include "audio/engine/cliport/ClipStretch.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/audio/CmdAudExtractTiming.h"
#include "src32/wnx/edit/audio/CmdAudPitchDetect.h"
#include "src32/wnx/edit/tests/audio/PitchServerDouble.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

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
    Samples Load(const std::string& name, size_t length = 44100)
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
        EXPECT_EQ(samples.size(), length);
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

    // A text file of lines for the host step.
    void WriteLines(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream file(m_sox + "\\" + name, std::ios::binary);
        for (const std::string& line : lines)
            file << line << "\n";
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

// Extract Timing of sox's clicks half a second apart, with quarter pulses
// in 4/4: the pulses and the tempo map go to the host step, which finds
// the clicks itself in numpy and checks tempo 12000 a quarter apart.
TEST_F(AudioSox, ExtractTimingOfClicks)
{
    Load("clicks.wav", 187425);
    CCmdAudExtractTiming* command = new CCmdAudExtractTiming;
    command->RunFromScript(sel, CScriptArgVector({ScriptValue::OfText("timing"), ScriptValue::OfNumber(25),
                                                  ScriptValue::OfNumber(120), ScriptValue::OfNumber(0),
                                                  ScriptValue::OfNumber(3), ScriptValue::OfNumber(1),
                                                  ScriptValue::OfNumber(42), ScriptValue::OfNumber(1),
                                                  ScriptValue::OfNumber(0), ScriptValue::OfNumber(127)}));
    ASSERT_EQ(command->GetState(), CCommand::StateDone);
    std::vector<std::string> pulses, tempos;
    for (const auto& pulse : command->GetPulses())
        pulses.push_back(std::to_string(pulse.first));
    CTempoMap* map = frame.m_song->GetTempoMap();
    for (int i = 0; i < map->GetLength(); ++i)
        tempos.push_back(std::to_string(map->GetAt(i).GetTime()) + " " + std::to_string(map->GetAt(i).GetBPM()));
    ASSERT_TRUE(AddUndoAction(command));
    WriteLines("timing-pulses.txt", pulses);
    WriteLines("timing-tempos.txt", tempos);
    ClearClipboardSong();
}

// Pitch Detection of sox's 440 Hz sine and of its glide up a semitone:
// the notes (time, key, duration) and the wheel values go to the host
// step, which measures the waves' frequencies in numpy.
class AudioSoxPitch : public AudioSox
{
protected:
    void Detect(const std::string& name)
    {
        CPitchServerDouble server;
        CClipStretch::SetServer(static_cast<IVariTimeStretch*>(&server));
        Load(name + ".wav");
        CCmdAudPitchDetect* command = new CCmdAudPitchDetect;
        command->RunFromScript(sel, CScriptArgVector({ScriptValue::OfText("pitch"), ScriptValue::OfNumber(45),
                                                      ScriptValue::OfNumber(93), ScriptValue::OfNumber(85),
                                                      ScriptValue::OfNumber(15), ScriptValue::OfNumber(2),
                                                      ScriptValue::OfNumber(1), ScriptValue::OfNumber(3)}));
        CClipStretch::SetServer(nullptr);
        ASSERT_EQ(command->GetState(), CCommand::StateDone);
        ASSERT_TRUE(AddUndoAction(command));
        CTrack* track = nullptr;
        ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &track) && track);
        std::vector<std::string> notes, wheels;
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent& event = stream->GetAt(i);
                if (event.GetType() == CEvent::Note)
                    notes.push_back(std::to_string(event.GetTime()) + " " + std::to_string(event.GetKey()) + " " +
                                    std::to_string(event.GetDur()));
                else if (event.GetType() == CEvent::Wheel)
                    wheels.push_back(std::to_string(event.GetTime()) + " " + std::to_string(event.GetWheel()));
            }
        }
        WriteLines(name + "-notes.txt", notes);
        WriteLines(name + "-wheels.txt", wheels);
    }
};

TEST_F(AudioSoxPitch, Sine)
{
    Detect("sine");
}

TEST_F(AudioSoxPitch, Glide)
{
    Detect("glide");
}

} // namespace
