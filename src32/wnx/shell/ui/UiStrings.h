// The texts of the string ids the dialog toolkit shows. They come from the
// string table of the module the controls load their resources from (the
// program's); the built-in texts below stand in where that module has no
// such entry, so the toolkit also runs without the program's resources.
#pragma once

namespace UiStr {
enum
{
    OutOfMemory = 1,
    NumberRange = 23,       // "Number must be %d..%d."
    UnsignedRange = 24,     // "Number must be %u..%u."
    NotAPitch = 25,
    PleaseTryAgain = 26,
    InvalidValue = 30,
    FromAfterThru = 69,
    Close = 1063,
    NowItem = 1174,
    FromItem = 1175,
    ThruItem = 1176,
    BeginningItem = 1177,
    EndItem = 1178,
    SnapNone = 1179,
    PromptOk = 1329,
    PromptCancel = 1330,
    PromptHelp = 1331,
    BoxOk = 1341,
    BoxCancel = 1342,
    BoxIgnore = 1343,
    BoxRetry = 1344,
    BoxAbort = 1345,
    BoxHelp = 1346,
    BoxYes = 1347,
    BoxNo = 1348,
    Error = 1349,
    BoxFace = 1350,
    BlankTrack = 1454,
    YesToAll = 1536,
    NoToAll = 1537,
    WallpaperTitle = 1580,
    WallpaperFilter = 1581,
    NoneTrack = 1582,
    PromptFace = 1619,
};
}

// The text of a string id: the string table's, else the built-in one; an
// empty text for an id neither knows. The text lives as long as the process.
const char* UiText(int id);
// The built-in text alone.
const char* UiBuiltInText(int id);
// The text of a value below 0x10000 taken as a string id, else the text
// itself; null gives an empty text.
const char* UiTextOrId(const char* textOrId);
