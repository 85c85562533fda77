// String ids of the test program's string table (StringTestResources.rc).
#pragma once

#define IDS_TEST_HELLO        1000
#define IDS_TEST_300_CHARS    1001
#define IDS_TEST_LIST_PAIR    1002
#define IDS_TEST_LIST_THREE   1003
#define IDS_TEST_LIST_TRAIL   1004
#define IDS_TEST_LIST_FOUR    1005
#define IDS_TEST_MISSING      1999
