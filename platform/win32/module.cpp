// The module the backend lives in, which resources and window classes belong to.
#include "platform/win32/internal.h"

namespace win32 {

namespace {
HINSTANCE gInstance = nullptr;
}  // namespace

// Before the entry point has run (static initialisation) the module is the one holding this code;
// asking for the process's module would name the program from inside a library.
HINSTANCE Instance() { return gInstance != nullptr ? gInstance : LinkedModule(); }

void SetInstance(HINSTANCE instance) { gInstance = instance; }

}  // namespace win32
