// Resource ids of the settings migration's two dialogs and its texts.
#pragma once

#define IDC_MIGRATE_TEXT 163
#define IDC_MIGRATE_PICTURE 1071
#define IDC_MIGRATE_FOLDERS 1060

#define IDS_MIGRATE_WELCOME 1510
#define IDS_MIGRATE_AUDIO_DATA_KEPT 1609
#define IDS_MIGRATE_WIZARD_CAPTION 1610
