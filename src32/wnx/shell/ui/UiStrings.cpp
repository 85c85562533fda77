/*
 * Turns string ids into texts, trying the string table of the control resource module first, then
 * the built-in array, then the value messages. UiTextOrId adds a front door for arguments that may
 * be either an id or a real pointer. Table lookups go through a cache that also remembers misses.
 */
#include "src32/wnx/shell/ui/UiStrings.h"

#include <windows.h>
#include <cstdint>
#include <map>
#include <string>
#include "src32/wnx/shell/ui/ControlClasses.h"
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

// The program's string table, read once per id: the texts keep their
// addresses for the life of the process, as callers hold them.
const char* tableText(int id)
{
    // Map nodes do not move when others are added, and entries are not changed after loading, so
    // the returned pointers stay valid.
    static std::map<int, std::string> loaded;
    auto found = loaded.find(id);
    // An empty entry is a remembered miss: null sends UiText on to the built-in text without
    // asking the module again.
    if (found != loaded.end())
        return found->second.empty() ? nullptr : found->second.c_str();
    char text[512] = "";
    // LoadStringA cuts longer texts to fit the buffer, so at most 511 characters are kept; it
    // returns 0 when the id is absent.
    const int n = LoadStringA(GetControlResourceModule(), static_cast<UINT>(id), text, sizeof text);
    std::string& entry = loaded[id];
    entry.assign(text, n > 0 ? static_cast<size_t>(n) : 0);
    return entry.empty() ? nullptr : entry.c_str();
}

} // namespace

const char* UiBuiltInText(int id)
{
    for (const Entry& e : texts)
        if (e.id == id)
            return e.text;
    // Ids outside the array may still be value messages; the empty text keeps callers from ever
    // getting null.
    const char* message = ValueMessageText(id);
    return message ? message : "";
}

const char* UiText(int id)
{
    if (const char* text = tableText(id))
        return text;
    return UiBuiltInText(id);
}

const char* UiTextOrId(const char* textOrId)
{
    const uintptr_t v = reinterpret_cast<uintptr_t>(textOrId);
    if (v == 0)
        return "";
    // Windows keeps the lowest 64 KB of addresses unmapped, so a value such as 1582 can only be an
    // id, as with MAKEINTRESOURCE.
    if (v < 0x10000)
        return UiText(static_cast<int>(v));
    return textOrId;
}
