#include "engine/engine_query.h"

#include "engine/key_inputs.h"

namespace {

// The engine of this program. On a handheld that is the one engine; the simulated device runs all
// its programs in one host process, where the single-instance rule still leaves at most one.
EngineState* gOffered = nullptr;

}  // namespace

bool ViewRunningEngine(EngineView& view) {
  const EngineState* engine = gOffered;
  if (engine == nullptr || engine->window == nullptr || engine->layout == nullptr || engine->config == nullptr) {
    return false;
  }
  view.window = engine->window;
  view.layout = engine->layout;
  view.config = engine->config;
  view.slot = engine->currentSlot;
  view.core = &engine->translator;
  view.inputs = &kDeviceInputs;
  view.inputContext = gOffered;
  view.sending = engine->injectingWord != 0;
  return true;
}

void OfferEngineView(EngineState& engine) { gOffered = &engine; }

void WithdrawEngineView(const EngineState& engine) {
  if (gOffered == &engine) gOffered = nullptr;
}
