// String ids of the Tools menu's outside programs.
#pragma once

#define IDS_TOOL_RELOAD_CAPTION 1611
#define IDS_TOOL_RELOAD_QUESTION 1612
#define IDS_TOOL_COPY_NAME 1613
#define IDS_TOOL_CANNOT_CREATE_FILE 1614
#define IDS_TOOL_CANNOT_CREATE_PROCESS 1615
