/*
 * Derives the descriptor's records from a Package once CheckPackage accepts it, so a bad
 * declaration throws before any record is built. Strings are shared by text and numbered from 1 in
 * order of first use, which makes the install folder string 1 and dir 1. Each distinct shortcut
 * folder then takes the next dir. File ids are positions plus one and also serve as source
 * indexes, so file 3 reads the member ending in .003.
 */
#include <algorithm>

#include "tools/tarvin-cab/package.h"

namespace cecab {

Descriptor DescribePackage(const Package& p) {
  CheckPackage(p);
  Descriptor d;
  d.processor = p.processor;
  d.minOs = p.minOs;
  d.maxOs = p.maxOs;
  d.minBuild = p.minBuild;
  d.maxBuild = p.maxBuild;
  d.appName = p.appName;
  d.provider = p.provider;

  // Returns the id of any string with the same text. For shortcuts in %CE11%, %CE17% and %CE11%,
  // the strings are 1 for the install folder, 2 and 3 for the two folders, and the dirs are 2 and
  // 3.
  auto addString = [&d](const std::string& text) {
    for (const DescriptorString& s : d.strings) {
      if (s.text == text) return s.id;
    }
    const auto id = static_cast<uint16_t>(d.strings.size() + 1);
    d.strings.push_back({id, text});
    return id;
  };
  const uint16_t installDirString = addString(p.installDir);
  const uint16_t installDir = 1;
  d.dirs.push_back({installDir, {installDirString}});

  // Each shortcut folder once, in the order the shortcuts name them.
  std::vector<uint16_t> linkFolders;
  for (const PackageShortcut& s : p.shortcuts) {
    // A folder already seen adds neither a string nor a dir.
    if (std::find(linkFolders.begin(), linkFolders.end(), s.ceFolder) != linkFolders.end()) continue;
    linkFolders.push_back(s.ceFolder);
    const uint16_t string = addString(CeFolderMacro(s.ceFolder));
    d.dirs.push_back({static_cast<uint16_t>(d.dirs.size() + 1), {string}});
  }

  for (size_t i = 0; i < p.files.size(); ++i) {
    const auto id = static_cast<uint16_t>(i + 1);
    d.files.push_back({id, installDir, id, p.files[i].flags, p.files[i].name});
  }

  for (size_t i = 0; i < p.shortcuts.size(); ++i) {
    const PackageShortcut& s = p.shortcuts[i];
    auto target =
        std::find_if(p.files.begin(), p.files.end(), [&s](const PackageFile& f) { return f.name == s.target; });
    // A target is matched by exact file name, and the first file with that name is taken.
    if (target == p.files.end()) {
      throw std::invalid_argument("shortcut \"" + s.name + "\" points to \"" + s.target + "\", which is not installed");
    }
    DescriptorLink link;
    link.id = static_cast<uint16_t>(i + 1);
    link.dirId = 0;  // the %CEn% base places it
    link.base = s.ceFolder;
    link.targetId = static_cast<uint16_t>(target - p.files.begin() + 1);
    link.targetType = kLinkToFile;
    link.name = {addString(s.name)};
    d.links.push_back(std::move(link));
  }
  return d;
}

}  // namespace cecab
