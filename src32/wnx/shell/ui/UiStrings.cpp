#include "src32/wnx/shell/ui/UiStrings.h"

#include <cstdint>
#include "src32/wnx/shell/values/ValueMessages.h"

namespace {

struct Entry
{
    int id;
    const char* text;
};

const Entry texts[] = {
    {UiStr::OutOfMemory, "Out of memory."},
    {UiStr::NumberRange, "Number must be %d..%d."},
    {UiStr::UnsignedRange, "Number must be %u..%u."},
    {UiStr::NotAPitch, "Not a valid pitch."},
    {UiStr::PleaseTryAgain, "Please try again."},
    {UiStr::InvalidValue, "Invalid value."},
    {UiStr::FromAfterThru, "From must be less than Thru.\nPlease try again."},
    {UiStr::Close, "Close"},
    {UiStr::NowItem, "<Now>"},
    {UiStr::FromItem, "<From>"},
    {UiStr::ThruItem, "<Thru>"},
    {UiStr::BeginningItem, "<Beginning>"},
    {UiStr::EndItem, "<End>"},
    {UiStr::SnapNone, "<none>"},
    {UiStr::PromptOk, "OK"},
    {UiStr::PromptCancel, "Cancel"},
    {UiStr::PromptHelp, "Help"},
    {UiStr::BoxOk, "OK"},
    {UiStr::BoxCancel, "Cancel"},
    {UiStr::BoxIgnore, "&Ignore"},
    {UiStr::BoxRetry, "&Retry"},
    {UiStr::BoxAbort, "&Abort"},
    {UiStr::BoxHelp, "&Help"},
    {UiStr::BoxYes, "&Yes"},
    {UiStr::BoxNo, "&No"},
    {UiStr::Error, "Error"},
    {UiStr::BoxFace, "MS Sans Serif"},
    {UiStr::BlankTrack, "<blank>"},
    {UiStr::YesToAll, "Yes to &All"},
    {UiStr::NoToAll, "N&o to All"},
    {UiStr::WallpaperTitle, "Wallpaper Bitmap"},
    {UiStr::WallpaperFilter, "Bitmap^*.BMP;*.DIB"},
    {UiStr::NoneTrack, "<none>"},
    {UiStr::PromptFace, "MS Sans Serif"},
};

} // namespace

const char* UiText(int id)
{
    for (const Entry& e : texts)
        if (e.id == id)
            return e.text;
    const char* message = ValueMessageText(id);
    return message ? message : "";
}

const char* UiTextOrId(const char* textOrId)
{
    const uintptr_t v = reinterpret_cast<uintptr_t>(textOrId);
    if (v == 0)
        return "";
    if (v < 0x10000)
        return UiText(static_cast<int>(v));
    return textOrId;
}
