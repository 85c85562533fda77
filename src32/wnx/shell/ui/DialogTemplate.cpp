/*
 * Builds a dialog template as one growing run of 16-bit words. The constructor writes the header;
 * each AddItem then pads to a 4-byte boundary, appends a control and updates the count in the
 * header. The order of the pushes is the binary layout Windows reads, so none can be moved. Adding
 * an item may reallocate the words, so fetch the pointer with Get after the last one.
 */
#include "src32/wnx/shell/ui/DialogTemplate.h"

namespace {

void putDword(std::vector<WORD>& words, DWORD v)
{
    words.push_back(LOWORD(v));
    words.push_back(HIWORD(v));
}

} // namespace

CDialogTemplate::CDialogTemplate(DWORD style, short x, short y, short cx, short cy, const char* caption,
                                 WORD pointSize, const char* face)
{
    putDword(m_words, style);
    putDword(m_words, 0); // extended style
    m_words.push_back(0); // item count, set as items are added
    m_words.push_back(static_cast<WORD>(x));
    m_words.push_back(static_cast<WORD>(y));
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(0); // no menu
    m_words.push_back(0); // the default dialog class
    addText(caption);
    // Windows expects the font fields only when this style bit is set; without it they would be
    // taken for item data.
    if (style & DS_SETFONT)
    {
        m_words.push_back(pointSize);
        addText(face);
    }
}

short CDialogTemplate::GetWidth() const
{
    // Words 0 to 3 hold the two styles, 4 the count, 5 and 6 the position, so 7 is cx.
    return static_cast<short>(m_words[7]);
}

void CDialogTemplate::addText(const char* text)
{
    if (!text)
        text = "";
    // Length -1 makes the count include the terminating zero, which is then stored with the text.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(n > 0 ? n : 1);
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    for (WCHAR c : wide)
        m_words.push_back(static_cast<WORD>(c));
    if (n <= 0)
        m_words.push_back(0);
}

void CDialogTemplate::alignToDword()
{
    // An odd number of words ends 2 bytes off the boundary: 13 words are 26 bytes, padded to 28.
    if (m_words.size() % 2)
        m_words.push_back(0);
}

void CDialogTemplate::beginItem(DWORD style, short x, short y, short cx, short cy, int id)
{
    alignToDword();
    putDword(m_words, style);
    putDword(m_words, 0);
    m_words.push_back(static_cast<WORD>(x));
    m_words.push_back(static_cast<WORD>(y));
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(static_cast<WORD>(id));
    m_words[4] = static_cast<WORD>(++m_count);
}

void CDialogTemplate::AddItem(DWORD style, short x, short y, short cx, short cy, int id, WORD classAtom,
                              const char* text)
{
    beginItem(style, x, y, cx, cy, id);
    m_words.push_back(0xFFFF);
    m_words.push_back(classAtom);
    addText(text);
    m_words.push_back(0); // no creation data
}

void CDialogTemplate::AddItem(DWORD style, short x, short y, short cx, short cy, int id, const char* className,
                              const char* text)
{
    beginItem(style, x, y, cx, cy, id);
    addText(className);
    addText(text);
    m_words.push_back(0);
}
