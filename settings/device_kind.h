// What kind of device the settings utility runs on, decided once at start: it picks the kind of
// choice lists and whether the dialog asks the shell for a menu bar.
#pragma once

#include <cstdint>

#include "platform/device.h"

enum class DeviceKind : uint8_t { Smartphone, PocketPC, PlainCE };

// The rule over the platform's answer; `name` is read only when the answer is Named.
DeviceKind DeviceKindOf(plat::PlatformTypeAnswer answer, const plat::WChar* name);

// Smartphones have no touch screen: their lists are list boxes stepped with spinners.
constexpr bool UsesSpinnerLists(DeviceKind kind) { return kind == DeviceKind::Smartphone; }
// The shells with a menu bar of their own.
constexpr bool WantsMenuBar(DeviceKind kind) { return kind != DeviceKind::PlainCE; }
