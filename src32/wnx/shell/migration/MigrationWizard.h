// The settings migration of the program's first run on a machine: it
// offers to search the fixed drives for an older installation, lets the
// user choose one, and carries its configuration over (IniMigration.h).
#pragma once

// The engine start runs it while "Migrated Existing Preferences" is 0.
void RunMigrationWizard();

// The drive search from the program's folder; 1 when a match outside it was
// found. The found folders and the chosen one live until the wizard ends.
int SearchOldInstallations();
