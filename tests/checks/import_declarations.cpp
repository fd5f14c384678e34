// Declarations of system calls for the import check: one that both the handheld and the ARM EABI
// pass alike, and, chosen by the build, one of each kind they pass differently.
#include <cstdint>

#include "platform/win32/handheld/import_check.h"

struct Aligned8 {
  alignas(8) uint32_t value;
};

extern "C" {
int Alike(int code, void* buffer, const wchar_t* text, uint16_t small, struct Tag* record, ...);
int Wide64(uint32_t low, uint64_t value);
int Floating(double value);
int Single(float value);
int AlignedRecord(Aligned8 record);
}

TARVIN_CHECK_IMPORT(Alike);
#ifdef BAD_IMPORT
// One level more, so that the check names the function and not the macro.
#define CHECK_NAMED(name) TARVIN_CHECK_IMPORT(name)
CHECK_NAMED(BAD_IMPORT);
#endif
