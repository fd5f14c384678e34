// What the compiler's output expects of a C++ runtime, over coredll: static construction, the
// allocation operators, and the ends for the impossible. Memory and string functions come from
// coredll itself.
#include <cstddef>
#include <cstdlib>

#include "platform/win32/handheld/runtime.h"
#include "platform/win32/handheld/system_calls.h"

// The linker script gathers every static constructor between these.
extern "C" {
extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);
}

namespace handheld {

namespace {
bool gConstructed = false;
}  // namespace

void RunStaticConstructors() {
  if (gConstructed) return;
  gConstructed = true;
  for (void (**constructor)(void) = __init_array_start; constructor != __init_array_end; ++constructor) {
    (*constructor)();
  }
}

}  // namespace handheld

// The exit code of a program that ended where nothing should have been reached.
namespace {
constexpr UINT kAbortExitCode = 3;
}  // namespace

extern "C" [[noreturn]] void abort() {
  ::TerminateProcess(win32::CurrentProcess(), kAbortExitCode);
  for (;;) ::Sleep(INFINITE);  // the process is already ending
}

// A call through a pure virtual function: a fault of the program, never a state to go on from.
extern "C" [[noreturn]] void __cxa_pure_virtual() { abort(); }

// Without exceptions an allocation that fails answers nullptr, which the callers check.
void* operator new(std::size_t size) { return std::malloc(size != 0 ? size : 1); }
void* operator new[](std::size_t size) { return std::malloc(size != 0 ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
