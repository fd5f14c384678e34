// The handheld passes a 64-bit argument in the next free registers or stack words, where the ARM
// EABI that our compiler follows puts it in an even register pair or an 8-byte aligned stack slot;
// a floating-point argument is passed differently again. A system call that took such a value by
// value would receive its arguments shifted. TARVIN_CHECK_IMPORT fails the build for such a
// declaration; the build applies it to every function we import.
#pragma once

#include <cstddef>
#include <type_traits>

namespace handheld {

// A value both conventions pass alike: at most 4 bytes of integer, enum or pointer, or a record no
// more aligned than that (records are passed in words either way, unless one needs 8-byte
// alignment).
template <typename T>
constexpr bool PassesAlike() {
  using V = std::remove_cv_t<T>;
  if constexpr (std::is_floating_point_v<V>) {
    return false;
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V> || std::is_pointer_v<V> ||
                       std::is_member_pointer_v<V> || std::is_null_pointer_v<V>) {
    return sizeof(V) <= 4;
  } else if constexpr (std::is_reference_v<V>) {
    return true;
  } else {
    return alignof(V) <= 4 && !std::is_floating_point_v<V>;
  }
}

template <typename R, typename... Args>
constexpr bool TakesOnlyAlike(R (*)(Args...)) {
  return (PassesAlike<Args>() && ...);
}
template <typename R, typename... Args>
constexpr bool TakesOnlyAlike(R (*)(Args..., ...)) {
  return (PassesAlike<Args>() && ...);
}

}  // namespace handheld

#define TARVIN_CHECK_IMPORT(name)                  \
  static_assert(handheld::TakesOnlyAlike(&::name), \
                #name " takes a 64-bit or floating-point value by value, which the handheld passes otherwise")
