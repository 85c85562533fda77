// Dialog templates built in memory (DLGTEMPLATE and DLGITEMTEMPLATE with
// wide strings): a header with caption and font, then items, each on a
// 4-byte boundary, naming a predefined class by its atom.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

class CDialogTemplate
{
public:
    enum ClassAtom
    {
        ButtonClass = 0x0080,
        EditClass = 0x0081,
        StaticClass = 0x0082,
        ListBoxClass = 0x0083,
        ComboBoxClass = 0x0085
    };

    // style should hold DS_SETFONT; sizes are dialog units.
    CDialogTemplate(DWORD style, short x, short y, short cx, short cy, const char* caption, WORD pointSize,
                    const char* face);

    void AddItem(DWORD style, short x, short y, short cx, short cy, int id, WORD classAtom, const char* text);
    // An item of a class named by its name (the program's own classes).
    void AddItem(DWORD style, short x, short y, short cx, short cy, int id, const char* className,
                 const char* text);

    int GetItemCount() const { return m_count; }
    short GetWidth() const;
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void addText(const char* text);
    void alignToDword();
    void beginItem(DWORD style, short x, short y, short cx, short cy, int id);

    std::vector<WORD> m_words;
    int m_count = 0;
};
