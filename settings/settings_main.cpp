#include "settings/settings_main.h"

#include <cstdlib>

#include "common/engine_window.h"
#include "common/messages.h"
#include "common/splash.h"
#include "layoutfiles/catalogue.h"
#include "layoutfiles/config_file.h"
#include "layoutfiles/program_folder.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "platform/windowing.h"
#include "settings/settings_dialog.h"
#include "settings/settings_state.h"
#include "settings/storage_card.h"

namespace {

constexpr uint32_t kSplashMs = 2000;
constexpr uint32_t kSplashSliceMs = 100;
constexpr size_t kPlatformNameLength = 128;

DeviceKind QueryDeviceKind() {
  plat::WChar name[kPlatformNameLength] = {};
  const plat::PlatformTypeAnswer answer = plat::QueryPlatformType(name, kPlatformNameLength);
  name[kPlatformNameLength - 1] = 0;
  return DeviceKindOf(answer, name);
}

void WarnOfStorageCard() {
  plat::WChar folder[kMaxPathLength];
  if (!GetProgramFolder(folder) || !OnStorageCard(folder)) return;
  plat::ShowMessageBox(
      u"Tarvin is installed to storage card. Please note that removable storage may not be available "
      u"during PDA startup causing your PDA being unstable",
      u"", plat::kMbIconInformation | plat::kMbTopmost);
}

// A configuration file that is there but cannot be read still holds the user's settings, while the
// dialog would show the defaults and Save would put those in its place. The user decides; the safe
// answer is the default.
bool AgreesToReplaceUnreadableConfig() {
  const int answer = plat::ShowMessageBox(
      u"Tarvin.cfg could not be read: access to it is denied, or another program holds it open.\r\n"
      u"The settings would show the defaults instead of yours, and Save would replace your settings "
      u"with what they show.\r\nOpen the settings anyway?",
      u"Error", plat::kMbYesNo | plat::kMbIconExclamation | plat::kMbDefButton2 | plat::kMbTopmost);
  return answer == plat::kIdYes;
}

void OfferReset() {
  const int answer = plat::ShowMessageBox(
      u"Soft-reset required to restore keyboard handlers broken by Switch Key reader\r\nDo it now?", u"Reset required",
      plat::kMbYesNo | plat::kMbTopmost);
  if (answer == plat::kIdYes) plat::RestartDevice();
}

// The record is freed however the run ends, a simulated device torn down under it included.
struct ProgramRecord {
  SettingsProgram* program = static_cast<SettingsProgram*>(std::calloc(1, sizeof(SettingsProgram)));
  ~ProgramRecord() {
    if (program != nullptr && program->takeoverOpen) plat::CloseHotKeyTakeover();
    std::free(program);
  }
};

}  // namespace

int SettingsMain() {
  ProgramRecord record;
  if (record.program == nullptr) return 0;
  SettingsProgram& p = *record.program;
  p.kind = QueryDeviceKind();
  p.spinnerLists = UsesSpinnerLists(p.kind);
  p.menuBarWish = WantsMenuBar(p.kind);

  // A faulty layout file's message comes now, before the splash.
  SetConfigDefaults(p.config);
  BuildLayoutCatalogue(p.catalogue);
  // Nothing has been asked of the engine yet, so declining leaves nothing to undo.
  if (ReadConfigFile(p.config) == ConfigRead::Unreadable && !AgreesToReplaceUnreadableConfig()) return 0;

  ShowSplash(p.splash);
  const uint32_t splashStart = plat::TickCount();
  // Keys reach the dialogs unchanged, and the reader can take every one.
  PostToEngine(MsgReleaseKeys);
  StartCountdown(p.dialog.engineWatch, 0);
  p.takeoverOpen = plat::OpenHotKeyTakeover();
  while (plat::TickCount() - splashStart < kSplashMs) PumpSplash(p.splash, kSplashSliceMs);
  CloseSplash(p.splash);

  WarnOfStorageCard();
  RunSettingsDialog(p);
  if (p.resetNeeded) OfferReset();
  // Whether saved or not: the engine takes its keys back.
  PostToEngine(MsgReloadConfig);
  return 0;
}
