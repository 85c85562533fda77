/*
 * Turns a widget's configured action into MIDI events, commands, scripts or track settings, and
 * matches incoming events back to it. Compile stores the kind and its texts and builds formulas
 * from them, plus a table of template bytes linked to formula nodes. Send evaluates them at the
 * moment of sending; sysx and MCI texts can yield several events, so FillEvent hands back a
 * continuation that is passed in again until it is 0. In the other direction MatchesEvent tests an
 * event and ApplyEvent writes its fields into aliases. Track parameters bypass events and go
 * straight to the track or host.
 */
#include "src32/wnx/panels/actions/Action.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/actions/PanelScript.h"
#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/expr/PanelTokens.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelIntFormat.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/widgets/Widget.h"

namespace {

// Formula values may be any 32-bit number: offsets are added in 64 bits.
int Clamp(int64_t value, int low, int high)
{
    return value < low ? low : value > high ? high : static_cast<int>(value);
}

// Compile refuses a kind that is not listed here, so a new kind has to be added to this switch as
// well as to the code that handles it.
bool IsKnownKind(int kind)
{
    switch (kind)
    {
    case ActionNone: case ActionMci: case ActionSysx: case ActionRpn: case ActionNrpn: case ActionNote:
    case ActionKeyAft: case ActionControl: case ActionPatch: case ActionChanAft: case ActionWheel:
    case ActionSysxBank: case ActionCommand: case ActionScript: case ActionNoOff: case ActionTrackParameter:
        return true;
    default:
        return false;
    }
}

// The hint the views get when a track's properties changed.
constexpr unsigned kHintTrackProps = 6;
// Used when a track has just been created, where kHintTrackProps is for a change to an existing
// one.
constexpr unsigned kHintTrackEvents = 14;

// A variable accepts any value, since ApplyEvent will store the received one in it; any other
// formula must equal the field. A control action with data 1 of 7 and an alias as data 2 thus
// matches controller 7 at every position.
bool FormulaMatches(CDependent* formula, int field)
{
    return formula->IsVariable() || formula->GetValue() == field;
}

} // namespace

CAction::CAction(CPanelModel* panel, CWidget* owner) : CDependent(panel), m_widget(owner)
{
    if (m_panel)
        m_panel->AddAction(this);
}

CAction::~CAction()
{
    if (m_panel)
        m_panel->ForgetRecordedAction(this);
    clearBytes();
    for (int i = 0; i < 3; ++i)
        setText(i, nullptr, nullptr);
    if (m_panel)
        m_panel->RemoveAction(this);
    UnlinkAll();
}

// The action is registered with one panel at a time, so a change of panel removes it from the old
// list before adding it to the new. Either panel may be null. The widget is replaced even when the
// panel stays the same.
void CAction::Attach(CPanelModel* panel, CWidget* widget)
{
    if (panel != m_panel)
    {
        if (m_panel)
            m_panel->RemoveAction(this);
        m_panel = panel;
        if (m_panel)
            m_panel->AddAction(this);
    }
    m_widget = widget;
}

void CAction::setText(int which, const char* text, CDependent* node)
{
    CDependent* old = m_formula[which];
    // The slot is emptied before the old node is unlinked and dropped, so it never points at a
    // node that is already gone.
    m_formula[which] = nullptr;
    if (old)
    {
        Unlink(old);
        DropCompiledNode(old);
    }
    // An absent text and an empty one both leave an empty string in m_text; only this flag keeps
    // them apart. Send skips a script without text by it, and CopyFrom uses it to pass null on
    // again.
    m_hasText[which] = text != nullptr;
    m_text[which] = text ? text : "";
    m_formula[which] = node;
}

void CAction::SetChannelText(const char* text, CDependent* node)
{
    setText(0, text, node);
}

void CAction::SetData1Text(const char* text, CDependent* node)
{
    setText(1, text, node);
    // For sysx the data 1 text is the whole byte template, so the table is rebuilt whenever the
    // text changes. This looks at m_kind, which must therefore be set before the text.
    if (m_kind == ActionSysx)
        parseByteTemplate(text);
}

void CAction::SetData2Text(const char* text, CDependent* node)
{
    setText(2, text, node);
}

CDependent* CAction::byteNode(const TemplateByte& byte) const
{
    return GetLinkAt(byte.link);
}

void CAction::clearBytes()
{
    std::vector<TemplateByte> old;
    // The member table is emptied first, so no entry of it remains while the nodes behind the
    // entries are unlinked and deleted.
    old.swap(m_bytes);
    // Template elements: expressions belong to the action, aliases are
    // only let go of. Formulas of the three texts are the texts' own.
    for (const TemplateByte& byte : old)
    {
        CDependent* node = GetLinkAt(byte.link);
        if (!node || node == m_formula[0] || node == m_formula[1] || node == m_formula[2])
            continue;
        // Unlinking may release an alias's last hold, so ask first.
        const bool alias = node->IsVariable() != 0;
        Unlink(node);
        if (!alias)
            delete node;
    }
}

