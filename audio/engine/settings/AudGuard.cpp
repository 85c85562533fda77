// The guarded call over a vectored exception handler.
#include "audio/engine/settings/AudGuard.h"

#include "audio/engine/settings/AudExceptionFilter.h"

namespace {

struct GuardFrame
{
  void* jump[5];  // __builtin_setjmp buffer
  GuardFrame* outer;
  AudFaultFilter filter;
  volatile int choice;
};

thread_local GuardFrame* t_pGuard = nullptr;

bool IsFault(DWORD code)
{
  // Error severity only; C++ exceptions carry a customer code (bit 29) and
  // are left to their handlers, a stack overflow leaves no room to report.
  return (code & 0xF0000000u) == 0xC0000000u && code != EXCEPTION_STACK_OVERFLOW;
}

LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* info)
{
  GuardFrame* frame = t_pGuard;
  if (!frame || !info || !info->ExceptionRecord || !IsFault(info->ExceptionRecord->ExceptionCode))
    return EXCEPTION_CONTINUE_SEARCH;
  // Leave the guard first, so a fault inside the filter goes to an outer
  // guard (or the system) instead of looping here.
  t_pGuard = frame->outer;
  frame->choice = frame->filter(info);
  __builtin_longjmp(frame->jump, 1);
}

#if defined(__i386__)
// The head of the thread's chain of structured-exception frames.
void* ReadSehChain()
{
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void WriteSehChain(void* head)
{
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}
#endif

void InstallHandler()
{
  static PVOID handler = AddVectoredExceptionHandler(1, GuardHandler);
  (void)handler;
}

// Runs the work; false when it let a C++ exception out.
bool RunWork(AudGuardedWork work, void* context)
{
  try {
    work(context);
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace

int AudRunGuarded(AudGuardedWork work, void* context, AudFaultFilter filter)
{
  if (!work)
    return AudGuardDone;
  InstallHandler();
  GuardFrame frame;
  frame.outer = t_pGuard;
  frame.filter = filter ? filter : AudExceptionFilter;
  frame.choice = 0;
#if defined(__i386__)
  // On 32-bit Windows the structured-exception frames are a chain on the
  // stack; the jump back must not leave frames of the dispatcher in it.
  void* volatile sehChain = ReadSehChain();
#endif
  if (__builtin_setjmp(frame.jump) == 0) {
    t_pGuard = &frame;
    bool finished = RunWork(work, context);
    t_pGuard = frame.outer;
    return finished ? AudGuardDone : AudGuardThrew;
  }
  // Back from a fault; the handler has left the guard already.
#if defined(__i386__)
  WriteSehChain(sehChain);
#endif
  return frame.choice == AudFilterHandle ? AudGuardStopped : AudGuardContinued;
}
