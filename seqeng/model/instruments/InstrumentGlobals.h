// The engine's name-list sets, generated lists, instrument set and default
// instrument, and their share of engine open and close.
//
// The five sets and the four generated lists are made at the first open and
// live until the process ends; the instrument set and the default
// instrument "<default>" live from each open to the following close.
#pragma once

#include "seqeng/SeqApi.h"

class CNameListSet;
class CInstrumentSet;
class CInstrument;

// Null before the first open; the instrument set and the default
// instrument also after a close.
SEQENG_API CNameListSet* SeqGetThePatchNames();
SEQENG_API CNameListSet* SeqGetTheNoteNames();
SEQENG_API CNameListSet* SeqGetTheCtrlNames();
SEQENG_API CNameListSet* SeqGetTheRpnNames();
SEQENG_API CNameListSet* SeqGetTheNrpnNames();
SEQENG_API CInstrumentSet* SeqGetTheInstruments();
SEQENG_API CInstrument* SeqGetTheDefaultInstrument();

// Engine open, after the instrument map is made: the sets and generated
// lists (first open only), the default lists of instruments, then the
// instrument set holding a new default instrument. Nonzero when the
// instrument set and the default instrument exist afterwards.
SEQENG_API int InstrumentsOnSeqOpen();
// Engine close, after the instrument map is gone: deletes the default
// instrument, then the instrument set. Other instruments stay alive.
SEQENG_API void InstrumentsOnSeqClose();