// Compiles one text into its slot and appends one byte, or two for a 14-bit value. It fails only
// when an expression error was recorded; a null node without an error means there is no formula,
// and the byte is appended all the same.
bool CAction::compileByte(int which, const char* text, bool fourteenBits, std::vector<TemplateByte>& bytes)
{
    TemplateByte first;
    TemplateByte second;
    CDependent* node = CompilePanelText(m_panel, text, false);
    int ignored = 0;
    int ignoredEnd = 0;
    if (!node && GetExpressionError(&ignored, &ignoredEnd))
        return false;
    setText(which, text, node);
    if (node)
    {
        if (node->IsConstant())
        {
            first.link = Link(node, LinkInput);
            // The low seven bits come first and the next seven follow: 300 gives 300 & 0x7F = 44
            // and 300 >> 7 = 2, since 2 * 128 + 44 = 300.
            first.value = static_cast<uint8_t>(node->GetValue() & 0x7F);
            second.value = static_cast<uint8_t>((node->GetValue() >> 7) & 0x7F);
        }
        else if (node->GetSoleVariable() == node)
        {
            // A text that is nothing but an alias is linked both ways, because it can be sent and
            // also set by a received event. A larger expression, below, can only be read.
            first.link = Link(node, LinkBoth);
            first.constant = 0;
            second.constant = 0;
        }
        else
        {
            first.link = Link(node, LinkInput);
            first.constant = 0;
            second.constant = 0;
        }
    }
    try
    {
        bytes.push_back(first);
        if (fourteenBits)
            bytes.push_back(second);
    }
    catch (const std::bad_alloc&)
    {
    }
    return true;
}

// Recognises an alias named by the prefix and one digit. The digit goes to n and is the index of
// the first byte the sum covers, so checksum_5 starts at the sixth byte of the message.
bool CAction::isChecksumByte(const TemplateByte& byte, int* n) const
{
    CDependent* node = byteNode(byte);
    if (!node || !node->IsVariable())
        return false;
    const char* name = node->GetName();
    static const char kPrefix[] = "checksum_";
    // sizeof counts the terminating zero, so it is 10 for the nine characters of the prefix, which
    // is just the length of the prefix with one digit after it.
    if (std::strlen(name) != sizeof kPrefix)
        return false;
    if (CompareAliasNames(std::string(name, sizeof kPrefix - 1).c_str(), kPrefix) != 0)
        return false;
    const char digit = name[sizeof kPrefix - 1];
    if (digit < '0' || digit > '9')
        return false;
    if (n)
        *n = digit - '0';
    return true;
}

// Splits the text into elements and compiles each as an expression of its own. In "240 (a + 1)
// 247" the starts are 0, 4 and 12, giving three bytes. A calculation needs parentheses, because at
// depth 0 its second operand would begin a new element. A null text just empties the table.
bool CAction::parseByteTemplate(const char* text)
{
    clearBytes();
    if (!text)
        return true;
    // The starts of the elements: every number or identifier outside
    // parentheses and every opening parenthesis at depth 0.
    std::vector<int> starts;
    PanelTokenizer tokens(text);
    int depth = 0;
    bool stopped = false;
    while (!stopped)
    {
        const PanelTokenValue token = tokens.Peek();
        if (token.code == TokEnd)
            break;
        if (token.code == TokBad)
        {
            // The rest belongs to the element before; it fails to compile.
            if (starts.empty())
                starts.push_back(0);
            break;
        }
        if (depth == 0 && (token.code == TokNumber || token.code == TokIdent || token.code == TokOpen))
        {
            // At the limit the scan stops without recording another start, so the last element
            // runs on to the end of the text.
            if (static_cast<int>(starts.size()) >= kPanelTemplateMax)
                break;
            // The first element starts at 0 whatever its token's position, so that characters
            // ahead of it, such as a sign, are compiled with it and not lost.
            starts.push_back(starts.empty() ? 0 : token.start);
        }
        if (token.code == TokOpen)
            ++depth;
        else if (token.code == TokClose && depth > 0)
            --depth;
        tokens.Consume();
    }
    const std::string all(text);
    std::vector<TemplateByte> bytes;
    try
    {
        bytes.reserve(starts.size());
    }
    catch (const std::bad_alloc&)
    {
        RecordExpressionError(nullptr, 1944);
        return false;
    }
    for (size_t i = 0; i < starts.size(); ++i)
    {
        const size_t end = i + 1 < starts.size() ? static_cast<size_t>(starts[i + 1]) : all.size();
        const std::string element = all.substr(static_cast<size_t>(starts[i]), end - static_cast<size_t>(starts[i]));
        CExpression* expression = nullptr;
        if (!CompileExpression(m_panel, element.c_str(), &expression))
        {
            NoteFailedPanelText(text);
            // The half-built table is swapped in so that clearBytes can unlink and free what was
            // linked so far. The action is left with no template bytes.
            m_bytes.swap(bytes);
            clearBytes();
            return false;
        }
        TemplateByte byte;
        byte.constant = 0;
        if (CVariable* alias = expression->GetSoleVariable())
        {
            // The expression may be the alias's only holder, so the alias is held across the
            // delete, and across the relinking of a checksum below, until its own link keeps it.
            // The matching Release follows once the link is made.
            alias->AddRef();
            delete expression;
            TemplateByte probe;
            byte.link = Link(alias, LinkBoth);
            probe.link = byte.link;
            if (isChecksumByte(probe, nullptr))
            {
                // A checksum is computed, never bound: the alias is only read.
                Unlink(alias);
                byte.link = Link(alias, LinkOutput);
            }
            alias->Release();
        }
        else
        {
            byte.link = Link(expression, LinkInput);
        }
        bytes.push_back(byte);
    }
    m_bytes.swap(bytes);
    return true;
}

