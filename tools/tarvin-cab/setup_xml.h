// What a cabinet's _setup.xml declares, read back for people who check a cabinet.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cecab {

struct SetupXmlExtract {
  std::string folder;  // the enclosing characteristic, e.g. "%InstallDir%"
  std::string name;
  std::string source;  // the cabinet member
  std::vector<std::string> flags;
};

struct SetupXmlShortcut {
  std::string folder;
  std::string name;
  std::string target;
};

struct SetupXmlSummary {
  std::vector<std::pair<std::string, std::string>> installParms;  // in document order
  std::vector<SetupXmlExtract> extracts;
  std::vector<SetupXmlShortcut> shortcuts;
  size_t registryValues = 0;

  // The value of the Install parm `name`; nullptr when it is absent.
  const std::string* Parm(std::string_view name) const;
};

struct SetupXmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest folder or file name of an Extract or a Shortcut read: a device path of 260
// characters of up to four bytes each. A longer one is refused rather than copied for every file
// of its folder.
constexpr size_t kMaxSetupXmlPathBytes = 1040;

// The document is untrusted; a malformed one is refused with SetupXmlError.
SetupXmlSummary ReadSetupXml(std::string_view text);

}  // namespace cecab
