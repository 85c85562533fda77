/*
 * Asks for a single value in a modal box whose template is computed in memory for each call.
 * DoPromptBox resolves the kind, has BuildPromptTemplate size the box, loads the caller's value
 * into one DialogField, runs the dialog over it and writes a number back only after OK. Text kinds
 * skip that copying, because their field holds the pointer to the caller's own buffer.
 */
#include "src32/wnx/shell/ui/PromptBox.h"

#include <cstdint>
#include <cstring>
#include <new>
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"

namespace {

int labelUnits(HWND owner, const char* label)
{
    HDC dc = GetDC(owner);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, label, lstrlenA(label), &size);
    ReleaseDC(owner, dc);
    // Pixels become horizontal dialog units, four to a base width, plus 8 spare: 80 pixels at a
    // base width of 8 give 80 * 4 / 8 + 8 = 48.
    return size.cx * 4 / LOWORD(GetDialogBaseUnits()) + 8;
}

bool isTextKind(int kind)
{
    return kind == Text || kind == MultiLineText || kind == SysxBytes;
}

} // namespace

int PromptFieldChars(int kind, int labelLength, long max)
{
    switch (RedirectValueKind(kind))
    {
    case Text:
    case SysxBytes: {
        // Label and field share 60 characters: a 20-character label leaves 40, or 16 when max is
        // 16. A label longer than 60 gives 0, not a negative width, since BuildPromptTemplate
        // takes that as a refused kind.
        long w = 60 - labelLength;
        if (w > max)
            w = max;
        return w < 0 ? 0 : static_cast<int>(w);
    }
    case Integer:
    case CoarseInteger:
    case Hundredths: return 6;
    case LongInteger:
    case MbtTime:
    case SmpteTime:
    case Duration16:
    case TickOffset: return 12;
    case Pitch:
    case Semitones: return 4;
    case Unsigned16:
    case Sixtyfourths: return 5;
    case Bank: return 8;
    default: return -1;
    }
}

std::unique_ptr<CDialogTemplate> BuildPromptTemplate(HWND owner, const char* caption, const char* label, int kind,
                                                     long max)
{
    const int w = PromptFieldChars(kind, lstrlenA(label), max);
    if (w < 0)
        return nullptr;
    const int L = labelUnits(owner, label);
    const short fieldWidth = static_cast<short>(4 * (w + 2));
    // The 82 covers 8 units before the field, an 18-unit gap, the 50-unit buttons and a 6-unit
    // right margin, so the buttons at width - 56 clear the field.
    const short width = static_cast<short>(fieldWidth + L + 82);
    std::unique_ptr<CDialogTemplate> t(
        new CDialogTemplate(0x90C808C0, 0, 0, width, 66, caption, 8, UiText(UiStr::PromptFace)));
    t->AddItem(0x50020002, 6, 8, static_cast<short>(L), 8, IdPromptLabel, CDialogTemplate::StaticClass, label);
    t->AddItem(0x50810080, static_cast<short>(L + 8), 6, fieldWidth, 12, IdPromptField, CDialogTemplate::EditClass,
               "");
    t->AddItem(0x50030001, static_cast<short>(width - 56), 6, 50, 14, IDOK, CDialogTemplate::ButtonClass,
               UiText(UiStr::PromptOk));
    t->AddItem(0x50010000, static_cast<short>(width - 56), 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass,
               UiText(UiStr::PromptCancel));
    t->AddItem(0x50010000, static_cast<short>(width - 56), 42, 50, 14, IdHelp, CDialogTemplate::ButtonClass,
               UiText(UiStr::PromptHelp));
    return t;
}

namespace {

void promptAccepted(const DialogField* fields, int count, void* context)
{
    if (count == 1 && context)
        reinterpret_cast<PromptAccepted>(context)(static_cast<long>(fields[0].value));
}

} // namespace

int DoPromptBox(HWND owner, const char* caption, const char* label, void* value, int kind, long min, long max,
                int helpContext, PromptAccepted accepted)
{
    kind = RedirectValueKind(kind);
    if (!owner)
        owner = ShellFrameWindow() ? GetLastActivePopup(ShellFrameWindow()) : nullptr;
    std::unique_ptr<CDialogTemplate> t;
    try
    {
        t = BuildPromptTemplate(owner, UiTextOrId(caption), UiTextOrId(label), kind, max);
    }
    catch (const std::bad_alloc&)
    {
        ShellErrorBoxId(owner, UiStr::OutOfMemory);
        return 0;
    }
    if (!t)
        return 0;
    DialogField field = {IdPromptField, kind, 0, static_cast<int>(min), static_cast<int>(max)};
    if (isTextKind(kind))
        field.value = reinterpret_cast<INT_PTR>(value);
    else if (IsValueKind16(kind))
        field.value = *static_cast<uint16_t*>(value);
    else
        field.value = *static_cast<int32_t*>(value);

    ShellHooks& hooks = GetShellHooks();
    const int previousContext = ShellHelpContext();
    if (helpContext && hooks.setHelpContext)
        hooks.setHelpContext(helpContext);
    const bool numeric = !isTextKind(kind);
    // The caller's function travels as the context pointer, and promptAccepted casts it back. Text
    // kinds get no callback, as their field value is a pointer. The callback must use its
    // argument: *value is updated only after the dialog has returned.
    const INT_PTR result = DoFieldDialogIndirect(owner, t->Get(), &field, 1, nullptr,
                                                 accepted && numeric ? promptAccepted : nullptr,
                                                 numeric ? reinterpret_cast<void*>(accepted) : nullptr);
    // Restored before the result is checked, so Cancel and failure put the previous context back
    // too.
    if (helpContext && hooks.setHelpContext)
        hooks.setHelpContext(previousContext);
    if (result != 1)
        return 0;
    // The write matches the width of the kind's storage; 32 bits into a 16-bit value would
    // overwrite whatever lies next to it.
    if (IsValueKind16(kind))
        *static_cast<uint16_t*>(value) = static_cast<uint16_t>(field.value);
    else if (!isTextKind(kind))
        *static_cast<int32_t*>(value) = static_cast<int32_t>(field.value);
    return 1;
}

int DoPromptBoxIds(HWND owner, WORD captionId, WORD labelId, void* value, int kind, long min, long max,
                   int helpContext, PromptAccepted accepted)
{
    // Ids travel as pointer values below 0x10000, which a WORD cannot exceed; DoPromptBox passes
    // them through UiTextOrId.
    return DoPromptBox(owner, reinterpret_cast<const char*>(static_cast<uintptr_t>(captionId)),
                       reinterpret_cast<const char*>(static_cast<uintptr_t>(labelId)), value, kind, min, max,
                       helpContext, accepted);
}