// Replaces the whole configuration of the action. An unknown kind is refused before anything has
// changed; after that the old texts are replaced one by one, so a failure in a later text does not
// bring back the earlier ones.
int CAction::Compile(int kind, const char* channelText, const char* data1Text, const char* data2Text, uint32_t command,
                     int trackParameter)
{
    if (!IsKnownKind(kind))
        return CompileBadKind;
    m_kind = kind;
    // A null node is ambiguous, as a text may simply have no formula, so failures are recognised
    // by the recorded error. One left from an earlier compile would be taken for a failure of this
    // one.
    ClearExpressionError();
    switch (kind)
    {
    case ActionNone:
    case ActionNoOff:
    case ActionCommand:
        clearBytes();
        for (int i = 0; i < 3; ++i)
            setText(i, nullptr, nullptr);
        m_command = command;
        return CompileOk;
    case ActionMci:
    case ActionScript:
        clearBytes();
        setText(0, nullptr, nullptr);
        setText(2, nullptr, nullptr);
        // The text is kept raw with no formula: the script is evaluated, and the MCI lines are
        // formatted, only when the action is sent.
        setText(1, data1Text, nullptr);
        return CompileOk;
    case ActionSysx:
    {
        setText(0, nullptr, nullptr);
        setText(2, nullptr, nullptr);
        // This also parses the byte template, because m_kind is already ActionSysx. The parser's
        // result is not returned here, so the recorded error is asked for instead.
        SetData1Text(data1Text, nullptr);
        int start = 0;
        int end = 0;
        return GetExpressionError(&start, &end) ? CompileBadData2 : CompileOk;
    }
    case ActionTrackParameter:
    {
        clearBytes();
        setText(0, nullptr, nullptr);
        setText(1, nullptr, nullptr);
        m_trackParameter = trackParameter;
        CDependent* node = CompilePanelText(m_panel, data2Text, false);
        int start = 0;
        int end = 0;
        if (!node && GetExpressionError(&start, &end))
            return CompileBadData2;
        setText(2, data2Text, node);
        // A constant never changes, so it needs no link to be told of updates. An alias is linked
        // both ways because RefreshTrackParameter writes the track's value into it.
        if (node && !node->IsConstant())
            Link(node, node->IsVariable() ? LinkBoth : LinkInput);
        return CompileOk;
    }
    default:
        break;
    }

    // The MIDI kinds: byte 0 the channel, then data 1 and data 2.
    const bool wide1 = kind == ActionRpn || kind == ActionNrpn || kind == ActionPatch || kind == ActionWheel;
    const bool wide2 = kind == ActionRpn || kind == ActionNrpn;
    const bool hasData2 = kind != ActionChanAft && kind != ActionSysxBank && kind != ActionWheel;
    std::vector<TemplateByte> bytes;
    if (!compileByte(0, channelText, false, bytes))
        return CompileBadChannel;
    // Channel pressure and sysx bank report their only value as data 2, although it is kept in
    // slot 1. Callers that show where the error is have to go by this code and not by the slot.
    if (!compileByte(1, data1Text, wide1, bytes))
        return (kind == ActionChanAft || kind == ActionSysxBank) ? CompileBadData2 : CompileBadData1;
    if (hasData2)
    {
        if (!compileByte(2, data2Text, wide2, bytes))
            return CompileBadData2;
    }
    else
    {
        setText(2, nullptr, nullptr);
    }
    // The old table's template elements go; the three formulas stay.
    clearBytes();
    m_bytes.swap(bytes);
    return CompileOk;
}

