// The ARM tree must be what it claims to be, or its passing tests prove nothing about the device:
// 32-bit ARM code in ARM state for ARMv4T with plain char signed, as the handheld's compiler builds.
// Checked when the tree compiles.
#include <cstddef>
#include <type_traits>

static_assert(std::is_signed_v<char>, "the handheld's char is signed: build with -fsigned-char");
static_assert(sizeof(void*) == 4 && sizeof(std::size_t) == 4, "the handheld is a 32-bit machine");
#if !defined(__arm__) || defined(__thumb__) || __ARM_ARCH != 4
#error "the ARM tree must be built as ARMv4T code in ARM state"
#endif
