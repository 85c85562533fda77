// A dialog-field table shown as a property page in the property-pages
// dialog, with the presets of its owner's collection.
#pragma once

#include <windows.h>
#include "src32/wnx/shell/ui/DialogField.h"

class IHasPresetUI;
class IPropPageCommand;

// 1 when the dialog ended with OK (the table then holds the page's
// values), else 0. Refused with 0, nothing shown, for a null table, a
// count of 0 or a table with a Text entry. dialogTemplate, when given, is
// an in-memory page template used instead of the resource templateName.
int ShowPropPage(IHasPresetUI* presetOwner, const char* caption, const char* templateName, DialogField* fields,
                 int count, FieldDialogHandler procedure, HWND parent, const DLGTEMPLATE* dialogTemplate = nullptr);
// The same with the command's name as the caption.
int ShowCommandPropPage(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* templateName,
                        DialogField* fields, int count, FieldDialogHandler procedure, HWND parent,
                        const DLGTEMPLATE* dialogTemplate = nullptr);
