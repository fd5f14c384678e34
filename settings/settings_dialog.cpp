#include "settings/settings_dialog.h"

#include "common/engine_window.h"
#include "common/messages.h"
#include "layoutfiles/config_file.h"
#include "layoutfiles/program_folder.h"
#include "layoutfiles/text_loss.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/windowing.h"
#include "platform/wtext.h"
#include "settings/arrangement.h"
#include "settings/choice_list.h"
#include "settings/control_ids.h"
#include "settings/dialog_records.h"
#include "settings/key_captions.h"
#include "settings/key_reader.h"
#include "settings/layout_choices.h"
#include "settings/startup_shortcut.h"

namespace {

constexpr uintptr_t kEngineWatchTimer = 1234;
constexpr uint32_t kEngineWatchPeriodMs = 50;
constexpr int kEngineWatchTicks = 60;  // about every three seconds
constexpr size_t kCaptionLength = 16;

plat::Window Control(plat::Window dialog, int id) { return plat::ChildWindow(dialog, id); }

void CaptionSwitchKeys(const SettingsProgram& p, plat::Window dialog) {
  for (int i = 0; i < kSwitchKeys; ++i) {
    plat::WChar caption[kCaptionLength];
    SwitchKeyCaption(p.config.switchKeys[i], caption, kCaptionLength);
    plat::SetWindowTitle(Control(dialog, kSwitchKeyIds[i]), caption);
  }
}

// ---- opening -------------------------------------------------------------------------------------

void FillLayoutLists(SettingsProgram& p, plat::Window dialog) {
  const LayoutCatalogue& catalogue = p.catalogue;
  plat::Window lists[kLayoutSlots];
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    lists[slot] = NewDeviceChoiceList(dialog, kLayoutListIds[slot], p.spinnerLists);
    AddChoiceWithData(lists[slot], kDefaultLayoutSlot, kDefaultLayoutChoice);
  }
  for (int k = 0; k < catalogue.count; ++k) {
    for (plat::Window list : lists) {
      AddChoiceWithData(list, catalogue.entries[k].layoutName, static_cast<uint16_t>(k + 1));
    }
  }
  // The first slot always names a layout: the engine starts with it.
  for (int slot = 1; slot < kLayoutSlots; ++slot) {
    AddChoiceWithData(lists[slot], kUnassignedSlot, static_cast<uint16_t>(UnassignedChoice(catalogue)));
    AddChoiceWithData(lists[slot], kUnloadSlot, static_cast<uint16_t>(UnloadChoice(catalogue)));
  }
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    SelectChoiceByData(lists[slot], static_cast<uint16_t>(SlotChoice(catalogue, p.config.layoutFiles[slot])));
  }
}

void FillFixedList(plat::Window dialog, int id, bool spinnerList, const FixedChoice* choices, int count,
                   uint16_t selected) {
  plat::Window list = NewDeviceChoiceList(dialog, id, spinnerList);
  for (int i = 0; i < count; ++i) AddChoiceWithData(list, choices[i].text, choices[i].data);
  SelectChoiceByData(list, selected);
}

void Arrange(SettingsProgram& p, plat::Window dialog);

