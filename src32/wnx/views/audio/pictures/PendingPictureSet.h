// The rows of the audio view that wait for overview pictures the engine
// still renders (or whose drawing was put off while the transport plays).
// A timer polls them; a row whose pictures are all ready is repainted and
// forgotten, and the timer stops with the last row.
#pragma once

#include <map>
#include <set>

class CFileRef;

// What the set does to the view: its timer, the transport's state, the
// engine's readiness and the row's band in the wave pane.
struct PendingPictureOwner
{
    virtual ~PendingPictureOwner() = default;
    virtual void StartPollTimer(unsigned period) = 0;
    virtual void StopPollTimer() = 0;
    // True while the transport plays or records and playing audio is not
    // drawn.
    virtual bool DrawingHeldBack() = 0;
    virtual bool IsPictureReady(CFileRef* picture) = 0;
    virtual void InvalidateRow(int row) = 0;
};

class PendingPictureSet
{
public:
    enum
    {
        TimerId = 1,
        Period = 200
    };

    explicit PendingPictureSet(PendingPictureOwner* owner) : m_owner(owner) {}

    // Null stands for drawing put off: ready as soon as drawing may go on.
    void Add(int row, CFileRef* picture);
    void Poll();

    bool IsActive() const { return m_active; }
    bool HasRow(int row) const { return m_rows.count(row) != 0; }
    void Clear();

private:
    PendingPictureOwner* m_owner;
    std::map<int, std::set<CFileRef*>> m_rows;
    bool m_active = false;
};
