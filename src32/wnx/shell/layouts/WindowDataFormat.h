// The window data stream: the stream GUID, a current-track record, one
// record per view (bottom-most first) and the end record. Every record is a
// 20-byte header (16-byte GUID, 32-bit little-endian data length) and its
// data. Songs keep the stream in their "WindowInstanceData" bag; layout
// files hold nothing else.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const GUID kWindowStreamGuid = {0x94779820, 0xF9BB, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
const GUID kCurrentTrackGuid = {0x84637821, 0x1AF7, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
const GUID kWindowEndGuid = {0x1464678F, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};

const long kWindowRecordHeaderSize = 20;

struct WindowRecordHeader
{
    GUID guid;
    unsigned long length;
};

// The 20 header bytes of a record.
void PackWindowRecordHeader(const WindowRecordHeader& header, unsigned char* bytes);
void UnpackWindowRecordHeader(const unsigned char* bytes, WindowRecordHeader* header);

// 1 when size bytes hold a whole stream: the stream GUID, records that
// each fit, current-track records of 4 bytes, and the end record.
int IsWholeWindowData(const unsigned char* data, long size);
