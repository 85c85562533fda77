/*
 * Wraps a dialog-field table in a property page and runs the property-pages dialog over it. Both
 * public functions lead to showPage and differ in the caption and in whether the dialog gets a
 * command. The owner's preset class id, parsed from text, becomes the page's class id. The page
 * and dialog are locals, so they last just for the one modal call.
 */
#include "src32/wnx/shell/ui/ShowPropPage.h"

#include "src32/wnx/shell/ui/GenPropPage.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"

namespace {

int showPage(IHasPresetUI* owner, IPropPageCommand* command, const char* caption, const char* templateName,
             DialogField* fields, int count, FieldDialogHandler procedure, HWND parent,
             const DLGTEMPLATE* dialogTemplate)
{
    // Tested before anything is built, so a refused table leaves no window and looks like Cancel
    // to the caller.
    if (!CanShowAsPropPage(fields, count))
        return 0;
    CGenPropPage page(PresetClassIdOf(owner), parent, templateName, fields, count, procedure, -1, dialogTemplate);
    INT_PTR result = 0;
    {
        // The dialog goes before the page it holds references to.
        CPropPagesDlg dialog(owner, command, caption, &page, page.GetPersist(), parent);
        result = dialog.DoModal();
    }
    // DoModal gives 2 for Cancel; folding everything but 1 into 0 lets callers test the result as
    // a truth value.
    return result == 1 ? 1 : 0;
}

} // namespace

CLSID PresetClassIdOf(IHasPresetUI* owner)
{
    CLSID id = {};
    const char* text = owner ? owner->GetPresetClassId() : nullptr;
    if (!text)
        return id;
    // A class id in braces takes 38 characters and a terminator, so 64 is ample. Longer text makes
    // the conversion fail and gives the null id, as does malformed text or a missing owner.
    wchar_t wide[64];
    if (!MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64) || FAILED(CLSIDFromString(wide, &id)))
        id = CLSID();
    return id;
}

int ShowPropPage(IHasPresetUI* presetOwner, const char* caption, const char* templateName, DialogField* fields,
                 int count, FieldDialogHandler procedure, HWND parent, const DLGTEMPLATE* dialogTemplate)
{
    return showPage(presetOwner, nullptr, caption, templateName, fields, count, procedure, parent, dialogTemplate);
}

int ShowCommandPropPage(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* templateName,
                        DialogField* fields, int count, FieldDialogHandler procedure, HWND parent,
                        const DLGTEMPLATE* dialogTemplate)
{
    const char* caption = command ? command->GetName() : nullptr;
    return showPage(presetOwner, command, caption, templateName, fields, count, procedure, parent, dialogTemplate);
}
