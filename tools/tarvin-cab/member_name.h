// Cabinet member names: an 8.3 name whose extension is the file's number. The installer tells the
// members apart by that number alone; the stem only helps a person see what a member is.
#pragma once

#include <cstdint>
#include <string>

namespace cecab {

constexpr uint16_t kDescriptorNumber = 0;
constexpr uint16_t kSetupLibraryNumber = 999;
inline constexpr char kSetupXmlMember[] = "_setup.xml";

// `sourceName` is the file's own name ("Tarvin.exe"); its base name becomes the stem as a short
// name would: kept when it fits eight name characters, otherwise upper-cased and cut to six plus
// "~1"; then left-padded with '0' to eight ("00Tarvin.001", "TARVIN~1.999").
std::string MemberName(const std::string& sourceName, uint16_t number);

// The number in a member name's three-digit extension, or -1 when it has none.
int MemberNumber(const std::string& memberName);

}  // namespace cecab
