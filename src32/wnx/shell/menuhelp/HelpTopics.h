// The program's help: the current help topic and opening help at a topic.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// Special topics.
enum : long
{
    HelpTopicHelpOnHelp = -3,
    HelpTopicSearch = -2,
    HelpTopicKeyword = -1,
    HelpTopicContents = 0,
    HelpTopicAudioOptions = 415
};

unsigned long GetHelpContext();
// Returns the previous topic. Dialogs set theirs while they run.
unsigned long SetHelpContext(unsigned long context);

// Opens help at a topic (keyword: the search text of -1 and -2). Nonzero
// when help opened. A help file that is not there is reported by name and
// gives 0; ids of the Window menu's list give 0 without a word.
int ShowHelpTopic(long id, const char* keyword = nullptr);

// The help file of a topic: the program's "NORVZL.HLP", or for the audio
// options the audio driver library's own help (its name with ".HLP").
std::string HelpFileForTopic(long id);
