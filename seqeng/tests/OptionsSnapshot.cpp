// Every test process of the engine reads the options it keeps for its
// lifetime ("VLWSEQ.INI") once at start, while it holds the options file's
// lock. The tests that write the file hold that lock until they have
// removed their keys again, so a process never takes a value another
// process has only written for a moment of its own test.
#include <gtest/gtest.h>

#include "OptionsFileLock.h"
#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/echo/MidiEcho.h"

namespace
{
class OptionsSnapshot : public ::testing::Environment
{
public:
    void SetUp() override
    {
        OptionsFileLock lock;
        GetSmfOptions();
        RpnTranslator::IsTranslationEnabled();
        CSysxBank::GetSendOptions();
        CMidiEcho echo; // reads the local-on port
    }
};

::testing::Environment* const g_optionsSnapshot = ::testing::AddGlobalTestEnvironment(new OptionsSnapshot);
}
