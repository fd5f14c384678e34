/*
 * Produces the show command's text and its list of problems. DescribeCabinet reads the cabinet,
 * and a Report indexes the members by their three-digit extension, decodes the first .000 member
 * as the descriptor and lists the members. It then prints the descriptor's records together with
 * the members its files resolve to, the setup library, and what _setup.xml declares, checked
 * against the descriptor. Finally it lists the problems under "checks". Joined descriptor paths
 * are capped at kShownPathBytes, and text from the cabinet is printed through Quote or Plain.
 */
#include "tools/tarvin-cab/show_command.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "tools/common/terminal_text.h"
#include "tools/tarvin-cab/cabinet_file.h"
#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/descriptor_index.h"
#include "tools/tarvin-cab/file_flags.h"
#include "tools/tarvin-cab/member_name.h"
#include "tools/tarvin-cab/setup_xml.h"

namespace tarvin_cab {

namespace {

using cecab::Descriptor;

// Paths are joined from strings that a descriptor may name thousands of times over, so a string of
// a few kilobytes could make a report of gigabytes. A path is shown up to the longest a device
// takes (260 characters, 520 bytes in a double-byte code page); a longer one is shown cut, with
// its length, and reported.
constexpr size_t kShownPathBytes = 520;

// Names come from the cabinet, so anything but printable ASCII is shown as \xNN: no byte of it
// reaches the terminal as a control.
std::string Quote(const std::string& text) {
  // A double quote becomes \", and any byte outside 0x20 to 0x7E goes to AppendByteEscape.
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      tools_common::AppendByteEscape(out, u);
    }
  }
  return out + "\"";
}

// A path or member name, unquoted when it is plain.
std::string Plain(const std::string& text) {
  // Quoting leaves printable text without '"' unchanged, so comparing the inside with the text
  // finds names that need no quotes. 00Tarvin.001 is shown bare, "Simple Sample.TVL" is quoted for
  // its space, and an empty name is shown as "".
  const std::string quoted = Quote(text);
  const std::string inner = quoted.substr(1, quoted.size() - 2);
  return inner == text && !text.empty() && text.find(' ') == std::string::npos ? text : quoted;
}

