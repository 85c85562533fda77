// The tests' own audio plug-ins: in-place gain filters over 16-bit PCM that
// the filter-graph tests put between a source and a renderer. Each kind has
// a class id of the family below with the kind in its second field and any
// first field, so that every test process can register the plug-ins under
// class ids and names of its own.
#pragma once

#include "platform/dshow/DsTypes.h"

enum ETestPlugInKind
{
  TestPlugInGain = 1,        // doubles every sample, mono or stereo
  TestPlugInMonoOnly = 2,    // doubles, takes mono only
  TestPlugInStereoOnly = 3,  // doubles, takes stereo only
  TestPlugInTwoPass = 4,     // two passes: x2 in the first, x3 in the second
  TestPlugInFailing = 5,     // refuses every sample with E_FAIL
  TestPlugInCrashing = 6,    // faults (writes through a bad address) on its first sample
  TestPlugInSixChannels = 7, // doubles, takes six channels only: neither mono nor stereo
  TestPlugInKindEnd
};

// {xxxxxxxx-kind-4B7A-9C3D-7465737466780001}
inline CLSID TestPlugInClsid(unsigned long unique, ETestPlugInKind kind)
{
  CLSID id = {static_cast<DWORD>(unique), static_cast<WORD>(kind), 0x4B7A,
              {0x9C, 0x3D, 0x74, 0x65, 0x73, 0x74, 0x66, 0x78}};
  return id;
}

// The kind of a class id of the family, 0 for any other.
inline int TestPlugInKindOf(REFCLSID id)
{
  const CLSID family = TestPlugInClsid(0, TestPlugInGain);
  if (id.Data3 != family.Data3 || memcmp(id.Data4, family.Data4, sizeof id.Data4) != 0)
    return 0;
  return id.Data2 > 0 && id.Data2 < TestPlugInKindEnd ? id.Data2 : 0;
}
