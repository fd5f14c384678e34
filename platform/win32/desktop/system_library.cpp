// The desktop's module and system libraries: the linker names the module's start, and a system
// library is loaded from the system folder alone.
#include "platform/win32/internal.h"

// The linker's name for the start of the module this code is linked into, program or library.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace win32 {

HINSTANCE LinkedModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

HMODULE LoadSystemLibrary(const wchar_t* name) { return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); }

// Looked up by name at run time; the cast goes through the generic pointer GetProcAddress returns.
void* LookUpProc(HMODULE library, const char* name) { return reinterpret_cast<void*>(::GetProcAddress(library, name)); }

}  // namespace win32