void CAction::CopyFrom(CAction* source, CWidget* widget)
{
    // The given widget wins, then the source's; only without either argument does the action keep
    // its own.
    m_widget = widget ? widget : (source ? source->m_widget : m_widget);
    if (!source)
    {
        Compile(ActionNone, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    // The texts are copied first because Compile overwrites m_text. If source is this same action,
    // pointers into its strings would go stale halfway through.
    const std::string texts[3] = {source->m_text[0], source->m_text[1], source->m_text[2]};
    const bool has[3] = {source->m_hasText[0], source->m_hasText[1], source->m_hasText[2]};
    // Recompiling, instead of copying nodes, gives this action formulas and links of its own, with
    // names looked up in its own panel.
    Compile(source->m_kind, has[0] ? texts[0].c_str() : nullptr, has[1] ? texts[1].c_str() : nullptr,
            has[2] ? texts[2].c_str() : nullptr, source->m_command, source->m_trackParameter);
}

int CAction::Commit(long now)
{
    if (m_updating)
        Send(now);
    m_queued = 0;
    m_updating = 0;
    return 1;
}

// Writes the template as text, fixed bytes in hex and the others by their node's description, each
// followed by a space: a fixed 240 becomes "0xF0 ". The result is cut to the buffer, and the
// returned length is that of the cut text.
int CAction::Describe(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    std::string text;
    char piece[600];
    for (const TemplateByte& byte : m_bytes)
    {
        CDependent* node = byteNode(byte);
        if (byte.constant == 0xFF || !node)
            std::snprintf(piece, sizeof piece, "0x%02X ", byte.value);
        else
        {
            char inner[512];
            inner[0] = '\0';
            node->Describe(inner, sizeof inner);
            std::snprintf(piece, sizeof piece, "%s ", inner);
        }
        text += piece;
    }
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return static_cast<int>(std::strlen(buffer));
}

int CAction::eventChannel()
{
    // Channel formulas count from 1 and events from 0, so 10 becomes 9. Values outside 1 to 16 are
    // pulled to the nearest end.
    if (m_formula[0])
        return Clamp(int64_t(m_formula[0]->GetValue()) - 1, 0, 15);
    if (m_widget && !m_widget->IsToPort())
    {
        // Without a formula the channel of the widget's track is used, unless the widget plays to
        // a port, the track is not found or its channel is -1; then it is channel 0.
        const int index = m_widget->GetTrackIndex();
        CTrack* track = index >= 0 && GetPanelHost().LookupTrack ? GetPanelHost().LookupTrack(index) : nullptr;
        if (track && track->GetChan() != -1)
            return Clamp(track->GetChan(), 0, 15);
    }
    return 0;
}

int CAction::fillMidiEvent(CEvent& event)
{
    // The event type is the action's kind cast directly, so the kinds handled below must keep the
    // same numbers as the CEvent types.
    event = CEvent(static_cast<CEvent::Type>(m_kind));
    event.SetTime(0);
    if (m_kind != ActionSysxBank)
        event.SetMidiChan(eventChannel());
    // A missing formula leaves its field as the new event has it. The others are clamped to the
    // field's range: 0 to 127 for 7-bit data, 0 to 16383 for 14-bit data.
    CDependent* d1 = m_formula[1];
    CDependent* d2 = m_formula[2];
    switch (m_kind)
    {
    case ActionRpn:
    case ActionNrpn:
        if (d1)
            event.SetCtrlNum(Clamp(d1->GetValue(), 0, 16383));
        if (d2)
            event.SetCtrlVal(Clamp(d2->GetValue(), 0, 16383));
        break;
    case ActionNote:
        if (d1)
            event.SetKey(Clamp(d1->GetValue(), 0, 127));
        if (d2)
            event.SetVel(Clamp(d2->GetValue(), 0, 127));
        break;
    case ActionKeyAft:
        if (d1)
            event.SetKey(Clamp(d1->GetValue(), 0, 127));
        if (d2)
            event.SetPressure(Clamp(d2->GetValue(), 0, 127));
        break;
    case ActionControl:
        if (d1)
            event.SetCtrlNum(Clamp(d1->GetValue(), 0, 127));
        if (d2)
            event.SetCtrlVal(Clamp(d2->GetValue(), 0, 127));
        break;
    case ActionPatch:
        if (d1)
            event.SetBank(Clamp(d1->GetValue(), 0, 16383));
        if (d2)
            event.SetPatch(Clamp(d2->GetValue(), 0, 127));
        break;
    case ActionChanAft:
        if (d1)
            event.SetPressure(Clamp(d1->GetValue(), 0, 127));
        break;
    case ActionWheel:
        if (d1)
        {
            // The formula is centred on 0 while the event holds 0 to 16383. A value of 100 becomes
            // 8292, sent as MSB 64 and LSB 100; 0 gives the centre, MSB 64 and LSB 0.
            const int wheel = Clamp(int64_t(d1->GetValue()) + 8192, 0, 16383);
            event.SetWheelMSB(static_cast<uint8_t>(wheel >> 7));
            event.SetWheelLSB(static_cast<uint8_t>(wheel & 0x7F));
        }
        break;
    case ActionSysxBank:
        if (d1)
            event.SetSysxBank(Clamp(d1->GetValue(), 0, 255));
        break;
    default:
        return 0;
    }
    return 1;
}

// Evaluates the template from the continuation index on and makes one sysx event. The continuation
// then holds the index of the next message's first byte, or 0 when the template is used up.
int CAction::fillSysxEvent(CEvent& event, int* continuation)
{
    const int count = static_cast<int>(m_bytes.size());
    // The upper limit protects the fixed array below, which holds kPanelSysxMax bytes.
    if (count == 0 || count > kPanelSysxMax)
    {
        *continuation = 0;
        return 0;
    }
    uint8_t data[kPanelSysxMax];
    int n = 0;
    int checksumAt = -1;
    int checksumFrom = 0;
    int lastAliasIsChecksum = 0;
    int i = *continuation > 0 ? *continuation : 0;
    int next = 0;
    for (; i < count; ++i)
    {
        const TemplateByte& byte = m_bytes[static_cast<size_t>(i)];
        CDependent* node = byteNode(byte);
        int value = byte.value;
        int checksumStart = 0;
        if (byte.constant != 0xFF && node)
        {
            if (isChecksumByte(byte, &checksumStart))
            {
                // The checksum can only be worked out once the bytes before it are known, so 0
                // holds its place for now. Both positions count from the start of this message,
                // not of the template.
                checksumAt = n;
                checksumFrom = checksumStart;
                lastAliasIsChecksum = 1;
                value = 0;
            }
            else
            {
                if (node->IsVariable())
                    lastAliasIsChecksum = 0;
                value = node->GetValue();
            }
        }
        data[n++] = static_cast<uint8_t>(value & 0xFF);
        // An F7 inside the template ends one message and the rest becomes the next event. An F7 as
        // the last byte leaves next at 0, so no empty message follows.
        if (data[n - 1] == 0xF7 && i != count - 1)
        {
            next = i + 1;
            break;
        }
    }
    // The checksum is filled in only if no other alias came after it in this message; otherwise
    // its byte stays 0.
    if (lastAliasIsChecksum && checksumAt >= 0)
    {
        unsigned sum = 0;
        for (int k = checksumFrom; k < checksumAt; ++k)
            sum += data[k];
        // This is the value that brings the low seven bits of the sum to 0: for a sum of 0x45 it
        // is 0x3B, and 0x45 + 0x3B = 0x80.
        data[checksumAt] = static_cast<uint8_t>((0u - sum) & 0x7F);
    }
    event = CEvent(CEvent::SysxData);
    event.SetSysxData(data, n);
    *continuation = next;
    return 1;
}

// Expands integer conversions in the format with the one value, which can be used several times
// over. "%%" gives a single percent sign. The format must not be null; with a null or empty buffer
// nothing is written.
void FormatPanelLine(const char* format, int value, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    std::string out;
    for (const char* p = format; *p && static_cast<int>(out.size()) < size;)
    {
        if (*p != '%')
        {
            out += *p++;
            continue;
        }
        if (p[1] == '%')
        {
            out += '%';
            p += 2;
            continue;
        }
        PanelIntConversion conversion;
        if (ReadPanelIntConversion(p, "diuxXoc", true, &conversion))
        {
            AppendPanelIntConversion(conversion, value, size, &out);
            p += conversion.length;
        }
        else
        {
            // Anything else stands as it is.
            out += *p++;
        }
    }
    // An expansion can overshoot the size tested by the loop, so the text is cut here to leave
    // room for the terminator.
    const size_t length = out.size() < static_cast<size_t>(size - 1) ? out.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, out.data(), length);
    buffer[length] = '\0';
}

// Makes one MCI event from one line of the text, starting at the continuation offset. A text with
// only line breaks gives no event.
int CAction::fillTextEvent(CEvent& event, int* continuation)
{
    const std::string& text = m_text[1];
    size_t at = *continuation > 0 ? static_cast<size_t>(*continuation) : 0;
    // Empty lines are passed over.
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
        ++at;
    if (at >= text.size())
    {
        *continuation = 0;
        return 0;
    }
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    std::string line = text.substr(at, end - at);
    bool last = false;
    if (line.size() > kPanelMciLineMax)
    {
        // An over-long line is cut and ends the text.
        line.resize(kPanelMciLineMax);
        last = true;
    }
    size_t after = end;
    while (after < text.size() && (text[after] == '\r' || text[after] == '\n'))
        ++after;
    // Line breaks at the end are looked past, so that the final line reports 0 at once and the
    // caller does not come back for an empty rest.
    if (after >= text.size())
        last = true;
    CVariable* alias = m_widget ? m_widget->GetValueVariable() : nullptr;
    char formatted[kPanelMciLineMax + 1];
    // Conversions in the line take the value of the widget's alias, or 0 if there is no widget or
    // alias.
    FormatPanelLine(line.c_str(), alias ? alias->GetValue() : 0, formatted, sizeof formatted);
    event = CEvent(CEvent::MCICmd);
    // The offset passed on is the end of this line, which is never 0 because the line has at least
    // one character; 0 can therefore mean that the text is finished.
    event.SetText(formatted);
    *continuation = last ? 0 : static_cast<int>(end);
    return 1;
}

// A caller that passes no continuation gets the first event only. Kinds of 256 and above have no
// event form and return 0, as do the kinds the MIDI filler does not know.
int CAction::FillEvent(CEvent& event, int* continuation)
{
    int ignored = 0;
    if (!continuation)
        continuation = &ignored;
    if (m_kind == ActionSysx)
        return fillSysxEvent(event, continuation);
    if (m_kind == ActionMci)
        return fillTextEvent(event, continuation);
    *continuation = 0;
    if (m_kind > 0 && m_kind < 256)
        return fillMidiEvent(event);
    return 0;
}

void CAction::Send(long time)
{
    // An action of a panel that is not live does nothing, whatever its kind. One without a panel
    // is still sent.
    if ((m_panel && !m_panel->IsLive()) || m_kind == ActionNone || m_kind == ActionNoOff)
        return;
    const PanelHost& host = GetPanelHost();
    if (m_kind == ActionCommand)
    {
        if (m_command && host.RunCommand)
            host.RunCommand(m_command);
        return;
    }
    if (m_kind == ActionScript)
    {
        if (!m_hasText[1])
            return;
        CVariable* alias = m_widget ? m_widget->GetValueVariable() : nullptr;
        if (alias)
        {
            int value = alias->GetValue();
            const int before = value;
            PanelEvalScript(m_text[1].c_str(), nullptr, 0, alias->GetName(), &value);
            // The script works on a local copy, and the alias is set only if the copy changed, so
            // a script that merely reads the value triggers no update.
            if (value != before)
                alias->SetValue(value, 1, nullptr, 0);
        }
        else
        {
            PanelEvalScript(m_text[1].c_str(), nullptr, 0, nullptr, nullptr);
        }
        return;
    }
    if (m_kind == ActionTrackParameter)
    {
        sendTrackParameter();
        return;
    }
    if (!m_widget)
        return;
    // The widget chooses which of its actions speaks for the current value, so the events may come
    // from another action than this one. The destination is always this action's widget.
    CAction* speaker = m_widget->PickActionForValue();
    const bool toPort = m_widget->IsToPort() != 0;
    const int trackIndex = m_widget->GetTrackIndex();
    int continuation = 0;
    // One round per message or line. The continue for a missing track still evaluates the loop
    // condition, so the remaining events are stepped through and the loop ends normally; such
    // events are neither rendered nor recorded.
    do
    {
        CEvent event;
        if (!speaker->FillEvent(event, &continuation))
            break;
        event.SetTime(time);
        if (toPort)
        {
            if (host.RenderMidiEvent)
                host.RenderMidiEvent(m_widget->GetTargetPort(), event);
        }
        else
        {
            CTrack* track = trackIndex >= 0 && host.LookupTrack ? host.LookupTrack(trackIndex) : nullptr;
            if (!track)
                continue;
            if (host.RenderEvent)
                host.RenderEvent(track, event);
        }
        if (m_panel)
            m_panel->RecordActionEvent(speaker, trackIndex, event);
    } while (continuation > 0);
}

void CAction::sendTrackParameter()
{
    if (!m_widget || m_widget->IsToPort() || !m_widget->GetValueFormulaNode())
        return;
    const int index = m_widget->GetTrackIndex();
    if (index < 0)
        return;
    const PanelHost& host = GetPanelHost();
    // The action's own formula takes precedence over the widget's value. The widget must have a
    // value formula in either case, as checked above.
    const int value = m_formula[2] ? m_formula[2]->GetValue() : m_widget->GetValueFormulaNode()->GetValue();
    // Arming is handled ahead of the track lookup, because AssignAudioInput can create a track
    // that does not exist yet.
    if (m_trackParameter == TrackParamArm)
    {
        AssignAudioInput(index, value);
        return;
    }
    CTrack* track = host.LookupTrack ? host.LookupTrack(index) : nullptr;
    if (!track)
        return;
    switch (m_trackParameter)
    {
    case TrackParamMute: track->SetIsMute(value != 0); break;
    case TrackParamArchive: track->SetIsArchived(value != 0); break;
    case TrackParamSolo:
        if (value)
        {
            // Solo goes through the host and not the track. Switching it off calls UnsoloTracks,
            // which takes no track index.
            if (host.SoloTrack)
                host.SoloTrack(index);
        }
        else if (host.UnsoloTracks)
            host.UnsoloTracks();
        break;
    case TrackParamPort: track->SetPort(value); break;
    case TrackParamChannel: track->SetChan(value); break;
    case TrackParamVolume: track->SetVolume(value); break;
    case TrackParamPan: track->SetPan(value); break;
    case TrackParamTimePlus: track->SetTimePlus(value); break;
    case TrackParamKeyPlus: track->SetKeyPlus(value); break;
    case TrackParamVelPlus: track->SetVelPlus(value); break;
    // An unknown parameter changed nothing, so the views are not told to update.
    default: return;
    }
    if (host.UpdateAllViews)
        host.UpdateAllViews(kHintTrackProps, index);
}

// Routes an audio input to a track, taking away the input the track had. Asking again for the
// input it already has only removes it, so repeating a request works as a switch. Every host
// function is tested before use, since a host may leave it unset.
void AssignAudioInput(int track, int input)
{
    const PanelHost& host = GetPanelHost();
    // Routing is not changed while the transport plays or records; the request is dropped with a
    // beep.
    if ((host.IsPlaying && host.IsPlaying()) || (host.IsRecording && host.IsRecording()))
    {
        if (host.Beep)
            host.Beep();
        return;
    }
    if (host.LookupTrack && !host.LookupTrack(track))
    {
        if (!host.EnsureTrack || !host.EnsureTrack(track))
            return;
        if (CTrack* made = host.LookupTrack(track))
            made->SetIsMute(0);
        if (host.UpdateAllViews)
            host.UpdateAllViews(kHintTrackEvents, track);
    }
    const int inputs = host.GetAudioInputCount ? host.GetAudioInputCount() : 0;
    int unrouted = -1;
    for (int i = 0; i < inputs; ++i)
    {
        // The search stops at the first input that feeds the track, and unrouted remembers it for
        // the comparison below.
        if (host.GetInputTrack && host.GetInputTrack(i) == track)
        {
            unrouted = i;
            if (host.SetInputTrack)
                host.SetInputTrack(i, -1);
            break;
        }
    }
    // A negative request stays negative: it only takes the input away.
    const int wanted = inputs > 0 ? input % inputs : -1;
    // Requests beyond the last input wrap round: with 4 inputs, 5 becomes 1. If the track was on
    // input 1 and 1 is asked for, wanted equals unrouted and the input stays off.
    if (wanted >= 0 && wanted != unrouted)
    {
        const int fed = host.GetInputTrack ? host.GetInputTrack(wanted) : -1;
        // An input feeds one track at a time here, so a track that had the wanted input loses it
        // first and has its views refreshed as well.
        if (fed >= 0 && fed != track)
        {
            if (host.SetInputTrack)
                host.SetInputTrack(wanted, -1);
            if (host.UpdateAllViews)
                host.UpdateAllViews(kHintTrackProps, fed);
        }
        if (host.SetInputTrack)
            host.SetInputTrack(wanted, track);
        if (host.UseAudioClock)
            host.UseAudioClock();
    }
    if (host.UpdateAllViews)
        host.UpdateAllViews(kHintTrackProps, track);
}

bool CAction::matchesChannel(int channel)
{
    if (m_formula[0])
    {
        // An alias as channel takes any channel, because ApplyEvent will store the received one in
        // it.
        if (m_formula[0]->IsVariable())
            return true;
        // The same shift and clamp as in eventChannel, so an event this action sends is on the
        // channel it also accepts.
        return channel == Clamp(int64_t(m_formula[0]->GetValue()) - 1, 0, 15);
    }
    if (channel == 0)
        return true;
    if (m_widget && !m_widget->IsToPort() && m_widget->GetTrackIndex() >= 0 && GetPanelHost().LookupTrack)
    {
        CTrack* track = GetPanelHost().LookupTrack(m_widget->GetTrackIndex());
        if (track && track->GetChan() != -1)
            return channel == track->GetChan();
    }
    return false;
}

// The lengths must be equal, then the bytes are compared one by one. Fixed bytes and calculated
// ones must agree with the data, the latter at their present value. Aliases accept any byte, and
// that includes a checksum alias, whose byte is not compared.
bool CAction::matchesSysx(const CEvent& event)
{
    const int n = event.GetSysxDataLength();
    if (n != static_cast<int>(m_bytes.size()))
        return false;
    const uint8_t* data = event.GetSysxData();
    for (int i = 0; i < n; ++i)
    {
        const TemplateByte& byte = m_bytes[static_cast<size_t>(i)];
        CDependent* node = byteNode(byte);
        if (byte.constant == 0xFF || !node)
        {
            if (data[i] != byte.value)
                return false;
        }
        else if (GetLinkKindAt(byte.link) == LinkInput)
        {
            if (data[i] != static_cast<uint8_t>(node->GetValue() & 0xFF))
                return false;
        }
    }
    return true;
}

// Tells whether an incoming event has the form this action sends. A channel of -1 means the
// event's own; an event without a channel skips the channel test. Except for sysx, a missing data
// formula means no match.
int CAction::MatchesEvent(const CEvent& event, int channel)
{
    if (m_kind >= 256 || m_kind == ActionNone)
        return 0;
    if (static_cast<int>(event.GetType()) != m_kind)
        return 0;
    if (channel == -1 && event.HasMidiChan())
        channel = event.GetMidiChan();
    if (channel != -1 && !matchesChannel(channel))
        return 0;
    CDependent* d1 = m_formula[1];
    CDependent* d2 = m_formula[2];
    switch (m_kind)
    {
    case ActionSysx:
        return matchesSysx(event);
    case ActionRpn:
    case ActionNrpn:
    case ActionControl:
        return d1 && d2 && FormulaMatches(d1, event.GetCtrlNum()) && FormulaMatches(d2, event.GetCtrlVal());
    case ActionNote:
        return d1 && d2 && FormulaMatches(d1, event.GetKey()) && FormulaMatches(d2, event.GetVel());
    case ActionKeyAft:
        return d1 && d2 && FormulaMatches(d1, event.GetKey()) && FormulaMatches(d2, event.GetPressure());
    case ActionPatch:
        return d1 && d2 && FormulaMatches(d1, event.GetBank()) && FormulaMatches(d2, event.GetPatch());
    case ActionChanAft:
        return d1 && FormulaMatches(d1, event.GetPressure());
    case ActionWheel:
        // The inverse of the shift made when sending: MSB 64 and LSB 100 give 8292 - 8192 = 100.
        return d1 && FormulaMatches(d1, ((event.GetWheelMSB() << 7) | event.GetWheelLSB()) - 8192);
    case ActionSysxBank:
        return d1 && FormulaMatches(d1, event.GetSysxBank());
    default:
        return 0;
    }
}

void CAction::applySysx(const CEvent& event)
{
    const int n = event.GetSysxDataLength();
    const uint8_t* data = event.GetSysxData();
    for (int i = 0; i < n && i < static_cast<int>(m_bytes.size()); ++i)
    {
        const TemplateByte& byte = m_bytes[static_cast<size_t>(i)];
        CDependent* node = byteNode(byte);
        // Only true aliases take data from the event. A checksum alias is left out because its
        // byte is worked out on sending and is not a setting.
        if (byte.constant == 0xFF || !node || !node->IsVariable() || isChecksumByte(byte, nullptr))
            continue;
        node->SetValue(data[i], 0, nullptr, 0);
        // The dependents are only marked here; ApplyEvent flushes them once, after all bytes are
        // stored, so that they see the complete message.
        MarkDirty(node);
    }
}

// Writes the event's fields into those formulas that are aliases and leaves constants and
// calculations alone. It does not test the event itself, so call it only after MatchesEvent has
// accepted the event.
void CAction::ApplyEvent(const CEvent& event)
{
    m_updating = 1;
    CDependent* chan = m_formula[0];
    CDependent* d1 = m_formula[1];
    CDependent* d2 = m_formula[2];
    // Back to counting from 1: event channel 9 is stored as 10, which eventChannel turns into 9
    // again.
    if (chan && chan->IsVariable() && event.HasMidiChan())
        chan->SetValue(event.GetMidiChan() + 1, 0, nullptr, 0);
    auto set = [](CDependent* formula, int value) {
        if (formula && formula->IsVariable())
            formula->SetValue(value, 0, nullptr, 0);
    };
    switch (m_kind)
    {
    case ActionSysx: applySysx(event); break;
    case ActionRpn:
    case ActionNrpn:
    case ActionControl:
        set(d1, event.GetCtrlNum());
        set(d2, event.GetCtrlVal());
        break;
    case ActionNote:
        set(d1, event.GetKey());
        set(d2, event.GetVel());
        break;
    case ActionKeyAft:
        set(d1, event.GetKey());
        set(d2, event.GetPressure());
        break;
    case ActionPatch:
        set(d1, event.GetBank());
        set(d2, event.GetPatch());
        break;
    case ActionChanAft: set(d1, event.GetPressure()); break;
    case ActionWheel: set(d1, ((event.GetWheelMSB() << 7) | event.GetWheelLSB()) - 8192); break;
    case ActionSysxBank: set(d1, event.GetSysxBank()); break;
    default: break;
    }
    FlushDirtyList(nullptr);
    m_queued = 0;
    m_updating = 0;
}

int CAction::IsTrackParameterOf(int track)
{
    if (m_kind != ActionTrackParameter)
        return 0;
    // A track of -1 asks whether this is a track parameter action at all, without regard to its
    // widget.
    return track == -1 || (m_widget && !m_widget->IsToPort() && m_widget->GetTrackIndex() == track);
}

int CAction::readTrackParameter(CTrack* track, int* value)
{
    const PanelHost& host = GetPanelHost();
    switch (m_trackParameter)
    {
    case TrackParamMute: *value = track->GetIsMute(); return 1;
    case TrackParamArchive: *value = track->GetIsArchived(); return 1;
    case TrackParamPort: *value = track->GetPort(); return 1;
    case TrackParamChannel: *value = track->GetChan(); return 1;
    case TrackParamVolume: *value = track->GetVolume(); return 1;
    case TrackParamPan: *value = track->GetPan(); return 1;
    case TrackParamTimePlus: *value = static_cast<int>(track->GetTimePlus()); return 1;
    case TrackParamKeyPlus: *value = track->GetKeyPlus(); return 1;
    case TrackParamVelPlus: *value = track->GetVelPlus(); return 1;
    case TrackParamSolo:
    {
        // Solo is asked of the host, and the answer is 1 only if soloing is active and the soloed
        // track is this one.
        int solo = -1;
        const int active = host.GetSoloTrack ? host.GetSoloTrack(&solo) : 0;
        *value = active && solo == track->GetTrackNumber() ? 1 : 0;
        return 1;
    }
    default:
        // The value is left unset here, so the caller must test the result. Arming ends up here
        // too, as RefreshTrackParameter works it out from the input routing.
        return 0;
    }
}

// Brings the alias in the data 2 slot up to date with the track, the reverse of
// sendTrackParameter. A constant or calculated formula cannot be written, so nothing is done for
// those.
void CAction::RefreshTrackParameter()
{
    if (m_kind != ActionTrackParameter || !m_widget || m_widget->IsToPort())
        return;
    CDependent* alias = m_formula[2];
    if (!alias || !alias->IsVariable())
        return;
    const PanelHost& host = GetPanelHost();
    const int index = m_widget->GetTrackIndex();
    CTrack* track = index >= 0 && host.LookupTrack ? host.LookupTrack(index) : nullptr;
    m_updating = 1;
    const int current = alias->GetValue();
    int value = current;
    bool have = false;
    if (m_trackParameter == TrackParamArm)
    {
        const int inputs = host.GetAudioInputCount ? host.GetAudioInputCount() : 0;
        // An armed track shows the index of the first input that feeds it; -1 means that none
        // does.
        value = -1;
        for (int i = 0; i < inputs; ++i)
        {
            if (host.GetInputTrack && host.GetInputTrack(i) == index)
            {
                value = i;
                break;
            }
        }
        have = true;
    }
    else if (track)
    {
        int read = 0;
        have = readTrackParameter(track, &read) != 0;
        // Solo is only on or off, but the alias may use another nonzero value for on. An alias at
        // 5 stays 5 while the track is soloed; one at 0 becomes 1.
        if (m_trackParameter == TrackParamSolo)
            value = read ? (current == 0 ? 1 : current) : 0;
        else
            value = read;
    }
    // Without a track, or when the value is the same, the alias is not touched and its dependents
    // are not marked.
    if (have && value != current)
    {
        alias->SetValue(value, 0, nullptr, 0);
        MarkDependentsDirty();
    }
    FlushDirtyList(nullptr);
    m_queued = 0;
    m_updating = 0;
}

// Passes the mute state to the track's filter for the events this action sends. Kinds without a
// case below, such as patch and sysx, have no effect.
void CAction::SetTrackMuteFilter(CTrack* track, int on)
{
    if (!track || m_kind >= 256 || m_kind == ActionNone)
        return;
    // The result is -1 when no definite channel is given: no formula, an alias, or a value of 0 or
    // less. A 10 gives channel 9.
    const int channel = m_formula[0] && !m_formula[0]->IsVariable() ? Clamp(int64_t(m_formula[0]->GetValue()) - 1, -1, 15) : -1;
    CDependent* d1 = m_formula[1];
    switch (m_kind)
    {
    case ActionRpn: if (d1) track->SetRpnMute(on, channel, d1->GetValue()); break;
    case ActionNrpn: if (d1) track->SetNrpnMute(on, channel, d1->GetValue()); break;
    case ActionNote: if (d1) track->SetNoteMute(on, channel, d1->GetValue()); break;
    case ActionKeyAft: if (d1) track->SetKeyAftMute(on, channel, d1->GetValue()); break;
    case ActionControl: if (d1) track->SetCtrlMute(on, channel, d1->GetValue()); break;
    // Channel pressure and wheel have no key or controller number to filter by, so they need no
    // data 1 formula.
    case ActionChanAft: track->SetChanAftMute(on, channel); break;
    case ActionWheel: track->SetWheelMute(on, channel); break;
    default: break;
    }
}
