/*
 * Decides whether the program folder lies on a storage card by cutting its path to the first-level
 * folder, asking the platform whether that folder is a mounted volume, and comparing the first
 * three letters of its name with "ext".
 */
#include "settings/storage_card.h"

#include "layoutfiles/program_folder.h"
#include "platform/device.h"
#include "platform/wtext.h"

bool FirstLevelFolder(const plat::WChar* path, plat::WChar* folder, size_t capacity) {
  if (path == nullptr || path[0] == 0) return false;
  // Starting at 1 skips the leading backslash, so "\Storage Card\Tarvin\" stops at index 13 and
  // yields "\Storage Card".
  size_t cut = 1;
  while (path[cut] != 0 && path[cut] != u'\\') ++cut;
  if (path[cut] == 0) return false;
  // A path too long for the buffer names no folder we could look up.
  if (cut >= capacity) return false;
  return wtext::CopyN(folder, capacity, path, cut);
}

bool OnStorageCard(const plat::WChar* programFolder) {
  plat::WChar folder[kMaxPathLength];
  if (!FirstLevelFolder(programFolder, folder, kMaxPathLength)) return false;
  plat::PathFacts facts{};
  if (!plat::LookUpPath(folder, &facts) || !facts.isFolder || !facts.mountedVolume) return false;
  // The compared prefix leaves out the leading backslash, so "\Storage Card" is tested as "Sto".
  const plat::WChar* name = folder[0] == u'\\' ? folder + 1 : folder;
  plat::WChar start[4];
  wtext::CopyN(start, 4, name, 3);
  return !wtext::EqualNoCase(start, u"ext");
}
