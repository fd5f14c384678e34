// File flag bits and the names _setup.xml gives them, in the order the device's cabinet tools
// write them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tarvin-cab/descriptor.h"

namespace cecab {

struct FileFlagName {
  uint32_t bit;
  const char* name;
};

inline constexpr FileFlagName kFileFlagNames[] = {
    {kFileSelfRegister, "SelfRegister"},
    {kFileNoOverwrite, "NoOverwrite"},
    {kFileNoDateCheck, "NoDateCheck"},
    {kFileNoOverwriteIfNewer, "NoOverwriteIfNewer"},
    {kFileShared, "Shared"},
    {kFileWarnIfSkip, "WarnIfSkip"},
    {kFileNoSkip, "NoSkip"},
    {kFileReplaceOnly, "ReplaceOnly"},
};

// The bits no name covers.
inline uint32_t UnnamedFileFlags(uint32_t flags) {
  for (const FileFlagName& f : kFileFlagNames) flags &= ~f.bit;
  return flags;
}

}  // namespace cecab
