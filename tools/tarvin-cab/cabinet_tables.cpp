// The tables come from anywhere: every field is checked against the bytes given, in 64-bit
// arithmetic, and no step walks more than the bytes there are.
#include "tools/tarvin-cab/cabinet_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/common/terminal_text.h"
#include "tools/tarvin-cab/cabinet_limits.h"

namespace cecab {

namespace {

constexpr uint16_t kFlagPrevious = 0x0001;
constexpr uint16_t kFlagNext = 0x0002;
constexpr uint16_t kFlagReserve = 0x0004;
constexpr uint64_t kHeaderBytes = 36;
constexpr uint64_t kFolderBytes = 8;
constexpr uint64_t kFileBytes = 16;
constexpr uint64_t kBlockHeaderBytes = 8;
constexpr uint32_t kBlockMaxUnpacked = 32768;
constexpr size_t kShownNameBytes = 64;

class In {
 public:
  explicit In(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  void Need(uint64_t at, uint64_t count, const char* what) const {
    if (at > bytes_.size() || count > bytes_.size() - at) {
      throw CabinetError(std::string(what) + " at offset " + std::to_string(at) + " runs past the end of the cabinet");
    }
  }
  uint8_t U8(uint64_t at, const char* what) const {
    Need(at, 1, what);
    return bytes_[at];
  }
  uint16_t U16(uint64_t at, const char* what) const {
    Need(at, 2, what);
    return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
  }
  uint32_t U32(uint64_t at, const char* what) const {
    return static_cast<uint32_t>(U16(at, what) | static_cast<uint32_t>(U16(at + 2, what)) << 16);
  }
  // A NUL-terminated text at `at`; `end` is set past its NUL.
  std::string Text(uint64_t at, uint64_t& end, const char* what) const {
    Need(at, 1, what);
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + at);
    const void* nul = std::memchr(start, 0, bytes_.size() - at);
    if (nul == nullptr) throw CabinetError(std::string(what) + " at offset " + std::to_string(at) + " has no NUL");
    const std::string text(start, static_cast<const char*>(nul));
    end = at + text.size() + 1;
    return text;
  }
  uint64_t size() const { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
};

struct Folder {
  uint64_t dataStart = 0;
  uint16_t blocks = 0;
  bool holdsMembers = false;
  uint64_t dataEnd = 0;   // past its last block, once walked
  uint64_t unpacked = 0;  // what its blocks unpack to, once walked
};

struct Member {
  size_t index = 0;
  std::string name;
  uint32_t size = 0;
  uint32_t offset = 0;
  uint16_t folder = 0;
};

// A member's name for a message: the cabinet's bytes, never a control character, never long.
std::string Shown(const Member& m) {
  std::string out = "member " + std::to_string(m.index + 1) + " \"";
  for (size_t i = 0; i < m.name.size() && i < kShownNameBytes; ++i) {
    const auto u = static_cast<unsigned char>(m.name[i]);
    if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
      out += m.name[i];
    } else {
      tools_common::AppendByteEscape(out, u);
    }
  }
  return out + (m.name.size() > kShownNameBytes ? "...\"" : "\"");
}

void WalkBlocks(const In& in, Folder& folder, uint8_t blockReserve, uint64_t& budget, size_t number) {
  uint64_t pos = folder.dataStart;
  for (unsigned b = 0; b < folder.blocks; ++b) {
    // Blocks that do not lie over each other take at least a header's bytes each, so more blocks
    // than that fit in the cabinet can only come from folders that share them.
    if (budget == 0) throw CabinetError("the folders' data blocks lie over each other");
    --budget;
    const uint16_t stored = in.U16(pos + 4, "a data block");
    const uint16_t unpacked = in.U16(pos + 6, "a data block");
    if (unpacked > kBlockMaxUnpacked) {
      throw CabinetError("block " + std::to_string(b + 1) + " of folder " + std::to_string(number) + " unpacks to " +
                         std::to_string(unpacked) + " bytes, more than a block holds");
    }
    pos += kBlockHeaderBytes + blockReserve;
    in.Need(pos, stored, "a data block");
    pos += stored;
    folder.unpacked += unpacked;
  }
  folder.dataEnd = pos;
}

}  // namespace

void CheckCabinetTables(std::span<const uint8_t> bytes) {
  const In in(bytes);
  in.Need(0, kHeaderBytes, "the header");
  const uint32_t filesAt = in.U32(16, "the header");
  const uint16_t folderCount = in.U16(26, "the header");
  const uint16_t fileCount = in.U16(28, "the header");
  const uint16_t flags = in.U16(30, "the header");

  uint64_t pos = kHeaderBytes;
  uint8_t folderReserve = 0, blockReserve = 0;
  if ((flags & kFlagReserve) != 0) {
    const uint16_t headerReserve = in.U16(36, "the header's reserve sizes");
    folderReserve = in.U8(38, "the header's reserve sizes");
    blockReserve = in.U8(39, "the header's reserve sizes");
    pos = 40 + uint64_t{headerReserve};
  }
  // The names of a previous and a next cabinet, two texts each.
  for (const uint16_t flag : {kFlagPrevious, kFlagNext}) {
    if ((flags & flag) == 0) continue;
    for (int i = 0; i < 2; ++i) in.Text(pos, pos, "a neighbouring cabinet's name");
  }

  std::vector<Folder> folders(folderCount);
  for (Folder& f : folders) {
    f.dataStart = in.U32(pos, "a folder entry");
    f.blocks = in.U16(pos + 4, "a folder entry");
    pos += kFolderBytes + folderReserve;
  }

  std::vector<Member> members(fileCount);
  pos = filesAt;
  for (size_t i = 0; i < members.size(); ++i) {
    Member& m = members[i];
    m.index = i;
    m.size = in.U32(pos, "a member entry");
    m.offset = in.U32(pos + 4, "a member entry");
    m.folder = in.U16(pos + 8, "a member entry");
    m.name = in.Text(pos + kFileBytes, pos, "a member's name");
    if (m.folder >= folders.size()) {
      throw CabinetError(Shown(m) + " lies in folder " + std::to_string(m.folder) + ", the cabinet has " +
                         std::to_string(folders.size()));
    }
    if (m.size > kMaxMemberBytes) {
      throw CabinetError(Shown(m) + " is " + std::to_string(m.size) + " bytes, more than the " +
                         std::to_string(kMaxMemberBytes) + " a member may be");
    }
    // An empty member needs no data: it is never unpacked.
    if (m.size != 0) folders[m.folder].holdsMembers = true;
  }

  uint64_t budget = in.size() / kBlockHeaderBytes;
  std::vector<size_t> holding;
  for (size_t f = 0; f < folders.size(); ++f) {
    if (!folders[f].holdsMembers) continue;
    WalkBlocks(in, folders[f], blockReserve, budget, f);
    holding.push_back(f);
  }
  std::sort(holding.begin(), holding.end(),
            [&](size_t a, size_t b) { return folders[a].dataStart < folders[b].dataStart; });
  for (size_t i = 1; i < holding.size(); ++i) {
    const Folder& before = folders[holding[i - 1]];
    const Folder& after = folders[holding[i]];
    if (before.dataEnd > after.dataStart && before.blocks != 0 && after.blocks != 0) {
      throw CabinetError("folders " + std::to_string(std::min(holding[i - 1], holding[i])) + " and " +
                         std::to_string(std::max(holding[i - 1], holding[i])) + " share data blocks");
    }
  }

  // Members in each folder by offset: each must begin where the one before ends or later, so that
  // unpacking goes through each folder once and no byte is held twice.
  std::vector<const Member*> order;
  for (const Member& m : members) {
    if (m.size != 0) order.push_back(&m);
  }
  std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) {
    return a->folder != b->folder ? a->folder < b->folder : a->offset < b->offset;
  });
  uint64_t unpacked = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const Member& m = *order[i];
    const Folder& folder = folders[m.folder];
    const uint64_t end = uint64_t{m.offset} + m.size;
    if (end > folder.unpacked) {
      throw CabinetError(Shown(m) + " ends at byte " + std::to_string(end) + " of folder " + std::to_string(m.folder) +
                         ", whose data unpacks to " + std::to_string(folder.unpacked));
    }
    if (i > 0 && order[i - 1]->folder == m.folder && uint64_t{order[i - 1]->offset} + order[i - 1]->size > m.offset) {
      throw CabinetError(Shown(*order[i - 1]) + " and " + Shown(m) + " lie over the same bytes of folder " +
                         std::to_string(m.folder));
    }
    // Unpacking a folder reaches its last member's end; gaps cost as much as members.
    if (i + 1 == order.size() || order[i + 1]->folder != m.folder) unpacked += end;
  }
  if (unpacked > kMaxUnpackedBytes) {
    throw CabinetError("its members take unpacking " + std::to_string(unpacked) + " bytes, more than the " +
                       std::to_string(kMaxUnpackedBytes) + " a cabinet may");
  }
}

}  // namespace cecab
