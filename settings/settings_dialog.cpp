/*
 * Runs the modal settings dialog over the SettingsProgram record passed as its context. On
 * opening, it builds the form from the configuration, fills each list with item data and arranges
 * the controls. Save reads the controls back and pushes them into the configuration, the file and
 * the start-up entry, in that order. The switch key buttons run the key reader, which changes the
 * in-memory configuration at once. A timer keeps the load button's caption in step with the
 * engine.
 */
#include "settings/settings_dialog.h"

#include "common/engine_window.h"
#include "common/messages.h"
#include "layoutfiles/config_file.h"
#include "layoutfiles/program_folder.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/windowing.h"
#include "settings/arrangement.h"
#include "settings/choice_list.h"
#include "settings/control_ids.h"
#include "settings/dialog_records.h"
#include "settings/key_reader.h"
#include "settings/layout_choices.h"
#include "settings/settings_form.h"
#include "settings/startup_shortcut.h"

namespace {

constexpr uintptr_t kEngineWatchTimer = 1234;
constexpr uint32_t kEngineWatchPeriodMs = 50;
constexpr int kEngineWatchTicks = 60;  // about every three seconds

plat::Window Control(plat::Window dialog, int id) { return plat::ChildWindow(dialog, id); }

// Captions come from the form, so CaptionSwitchKeys must have run on the current configuration
// first.
void ShowSwitchKeys(const SettingsForm& form, plat::Window dialog) {
  for (int i = 0; i < kSwitchKeys; ++i) {
    plat::SetWindowTitle(Control(dialog, kSwitchKeyIds[i]), form.switchKeyCaptions[i]);
  }
}

// ---- opening -------------------------------------------------------------------------------------

void FillLayoutList(const LayoutCatalogue& catalogue, int slot, uint16_t selected, bool spinnerList,
                    plat::Window dialog) {
  plat::Window list = NewDeviceChoiceList(dialog, kLayoutListIds[slot], spinnerList);
  // With a catalogue of 3 entries, slot 0 gets 4 entries (data 0 to 3). The other slots get 6,
  // with 4 for <Unassigned> and 5 for <Unload Typist>.
  for (int i = 0; i < LayoutListLength(catalogue, slot); ++i) {
    const FixedChoice entry = LayoutListEntry(catalogue, slot, i);
    AddChoiceWithData(list, entry.text, entry.data);
  }
  SelectChoiceByData(list, selected);
}

void FillFixedList(plat::Window dialog, int id, bool spinnerList, const FixedChoice* choices, int count,
                   uint16_t selected) {
  plat::Window list = NewDeviceChoiceList(dialog, id, spinnerList);
  for (int i = 0; i < count; ++i) AddChoiceWithData(list, choices[i].text, choices[i].data);
  SelectChoiceByData(list, selected);
}

// Declared ahead because OpenDialog arranges the controls before Arrange is defined.
void Arrange(SettingsProgram& p, plat::Window dialog);

intptr_t OpenDialog(SettingsProgram& p, plat::Window dialog) {
  SettingsDialogState& d = p.dialog;
  d.window = dialog;
  d.arranging = false;
  // True only when a menu bar is wanted and the shell fits the dialog; Arrange then leaves the
  // frame where the shell put it.
  d.menuBar = p.menuBarWish && plat::FitDialogToShell(dialog);

  SettingsForm& form = d.form;
  // Every list and box below is filled from this form, so it must be built first.
  FormOfConfig(p.config, p.catalogue, StartUpShortcutExists(), form);
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    FillLayoutList(p.catalogue, slot, form.layoutChoices[slot], p.spinnerLists, dialog);
  }
  FillFixedList(dialog, kDelayListId, p.spinnerLists, kDelayChoices, kDelayChoiceCount, form.keypressDelay);
  FillFixedList(dialog, kHintModeListId, p.spinnerLists, kHintModeChoices, kHintModeChoiceCount, form.hintMode);

  plat::Window edit = Control(dialog, kHintEditId);
  plat::SetWindowTitle(edit, form.hint);
  // What the user types must fit the record, so that Save never cuts it.
  plat::LimitEditText(edit, kConfigTextLength - 1);

