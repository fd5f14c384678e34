// Read before everything else in the handheld backend (the compiler's -include). The desktop's
// system headers serve the handheld for types and shared declarations; they expect the keywords
// and macros that their own compiler predefines, which the ARM compiler does not.
#pragma once

#define _WIN32 1
// The system's calling convention on ARM is the one convention there is: the x86 conventions'
// keywords mean nothing here.
#define __cdecl
#define __stdcall
#define __fastcall
#define _cdecl
#define _stdcall
#define __declspec(x) __attribute__((x))
// Calls into the system libraries go to the converter's stubs, plain functions of those names,
// not through a PE import pointer of the compiler's making.
#define DECLSPEC_IMPORT

// coredll's C library has it; the headers' inline helpers call it, and newlib does not declare it.
extern "C" int _wcsicmp(const wchar_t* a, const wchar_t* b);
