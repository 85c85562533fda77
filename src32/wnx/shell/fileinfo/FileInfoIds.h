// Resource ids of the file information view: its window's child controls
// and its strings (the form's labels and what it prints).
#pragma once

// Child windows of "FILEINFO.1": the labels 0-5, the edits 6-12 (Title,
// Subtitle, Instructions, Author, Copyright, Keywords, Comments) and the
// statistics button.
#define IDC_FILEINFO_FIRST_LABEL 0
#define IDC_FILEINFO_TITLE 6
#define IDC_FILEINFO_COMMENTS 12
#define IDC_FILEINFO_STATS 13

// The header of each printed page, the print font's face, the printed
// labels and the measure of the printed values' column.
#define IDS_FILEINFO_PRINT_HEADER 1225
#define IDS_FILEINFO_PRINT_FACE 1230
#define IDS_FILEINFO_PRINT_TITLE 1232
#define IDS_FILEINFO_PRINT_SUBTITLE 1233
#define IDS_FILEINFO_PRINT_INSTRUCTIONS 1234
#define IDS_FILEINFO_PRINT_AUTHOR 1235
#define IDS_FILEINFO_PRINT_COPYRIGHT 1236
#define IDS_FILEINFO_PRINT_KEYWORDS 1237
#define IDS_FILEINFO_PRINT_INDENT 1276
// The form's labels and button.
#define IDS_FILEINFO_TITLE 1695
#define IDS_FILEINFO_SUBTITLE 1696
#define IDS_FILEINFO_INSTRUCTIONS 1697
#define IDS_FILEINFO_AUTHOR 1698
#define IDS_FILEINFO_COPYRIGHT 1699
#define IDS_FILEINFO_KEYWORDS 1700
#define IDS_FILEINFO_STATS 1701
