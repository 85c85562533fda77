// Sending the current song's system-exclusive banks: the auto-send banks
// after a song is opened, all banks, or one bank.
#pragma once

// Sends every bank with the auto-send flag in ascending bank number, under
// one progress over their summed lengths. With ask set, the program INI's
// "AskSysxAutoSend" (default 0) nonzero and not in play-and-exit mode, the
// user is asked first. A cancel or a refused packet ends the transfer; a
// bank without a usable port is skipped. No message for any result.
void SendAutoSendSysxBanks(int ask);
// Every bank, as above without the question; message 57 while playing.
void SendAllSysxBanks();
// One bank: 1 when sent; message 57 while playing, message 61 when the
// output refused a packet.
int SendSysxBank(int number);
