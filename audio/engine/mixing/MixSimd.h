// SSE2 for the inner loops of the mixing routines. The 64-bit build always
// has it; the 32-bit product compiles those loops for SSE2 as well and picks
// them at run time when the processor offers it, else the plain loops.
// The loops load and store with the unaligned forms only: a buffer of the
// 32-bit heap is 8-byte aligned and a Windows thread's stack 4-byte aligned,
// and an aligned SSE access to either faults, while on aligned data the
// unaligned forms cost the same.
// Internal to the engine.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#  include <emmintrin.h>
#  define VLW_MIX_SSE2 1
#  if defined(__SSE2__)
#    define VLW_SSE2_TARGET
inline bool MixHasSse2() { return true; }
#  else
#    define VLW_SSE2_TARGET __attribute__((target("sse2")))
inline bool MixHasSse2() { return __builtin_cpu_supports("sse2"); }
#  endif
#else
inline bool MixHasSse2() { return false; }
#endif
