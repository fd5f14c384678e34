// _setup.xml as the device's cabinet tools write it: UTF-8 without declaration or BOM, one element
// a line ended by CR LF, no indentation; Install, then FileOperation, then Registry.
#include <algorithm>

#include "tools/tarvin-cab/file_flags.h"
#include "tools/tarvin-cab/package.h"

namespace cecab {

namespace {

// Apostrophes are left as they are, since every attribute value is written in double quotes.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Builds the document line by line, each line ended by CR LF. Open and Close must pair up, because
// nothing here checks the nesting.
class Xml {
 public:
  void Line(const std::string& line) { text_ += line + "\r\n"; }
  // With install set, the element also gets translation="install". The folder, file and shortcut
  // characteristics below are written that way.
  void Open(const std::string& type, bool install = false) {
    Line("<characteristic type=\"" + Escape(type) + "\"" + (install ? " translation=\"install\"" : "") + ">");
  }
  void Close() { Line("</characteristic>"); }
  void Empty(const std::string& type) { Line("<characteristic type=\"" + Escape(type) + "\" />"); }
  void Parm(const std::string& name, const std::string& value, bool install = false) {
    Line("<parm name=\"" + name + "\" value=\"" + Escape(value) + "\"" + (install ? " translation=\"install\"" : "") +
         " />");
  }
  // A parm with a name and no value, which the reader takes as a flag of the enclosing Extract.
  void Flag(const std::string& name) { Line("<parm name=\"" + name + "\" />"); }
  // Moves the text out and leaves the builder empty.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// Major and minor joined by a dot, so {5, 2} gives "5.2".
std::string Version(const OsVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }

// The provisioning engine takes integers as signed 32-bit, so 0xE0000000 is written -536870912.
std::string Signed(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

}  // namespace

std::string WriteSetupXml(const Package& p) {
  // Building the descriptor also runs CheckPackage, so a declaration that fails throws before any
  // XML exists.
  const Descriptor d = DescribePackage(p);  // the counts must be the descriptor's own
  Xml xml;
  xml.Line("<wap-provisioningdoc>");
  xml.Open("Install");
  xml.Parm("InstallPhase", "install");
  // SetupDLL appears exactly when a setup library member is declared. show compares its presence
  // with member 999, never its value.
  if (!p.setupLibraryMember.empty()) xml.Parm("SetupDLL", "1");
  // No ProcessorType is written for 0, and its absence takes any processor.
  if (p.processor != 0) xml.Parm("ProcessorType", std::to_string(p.processor));
  xml.Parm("OSVersionMin", Version(p.minOs));
  xml.Parm("OSVersionMax", Version(p.maxOs));
  xml.Parm("BuildNumberMin", Signed(p.minBuild));
  xml.Parm("BuildNumberMax", Signed(p.maxBuild));
  // The same "provider app name" whose length CheckPackage bounds.
  xml.Parm("AppName", p.provider + " " + p.appName);
  xml.Parm("InstallDir", p.installDir, true);
  xml.Parm("NumDirs", std::to_string(d.dirs.size()));
  xml.Parm("NumFiles", std::to_string(d.files.size()));
  xml.Parm("NumRegKeys", std::to_string(d.regHives.size()));
  xml.Parm("NumRegVals", std::to_string(d.regValues.size()));
  xml.Parm("NumShortcuts", std::to_string(d.links.size()));
  xml.Close();

  xml.Open("FileOperation");
  xml.Open("%InstallDir%", true);
  xml.Empty("MakeDir");
  // Each file is a characteristic named by its device name under %InstallDir%. It holds an Extract
  // whose Source is the file's member, followed by flag parms in kFileFlagNames order.
  for (const PackageFile& f : p.files) {
    xml.Open(f.name, true);
    xml.Open("Extract");
    xml.Parm("Source", f.member);
    for (const FileFlagName& flag : kFileFlagNames) {
      if ((f.flags & flag.bit) != 0) xml.Flag(flag.name);
    }
    xml.Close();
    xml.Close();
  }
  xml.Close();
  // One characteristic per shortcut folder, in the order of the descriptor's dirs.
  std::vector<uint16_t> folders;
  for (const PackageShortcut& s : p.shortcuts) {
    if (std::find(folders.begin(), folders.end(), s.ceFolder) == folders.end()) folders.push_back(s.ceFolder);
  }
  for (uint16_t folder : folders) {
    xml.Open(CeFolderMacro(folder), true);
    xml.Empty("MakeDir");
    for (const PackageShortcut& s : p.shortcuts) {
      if (s.ceFolder != folder) continue;
      xml.Open(s.name, true);
      xml.Open("Shortcut");
      // The shortcut reaches its target through %InstallDir%, joined to the file name with a
      // backslash.
      xml.Parm("Source", "%InstallDir%\\" + s.target, true);
      xml.Close();
      xml.Close();
    }
    xml.Close();
  }
  xml.Close();

  // Written empty: DescribePackage adds no registry records, so NumRegKeys and NumRegVals are both
  // 0.
  xml.Open("Registry");
  xml.Close();
  xml.Line("</wap-provisioningdoc>");
  return xml.Take();
}

}  // namespace cecab