  plat::SetBoxChecked(Control(dialog, kRunOnStartupId), form.runOnStartup);
  // Each tick reaches WatchEngine, which decides whether this is the moment to look for the
  // engine.
  plat::StartTimer(dialog, kEngineWatchTimer, kEngineWatchPeriodMs);
  // Arranged only after the lists exist, since Arrange does nothing while the first layout list is
  // missing.
  Arrange(p, dialog);
  plat::BringToFront(dialog);
  return 1;
}

// ---- arranging -----------------------------------------------------------------------------------

// The layout lists and the hint mode list; the keypress delay list keeps its own.
bool GetsBuddyOrDropWidth(int id) {
  for (int listId : kLayoutListIds) {
    if (id == listId) return true;
  }
  return id == kHintModeListId;
}

void Arrange(SettingsProgram& p, plat::Window dialog) {
  SettingsDialogState& d = p.dialog;
  plat::Window firstList = Control(dialog, kLayoutListIds[0]);
  // Moving the dialog below raises a size message that calls Arrange again; the flag turns that
  // inner call away instead of arranging inside an arrangement.
  if (d.arranging || firstList == nullptr) return;
  d.arranging = true;
  ShowSwitchKeys(d.form, dialog);

  plat::Rect listArea{}, client{};
  plat::GetWindowArea(firstList, &listArea);
  plat::GetClientArea(dialog, &client);
  // Row height is the first list's own height; the gap between rows depends on the screen height.
  const Arrangement a = ArrangeControls(client.right - client.left, listArea.bottom - listArea.top,
                                        RowGap(plat::SystemMetric(plat::Metric::ScreenHeight)));
  // Drop-down lists may open as wide as the client area less 10.
  const int w = client.right - client.left - 10;
  for (const ControlPlace& place : a.places) {
    plat::Window control = Control(dialog, place.id);
    plat::PlaceWindow(control, place.x, place.y, place.width, place.height, true);
    if (!GetsBuddyOrDropWidth(place.id)) continue;
    // Spinner lists get their spinner attached as buddy; drop-down lists get the wide drop width
    // instead.
    if (p.spinnerLists) {
      plat::SetSpinnerBuddy(Control(dialog, SpinnerId(place.id)), control);
    } else {
      plat::SetChoiceDropWidth(control, w);
    }
  }

  if (!d.menuBar) {
    plat::Rect frame{};
    plat::GetWindowArea(dialog, &frame);
    const plat::Rect r =
        PlaceDialog(plat::SystemMetric(plat::Metric::ScreenWidth), plat::SystemMetric(plat::Metric::ScreenHeight),
                    frame.right - frame.left, plat::SystemMetric(plat::Metric::CaptionHeight), a.bottom);
    plat::PlaceWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
  }
  d.arranging = false;
}

// ---- commands ------------------------------------------------------------------------------------

void ReadForm(plat::Window dialog, SettingsForm& form) {
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    form.layoutChoices[slot] = SelectedChoiceData(Control(dialog, kLayoutListIds[slot]));
  }
  form.hintMode = SelectedChoiceData(Control(dialog, kHintModeListId));
  form.keypressDelay = SelectedChoiceData(Control(dialog, kDelayListId));
  // A failed read sets hintRead false, and FormToConfig then keeps the configuration's hint.
  form.hintRead = plat::GetWindowTitle(Control(dialog, kHintEditId), form.hint, kFormHintLength);
  form.runOnStartup = plat::BoxChecked(Control(dialog, kRunOnStartupId));
}

// Removal's own result is not looked at, so unticking the box always reports Made.
StartUpLine StoreStartUpEntry(StartUpStep step) {
  if (step == StartUpStep::Write) return WriteStartUpShortcut();
  RemoveStartUpShortcut();
  return StartUpLine::Made;
}

void ShowOutcome(const FormOutcome& outcome) {
  if (outcome.box[0] == 0) return;
  plat::ShowMessageBox(outcome.box, u"Error", plat::kMbIconExclamation | plat::kMbTopmost);
}

