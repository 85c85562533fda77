/*
 * Carries MIDI input across threads to panel actions. On the input thread the callbacks copy
 * events to the heap, pack note-offs into a number and gather system-exclusive chunks up to their
 * end byte. Each result is posted with a kind, from which OnMessage knows how to unpack it on the
 * main thread. It then builds an event and passes it to offer, which tries it on the actions of
 * the panels. The free functions all work on one shared observer.
 */
#include "src32/wnx/panels/input/PanelMidiInput.h"

#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/realtime/monitor/MidiInputEventObserver.h"
#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/model/PanelDisposal.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/shell/loop/ThreadMsg.h"

namespace {

// The kind travels as WPARAM and decides what LPARAM holds: a CEvent pointer, a SysxBlock pointer
// or the packed MIDI message itself. The receiver owns what the two pointers lead to.
enum PanelInputKind
{
    InputEvent = 0,
    InputSysx = 1,
    InputNoteOff = 2
};

struct SysxBlock
{
    std::vector<uint8_t> data;
};

class CPanelEventObserver : public CMidiInputMonitor::CEventObserver, public CThreadMsg
{
public:
    CPanelEventObserver() : CThreadMsg("PanelInputMessage") {}
    ~CPanelEventObserver() override { delete m_pending; }

    int AddPanel(CPanelView* view)
    {
        if (m_panels.count(view))
            return 0;
        // The monitor is joined before the view is inserted, so a refusal leaves the set empty and
        // the next call tries again.
        if (m_panels.empty())
        {
            if (!CMidiInputMonitor::Add(this))
                return 0;
            m_attached = true;
        }
        m_panels.insert(view);
        return 1;
    }

    int RemovePanel(CPanelView* view)
    {
        if (!m_panels.erase(view))
            return 0;
        if (m_panels.empty() && m_attached)
        {
            CMidiInputMonitor::Remove(this);
            m_attached = false;
            // An unfinished block goes with the last panel, so a later attach does not continue
            // it.
            delete m_pending;
            m_pending = nullptr;
        }
        return 1;
    }

    bool IsAttached() const { return m_attached; }

    // Input thread.
    void OnData(DWORD message) override
    {
        const DWORD status = message & 0xF0;
        // A note-on with velocity 0 counts as a note-off: 0x3C93 has status 0x90, velocity 0,
        // channel 3 and key 60.
        if (status == 0x80 || (status == 0x90 && ((message >> 16) & 0xFF) == 0))
            post(InputNoteOff, static_cast<LPARAM>(message));
        CMidiInputMonitor::CEventObserver::OnData(message);
    }

    void OnSysxData(const BYTE* data, WORD length) override
    {
        if (length == 0 || !data)
            return;
        // 0xF0 starts a new message and abandons an unfinished one. A chunk without it extends the
        // pending block, or is ignored when there is none, as after a drop.
        if (data[0] == 0xF0)
        {
            delete m_pending;
            m_pending = new (std::nothrow) SysxBlock;
            if (m_pending && !append(data, length))
                dropPending();
        }
        else if (m_pending && !append(data, length))
            dropPending();
        if (m_pending && data[length - 1] == 0xF7)
        {
            SysxBlock* block = m_pending;
            // Ownership passes to the posted message, so m_pending lets go first and the block is
            // deleted here only if the post fails.
            m_pending = nullptr;
            if (!post(InputSysx, reinterpret_cast<LPARAM>(block)))
                delete block;
        }
    }

    // Main thread.
    void OnMessage(WPARAM kind, LPARAM data) override
    {
        switch (kind)
        {
        case InputEvent:
        {
            CEvent* event = reinterpret_cast<CEvent*>(data);
            offer(*event);
            delete event;
            break;
        }
        case InputSysx:
        {
            SysxBlock* block = reinterpret_cast<SysxBlock*>(data);
            CEvent event(CEvent::SysxData, block->data.data(), static_cast<int>(block->data.size()));
            // An event that did not take in the whole block is not offered.
            if (event.GetSysxDataLength() == static_cast<int>(block->data.size()))
                offer(event);
            delete block;
            break;
        }
        case InputNoteOff:
        {
            const DWORD message = static_cast<DWORD>(data);
            CEvent event(CEvent::Note);
            event.SetMidiChan(static_cast<int>(message & 0x0F));
            event.SetKey(static_cast<int>((message >> 8) & 0x7F));
            event.SetVel(0);
            offer(event);
            break;
        }
        default: break;
        }
    }

protected:
    void OnEvent(const CEvent& event) override
    {
        // A short message ends any system-exclusive message being put
        // together.
        dropPending();
        CEvent* copy = new (std::nothrow) CEvent(event);
        if (copy && !post(InputEvent, reinterpret_cast<LPARAM>(copy)))
            delete copy;
    }

private:
    bool post(WPARAM kind, LPARAM data) { return Post(kind, data) != FALSE; }

    bool append(const BYTE* data, WORD length)
    {
        // The limit covers the whole message: with 65000 bytes held, a chunk of 536 still fits and
        // one of 537 fails, which makes the caller drop the block.
        if (m_pending->data.size() + length > kPanelSysxLimit)
            return false;
        try
        {
            m_pending->data.insert(m_pending->data.end(), data, data + length);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }

    void dropPending()
    {
        delete m_pending;
        m_pending = nullptr;
    }

    void offer(const CEvent& event)
    {
        // A script an event runs may close panels met below.
        PanelDispatch dispatch;
        // Applying an event can change the sets, so both loops walk copies and look each pointer
        // up in the live set before using it.
        const std::set<CPanelView*> panels = m_panels;
        for (CPanelView* view : panels)
        {
            if (!m_panels.count(view) || !view->GetUpdateMode())
                continue;
            const std::set<CAction*> actions = view->GetActions();
            for (CAction* action : actions)
            {
                if (view->GetActions().count(action) && action->MatchesEvent(event, -1))
                    action->ApplyEvent(event);
            }
        }
    }

    std::set<CPanelView*> m_panels;
    SysxBlock* m_pending = nullptr;
    bool m_attached = false;
};

CPanelEventObserver& Observer()
{
    static CPanelEventObserver observer;
    return observer;
}

} // namespace

int AddPanelInputView(CPanelView* view)
{
    return Observer().AddPanel(view);
}

int RemovePanelInputView(CPanelView* view)
{
    return Observer().RemovePanel(view);
}

bool IsPanelInputAttached()
{
    return Observer().IsAttached();
}
