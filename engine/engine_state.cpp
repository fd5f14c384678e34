/*
 * Zeroes the whole record, stores the given config and layout (null allowed), then initializes the
 * key core, which must follow the zeroing.
 */
#include "engine/engine_state.h"

#include <cstring>

void InitEngineState(EngineState& engine, MapperConfig* config, KeyLayout* layout) {
  std::memset(&engine, 0, sizeof engine);
  engine.config = config;
  engine.layout = layout;
  InitTranslatorState(engine.translator);
}
