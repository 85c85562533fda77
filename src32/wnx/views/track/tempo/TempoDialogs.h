// Insert > Tempo Change (command 353, with tap tempo) and Insert > Series of
// Tempos (command 356), and the series itself as one undo step.
#pragma once

// The clock that tap tempo reads, in milliseconds; the system's by default.
// Tests put a scripted clock of their own in its place.
class ITapClock
{
public:
    virtual ~ITapClock() = default;
    virtual unsigned long NowMilliseconds() = 0;
};
// Installs a clock (null: the system's) and returns the previous one.
ITapClock* SetTapClock(ITapClock* clock);

// The "Tempo" dialog: the tempo in force at Now, changed or inserted at a
// time. 0 on Cancel, else whether the undoable edit succeeded.
int InsertTempoChange();
// The "TempoFill" dialog over the active selection's time range; on OK the
// series is written. Begin, End and Step are kept from one use to the next.
int FillTempoRamp();
// The linear series from begin at tick from to end at tick thru in steps of
// step, with the end tempo at thru + 1 unless a change lies there, as one
// undo step named by the current help context (the menu command's string).
// 1 when written; on failure "Out of memory." and the song is unchanged.
int WriteTempoRamp(long from, long thru, int begin, int end, int step);

// The hooks asked around tempo-map edits, for audio that is to follow new
// tempos; the program needs nothing there, so both do nothing and answer 1.
class CTempoMap;
class CSeq;
int OnTempoMapEdited(CTempoMap* copyBefore, CTempoMap* mapAfter);
int OnTempoMapReplaced(CTempoMap* oldMap, CTempoMap* newMap, CSeq* song);
