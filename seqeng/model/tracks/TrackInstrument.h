// The one thing a track asks of the instrument assignment: the bank select
// method of the instrument assigned to a port and channel.
#pragma once

// CInstrument::BankSelMethod of the instrument assigned to (port, channel).
int TrackAssignedBankSelMethod(int port, int chan);
