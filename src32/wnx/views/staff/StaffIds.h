// Resource ids of the staff view.
#pragma once

#define IDS_STAFF_METER_TOO_LONG 1012
#define IDS_STAFF_PRINTER_NO_GRAPHICS 1118
