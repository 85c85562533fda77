// The string-table ids of the script language: the messages of the QSL
// error codes (code c is 1423 + c) and the texts of running script files.
#pragma once

#define IDS_QSL_CANNOT_LOAD_FILE 3
#define IDS_QSL_FILE_TOO_LARGE 1071
#define IDS_QSL_PAUSE_CAPTION 1256
#define IDS_QSL_FILE_FILTER 1257
#define IDS_QSL_FILE_TITLE 1277
#define IDS_QSL_ERROR_0 1423
#define IDS_QSL_UNEXPECTED_END 1680
#define IDS_QSL_MISSING_CLOSE 1681

// The command id under which the view registry enters the QSL view type.
#define CMD_QSL_VIEW 312
