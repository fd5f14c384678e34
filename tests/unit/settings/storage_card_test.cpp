// The storage card rule: only the first-level folder of the program folder is looked at, and only
// a mounted volume not named ext... counts.
#include "settings/storage_card.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/device.h"
#include "tests/unit/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

// One path for FirstLevelFolder with the answer expected; the folder text is compared only when
// found is true.
struct FolderCase {
  const char16_t* path;
  bool found;
  const char16_t* folder;
};

TEST(StorageCard, TheFirstLevelFolderIsThePathCutAtItsSecondBackslash) {
  // The cut is everything before the second backslash, so a deeper path and "\\Storage Card\\"
  // both give "\\Storage Card". The root "\\", an empty path and a path with no second backslash
  // give none.
  const FolderCase cases[] = {
      {u"\\Storage Card\\Tarvin\\", true, u"\\Storage Card"},
      {u"\\Storage Card\\", true, u"\\Storage Card"},
      {u"\\Storage Card\\Programs\\Tarvin\\", true, u"\\Storage Card"},
      {u"\\Program Files\\Tarvin\\", true, u"\\Program Files"},
      {u"\\", false, u""},
      {u"", false, u""},
      {u"\\NoBackslashAfter", false, u""},
  };
  for (const FolderCase& c : cases) {
    char16_t folder[64] = u"";
    EXPECT_EQ(FirstLevelFolder(c.path, folder, 64), c.found) << std::u16string(c.path).size();
    if (c.found) {
      EXPECT_EQ(std::u16string(folder), std::u16string(c.folder));
    }
  }
  // "\\Storage Card" needs 13 units plus its terminator, more than these 8, so the call reports no
  // folder at all rather than a cut one.
  char16_t small[8];
  EXPECT_FALSE(FirstLevelFolder(u"\\Storage Card\\Tarvin\\", small, 8)) << "a folder that does not fit is none";
}

struct CardCase {
  const char16_t* programFolder;
  bool reported;
};

TEST(StorageCard, OnlyAMountedVolumeNotNamedExtIsReported) {
  // Each file written here makes its folders exist on the device. Only the three storageCards
  // below are mounted volumes, so "\\Program Files" exists but is a plain folder.
  TempFolder folder;
  for (const char* f :
       {"Storage Card/Programs/Tarvin/x", "EXTstore/Tarvin/x", "Ex/Tarvin/x", "Program Files/Tarvin/x", "Windows/x"}) {
    folder.Write(f, "");
  }
  sim::SimOptions o;
  o.hostFolder = folder.path();
  o.storageCards = {u"\\Storage Card", u"\\EXTstore", u"\\Ex"};
  sim::SimDevice device(o);
  // "\\EXTstore" starts with the letters ext in capitals and is still not reported, while "\\Ex"
  // is too short to start with them.
  const CardCase cases[] = {
      {u"\\Storage Card\\Programs\\Tarvin\\", true},
      {u"\\Storage Card\\", true},
      {u"\\Ex\\Tarvin\\", true},  // shorter than "ext"
      {u"\\EXTstore\\Tarvin\\", false},
      {u"\\Program Files\\Tarvin\\", false},  // a folder, not a mounted volume
      {u"\\Missing Card\\Tarvin\\", false},
      {u"\\", false},  // the root folder is never reported
  };
  for (const CardCase& c : cases) {
    EXPECT_EQ(OnStorageCard(c.programFolder), c.reported) << std::u16string(c.programFolder).size();
  }
}

}  // namespace
