// hostile_cabinet CASE OUT: writes a cabinet made to exhaust a reader, for tool_test.sh.
//   overlap  33,000 members of 64 KiB over the same two stored blocks (2 GiB if each is held)
//   bomb     one member of 512 MiB unpacked from 16,384 MSZIP blocks of zeros (3.4 MB)
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/unit/cab/raw_cabinet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hostile_cabinet overlap|bomb OUT\n");
    return 2;
  }
  const std::string what = argv[1];
  std::vector<uint8_t> bytes;
  if (what == "overlap") {
    cab_test::RawFolder folder;
    folder.blocks.assign(2, cab_test::StoredBlock(std::vector<uint8_t>(32768, 'x')));
    std::vector<cab_test::RawMember> members;
    for (unsigned i = 0; i < 33000; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "M%05u.001", i);
      members.push_back({name, 65536, 0, 0});
    }
    bytes = cab_test::RawCabinet({folder}, members);
  } else if (what == "bomb") {
    bytes = cab_test::RawCabinet({cab_test::ZerosFolder(16384)}, {{"00Bomb.001", 16384u * 32768u, 0, 0}});
  } else {
    std::fprintf(stderr, "hostile_cabinet: unknown case %s\n", argv[1]);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
