#include "tools/tarvin-cab/tarvin_package.h"

#include "tools/tarvin-cab/member_name.h"

namespace tarvin_cab {

namespace {

struct InstalledFile {
  const char* name;
  InputFolder folder;
};

// Numbered from 1 in this order.
constexpr InstalledFile kFiles[] = {
    {"Tarvin.exe", InputFolder::kPrograms},         {"TarvinSettings.exe", InputFolder::kPrograms},
    {"TarvinScan.exe", InputFolder::kPrograms},     {"Simple Sample.TVL", InputFolder::kLayouts},
    {"Russian Default.TVL", InputFolder::kLayouts}, {"Russian, Default Smartphone.TVL", InputFolder::kLayouts},
};

constexpr char kSetupLibrary[] = "TarvinSetupDLL.dll";

// Reinstalling replaces every file whatever its date, and the user may skip none of them: a
// half-installed engine is worse than a failed install.
constexpr uint32_t kFileFlags = cecab::kFileNoDateCheck | cecab::kFileWarnIfSkip | cecab::kFileNoSkip;

}  // namespace

CabinetPlan TarvinCabinetPlan() {
  CabinetPlan plan;
  cecab::Package& p = plan.package;
  p.appName = "Tarvin";
  p.provider = "Tarvin Typist developers";
  p.installDir = "%CE1%\\Tarvin";
  // The programs are ARM code: on any other processor the device's installer refuses the cabinet
  // instead of installing programs that cannot run.
  p.processor = cecab::kProcessorArm;
  p.minOs = {3, 0};
  p.maxOs = {10000, 0};
  p.minBuild = 0;
  p.maxBuild = 0xE0000000;
  p.setupLibraryMember = cecab::MemberName(kSetupLibrary, cecab::kSetupLibraryNumber);
  plan.descriptorMember = cecab::MemberName(p.appName, cecab::kDescriptorNumber);
  plan.sources.push_back({p.setupLibraryMember, InputFolder::kPrograms, kSetupLibrary});

  uint16_t number = 1;
  for (const InstalledFile& f : kFiles) {
    const std::string member = cecab::MemberName(f.name, number++);
    p.files.push_back({f.name, member, kFileFlags});
    plan.sources.push_back({member, f.folder, f.name});
  }
  // The settings utility in the Start menu's programs; the engine in the startup folder, so that
  // it runs whenever the device starts.
  p.shortcuts.push_back({"Tarvin Settings.lnk", 11, "TarvinSettings.exe"});
  p.shortcuts.push_back({"Tarvin.lnk", 4, "Tarvin.exe"});
  return plan;
}

}  // namespace tarvin_cab
