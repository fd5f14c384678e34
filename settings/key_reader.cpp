#include "settings/key_reader.h"

#include "common/capture_sweep.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"
#include "settings/control_ids.h"
#include "settings/dialog_records.h"
#include "settings/key_captions.h"

const ScanWord kReaderExclusions[kReaderExclusionCount] = {
    0x001B,                          // Escape
    0x0009,                          // Tab
    0x000D,                          // Enter
    0x0025, 0x0026, 0x0027, 0x0028,  // the arrows
    0x0070, 0x0071, 0x0072, 0x0073,  // F1 to F4
};

namespace {

struct ReaderState {
  ScanWord* captured;
  bool anyKey;  // Ok stays unavailable until a key has come
};

constexpr size_t kReaderTextLength = 64;

void Release(plat::Window dialog) { ReleaseAllCombinations(dialog, kReaderExclusions, kReaderExclusionCount); }

intptr_t ReaderProc(void* context, plat::Window dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  ReaderState* state = static_cast<ReaderState*>(context);
  if (state == nullptr) return 0;
  switch (message) {
    case plat::kWmInitDialog:
      plat::EnableControl(plat::ChildWindow(dialog, kOkId), false);
      // Taken from every other owner first, so that each combination reaches this window.
      Release(dialog);
      RegisterAllCombinations(dialog, kReaderExclusions, kReaderExclusionCount);
      return 1;
    case plat::kWmHotKey: {
      *state->captured = static_cast<ScanWord>(wParam & 0xFFFF);
      state->anyKey = true;
      plat::WChar text[kReaderTextLength];
      ReaderText(*state->captured, text, kReaderTextLength);
      plat::SetWindowTitle(plat::ChildWindow(dialog, kReaderTextId), text);
      plat::EnableControl(plat::ChildWindow(dialog, kOkId), true);
      return 1;
    }
    case plat::kWmCommand: {
      const int id = plat::CommandId(wParam);
      if (id != kOkId && id != kReaderUnassignId && id != kCancelId) return 0;
      // Enter reaches the default button even while it is disabled on some platforms.
      if (id == kOkId && !state->anyKey) return 1;
      Release(dialog);
      if (id == kReaderUnassignId) *state->captured = 0;
      plat::CloseDialog(dialog, id == kCancelId ? 0 : 1);
      return 1;
    }
    default: return 0;
  }
}

}  // namespace

intptr_t RunKeyReader(plat::Window owner, ScanWord* captured) {
  ReaderState state{captured, false};
  return plat::RunDialog(kReaderDialogTemplate, owner, ReaderProc, &state);
}
