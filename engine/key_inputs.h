// The key core's questions answered by the device: Caps Lock and the foreground window.
#pragma once

#include "engine/engine_state.h"
#include "engine/translate.h"

// The device's answers, shared by every step.
extern const KeyInputs kDeviceInputs;

// Built on every step, so it is only four pointers put together.
inline Translator EngineTranslator(EngineState& engine) {
  return Translator{.state = &engine.translator,
                    .layout = engine.layout,
                    .config = engine.config,
                    .inputs = &kDeviceInputs,
                    .context = &engine};
}
