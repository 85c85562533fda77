// String ids of the audio export and the streaming-audio save.
#pragma once

#define IDS_EDIT_OUT_OF_MEMORY 1
#define IDS_EDIT_CANNOT_WRITE_FILE 79
#define IDS_EDIT_CANNOT_OPEN_FILE 1486
#define IDS_AUDIO_EXPORT_FAILED 1524
#define IDS_NO_AUDIO_SELECTED 1531
#define IDS_RTSL_HEADER 2014
#define IDS_STREAM_AUDIO_EXTENSION 2016
#define IDS_RTSL_TRACK 2021
#define IDS_RTSL_TRAILER 2022
