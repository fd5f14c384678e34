// The key core's questions answered by the device: Caps Lock and the foreground window.
#pragma once

#include "engine/engine_state.h"
#include "engine/translate.h"

Translator EngineTranslator(EngineState& engine);
