/*
 * These tests cover ParseRes, which reads a compiled .res file into Resource records, and
 * BuildResourceSection, which lays resources out as a PE resource directory tree. The helpers here
 * write records in the .res layout, so parsing is checked against hand-made input, including every
 * possible truncation. Walk reads the built section back by following the type, name and language
 * directories down to the data entries. It also records the entry order of each directory, so
 * sorting can be checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tools/tarvin-pe/resources.h"

namespace {

using tarvin_pe::Bytes;
using tarvin_pe::Resource;
using tarvin_pe::ResourceId;

// A number is written as 0xFFFF followed by its value; text is written as UTF-16 units followed by
// a 0 unit.
void AppendId(Bytes& b, const ResourceId& id) {
  if (id.isNumber) {
    tarvin_pe::Append16(b, 0xffff);
    tarvin_pe::Append16(b, id.number);
  } else {
    for (char16_t c : id.text) tarvin_pe::Append16(b, c);
    tarvin_pe::Append16(b, 0);
  }
}

// One record as windres writes it.
// Returns where its data ends, before the padding.
size_t AppendRecord(Bytes& b, const ResourceId& type, const ResourceId& name, uint16_t language, const Bytes& data) {
  const size_t start = b.size();
  tarvin_pe::Append32(b, static_cast<uint32_t>(data.size()));
  tarvin_pe::Append32(b, 0);
  AppendId(b, type);
  AppendId(b, name);
  // Text ids can leave the offset at 2 mod 4, so padding here keeps DataVersion 4-aligned.
  tarvin_pe::PadTo(b, 4);
  tarvin_pe::Append32(b, 0);       // DataVersion
  tarvin_pe::Append16(b, 0x1030);  // MemoryFlags
  tarvin_pe::Append16(b, language);
  tarvin_pe::Append32(b, 0);
  tarvin_pe::Append32(b, 0);
  // The header size is patched in once all fields are written. With numeric type and name it is 8
  // + 4 + 4 + 16 = 32.
  tarvin_pe::Put32(b, start + 4, static_cast<uint32_t>(b.size() - start));
  b.insert(b.end(), data.begin(), data.end());
  const size_t dataEnd = b.size();
  // This padding makes the next record start 4-aligned; the returned end comes before it.
  tarvin_pe::PadTo(b, 4);
  return dataEnd;
}

ResourceId Num(uint16_t n) { return {true, n, {}}; }
ResourceId Name(const std::u16string& s) { return {false, 0, s}; }

// `complete` receives the lengths at which the file holds whole records: at each record's end,
// and where only the record's trailing padding is missing.
Bytes SampleRes(std::vector<size_t>* complete = nullptr) {
  Bytes b;
  std::vector<size_t> ends;
  ends.push_back(AppendRecord(b, Num(0), Num(0), 0, {}));  // the empty record every .res starts with
  ends.push_back(b.size());
  ends.push_back(AppendRecord(b, Num(10), Name(u"HELLO"), 0x409, {'h', 'i', '!'}));
  ends.push_back(b.size());
  ends.push_back(AppendRecord(b, Name(u"CUSTOM"), Num(7), 0x419, {1, 2, 3, 4, 5, 6, 7}));
  ends.push_back(b.size());
  if (complete) *complete = ends;
  return b;
}

TEST(ParseRes, ReadsRecordsSkippingTheEmptyOne) {
  std::vector<Resource> r;
  std::string error;
  ASSERT_TRUE(tarvin_pe::ParseRes(SampleRes(), r, error)) << error;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].type.isNumber);
  EXPECT_EQ(r[0].type.number, 10);
  EXPECT_EQ(r[0].name.text, u"HELLO");
  EXPECT_EQ(r[0].language, 0x409);
  EXPECT_EQ(r[0].data, (Bytes{'h', 'i', '!'}));
  EXPECT_EQ(r[1].type.text, u"CUSTOM");
  EXPECT_EQ(r[1].name.number, 7);
  EXPECT_EQ(r[1].language, 0x419);
  EXPECT_EQ(r[1].data, (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

// Only lengths that end a record, or that lack nothing but its trailing padding, may parse; every
// other cut must be refused. For example, 75 and 76 parse and 74 does not. The full 128 bytes are
// covered by the previous test.
TEST(ParseRes, EveryCutInsideARecordIsRefusedAndNoneReadsOutside) {
  std::vector<size_t> complete;
  const Bytes whole = SampleRes(&complete);
  // The set holds {32, 75, 76, 127, 128}: the empty record's two ends coincide, and the other two
  // records each pad by one byte.
  ASSERT_EQ(std::set<size_t>(complete.begin(), complete.end()).size(), 5u) << "the fixture pads two records";
  for (size_t length = 1; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
    std::vector<Resource> r;
    std::string error;
    const bool wholeRecords = std::find(complete.begin(), complete.end(), length) != complete.end();
    EXPECT_EQ(tarvin_pe::ParseRes(cut, r, error), wholeRecords) << length << ": " << error;
  }
}

TEST(ParseRes, RefusesMalformedHeaders) {
  const auto record = [](uint32_t dataSize, uint32_t headerSize, Bytes rest) {
    Bytes b;
    tarvin_pe::Append32(b, dataSize);
    tarvin_pe::Append32(b, headerSize);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
  };
  // The two numeric ids plus the 16 zeroed fields make 24 bytes after the size words, so 32 is the
  // correct header size for this layout.
  Bytes fields(16, 0);
  Bytes ids = {0xff, 0xff, 10, 0, 0xff, 0xff, 1, 0};
  Bytes idsAndFields = ids;
  idsAndFields.insert(idsAndFields.end(), fields.begin(), fields.end());
  Bytes unterminated = {'A', 0, 'B', 0};
  // After "AB", the 'C' bytes pair into 0x4343 units, so no 0 unit ever ends the type.
  unterminated.resize(24, 'C');
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"header size below its own fields", record(0, 4, idsAndFields), "header runs past"},
      {"header shorter than its fields", record(0, 16, idsAndFields), "too short for its fields"},
      {"header past the end", record(0, 0x1000, idsAndFields), "header runs past"},
      {"data past the end", record(0xffffffff, 32, idsAndFields), "data runs past"},
      {"type name unterminated", record(0, 32, unterminated), "type does not fit"},
  };
  for (const auto& c : cases) {
    std::vector<Resource> r;
    std::string error;
    EXPECT_FALSE(tarvin_pe::ParseRes(c.bytes, r, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    // Every case fails inside the first record, so each error must point at offset 0.
    EXPECT_NE(error.find("offset 0x0"), std::string::npos) << error;
  }
}

// Walks a built resource section as the loader does: {type, name, language} -> data.
struct Walked {
  // The key is type text, name text and language; numbers appear as "#n", from IdText.
  std::map<std::tuple<std::string, std::string, uint16_t>, Bytes> leaves;
  // A directory is pushed after all its subdirectories, so the root ends up last.
  std::vector<std::vector<std::string>> levels;  // each directory's entries in order
};

std::string IdText(const Bytes& s, uint32_t field) {
  // With the high bit clear, the field is a number. With it set, the low 31 bits are the section
  // offset of a length-prefixed UTF-16 string, narrowed unit by unit.
  if (!(field & 0x80000000u)) return "#" + std::to_string(field);
  uint16_t length = 0;
  EXPECT_TRUE(tarvin_pe::Read16(s, field & 0x7fffffff, length));
  std::string text;
  for (uint16_t i = 0; i < length; ++i) {
    uint16_t c = 0;
    EXPECT_TRUE(tarvin_pe::Read16(s, (field & 0x7fffffff) + 2 + 2 * i, c));
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// depth 0 lists types, depth 1 names, and depth 2 languages. Counts sit at bytes 12 and 14 of the
// 16-byte directory header, and 8-byte entries follow it.
void Walk(const Bytes& s, uint32_t sectionRva, uint32_t dir, int depth, std::vector<std::string> path, Walked& w) {
  uint16_t named = 0, numbered = 0;
  ASSERT_TRUE(tarvin_pe::Read16(s, dir + 12, named) && tarvin_pe::Read16(s, dir + 14, numbered));
  std::vector<std::string> level;
  for (uint32_t i = 0; i < uint32_t{named} + numbered; ++i) {
    uint32_t name = 0, target = 0;
    ASSERT_TRUE(tarvin_pe::Read32(s, dir + 16 + 8 * i, name) && tarvin_pe::Read32(s, dir + 20 + 8 * i, target));
    EXPECT_EQ((name & 0x80000000u) != 0, i < named) << "names first, then numbers";
    level.push_back(IdText(s, name));
    std::vector<std::string> deeper = path;
    deeper.push_back(level.back());
    if (depth < 2) {
      ASSERT_TRUE(target & 0x80000000u);
      // Above the language level, a set high bit marks a subdirectory whose offset is in the low
      // bits.
      Walk(s, sectionRva, target & 0x7fffffff, depth + 1, deeper, w);
    } else {
      ASSERT_FALSE(target & 0x80000000u);
      uint32_t rva = 0, size = 0;
      // A data entry holds an absolute RVA and a size; subtracting sectionRva gives the offset
      // inside s.
      ASSERT_TRUE(tarvin_pe::Read32(s, target, rva) && tarvin_pe::Read32(s, target + 4, size));
      ASSERT_TRUE(tarvin_pe::InBounds(rva - sectionRva, size, s.size()));
      // At the language level, the entry's name field is the language number itself.
      w.leaves[{deeper[0], deeper[1], static_cast<uint16_t>(name)}] =
          Bytes(s.begin() + (rva - sectionRva), s.begin() + (rva - sectionRva + size));
    }
  }
  w.levels.push_back(level);
}

TEST(ResourceSection, TypeNameLanguageTreeOverTheData) {
  // The list is out of order and has HELLO in two languages. The leaf count must equal r.size(),
  // so no resource is merged or dropped.
  std::vector<Resource> r = {
      {Num(10), Name(u"HELLO"), 0x419, {'r', 'u'}}, {Num(6), Num(2), 0x409, {'s', '2'}},
      {Num(10), Name(u"HELLO"), 0x409, {'e', 'n'}}, {Num(10), Num(7), 0, {7}},
      {Name(u"CUSTOM"), Name(u"BANANA"), 0, {'b'}}, {Name(u"CUSTOM"), Name(u"apple"), 0, {'a'}},
      {Num(3), Num(1), 0, Bytes(1000, 0x33)},
  };
  Bytes s;
  std::string error;
  // 0x7000 is the section's RVA, which the data entries must include.
  ASSERT_TRUE(tarvin_pe::BuildResourceSection(r, 0x7000, s, error)) << error;
  Walked w;
  Walk(s, 0x7000, 0, 0, {}, w);
  ASSERT_EQ(w.leaves.size(), r.size());
  EXPECT_EQ(w.leaves[std::make_tuple("#10", "HELLO", uint16_t{0x419})], (Bytes{'r', 'u'}));
  EXPECT_EQ(w.leaves[std::make_tuple("#10", "HELLO", uint16_t{0x409})], (Bytes{'e', 'n'}));
  EXPECT_EQ(w.leaves[std::make_tuple("CUSTOM", "apple", uint16_t{0})], (Bytes{'a'}));
  EXPECT_EQ(w.leaves[std::make_tuple("#3", "#1", uint16_t{0})], Bytes(1000, 0x33));
  EXPECT_EQ(w.leaves[std::make_tuple("#6", "#2", uint16_t{0x409})], (Bytes{'s', '2'}));
  // The root lists the named type first, then the numbers ascending; names ignore case.
  EXPECT_EQ(w.levels.back(), (std::vector<std::string>{"CUSTOM", "#3", "#6", "#10"}));
  const auto has = [&](const std::vector<std::string>& level) {
    return std::find(w.levels.begin(), w.levels.end(), level) != w.levels.end();
  };
  // "apple" comes before "BANANA" only because names compare without case; byte order would put
  // 'B' first.
  EXPECT_TRUE(has({"apple", "BANANA"}));
  EXPECT_TRUE(has({"HELLO", "#7"}));
  // 1033 and 1049 are 0x409 and 0x419, in ascending order.
  EXPECT_TRUE(has({"#1033", "#1049"}));
}

TEST(ResourceSection, RefusesResourcesTheLoaderCouldNotTellApart) {
  const struct {
    const char* what;
    std::vector<Resource> r;
    const char* says;
  } cases[] = {
      {"same type, name and language", {{Num(10), Num(1), 9, {1}}, {Num(10), Num(1), 9, {2}}}, "two resources"},
      {"names differing in case",
       {{Num(10), Name(u"Hello"), 9, {1}}, {Num(10), Name(u"HELLO"), 10, {2}}},
       "differ only in case"},
      {"types differing in case",
       {{Name(u"Kind"), Num(1), 9, {1}}, {Name(u"KIND"), Num(2), 9, {2}}},
       "differ only in case"},
  };
  for (const auto& c : cases) {
    Bytes s;
    std::string error;
    EXPECT_FALSE(tarvin_pe::BuildResourceSection(c.r, 0x7000, s, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
