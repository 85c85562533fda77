// The texts of the string ids the dialog toolkit shows. The program's
// string table holds the same ids; these are the texts the toolkit falls
// back on where it runs without the program's resources.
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

// The text of a string id; an empty text for an id it does not know.
const char* UiText(int id);
// The text of a value below 0x10000 taken as a string id, else the text
// itself; null gives an empty text.
const char* UiTextOrId(const char* textOrId);
