// String ids of the edit commands, the audio export and the streaming-audio
// save.
#pragma once

#define IDS_EDIT_OUT_OF_MEMORY 1
#define IDS_EDIT_CANNOT_WRITE_FILE 79
#define IDS_EDIT_CANNOT_OPEN_FILE 1486
// An edit would move events before time 0 or past the last tick.
#define IDS_EVENT_TIME_OUT_OF_RANGE 2050
#define IDS_AUDIO_EXPORT_FAILED 1524
#define IDS_NO_AUDIO_SELECTED 1531
#define IDS_RTSL_HEADER 2014
#define IDS_STREAM_AUDIO_EXTENSION 2016
#define IDS_RTSL_TRACK 2021
#define IDS_RTSL_TRAILER 2022
#define IDS_EXPORT_AUDIO_EXTENSION 1406
#define IDS_EXPORT_AUDIO_FILTER 1979