intptr_t OpenDialog(SettingsProgram& p, plat::Window dialog) {
  SettingsDialogState& d = p.dialog;
  d.window = dialog;
  d.arranging = false;
  d.menuBar = p.menuBarWish && plat::FitDialogToShell(dialog);

  FillLayoutLists(p, dialog);
  FillFixedList(dialog, kDelayListId, p.spinnerLists, kDelayChoices, kDelayChoiceCount, p.config.keypressTimeout);
  FillFixedList(dialog, kHintModeListId, p.spinnerLists, kHintModeChoices, kHintModeChoiceCount, p.config.hintMode);

  plat::Window edit = Control(dialog, kHintEditId);
  plat::SetWindowTitle(edit, p.config.defaultHint);
  // What the user types must fit the record, so that Save never cuts it.
  plat::LimitEditText(edit, kConfigTextLength - 1);

  plat::SetBoxChecked(Control(dialog, kRunOnStartupId), StartUpShortcutExists());
  plat::StartTimer(dialog, kEngineWatchTimer, kEngineWatchPeriodMs);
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
  if (d.arranging || firstList == nullptr) return;
  d.arranging = true;
  CaptionSwitchKeys(p, dialog);

  plat::Rect listArea{}, client{};
  plat::GetWindowArea(firstList, &listArea);
  plat::GetClientArea(dialog, &client);
  const Arrangement a = ArrangeControls(client.right - client.left, listArea.bottom - listArea.top,
                                        RowGap(plat::SystemMetric(plat::Metric::ScreenHeight)));
  const int w = client.right - client.left - 10;
  for (const ControlPlace& place : a.places) {
    plat::Window control = Control(dialog, place.id);
    plat::PlaceWindow(control, place.x, place.y, place.width, place.height, true);
    if (!GetsBuddyOrDropWidth(place.id)) continue;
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

void StoreShortcut(plat::Window dialog) {
  if (!plat::BoxChecked(Control(dialog, kRunOnStartupId))) {
    RemoveStartUpShortcut();
    return;
  }
  // A cut line would start nothing, or another program: the user is told instead.
  switch (WriteStartUpShortcut()) {
    case StartUpLine::Made: return;
    case StartUpLine::TooLong:
      plat::ShowMessageBox(
          u"The start-up shortcut was not written: the path of the program folder is too long "
          u"for it. Tarvin will not start with the device.",
          u"Error", plat::kMbIconExclamation | plat::kMbTopmost);
      return;
    case StartUpLine::Unencodable:
      plat::ShowMessageBox(
          u"The start-up shortcut was not written: the path of the program folder holds "
          u"characters the shortcut cannot store. Tarvin will not start with the device.",
          u"Error", plat::kMbIconExclamation | plat::kMbTopmost);
      return;
  }
}

void TellWhyHintIsNotSaved(const plat::WChar* hint, const TextLossCheck& check) {
  plat::WChar text[256];
  switch (check.loss) {
    case TextLoss::None: return;
    case TextLoss::Character: {
      plat::WChar character[32];
      DescribeCharacter(hint, static_cast<size_t>(check.at), character, 32);
      wtext::Format(text, 256,
                    u"The settings were not saved: Tarvin.cfg cannot store the character %s of the default "
                    u"hint. Change the hint and save again.",
                    character);
      break;
    }
    case TextLoss::Blank:
      wtext::Copy(text, 256,
                  u"The settings were not saved: Tarvin.cfg drops the blanks at the start and end of the "
                  u"default hint. Remove them and save again.");
      break;
    case TextLoss::Length:
      wtext::Format(text, 256,
                    u"The settings were not saved: the default hint is too long for Tarvin.cfg, which would keep "
                    u"only its first %d characters. Shorten the hint and save again.",
                    check.keptCharacters);
      break;
  }
  plat::ShowMessageBox(text, u"Error", plat::kMbIconExclamation | plat::kMbTopmost);
}

// The file has no escape, so a hint is saved only when it comes back from the file as typed; else
// the user is told why and the box keeps the text to mend. A box that cannot be read leaves the
// old hint.
bool ReadHint(MapperConfig& config, plat::Window edit) {
  // One unit more than the record holds, so that a longer text shows as too long.
  plat::WChar text[kConfigTextLength + 1];
  if (!plat::GetWindowTitle(edit, text, kConfigTextLength + 1)) return true;
  const TextLossCheck check = CheckConfigText(text, ConfigTextField::DefaultHint);
  if (check.loss != TextLoss::None) {
    TellWhyHintIsNotSaved(text, check);
    return false;
  }
  wtext::Copy(config.defaultHint, kConfigTextLength, text);
  return true;
}

intptr_t Save(SettingsProgram& p, plat::Window dialog, int commandId) {
  MapperConfig& config = p.config;
  // First, so that a refused hint leaves the record as it was.
  if (!ReadHint(config, Control(dialog, kHintEditId))) return 1;
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    StoreSlotChoice(p.catalogue, SelectedChoiceData(Control(dialog, kLayoutListIds[slot])), slot == 0,
                    config.layoutFiles[slot], kConfigTextLength);
  }
  // No selection stores 0xFFFF: the writer keeps the keypress delay to its range, and a hint mode
  // other than 0 is the tray's.
  config.hintMode = SelectedChoiceData(Control(dialog, kHintModeListId));
  config.keypressTimeout = SelectedChoiceData(Control(dialog, kDelayListId));
  // The dialog stays open when the file cannot be written, so that nothing the user chose is lost
  // without a word; Cancel still leaves.
  if (!WriteConfig(config)) {
    plat::ShowMessageBox(u"The settings could not be saved to Tarvin.cfg.", u"Error",
                         plat::kMbIconExclamation | plat::kMbTopmost);
    return 1;
  }
  StoreShortcut(dialog);
  plat::CloseDialog(dialog, commandId);
  return 1;
}

void RunReader(SettingsProgram& p, plat::Window dialog, int slot) {
  p.dialog.captured = 0;
  const intptr_t result = RunKeyReader(dialog, &p.dialog.captured);
  if (result > 0) {
    p.config.switchKeys[slot] = p.dialog.captured;
    CaptionSwitchKeys(p, dialog);
  }
  // Opening the reader took other programs' hot keys, whatever the user chose.
  p.resetNeeded = true;
}

void LoadOrUnload() {
  if (AskEngineToUnload()) return;
  plat::WChar path[kMaxPathLength];
  if (!ProgramFolderPath(kEngineProgram, path, kMaxPathLength)) return;
  // The caption follows at the engine watch's next look.
  if (plat::Process engine = plat::StartProcess(path, nullptr)) plat::CloseProcess(engine);
}

intptr_t HandleCommand(SettingsProgram& p, plat::Window dialog, int id) {
  switch (id) {
    case kOkId:
    case kSaveId: return Save(p, dialog, id);
    case kCancelId: plat::CloseDialog(dialog, 0); return 1;
    case kAboutId: ShowAbout(p.splash); return 0;
    case kLoadUnloadId: LoadOrUnload(); return 0;
    default: break;
  }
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
  if (d.engineWatch > 0) {
    --d.engineWatch;
    return;
  }
  if (d.engineWatch < 0) return;
  d.engineWatch = -1;
  plat::SetWindowTitle(Control(dialog, kLoadUnloadId), FindEngineWindow() != nullptr ? u"Unload Now" : u"Load Now");
  d.engineWatch = kEngineWatchTicks;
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
  program.dialog.window = nullptr;
  return result;
}
