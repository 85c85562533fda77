/*
 * Builds both pins into the filter, sharing the state lock inherited from the base.
 */
#include "platform/dshow/DsBufToBufTransform.h"

CDsBufToBufTransform::CDsBufToBufTransform(const wchar_t* name, IUnknown* outer, REFCLSID clsid)
    : CDsTransformBase(name, outer, clsid), m_input(this, m_pStateLock), m_output(this, m_pStateLock)
{
}

CDsBufToBufTransform::~CDsBufToBufTransform() = default;
