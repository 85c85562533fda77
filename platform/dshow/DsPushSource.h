// CDsPushSource: a source filter with one output pin and no streaming
// thread: its owner fills and delivers samples through the pin from its own
// thread. The derived filter makes the pin and gives it to SetPin.
#pragma once

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsOutputPin.h"

class CDsPushSource : public CDsFilter
{
public:
  CDsPushSource(const wchar_t* name, IUnknown* outer, CRITICAL_SECTION* stateLock, REFCLSID clsid);
  // Deletes the pin.
  ~CDsPushSource() override;

  CDsOutputPin* GetOutputPin() const { return m_pPin; }

  int GetPinCount() override { return m_pPin ? 1 : 0; }
  CDsPin* GetPin(int n) override { return n == 0 ? m_pPin : nullptr; }

protected:
  // Takes pin (owned from now on).
  void SetPin(CDsOutputPin* pin) { m_pPin = pin; }

private:
  CDsOutputPin* m_pPin;
};
