// What a cabinet installs, said once; the descriptor and _setup.xml are both derived from it so
// that the device reads the same declaration whichever of the two it honours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvin-cab/descriptor.h"

namespace cecab {

// A file placed in the install folder. Its number is its position in Package::files plus one, and
// the cabinet member holding its bytes ends in that number as three digits.
struct PackageFile {
  std::string name;    // on the device
  std::string member;  // in the cabinet
  uint32_t flags = 0;
};

// A shortcut in the folder %CEn%, to one of the package's files.
struct PackageShortcut {
  std::string name;  // with ".lnk"
  uint16_t ceFolder = 0;
  std::string target;  // a PackageFile::name
};

struct Package {
  std::string appName;
  std::string provider;
  std::string installDir;  // e.g. "%CE1%\Name"
  uint32_t processor = 0;
  OsVersion minOs;
  OsVersion maxOs;
  uint32_t minBuild = 0;
  uint32_t maxBuild = 0;
  std::string setupLibraryMember;  // empty when there is no setup library
  std::vector<PackageFile> files;
  std::vector<PackageShortcut> shortcuts;
};

// The longest "provider app name" the device's installer accepts.
constexpr size_t kMaxFullAppName = 70;

// Throws std::invalid_argument for a declaration the two forms cannot carry alike.
void CheckPackage(const Package& package);

// The descriptor's records: string 1 is the install folder and dir 1 is [1], as the device's
// installer expects; then one string and one dir per shortcut folder, then the shortcut names.
Descriptor DescribePackage(const Package& package);

// The provisioning document, from the same declaration.
std::string WriteSetupXml(const Package& package);

// "%CE11%" for 11.
std::string CeFolderMacro(uint16_t folder);

}  // namespace cecab
