// CStaveConfig: how a track is drawn as staff notation: either a treble and
// bass pair of staves divided at a split key (clef -127), or a single clef
// whose numbering belongs to the staff view.
#pragma once

class CStaveConfig
{
public:
    enum Clef
    {
        ClefSplit = -127 // treble and bass staves divided at the split key
    };

    CStaveConfig() : m_nClef(ClefSplit), m_nSplitKey(0) {}

    int GetClef() const { return m_nClef; }
    // A single clef: the split key goes back to 0.
    void SetClef(int clef)
    {
        m_nClef = clef;
        m_nSplitKey = 0;
    }
    int GetSplitKey() const { return m_nSplitKey; }
    // A split pair of staves at key.
    void SetSplitKey(int key)
    {
        m_nSplitKey = key;
        m_nClef = ClefSplit;
    }

private:
    int m_nClef;
    int m_nSplitKey;
};