// Always eight hex digits, e.g. 0x0000002A. The buffer holds "0x", the digits and the terminator.
std::string Hex(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Named bits come first, in kFileFlagNames order, then any bits no name covers as one hex value; 0
// gives "none".
std::string FlagNames(uint32_t flags) {
  std::string names;
  for (const cecab::FileFlagName& f : cecab::kFileFlagNames) {
    if ((flags & f.bit) != 0) names += (names.empty() ? "" : " ") + std::string(f.name);
  }
  if (const uint32_t rest = cecab::UnnamedFileFlags(flags); rest != 0) {
    names += (names.empty() ? "" : " ") + Hex(rest);
  }
  return names.empty() ? "none" : names;
}

// Roots outside 1 to 4 give nullptr and are then shown as "root N".
const char* RootName(uint16_t root) {
  switch (root) {
    case 1: return "HKCR";
    case 2: return "HKCU";
    case 3: return "HKLM";
    case 4: return "HKU";
    default: return nullptr;
  }
}

// Bits 0x00010001 choose the kind, with both set read as dword, and bit 0x2 adds no-clobber. So
// 0x00010001 is "dword" and 0x00000003 is "binary, no-clobber".
std::string ValueType(uint32_t type) {
  std::string name;
  switch (type & 0x00010001) {
    case 0x00000000: name = "string"; break;
    case 0x00010000: name = "multi-string"; break;
    case 0x00000001: name = "binary"; break;
    default: name = "dword"; break;
  }
  if ((type & 0x2) != 0) name += ", no-clobber";
  return name;
}

std::string Version(const cecab::OsVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }

std::string ShownPath(const cecab::JoinedPath& path) {
  return Quote(path.text) + (path.cut() ? " (cut, " + std::to_string(path.length) + " bytes in all)" : "");
}

std::string Section(const char* what, size_t count, uint32_t offset) {
  return std::string("  ") + what + ": " + std::to_string(count) + " at offset " + std::to_string(offset) + "\n";
}

class Report {
 public:
  // Records member positions by the number in their extension, in cabinet order, so the first
  // member with a number is the one Member returns. A name without a three-digit extension is not
  // recorded.
  explicit Report(const cecab::CabinetContents& cabinet) : cabinet_(cabinet) {
    for (size_t i = 0; i < cabinet.members.size(); ++i) {
      const int number = cecab::MemberNumber(cabinet.members[i].name);
      if (number >= 0) byNumber_[number].push_back(i);
    }
  }

  // The order of steps matters. index_ must be set before any Path call, and the dir paths must be
  // joined before DescriptorLines, because InDir and the dir listing read dirPaths_. descriptor_
  // and index_ point at locals of this call and are cleared before it returns.
  CabinetReport Run() {
    Members();
    const auto descriptors = byNumber_.find(cecab::kDescriptorNumber);
    // With no .000 member there is nothing to describe, so this throws instead of adding a
    // problem.
    if (descriptors == byNumber_.end()) throw cecab::DescriptorError("no descriptor member (a name ending in .000)");
    const cecab::CabinetMember& descriptorMember = cabinet_.members[descriptors->second.front()];
    cecab::DecodedDescriptor decoded;
    try {
      decoded = cecab::ReadDescriptor(descriptorMember.bytes);
    } catch (const cecab::DescriptorError& e) {
      // Rethrown with the member's name in front of the decoding error.
      throw cecab::DescriptorError(Plain(descriptorMember.name) + ": " + e.what());
    }
    const cecab::DescriptorIndex index(decoded.content);
    descriptor_ = &decoded.content;
    index_ = &index;
    for (const cecab::DescriptorDir& dir : decoded.content.dirs) {
      dirPaths_.push_back(Path("dir " + std::to_string(dir.id) + "'s path", dir.components));
    }
    // With several .000 members, the first in cabinet order is the one decoded above.
    if (descriptors->second.size() > 1) Problem("more than one member ends in .000");
    if (descriptors->second.front() != 0)
      Problem("the descriptor " + Plain(descriptorMember.name) + " is not the first member");
    DescriptorLines(descriptorMember, decoded);
    SetupLibrary();
    SetupXml(decoded.content);
    UnusedMembers();
    out_ << "checks: ";
    if (result_.problems.empty()) {
      out_ << "ok\n";
    } else {
      out_ << result_.problems.size() << (result_.problems.size() == 1 ? " problem\n" : " problems\n");
      for (const std::string& p : result_.problems) out_ << "  " << p << "\n";
    }
    descriptor_ = nullptr;
    index_ = nullptr;
    result_.text = out_.str();
    // result_ is moved out, so a Report yields one result.
    return std::move(result_);
  }

 private:
  void Problem(const std::string& text) { result_.problems.push_back(text); }

  // The member the installer takes for `number`, or nullptr.
  const cecab::CabinetMember* Member(int number) const {
    const auto it = byNumber_.find(number);
    return it == byNumber_.end() ? nullptr : &cabinet_.members[it->second.front()];
  }

  // A path of the descriptor, joined once; a cut one is reported.
  cecab::JoinedPath Path(const std::string& what, const std::vector<uint16_t>& components) {
    return Path(what, "", components);
  }
  cecab::JoinedPath Path(const std::string& what, const std::string& prefix, const std::vector<uint16_t>& components) {
    // The prefix counts against the cap: after "HKLM\" the join gets 515 bytes, and the length
    // then includes the prefix's 5.
    cecab::JoinedPath path = index_->Join(components, kShownPathBytes - std::min(prefix.size(), kShownPathBytes));
    path.text.insert(0, prefix);
    path.length += prefix.size();
    if (path.cut()) {
      Problem(what + " is " + std::to_string(path.length) + " bytes long (shown cut to its first " +
              std::to_string(kShownPathBytes) + ")");
    }
    return path;
  }

  // The path of a dir that exists, joined when the dirs were read.
  const cecab::JoinedPath& DirPath(uint16_t id) const {
    const Descriptor& d = *descriptor_;
    // id must name one of the descriptor's dirs. The pointer Dir returns becomes a position in
    // d.dirs, which is also the position in dirPaths_.
    return dirPaths_[static_cast<size_t>(index_->Dir(id) - d.dirs.data())];
  }

  // Where a file or shortcut points: its dir's path, unless that was too long to repeat.
  std::string InDir(uint16_t id) const {
    // A cut path is shown only by its length, since every file in that dir would repeat it and it
    // was reported when the dirs were joined.
    const cecab::JoinedPath& path = DirPath(id);
    return "dir " + std::to_string(id) + " " +
           (path.cut() ? "(a path of " + std::to_string(path.length) + " bytes)" : Quote(path.text));
  }

  void Members() {
    out_ << "cabinet: " << cabinet_.members.size() << " members in " << cabinet_.folderCompression.size()
         << (cabinet_.folderCompression.size() == 1 ? " folder" : " folders") << ", compression";
    for (int c : cabinet_.folderCompression) out_ << " " << cecab::CompressionName(c);
    out_ << "\n";
    for (const cecab::CabinetMember& m : cabinet_.members) {
      out_ << "  " << Plain(m.name) << " " << m.bytes.size() << " bytes\n";
    }
  }

  void DescriptorLines(const cecab::CabinetMember& member, const cecab::DecodedDescriptor& decoded) {
    const cecab::DescriptorHeader& h = decoded.header;
    const Descriptor& d = decoded.content;
    out_ << "descriptor " << Plain(member.name) << ":\n";
    // The header words whose meaning is unknown are printed raw.
    out_ << "  header: MSCE, length " << h.length << ", unknown words " << h.word4 << " " << h.word12 << " " << h.word16
         << " " << h.word96 << " " << h.word98 << "\n";
    out_ << "  processor: " << d.processor
         << (d.processor == cecab::kProcessorAny   ? " (any)"
             : d.processor == cecab::kProcessorArm ? " (ARM)"
                                                   : "")
         << "\n";
    out_ << "  os versions: " << Version(d.minOs) << " to " << Version(d.maxOs) << "\n";
    // maxBuild is shown in hex, where a value such as 0xE0000000 reads plainly.
    out_ << "  builds: " << d.minBuild << " to " << Hex(d.maxBuild) << "\n";
    out_ << "  app name: " << Quote(d.appName) << " at offset " << h.appNameOffset << ", " << h.appNameLength
         << " bytes\n";
    out_ << "  provider: " << Quote(d.provider) << " at offset " << h.providerOffset << ", " << h.providerLength
         << " bytes\n";
    out_ << "  unsupported platforms:";
    if (d.unsupported.empty()) out_ << " none";
    for (const std::string& name : d.unsupported) out_ << " " << Quote(name);
    out_ << "\n";

    out_ << Section("strings", d.strings.size(), h.stringOffset);
    for (const cecab::DescriptorString& s : d.strings) out_ << "    " << s.id << " " << Quote(s.text) << "\n";
    out_ << Section("dirs", d.dirs.size(), h.dirOffset);
    for (size_t i = 0; i < d.dirs.size(); ++i) {
      const cecab::DescriptorDir& dir = d.dirs[i];
      // The install-folder mark needs the dir to consist of string 1 alone.
      out_ << "    " << dir.id << " " << ShownPath(dirPaths_[i])
           << (dir.components.size() == 1 && dir.components[0] == 1 ? " (install folder)" : "") << "\n";
    }
    out_ << Section("files", d.files.size(), h.fileOffset);
    for (const cecab::DescriptorFile& f : d.files) {
      out_ << "    " << f.id << " " << Quote(f.name) << " in " << InDir(f.dirId) << ", flags " << Hex(f.flags) << " "
           << FlagNames(f.flags);
      // The source index is shown only when it differs from the file id; DescribePackage always
      // makes the two equal.
      if (f.sourceIndex != f.id) out_ << ", source index " << f.sourceIndex;
      out_ << ", from ";
      // The member is found by the file id, as the installer matches members by number; when none
      // has it, that is a problem.
      if (const cecab::CabinetMember* m = Member(f.id); m != nullptr) {
        out_ << Plain(m->name) << "\n";
      } else {
        out_ << "nothing\n";
        char extension[8];
        // ".%03u" of any value up to 65535 needs at most seven bytes with the terminator.
        std::snprintf(extension, sizeof extension, ".%03u", static_cast<unsigned>(f.id));
        Problem("file " + std::to_string(f.id) + " " + Quote(f.name) + " has no member ending in " + extension);
      }
      // Only the first member with the number is used, and any other member with it makes this a
      // problem.
      if (const auto it = byNumber_.find(f.id); it != byNumber_.end() && it->second.size() > 1) {
        Problem("file " + std::to_string(f.id) + " has more than one member with its number");
      }
    }
    out_ << Section("registry keys", d.regHives.size(), h.regHiveOffset);
    for (const cecab::DescriptorRegHive& hive : d.regHives) {
      // The key's path starts with its root's short name, or "root N" when the root is unknown,
      // then a backslash.
      const char* root = RootName(hive.root);
      out_ << "    " << hive.id << " "
           << ShownPath(Path("registry key " + std::to_string(hive.id) + "'s path",
                             (root != nullptr ? std::string(root) : "root " + std::to_string(hive.root)) + "\\",
                             hive.components))
           << "\n";
    }
    out_ << Section("registry values", d.regValues.size(), h.regValueOffset);
    for (const cecab::DescriptorRegValue& v : d.regValues) {
      out_ << "    " << v.id << " " << Quote(v.name) << " in key " << v.hiveId << ", " << ValueType(v.type) << ", "
           << v.data.size() << " bytes" << (v.substitute != 0 ? ", expanded on the device" : "") << "\n";
    }
    out_ << Section("shortcuts", d.links.size(), h.linkOffset);
    for (const cecab::DescriptorLink& link : d.links) {
      out_ << "    " << link.id << " " << ShownPath(Path("shortcut " + std::to_string(link.id) + "'s name", link.name))
           << " in ";
      // A nonzero base places the shortcut in %CEn% whatever its dir. Otherwise dir 0 means the
      // install folder.
      if (link.base != 0) {
        out_ << "%CE" << link.base << "%";
      } else if (link.dirId == 0) {
        out_ << "the install folder";
      } else {
        out_ << "dir " << link.dirId;
      }
      out_ << ", to ";
      // A file target is named through the index. Any other target type is a dir, with 0 meaning
      // the install folder.
      if (link.targetType == cecab::kLinkToFile) {
        out_ << "file " << link.targetId << " " << Quote(index_->File(link.targetId)->name) << "\n";
      } else if (link.targetId == 0) {
        out_ << "the install folder\n";
      } else {
        out_ << InDir(link.targetId) << "\n";
      }
    }
  }

  void SetupLibrary() {
    // The setup library is whichever member ends in .999.
    const cecab::CabinetMember* library = Member(cecab::kSetupLibraryNumber);
    out_ << "setup library: " << (library != nullptr ? Plain(library->name) : "none") << "\n";
  }

  void SetupXml(const Descriptor& d) {
    const cecab::CabinetMember* xmlMember = nullptr;
    // Matched by exact name; when several members carry it, the last one is read.
    for (const cecab::CabinetMember& m : cabinet_.members) {
      if (m.name == cecab::kSetupXmlMember) xmlMember = &m;
    }
    if (xmlMember == nullptr) {
      out_ << "_setup.xml: none\n";
      return;
    }
    cecab::SetupXmlSummary xml;
    try {
      // The member's bytes are taken as text just as they are, with no decoding.
      xml = cecab::ReadSetupXml(
          std::string_view(reinterpret_cast<const char*>(xmlMember->bytes.data()), xmlMember->bytes.size()));
    } catch (const cecab::SetupXmlError& e) {
      out_ << "_setup.xml: unreadable\n";
      Problem(std::string("_setup.xml does not read: ") + e.what());
      return;
    }
    auto parm = [&xml](const char* name) {
      const std::string* value = xml.Parm(name);
      return value != nullptr ? Quote(*value) : std::string("(absent)");
    };
    out_ << "_setup.xml:\n";
    out_ << "  app name: " << parm("AppName") << "\n";
    out_ << "  install dir: " << parm("InstallDir") << "\n";
    out_ << "  setup library: " << parm("SetupDLL") << "\n";
    out_ << "  processor: " << parm("ProcessorType") << "\n";
    out_ << "  os versions: " << parm("OSVersionMin") << " to " << parm("OSVersionMax") << "\n";
    out_ << "  builds: " << parm("BuildNumberMin") << " to " << parm("BuildNumberMax") << "\n";
    out_ << "  counts: dirs " << parm("NumDirs") << ", files " << parm("NumFiles") << ", registry keys "
         << parm("NumRegKeys") << ", registry values " << parm("NumRegVals") << ", shortcuts " << parm("NumShortcuts")
         << "\n";
    for (const cecab::SetupXmlExtract& e : xml.extracts) {
      out_ << "  extract " << Quote(e.folder + "\\" + e.name) << " from " << Plain(e.source);
      for (const std::string& flag : e.flags) out_ << " " << Plain(flag);
      out_ << "\n";
    }
    for (const cecab::SetupXmlShortcut& s : xml.shortcuts) {
      out_ << "  shortcut " << Quote(s.folder + "\\" + s.name) << " to " << Quote(s.target) << "\n";
    }
    if (xml.registryValues != 0) out_ << "  registry values: " << xml.registryValues << "\n";
    CompareXml(d, xml);
  }

  // The two forms must say the same, or devices that read one would install something else than
  // devices that read the other.
  void CompareXml(const Descriptor& d, const cecab::SetupXmlSummary& xml) {
    // A missing parm and a different value each make one problem, which shows the descriptor's
    // value.
    auto expect = [&](const char* name, const std::string& wanted) {
      const std::string* value = xml.Parm(name);
      if (value == nullptr) {
        Problem(std::string("_setup.xml has no ") + name + ", the descriptor says " + Quote(wanted));
      } else if (*value != wanted) {
        Problem(std::string("_setup.xml's ") + name + " is " + Quote(*value) + ", the descriptor says " +
                Quote(wanted));
      }
    };
    expect("AppName", d.provider + " " + d.appName);
    // No ProcessorType takes any processor, as the descriptor's 0 does.
    if (d.processor != cecab::kProcessorAny || xml.Parm("ProcessorType") != nullptr)
      expect("ProcessorType", std::to_string(d.processor));
    expect("OSVersionMin", Version(d.minOs));
    expect("OSVersionMax", Version(d.maxOs));
    // Builds are optional in _setup.xml; when given they are signed, 0xE0000000 being -536870912.
    if (xml.Parm("BuildNumberMin") != nullptr)
      expect("BuildNumberMin", std::to_string(static_cast<int32_t>(d.minBuild)));
    if (xml.Parm("BuildNumberMax") != nullptr)
      expect("BuildNumberMax", std::to_string(static_cast<int32_t>(d.maxBuild)));
    // Counts are compared as decimal text, so "04" for four dirs counts as different.
    expect("NumDirs", std::to_string(d.dirs.size()));
    expect("NumFiles", std::to_string(d.files.size()));
    expect("NumRegKeys", std::to_string(d.regHives.size()));
    expect("NumRegVals", std::to_string(d.regValues.size()));
    expect("NumShortcuts", std::to_string(d.links.size()));
    // String 1 is the install folder, as DescribePackage makes it. Without a string 1, InstallDir
    // goes unchecked.
    if (const cecab::DescriptorString* installDir = index_->String(1); installDir != nullptr) {
      expect("InstallDir", installDir->text);
    }
    const bool hasLibrary = Member(cecab::kSetupLibraryNumber) != nullptr;
    // Only whether SetupDLL is there is compared with member 999, never its value.
    if (hasLibrary != (xml.Parm("SetupDLL") != nullptr)) {
      Problem(hasLibrary ? "_setup.xml names no setup library, the cabinet has one"
                         : "_setup.xml names a setup library, the cabinet has none");
    }
    if (xml.extracts.size() != d.files.size()) {
      Problem("_setup.xml extracts " + std::to_string(xml.extracts.size()) + " files, the descriptor installs " +
              std::to_string(d.files.size()));
    }
    // An extract's Source must be exactly the member the installer takes for its number. The
    // descriptor's file with that number must also carry the same device name; folders are not
    // compared.
    for (const cecab::SetupXmlExtract& e : xml.extracts) {
      const int number = cecab::MemberNumber(e.source);
      const cecab::CabinetMember* member = number >= 0 ? Member(number) : nullptr;
      if (member == nullptr || member->name != e.source) {
        Problem("_setup.xml extracts " + Quote(e.name) + " from " + Quote(e.source) + ", which is no member");
        continue;
      }
      const cecab::DescriptorFile* file = index_->File(static_cast<uint16_t>(number));
      if (file == nullptr || file->name != e.name) {
        Problem("_setup.xml extracts " + Quote(e.name) + " from " + Quote(e.source) +
                ", the descriptor installs that member as " + (file != nullptr ? Quote(file->name) : "nothing"));
      }
    }
    // Shortcuts are compared by count only.
    if (xml.shortcuts.size() != d.links.size()) {
      Problem("_setup.xml makes " + std::to_string(xml.shortcuts.size()) + " shortcuts, the descriptor " +
              std::to_string(d.links.size()));
    }
  }

  // Each member other than _setup.xml, the descriptor and the setup library must be the source of
  // some file. A name without a three-digit extension never is.
  void UnusedMembers() {
    for (const cecab::CabinetMember& m : cabinet_.members) {
      const int number = cecab::MemberNumber(m.name);
      if (m.name == cecab::kSetupXmlMember || number == cecab::kDescriptorNumber ||
          number == cecab::kSetupLibraryNumber) {
        continue;
      }
      if (number < 0 || index_->File(static_cast<uint16_t>(number)) == nullptr) {
        Problem("member " + Plain(m.name) + " is installed by no file");
      }
    }
  }

  const cecab::CabinetContents& cabinet_;
  // Maps a member number to its positions in cabinet_.members, with the first in cabinet order at
  // the front.
  std::map<int, std::vector<size_t>> byNumber_;
  // Set while the descriptor is shown.
  const Descriptor* descriptor_ = nullptr;
  const cecab::DescriptorIndex* index_ = nullptr;
  std::vector<cecab::JoinedPath> dirPaths_;  // in the order of the descriptor's dirs
  std::ostringstream out_;
  CabinetReport result_;
};

}  // namespace

// Reading the cabinet may throw before any report exists, and main turns that into a failure.
CabinetReport DescribeCabinet(std::span<const uint8_t> bytes) { return Report(cecab::ReadCabinet(bytes)).Run(); }

}  // namespace tarvin_cab
