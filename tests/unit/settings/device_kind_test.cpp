// The device-kind rule over the platform's answer: which lists the dialog makes, whether it asks
// for a menu bar.
#include "settings/device_kind.h"

#include <gtest/gtest.h>

namespace {

using plat::PlatformTypeAnswer;

struct KindCase {
  PlatformTypeAnswer answer;
  const char16_t* name;
  DeviceKind kind;
};

TEST(DeviceKind, FollowsThePlatformNameWithoutRegardToCase) {
  const KindCase cases[] = {
      {PlatformTypeAnswer::Named, u"SmartPhone", DeviceKind::Smartphone},
      {PlatformTypeAnswer::Named, u"smartphone", DeviceKind::Smartphone},
      {PlatformTypeAnswer::Named, u"SMARTPHONE", DeviceKind::Smartphone},
      // A Smartphone refuses the query to an untrusted program.
      {PlatformTypeAnswer::AccessDenied, u"", DeviceKind::Smartphone},
      {PlatformTypeAnswer::Named, u"PocketPC", DeviceKind::PocketPC},
      {PlatformTypeAnswer::Named, u"pocketpc", DeviceKind::PocketPC},
      {PlatformTypeAnswer::Named, u"PocketPC2", DeviceKind::PlainCE},
      {PlatformTypeAnswer::Named, u"Pocket PC", DeviceKind::PlainCE},
      {PlatformTypeAnswer::Named, u"Jupiter", DeviceKind::PlainCE},
      {PlatformTypeAnswer::Named, u"", DeviceKind::PlainCE},
      // Any other failure, the desktop's among them, is a plain device; a name left behind by a
      // failed query is not read.
      {PlatformTypeAnswer::Failed, u"SmartPhone", DeviceKind::PlainCE},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(DeviceKindOf(c.answer, c.name), c.kind)
        << "answer " << static_cast<int>(c.answer) << " name " << std::u16string(c.name).size();
  }
}

TEST(DeviceKind, OnlySmartphonesStepListsAndPlainDevicesHaveNoMenuBar) {
  EXPECT_TRUE(UsesSpinnerLists(DeviceKind::Smartphone));
  EXPECT_FALSE(UsesSpinnerLists(DeviceKind::PocketPC));
  EXPECT_FALSE(UsesSpinnerLists(DeviceKind::PlainCE));
  EXPECT_TRUE(WantsMenuBar(DeviceKind::Smartphone));
  EXPECT_TRUE(WantsMenuBar(DeviceKind::PocketPC));
  EXPECT_FALSE(WantsMenuBar(DeviceKind::PlainCE));
}

}  // namespace