// Each step runs only if the one before let the dialog close, and only the last step's outcome is
// shown. A start-up entry failure therefore leaves the file already written while the dialog stays
// open.
intptr_t Save(SettingsProgram& p, plat::Window dialog, int commandId) {
  SettingsForm& form = p.dialog.form;
  ReadForm(dialog, form);
  FormOutcome outcome = FormToConfig(form, p.catalogue, p.config);
  if (!outcome.staysOpen) outcome = ConfigWriteOutcome(WriteConfig(p.config));
  if (!outcome.staysOpen) outcome = StartUpOutcome(StoreStartUpEntry(StartUpStepOf(form)));
  ShowOutcome(outcome);
  if (!outcome.staysOpen) plat::CloseDialog(dialog, commandId);
  return 1;
}

void RunReader(SettingsProgram& p, plat::Window dialog, int slot) {
  // RunKeyReader expects the caller to zero the word first.
  p.dialog.captured = 0;
  const intptr_t result = RunKeyReader(dialog, &p.dialog.captured);
  // Only the in-memory configuration changes here; the file follows only on Save, yet the new
  // caption shows at once.
  TakeReaderResult(result, p.dialog.captured, p.config.switchKeys[slot]);
  CaptionSwitchKeys(p.config, p.dialog.form);
  ShowSwitchKeys(p.dialog.form, dialog);
  // Opening the reader took other programs' hot keys, whatever the user chose.
  p.resetNeeded = true;
}

void LoadOrUnload() {
  // If the engine accepts the request to unload, nothing is started; otherwise the engine program
  // is launched from the program folder.
  if (AskEngineToUnload()) return;
  plat::WChar path[kMaxPathLength];
  if (!ProgramFolderPath(kEngineProgram, path, kMaxPathLength)) return;
  // The caption follows at the engine watch's next look.
  if (plat::Process engine = plat::StartProcess(path, nullptr)) plat::CloseProcess(engine);
}

// Ok and Save report the message handled; the other commands return 0 whatever they did.
intptr_t HandleCommand(SettingsProgram& p, plat::Window dialog, int id) {
  switch (id) {
    case kOkId:
    case kSaveId: return Save(p, dialog, id);
    case kCancelId: plat::CloseDialog(dialog, 0); return 1;
    case kAboutId: ShowAbout(p.splash); return 0;
    case kLoadUnloadId: LoadOrUnload(); return 0;
    default: break;
  }
  // Any other id is matched against the switch key buttons; an id that matches none is ignored.
  for (int slot = 0; slot < kSwitchKeys; ++slot) {
    if (id == kSwitchKeyIds[slot]) {
      RunReader(p, dialog, slot);
      return 0;
    }
  }
  return 0;
}

// The caption of the load button says whether the engine was there at the last look.
void WatchEngine(SettingsDialogState& d, plat::Window dialog) {
  // After each look the countdown restarts at kEngineWatchTicks, so the engine window is not
  // searched on every tick.
  if (!CountdownEnds(d.engineWatch)) return;
  plat::SetWindowTitle(Control(dialog, kLoadUnloadId), LoadButtonCaption(FindEngineWindow() != nullptr));
  StartCountdown(d.engineWatch, kEngineWatchTicks);
}

}  // namespace

intptr_t SettingsDialogProc(void* context, plat::Window dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  SettingsProgram* p = static_cast<SettingsProgram*>(context);
  if (p == nullptr) return 0;
  switch (message) {
    case plat::kWmInitDialog: return OpenDialog(*p, dialog);
    case plat::kWmCommand: return HandleCommand(*p, dialog, plat::CommandId(wParam));
    case plat::kWmTimer:
      if (wParam == kEngineWatchTimer) WatchEngine(p->dialog, dialog);
      return 0;
    case plat::kWmSize: Arrange(*p, dialog); return 1;
    default: return 0;
  }
}

intptr_t RunSettingsDialog(SettingsProgram& program) {
  const intptr_t result = plat::RunDialog(kSettingsDialogTemplate, nullptr, SettingsDialogProc, &program);
  // Cleared so that nothing keeps the ended dialog's handle after the run.
  program.dialog.window = nullptr;
  return result;
}
