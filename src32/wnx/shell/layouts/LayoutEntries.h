// The layouts the user can choose from: the window layouts of the layout
// folder and the panel files of the panel folder.
#pragma once

#include <string>
#include <vector>

extern const char kWindowLayoutExtension[];
extern const char kPanelFileExtension[];

struct LayoutEntry
{
    enum Kind
    {
        WindowLayout = 1,
        PanelFile = 2
    };
    std::string name; // without folder and extension
    Kind kind;
};

// The window layouts and panel files together, sorted by name without case;
// compressed, temporary, system and hidden files and folders left out.
std::vector<LayoutEntry> ListLayoutEntries();

// The file of an entry: its kind's folder, its name and extension.
std::string LayoutEntryPath(const LayoutEntry& entry);

// Loads a chosen entry. A panel file becomes the last layout name and never
// closes views; a window layout clears that name and closes the closable
// views first when "OnLoadCloseOld" is on. 1 when the whole file was read;
// otherwise *error (when given) says why.
int LoadLayoutEntry(const LayoutEntry& entry, std::string* error = nullptr);
