// What a widget does when its value changes: one MIDI message, RPN/NRPN,
// system-exclusive message from a byte template, bank reference, lines of
// MCI text, command binding, script or track parameter change. Its numbers
// are panel formulas, so an action reads aliases, and aliases bound to its
// fields are written back when a matching message arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src32/wnx/panels/model/Dependent.h"

class CEvent;
class CTrack;
class CWidget;

// Action kinds besides the MIDI event types.
enum PanelActionKind
{
    ActionNone = 0,
    ActionMci = 3,
    ActionSysx = 8,
    ActionRpn = 96,
    ActionNrpn = 112,
    ActionNote = 144,
    ActionKeyAft = 160,
    ActionControl = 176,
    ActionPatch = 192,
    ActionChanAft = 208,
    ActionWheel = 224,
    ActionSysxBank = 240,
    ActionCommand = 257,
    ActionScript = 258,
    ActionNoOff = 259,
    ActionTrackParameter = 260
};

// Track parameters of ActionTrackParameter.
enum PanelTrackParameter
{
    TrackParamMute = 0,
    TrackParamArchive = 1,
    TrackParamSolo = 2,
    TrackParamArm = 3,
    TrackParamPort = 4,
    TrackParamChannel = 5,
    TrackParamVolume = 6,
    TrackParamPan = 7,
    TrackParamTimePlus = 8,
    TrackParamKeyPlus = 9,
    TrackParamVelPlus = 10
};

// The longest system-exclusive message a template sends, and the most
// elements a template keeps.
constexpr int kPanelSysxMax = 255;
constexpr int kPanelTemplateMax = 16384;
// The longest MCI text line.
constexpr int kPanelMciLineMax = 256;

class CAction : public CDependent
{
public:
    // Compile's results.
    enum
    {
        CompileOk = 0,
        CompileBadKind = 1,
        CompileBadChannel = 2,
        CompileBadData1 = 3,
        CompileBadData2 = 4
    };

    CAction(CPanelModel* panel, CWidget* owner);
    ~CAction() override;

    int GetDependentKind() const override { return KindAction; }
    int Commit(long now) override;
    int Describe(char* buffer, int size) override;

    int Compile(int kind, const char* channelText, const char* data1Text, const char* data2Text, uint32_t command,
                int trackParameter);
    void SetChannelText(const char* text, CDependent* node);
    void SetData1Text(const char* text, CDependent* node);
    void SetData2Text(const char* text, CDependent* node);
    const char* GetChannelText() const { return m_hasText[0] ? m_text[0].c_str() : nullptr; }
    const char* GetData1Text() const { return m_hasText[1] ? m_text[1].c_str() : nullptr; }
    const char* GetData2Text() const { return m_hasText[2] ? m_text[2].c_str() : nullptr; }
    CDependent* GetChannelFormula() const { return m_formula[0]; }
    CDependent* GetData1Formula() const { return m_formula[1]; }
    CDependent* GetData2Formula() const { return m_formula[2]; }

    void CopyFrom(CAction* source, CWidget* widget);
    void Attach(CPanelModel* panel, CWidget* widget);

    int GetKind() const { return m_kind; }
    // The message kind for kinds below 256, else 0.
    int GetMidiKind() const { return m_kind < 256 ? m_kind : 0; }
    uint32_t GetCommand() const { return m_command; }
    int GetTrackParameter() const { return m_trackParameter; }
    CWidget* GetWidget() const { return m_widget; }
    int GetByteCount() const { return static_cast<int>(m_bytes.size()); }

    // Fills one event; *continuation says where a multi-event output goes
    // on (0 when done). 0 when there is nothing to send.
    int FillEvent(CEvent& event, int* continuation);
    // Sends the action's output at the time.
    void Send(long time);
    int MatchesEvent(const CEvent& event, int channel);
    void ApplyEvent(const CEvent& event);
    int IsTrackParameterOf(int track);
    void RefreshTrackParameter();
    void SetTrackMuteFilter(CTrack* track, int on);

private:
    struct TemplateByte
    {
        int link = 0;           // 1-based link index, 0 for none
        uint8_t constant = 0xFF; // 0xFF constant, 0 computed
        uint8_t value = 0;
    };

    void setText(int which, const char* text, CDependent* node);
    // Compiles one formula text into slot which (0 channel, 1 data 1,
    // 2 data 2) with its byte entries; false when the text failed.
    bool compileByte(int which, const char* text, bool fourteenBits, std::vector<TemplateByte>& bytes);
    void clearBytes();
    bool parseByteTemplate(const char* text);
    bool isChecksumByte(const TemplateByte& byte, int* n) const;
    int fillSysxEvent(CEvent& event, int* continuation);
    int fillTextEvent(CEvent& event, int* continuation);
    int fillMidiEvent(CEvent& event);
    int eventChannel();
    bool matchesChannel(int channel);
    bool matchesSysx(const CEvent& event);
    void applySysx(const CEvent& event);
    void sendTrackParameter();
    int readTrackParameter(CTrack* track, int* value);
    CDependent* byteNode(const TemplateByte& byte) const;

    CWidget* m_widget;
    CDependent* m_formula[3] = {nullptr, nullptr, nullptr};
    std::string m_text[3];
    bool m_hasText[3] = {false, false, false};
    int m_kind = ActionNone;
    uint32_t m_command = 0;
    int m_trackParameter = 0;
    std::vector<TemplateByte> m_bytes;
};

// Formats one MCI line with one integer argument: only integer conversions
// (d, i, u, x, X, o, c with flags, width and precision) and "%%" are
// honoured; anything else is copied as it stands. The result is cut to
// the buffer (size bytes with the terminator).
void FormatPanelLine(const char* format, int value, char* buffer, int size);
// Routes an audio input to a track, as the Arm parameter does.
void AssignAudioInput(int track, int input);
