// The device's file system over its host folder.
#include "platform/sim/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/sim/codepage.h"
#include "platform/sim/host_files.h"
#include "platform/wtext.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// Rejects empty, "." and "..", any unit below 0x20, and / : * ? " < > |; backslash never reaches
// here because SplitDevicePath splits on it.
bool AcceptableComponent(const std::u16string& c) {
  if (c.empty() || c == u"." || c == u"..") return false;
  for (WChar ch : c) {
    if (ch < 0x20 || ch == u'/' || ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' ||
        ch == u'|') {
      return false;
    }
  }
  return true;
}

// Splits "\a\b\c" into its parts; false for anything that is not a clean absolute device path.
bool SplitDevicePath(const std::u16string& path, std::vector<std::u16string>* parts) {
  if (path.empty() || path[0] != u'\\') return false;
  // Looping while start <= size means a trailing backslash or a doubled one yields an empty part,
  // which is rejected. Example: "\a\b" gives "a" (start 1, end 2), then "b" (start 3, end 4), then
  // start 5 ends the loop.
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    std::u16string part = path.substr(start, end - start);
    if (!AcceptableComponent(part)) return false;
    parts->push_back(std::move(part));
    start = end + 1;
  }
  return !parts->empty();
}

// The name of an existing entry of `dir` equal to `name` without regard to case, or empty.
std::string MatchEntry(const fs::path& dir, const std::u16string& name) {
  // The exact name is tried first; otherwise the first entry equal without regard to case wins, in
  // directory order. An unreadable folder yields empty.
  std::error_code ec;
  if (fs::exists(dir / ToUtf8(name), ec)) return ToUtf8(name);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::u16string candidate = FromUtf8(entry.path().filename().string());
    if (wtext::EqualNoCase(candidate.c_str(), name.c_str())) return entry.path().filename().string();
  }
  return {};
}

bool WildcardMatch(const WChar* pattern, const WChar* name) {
  if (*pattern == 0) return *name == 0;
  // A star tries every split of the rest of the name, including the empty one, so "*.txt" matches
  // ".txt". A question mark takes any one unit; other units compare case-insensitively.
  if (*pattern == u'*') {
    for (;; ++name) {
      if (WildcardMatch(pattern + 1, name)) return true;
      if (*name == 0) return false;
    }
  }
  if (*name == 0) return false;
  if (*pattern != u'?' && wtext::LowerUnit(*pattern) != wtext::LowerUnit(*name)) return false;
  return WildcardMatch(pattern + 1, name + 1);
}

}  // namespace

// One folder listing in progress.
struct Files::Find {
  // The names are kept sorted. next indexes the next name FindNext hands out, and open turns false
  // once the list is closed.
  std::vector<std::u16string> names;
  size_t next = 0;
  bool open = true;
};

Files::Files(const SimOptions& options) : options_(options) {}
Files::~Files() = default;

// Each part is matched against the host folder without regard to case, and the host's own spelling
// is kept. With forCreate, only the last part may be missing and is used as given. Example:
// "\Docs\new.txt" with a host folder "docs" gives host/docs/new.txt. Empty means no such path.
std::string ResolveDevicePath(const std::string& hostFolder, const std::u16string& devicePath, bool forCreate) {
  std::vector<std::u16string> parts;
  if (!SplitDevicePath(devicePath, &parts)) return {};
  fs::path host = hostFolder;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string match = MatchEntry(host, parts[i]);
    if (match.empty()) {
      if (forCreate && i + 1 == parts.size()) {
        match = ToUtf8(parts[i]);
      } else {
        return {};
      }
    }
    host /= match;
  }
  return host.string();
}

// At most capacity bytes are read. A longer file is read in part and still returns true; *read
// holds the count.
bool ReadHostFile(const std::string& hostPath, uint8_t* buffer, size_t capacity, size_t* read) {
  *read = 0;
  std::error_code ec;
  if (hostPath.empty() || !fs::is_regular_file(hostPath, ec)) return false;
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(capacity));
  *read = static_cast<size_t>(in.gcount());
  return true;
}

std::string Files::ResolveHost(const std::u16string& devicePath, bool forCreate) const {
  return ResolveDevicePath(options_.hostFolder, devicePath, forCreate);
}

std::string Files::HostPath(const std::u16string& devicePath) const { return ResolveHost(devicePath, true); }

FileAccess Files::AccessOf(const std::string& hostPath) const {
  // A path with no entry is Open. The map is keyed by the resolved host path, so spellings that
  // differ only in case share one entry.
  auto it = fileAccess_.find(hostPath);
  return it == fileAccess_.end() ? FileAccess::Open : it->second;
}

void Files::SetFileAccess(const std::u16string& devicePath, FileAccess access) {
  // Resolved for creation, so access can be set on a file that does not exist yet. Setting Open
  // erases the entry, so the map holds only the other access values.
  std::string host = ResolveHost(devicePath, true);
  if (host.empty()) return;
  if (access == FileAccess::Open) {
    fileAccess_.erase(host);
  } else {
    fileAccess_[host] = access;
  }
}

plat::FileReadResult Files::ReadFile(const WChar* path, uint8_t* buffer, size_t capacity, size_t* read) {
  *read = 0;
  std::vector<std::u16string> parts;
  // Splitting first separates a malformed path (Unreadable) from a well-formed one that finds
  // nothing (Missing).
  if (!SplitDevicePath(path, &parts)) return plat::FileReadResult::Unreadable;  // no name to look for
  std::string host = ResolveHost(path, false);
  if (host.empty()) return plat::FileReadResult::Missing;
  // Any access other than Open blocks reading, while WriteFile refuses only HeldOpen.
  if (AccessOf(host) != FileAccess::Open) return plat::FileReadResult::Unreadable;
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return plat::FileReadResult::Unreadable;
  std::ifstream in(host, std::ios::binary);
  if (!in) return plat::FileReadResult::Unreadable;
  // A file longer than capacity is read in part and still counts as Read. A short read sets eof
  // and fail but not bad.
  in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(capacity));
  if (in.bad()) return plat::FileReadResult::Unreadable;
  *read = static_cast<size_t>(in.gcount());
  return plat::FileReadResult::Read;
}

