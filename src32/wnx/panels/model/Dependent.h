// The node of a panel's dependency graph: widgets, aliases, expressions,
// formulas and actions all hold one integer value and links to the nodes
// they read or that read them. A change marks the readers dirty; the
// process-wide dirty list is then flushed in rounds of Prepare and Commit.
#pragma once

#include <vector>

class CPanelModel;
class CVariable;

class CDependent
{
public:
    // Bits of a link's kind, seen from this node's side.
    enum EDependencyType
    {
        LinkNone = 0,
        LinkInput = 1,  // this node reads the linked node
        LinkOutput = 2, // the linked node reads this node and is told of changes
        LinkBoth = 3    // a two-way binding
    };

    // GetDependentKind values.
    enum
    {
        KindAlias = 0,
        KindExpression = 1,
        KindFormula = 2,
        KindAction = 3,
        KindWidget = 4
    };

    explicit CDependent(CPanelModel* panel);
    virtual ~CDependent();

    virtual int AddRef() { return 1; }
    virtual int Release() { return 1; }
    virtual int Query() { return 1; }
    // 1 when the value changed (see the overrides for what else happens).
    virtual int SetValue(int value, int flush, CDependent* exclude, int force);
    virtual CVariable* GetBoundVariable() { return nullptr; }
    virtual CVariable* GetSoleVariable() { return nullptr; }
    virtual int IsConstant() const { return 0; }
    virtual int IsVariable() const { return 0; }
    virtual int GetDependentKind() const = 0;
    virtual const char* GetName() const { return ""; }
    virtual int Prepare();
    virtual int Commit(long now);
    virtual int GetValue() { return m_value; }
    // A short text of the node into buffer (size bytes, always ended);
    // returns its length.
    virtual int Describe(char* buffer, int size) = 0;
    virtual int GetText(char* buffer, int size);

    // Adds a link (and, unless kind is LinkOutput, the reverse link on the
    // node); the new link's 1-based index, 0 when it could not be added.
    int Link(CDependent* node, int kind);
    // Removes every link between this node and node, on both sides.
    void Unlink(CDependent* node);
    CDependent* GetLinkedInput(int index) const;
    CDependent* GetLinkedOutput(int index) const;
    void MarkDependentsDirty();

    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    CDependent* GetLinkAt(int index) const;     // 1-based; null for an empty slot
    int GetLinkKindAt(int index) const;         // 1-based

    CPanelModel* GetPanel() const { return m_panel; }
    int IsQueued() const { return m_queued; }
    int IsUpdating() const { return m_updating; }

protected:
    // Removes every link of this node (both sides); for destructors.
    void UnlinkAll();
    // Stores a value without anything else.
    void StoreValue(int value) { m_value = value; }

    int m_queued = 0;
    int m_updating = 0;
    std::vector<CDependent*> m_links;
    std::vector<int> m_linkKinds;
    CPanelModel* m_panel;
    int m_value = 0;
    // Set while the node stands on the dirty list (which holds it once).
    int m_listed = 0;

    friend void MarkDirty(CDependent* node);
    friend int FlushDirtyList(CDependent* exclude);
    friend void ForgetDirty(CDependent* node);
    friend void EmptyDirtyList();
    friend class CPanelModel;

private:
    int addOneLink(CDependent* node, int kind);
    // Clears the slots that hold node; the number cleared.
    int removeOneSide(CDependent* node);

    CDependent(const CDependent&) = delete;
    CDependent& operator=(const CDependent&) = delete;
};

// Queues a node for the next flush: nothing when it is queued, updating or
// already on the list.
void MarkDirty(CDependent* node);
// Runs the dirty list in rounds (every node prepared, then committed, the
// excluded node not committed). 1 on success or when a flush already runs,
// 0 when a node failed (the list is then dropped).
int FlushDirtyList(CDependent* exclude);
// Takes a node off the dirty list (a node that dies while queued).
void ForgetDirty(CDependent* node);
// Drops every node from the dirty list, leaving their flags as they are.
void EmptyDirtyList();
// The number of nodes waiting on the list (for tests and checks).
int GetDirtyCount();

// The song time a flush commits at: the current song's Now, through the
// panel host (0 without a song).
long PanelNow();
