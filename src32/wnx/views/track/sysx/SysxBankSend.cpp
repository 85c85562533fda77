/*
 * Sends the current song's Sysx banks, numbered 0 to 255, through a progress sink: a single bank,
 * all of them, or those marked for auto-send. SendBanks makes two passes over the numbers, first
 * adding up the lengths for the progress total, then sending. SendAllSysxBanks and SendSysxBank
 * refuse to run during playback, while SendAutoSendSysxBanks makes no such check.
 */
#include "src32/wnx/views/track/sysx/SysxBankSend.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"
#include "src32/wnx/views/track/sysx/SysxSendProgress.h"

namespace {

const int kBankCount = 256;

CSysxBank* FindBank(CSeq* song, int number)
{
    CSysxBank* bank = nullptr;
    if (!song || !song->GetSysxBanks()->Lookup(number, &bank))
        return nullptr;
    return bank;
}

// Sends the song's banks that pass, ascending, under one progress.
template <class Pass>
void SendBanks(CSeq* song, Pass passes)
{
    unsigned long total = 0;
    for (int number = 0; number < kBankCount; ++number) {
        CSysxBank* bank = FindBank(song, number);
        if (bank && passes(*bank))
            total += bank->GetLength();
    }
    if (total == 0)
        return;
    IOurSysxSend sink(total);
    // Counts the bytes of the banks already sent. With banks of 100 and 50 bytes the total is 150
    // and the second bank starts at offset 100.
    unsigned long offset = 0;
    for (int number = 0; number < kBankCount; ++number) {
        CSysxBank* bank = FindBank(song, number);
        if (!bank || !passes(*bank))
            continue;
        sink.SetBank(number, offset);
        const CSysxBank::SendResult result = bank->Send(&sink);
        // A stop or a refusal ends the whole run, not just this bank; End is still called on the
        // sink.
        if (result == CSysxBank::SendStopped || result == CSysxBank::SendRefused)
            break;
        offset += bank->GetLength();
    }
    sink.End();
}

bool RefusedWhilePlaying()
{
    if (!g_bPlaying)
        return false;
    ErrorBoxId(IDS_NOT_DURING_PLAYBACK);
    return true;
}

} // namespace

void SendAutoSendSysxBanks(int ask)
{
    CSeq* song = CurrentSeq;
    const auto autoSend = [](const CSysxBank& bank) { return bank.GetIsAutoSend() != 0; };
    bool any = false;
    for (int number = 0; number < kBankCount && !any; ++number) {
        CSysxBank* bank = FindBank(song, number);
        // Empty banks do not count, so the user is not asked when there is nothing to send.
        any = bank && autoSend(*bank) && bank->GetLength() > 0;
    }
    if (!any)
        return;
    // Asks only if the caller wants it, the setting is on (it defaults to off) and the program is
    // not in play-and-exit mode.
    if (ask && GetIniInt(nullptr, "AskSysxAutoSend", 0) != 0 && !g_bPlayAndExit) {
        const std::string question = LoadProgramString(IDS_SYSX_ASK_AUTO_SEND);
        if (AskOkCancel(MessageOwner(), question.c_str(), MB_OKCANCEL | MB_ICONQUESTION, CMD_VIEW_SYSX) != IDOK)
            return;
    }
    SendBanks(song, autoSend);
}

void SendAllSysxBanks()
{
    if (RefusedWhilePlaying())
        return;
    SendBanks(CurrentSeq, [](const CSysxBank&) { return true; });
}

int SendSysxBank(int number)
{
    if (RefusedWhilePlaying())
        return 0;
    CSysxBank* bank = FindBank(CurrentSeq, number);
    if (!bank || bank->GetLength() == 0)
        return 0;
    IOurSysxSend sink(bank->GetLength());
    sink.SetBank(number, 0);
    const CSysxBank::SendResult result = bank->Send(&sink);
    sink.End();
    // Only a refusal shows an error; a stopped send just returns 0.
    if (result == CSysxBank::SendRefused)
        ErrorBoxId(IDS_SYSX_SEND_PROBLEM);
    return result == CSysxBank::SendOk ? 1 : 0;
}