bool Files::WriteFile(const WChar* path, const uint8_t* data, size_t size) {
  std::string host = ResolveHost(path, true);
  std::error_code ec;
  // Truncation replaces the old contents; success is decided by the flush after the write.
  if (host.empty() || fs::is_directory(host, ec) || AccessOf(host) == FileAccess::HeldOpen) return false;
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

bool Files::MoveFileOver(const WChar* from, const WChar* to) {
  std::string src = ResolveHost(from, false);
  std::string dst = ResolveHost(to, true);
  if (src.empty() || dst.empty()) return false;
  // The source's access is taken before the rename, because the source name is gone afterwards.
  const FileAccess moved = AccessOf(src);
  if (moved == FileAccess::HeldOpen || AccessOf(dst) == FileAccess::HeldOpen) return false;
  std::error_code ec;
  fs::rename(src, dst, ec);  // rename(2) swaps the name in one step
  if (ec) return false;
  // The file under the name is now the moved one, with its own access.
  fileAccess_.erase(src);
  // Any access recorded on the replaced destination is dropped with it.
  fileAccess_.erase(dst);
  if (moved != FileAccess::Open) fileAccess_[dst] = moved;
  return true;
}

bool Files::RemoveFile(const WChar* path) {
  std::string host = ResolveHost(path, false);
  std::error_code ec;
  if (host.empty() || AccessOf(host) == FileAccess::HeldOpen) return false;
  // Only regular files are removed; a folder at the path gives false.
  if (!fs::is_regular_file(host, ec) || !fs::remove(host, ec)) return false;
  fileAccess_.erase(host);
  return true;
}

bool Files::FileExists(const WChar* path) const {
  std::string host = ResolveHost(path, false);
  std::error_code ec;
  return !host.empty() && fs::is_regular_file(host, ec);
}

bool Files::LookUp(const WChar* path, plat::PathFacts* facts) const {
  std::vector<std::u16string> parts;
  if (!SplitDevicePath(path, &parts)) return false;
  const std::string host = ResolveHost(path, false);
  std::error_code ec;
  if (host.empty() || !fs::exists(host, ec)) return false;
  facts->isFolder = fs::is_directory(host, ec);
  facts->mountedVolume = false;
  // Only a top-level folder can be a mounted volume. A card name matches with or without its
  // leading backslash, without regard to case.
  if (facts->isFolder && parts.size() == 1) {
    for (const std::u16string& card : options_.storageCards) {
      const std::u16string name = !card.empty() && card[0] == u'\\' ? card.substr(1) : card;
      if (wtext::EqualNoCase(name.c_str(), parts[0].c_str())) facts->mountedVolume = true;
    }
  }
  return true;
}

plat::FileList Files::FindFirst(const WChar* pattern, WChar* name, size_t capacity) {
  std::u16string p = pattern;
  size_t slash = p.rfind(u'\\');
  // The pattern splits at its last backslash; one with none gives no list. A pattern such as
  // "\*.txt" leaves an empty folder and lists the host folder itself.
  if (slash == std::u16string::npos) return nullptr;
  std::u16string folder = p.substr(0, slash);
  std::u16string mask = p.substr(slash + 1);
  std::string host = folder.empty() ? options_.hostFolder : ResolveHost(folder, false);
  std::error_code ec;
  if (host.empty() || !fs::is_directory(host, ec)) return nullptr;
  auto find = std::make_unique<Find>();
  for (const auto& entry : fs::directory_iterator(host, ec)) {
    // Only regular files are listed; folders never match.
    if (!entry.is_regular_file(ec)) continue;
    std::u16string n = FromUtf8(entry.path().filename().string());
    if (WildcardMatch(mask.c_str(), n.c_str())) find->names.push_back(std::move(n));
  }
  std::sort(find->names.begin(), find->names.end());  // a fixed order keeps runs repeatable
  // When nothing matches, no handle is made and nothing is kept.
  if (find->names.empty()) return nullptr;
  finds_.push_back(std::move(find));
  // The handle is the list's 1-based position. A null handle is never valid, and since finds_ only
  // grows, no number is handed out twice.
  plat::FileList handle = reinterpret_cast<plat::FileList>(finds_.size());
  // The first name goes out at once, so the first FindNext the caller makes returns the second.
  FindNext(handle, name, capacity);
  return handle;
}

bool Files::FindNext(plat::FileList handle, WChar* name, size_t capacity) {
  size_t i = reinterpret_cast<uintptr_t>(handle);
  // Rejects null, numbers never handed out, and closed lists.
  if (i == 0 || i > finds_.size() || !finds_[i - 1]->open) return false;
  Find& f = *finds_[i - 1];
  if (f.next >= f.names.size()) return false;
  // Like the platform, a name that does not fit the caller's buffer is cut; callers check lengths.
  wtext::Copy(name, capacity, f.names[f.next++].c_str());
  return true;
}

void Files::CloseFileList(plat::FileList handle) {
  size_t i = reinterpret_cast<uintptr_t>(handle);
  if (i == 0 || i > finds_.size()) return;
  // The slot stays so other handle numbers keep their meaning; only the names are dropped.
  finds_[i - 1]->open = false;
  finds_[i - 1]->names.clear();
}

}  // namespace sim
