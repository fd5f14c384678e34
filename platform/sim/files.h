// The simulated device's file system: device paths with backslashes, resolved without regard to
// case inside one host folder. Paths come from layouts and configuration files, so nothing may
// leave that folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/options.h"

namespace sim {

using plat::WChar;

// What keeps the programs from a file of the device. ReadDenied: its access rights forbid reading
// it, while its folder still lets it be replaced or removed (the mark goes with it). HeldOpen:
// another program holds it open without sharing: it can be neither read, written, replaced nor
// removed. Open lifts either.
enum class FileAccess { Open, ReadDenied, HeldOpen };

class Files {
 public:
  explicit Files(const SimOptions& options);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // ---- what the driver does -------------------------------------------------------------------
  // The host path that a device path maps to; empty when the device path is not acceptable.
  std::string HostPath(const std::u16string& devicePath) const;
  void SetFileAccess(const std::u16string& devicePath, FileAccess access);

  // ---- what the platform calls reach ------------------------------------------------------------
  plat::FileReadResult ReadFile(const WChar* path, uint8_t* buffer, size_t capacity, size_t* read);
  bool WriteFile(const WChar* path, const uint8_t* data, size_t size);
  bool MoveFileOver(const WChar* from, const WChar* to);
  bool RemoveFile(const WChar* path);
  bool FileExists(const WChar* path) const;
  // What the path names; a first-level folder among SimOptions::storageCards is a mounted volume.
  bool LookUp(const WChar* path, plat::PathFacts* facts) const;
  plat::FileList FindFirst(const WChar* pattern, WChar* name, size_t capacity);
  bool FindNext(plat::FileList find, WChar* name, size_t capacity);
  void CloseFileList(plat::FileList find);

 private:
  struct Find;
  std::string ResolveHost(const std::u16string& devicePath, bool forCreate) const;
  FileAccess AccessOf(const std::string& hostPath) const;

  const SimOptions& options_;
  std::vector<std::unique_ptr<Find>> finds_;
  std::map<std::string, FileAccess> fileAccess_;  // by host path; files without an entry are Open
};

}  // namespace sim
