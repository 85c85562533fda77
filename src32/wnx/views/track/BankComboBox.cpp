/*
 * Fills a combo box with the banks an instrument names and turns the box's text back into a bank
 * number. Each item carries its bank as item data, so the titles in the text are for display. Both
 * directions keep to banks from 0 to 16383, with -1 standing for no bank.
 */
#include "src32/wnx/views/track/BankComboBox.h"

#include <cstdio>
#include <set>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"

namespace {

const int kMaxBank = 16383;

} // namespace

void FillBankComboBox(HWND combo, int port, int channel, int bank)
{
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    LRESULT none = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("---"));
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(none), static_cast<LPARAM>(-1));
    // CB_SETCURSEL with -1 clears the selection, which is what a bank missing from the list ends
    // up with.
    int selected = bank == -1 ? 0 : -1;
    // A track without a channel is looked up as channel 0; a negative port has no instrument, and
    // the box then holds just "---".
    CInstrument* instrument = port >= 0 ? CTheInstrMap::Get(port, channel < 0 ? 0 : channel) : nullptr;
    if (instrument)
    {
        // The banks in rising order, each once (the "any bank" entry is no
        // bank of its own).
        std::set<int> banks;
        const CLongToNameListPtrDict* names = instrument->GetPatchNameDict();
        for (int i = 0; i < names->GetCount(); ++i)
        {
            long key = 0;
            names->GetAt(i, &key, nullptr);
            const int listed = CInstrument::BankOfKey(key);
            if (listed >= 0 && listed <= kMaxBank)
                banks.insert(listed);
        }
        for (int listed : banks)
        {
            char text[160];
            const CNameList* list = instrument->GetPatchNameList(listed);
            const char* title = list ? static_cast<const char*>(list->GetTitle()) : nullptr;
            if (title && *title)
                std::snprintf(text, sizeof text, "%d - %s", listed, title);
            else
                std::snprintf(text, sizeof text, "%d", listed);
            const LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(listed));
            if (listed == bank)
                selected = static_cast<int>(item);
        }
    }
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int ReadBankText(const char* text)
{
    if (!text || *text < '0' || *text > '9')
        return -1;
    long bank = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        bank = bank * 10 + (*text - '0');
        // Testing after each digit keeps the number from overflowing however long the text is:
        // "99999" passes 9999, reaches 99999 and returns 16383. Text after the digits is ignored,
        // so "12 - Name" gives 12.
        if (bank > kMaxBank)
            return kMaxBank;
    }
    return static_cast<int>(bank);
}
