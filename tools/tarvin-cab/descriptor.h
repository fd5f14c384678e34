// The install descriptor of a Windows CE cabinet: the member with extension .000 and signature
// "MSCE" that tells the device's installer what to create where. All integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cecab {

constexpr size_t kDescriptorHeaderSize = 100;
constexpr uint32_t kDescriptorSignature = 0x4543534D;  // "MSCE"

// File flags, as the device's copy rules name them.
constexpr uint32_t kFileWarnIfSkip = 0x00000001;
constexpr uint32_t kFileNoSkip = 0x00000002;
constexpr uint32_t kFileNoOverwrite = 0x00000010;
constexpr uint32_t kFileReplaceOnly = 0x00000400;
constexpr uint32_t kFileSelfRegister = 0x10000000;
constexpr uint32_t kFileNoOverwriteIfNewer = 0x20000000;
constexpr uint32_t kFileNoDateCheck = 0x40000000;
constexpr uint32_t kFileShared = 0x80000000;

// A link's target type: the installer's own convention, the opposite of the setup script's.
constexpr uint16_t kLinkToDir = 0;
constexpr uint16_t kLinkToFile = 1;

struct DescriptorString {
  uint16_t id = 0;
  std::string text;  // code page bytes; no NUL inside
  bool operator==(const DescriptorString&) const = default;
};

// A path as string IDs joined with backslashes; the first is a %CEn% macro, string 1 (the install
// folder) or a name below the root.
struct DescriptorDir {
  uint16_t id = 0;
  std::vector<uint16_t> components;  // without the terminating 0
  bool operator==(const DescriptorDir&) const = default;
};

struct DescriptorFile {
  uint16_t id = 0;  // also the number in the cabinet member's extension
  uint16_t dirId = 0;
  uint16_t sourceIndex = 0;  // written as the file's own ID
  uint32_t flags = 0;
  std::string name;
  bool operator==(const DescriptorFile&) const = default;
};

struct DescriptorRegHive {
  uint16_t id = 0;
  uint16_t root = 0;  // 1 HKCR, 2 HKCU, 3 HKLM, 4 HKU
  uint16_t reserved = 0;
  std::vector<uint16_t> components;  // key path as string IDs, without the terminating 0
  bool operator==(const DescriptorRegHive&) const = default;
};

struct DescriptorRegValue {
  uint16_t id = 0;
  uint16_t hiveId = 0;
  uint16_t substitute = 0;  // 1 when the data holds %InstallDir% or %CEn% to expand
  uint32_t type = 0;
  std::string name;  // empty for the key's default value
  std::string data;  // encoded as its type says
  bool operator==(const DescriptorRegValue&) const = default;
};

struct DescriptorLink {
  uint16_t id = 0;
  uint16_t dirId = 0;  // the folder when base is 0, else 0
  uint16_t base = 0;   // n of %CEn%, or 0
  uint16_t targetId = 0;
  uint16_t targetType = kLinkToFile;
  std::vector<uint16_t> name;  // string IDs of the link's file name; stored with no terminator
  bool operator==(const DescriptorLink&) const = default;
};

// The processor a cabinet declares, as the device reports its own: 0 takes any; Windows Mobile's
// ARM handhelds all report the StrongARM value.
constexpr uint32_t kProcessorAny = 0;
constexpr uint32_t kProcessorArm = 2577;

struct OsVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  bool operator==(const OsVersion&) const = default;
};

struct Descriptor {
  uint32_t processor = 0;  // 0 = any
  OsVersion minOs;
  OsVersion maxOs;
  uint32_t minBuild = 0;
  uint32_t maxBuild = 0;
  std::string appName;
  std::string provider;
  std::vector<std::string> unsupported;  // platform names
  std::vector<DescriptorString> strings;
  std::vector<DescriptorDir> dirs;
  std::vector<DescriptorFile> files;
  std::vector<DescriptorRegHive> regHives;
  std::vector<DescriptorRegValue> regValues;
  std::vector<DescriptorLink> links;
  bool operator==(const Descriptor&) const = default;
};

// The header as stored, for people who check a descriptor byte by byte.
struct DescriptorHeader {
  uint32_t word4 = 0;
  uint32_t length = 0;
  uint32_t word12 = 0;
  uint32_t word16 = 0;
  uint16_t stringCount = 0, dirCount = 0, fileCount = 0, regHiveCount = 0, regValueCount = 0, linkCount = 0;
  uint32_t stringOffset = 0, dirOffset = 0, fileOffset = 0, regHiveOffset = 0, regValueOffset = 0, linkOffset = 0;
  uint16_t appNameOffset = 0, appNameLength = 0;
  uint16_t providerOffset = 0, providerLength = 0;
  uint16_t unsupportedOffset = 0, unsupportedLength = 0;
  uint16_t word96 = 0, word98 = 0;
};

struct DecodedDescriptor {
  DescriptorHeader header;
  Descriptor content;
};

// Strings padded to four bytes, sections in the installer's usual order with no gaps. Throws
// std::invalid_argument for content the format cannot hold (a NUL inside a text, an ID of 0, a
// length or offset past its field, a reference to nothing).
std::vector<uint8_t> WriteDescriptor(const Descriptor& descriptor);

// The descriptor is untrusted: every offset, count and length is checked against the bytes given.
struct DescriptorError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
DecodedDescriptor ReadDescriptor(std::span<const uint8_t> bytes);

// Lookups by ID; nullptr when there is none.
const DescriptorString* FindString(const Descriptor& descriptor, uint16_t id);
const DescriptorDir* FindDir(const Descriptor& descriptor, uint16_t id);
const DescriptorFile* FindFile(const Descriptor& descriptor, uint16_t id);
const DescriptorRegHive* FindRegHive(const Descriptor& descriptor, uint16_t id);

// String IDs joined with backslashes.
std::string JoinPath(const Descriptor& descriptor, const std::vector<uint16_t>& components);

}  // namespace cecab
