// Fuzz target of the instrument files' readers: each input is read as an
// instrument definition file (whole, its instrument titles, and an import of
// the instruments it names) and as the instrument assignment file
// "INSTRMAP.INI". Whatever was read is then looked up (every list's names,
// through their bases; every instrument's lists for a few banks and
// patches; the assignments), and the first instrument and the assignments
// are written out and read back. Every input starts from the lists and
// instruments of the engine's first open.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/FuzzInputFile.h"
#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/SeqStringSet.h"
#include "seqeng/tests/InstrTestState.h"

using namespace InstrTest;

namespace {

void LookUpEverything()
{
    for (int kind = 0; kind < 5; ++kind)
        for (int i = 0; i < SetOfKind(kind)->GetCount(); ++i)
        {
            const CNameList* list = SetOfKind(kind)->GetAt(i);
            // The generated lists hold nothing a file gave.
            if (list->IsReadOnly())
                continue;
            int position = -1, index;
            const char* name;
            while (list->GetNextDefined(&position, &index, &name))
                list->Get(index);
            for (int index = -1; index < 130; ++index)
                list->Get(index);
            list->Get(list->GetMaxNames() - 1);
            list->Get(list->GetMaxNames());
        }
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; i < instruments->GetCount(); ++i)
    {
        const CInstrument* instrument = instruments->GetAt(i);
        for (int bank : {-1, 0, 1, 128, 16383, 16384})
        {
            instrument->GetPatchNameList(bank);
            for (int patch : {-1, 0, 5, 127, 128})
            {
                instrument->GetNoteNameList(bank, patch);
                instrument->GetIsDrum(bank, patch);
            }
        }
    }
    for (int port : {0, 1, 255})
        for (int channel = 0; channel < 16; ++channel)
            CTheInstrMap::Get(port, channel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzInputFile input("fuzz-ins-file");
    static CFuzzInputFile written("fuzz-ins-file-written");
    input.Store(data, size);
    if (!CTheInstrMap::OnSeqOpen() || !InstrumentsOnSeqOpen())
        std::abort();
    SeqSetIDiatonicString(nullptr);

    const char* path = input.Path().c_str();
    SeqReadInstrumentFile(path);
    CSeqStringSet titles;
    SeqReadInstrumentTitles(path, &titles);
    SeqImportInstruments(path, titles);
    CTheInstrMap::ReadFile(path);
    LookUpEverything();

    if (titles.GetCount() > 0 && SeqExportInstrument(written.Path().c_str(), titles[0]))
        SeqReadInstrumentFile(written.Path().c_str());
    if (CTheInstrMap::WriteFile(written.Path().c_str()))
        CTheInstrMap::ReadFile(written.Path().c_str());

    CloseInstruments();
    return 0;
}
