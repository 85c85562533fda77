/*
 * Stores the value of a named alias and passes a change on to the nodes linked as its outputs.
 * Linked aliases and the widgets whose value is this alias are set at once, while other readers
 * are marked dirty until a flush. The reference count decides the lifetime: the Release that
 * brings it to zero deletes the object, which then leaves its panel's list and drops its links.
 */
#include "src32/wnx/panels/model/Variable.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/widgets/Widget.h"

// Bytes compare as unsigned, so those above 127 sort after ASCII. A prefix sorts first: "Vol"
// against "volume" reaches 0 against 'u' and gives -1.
int CompareAliasNames(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = static_cast<unsigned char>(*a);
        int cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CVariable::CVariable(CPanelModel* panel, const char* name) : CDependent(panel), m_name(name ? name : "")
{
    if (m_panel)
        m_panel->AddVariable(this);
}

CVariable::~CVariable()
{
    // Set before the unlinking, so that a Release arriving during teardown cannot delete the
    // object a second time.
    m_dying = 1;
    if (m_panel)
        m_panel->RemoveVariable(this);
    UnlinkAll();
}

int CVariable::AddRef()
{
    return ++m_refCount;
}

int CVariable::Release()
{
    if (m_refCount > 0)
        --m_refCount;
    if (m_refCount == 0 && !m_dying)
    {
        delete this;
        return 0;
    }
    return m_refCount;
}

int CVariable::SetValue(int value, int flush, CDependent* exclude, int force)
{
    if (value == m_value)
        return 0;
    MarkDirty(this);
    // Stored before the links are walked: if aliases link back in a circle, the call that returns
    // here finds an equal value and stops.
    m_value = value;
    // Aliases follow at once, before any flush; widgets bound to this alias
    // take the value now too, other readers wait for the flush.
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        CDependent* node = m_links[i];
        if (!node || !(m_linkKinds[i] & LinkOutput))
            continue;
        switch (node->GetDependentKind())
        {
        case KindAlias:
            node->SetValue(value, 0, nullptr, force);
            break;
        case KindWidget:
        {
            CWidget* widget = static_cast<CWidget*>(node);
            if (widget->GetValueFormulaNode() == this || widget->GetValueVariable() == this)
                widget->SetValue(value, 0, nullptr, force);
            else if (widget->GetTrackFormula() == this)
                widget->UpdateAvailability();
            else
                MarkDirty(widget);
            break;
        }
        default:
            MarkDirty(node);
            break;
        }
    }
    if (flush)
        FlushDirtyList(exclude);
    return 1;
}

int CVariable::Describe(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // A long name is cut to fit, and the length returned is that of the cut text.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", m_panel ? m_name.c_str() : "");
    return static_cast<int>(std::strlen(buffer));
}

int CVariable::GetText(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::snprintf(buffer, static_cast<size_t>(size), "%s = %ld", m_name.c_str(), static_cast<long>(m_value));
    return static_cast<int>(std::strlen(buffer));
}
