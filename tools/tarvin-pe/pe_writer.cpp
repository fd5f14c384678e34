/*
 * Writes a PE32 file from a PeImage in three steps. It first checks that the sections are placed
 * in order and computes the image size, then fills the DOS, COFF and optional headers, and finally
 * writes the section table while it appends each section's data at the file alignment. The output
 * is cleared first, so it is left empty when the check fails.
 */
#include "tools/tarvin-pe/pe_writer.h"

#include <cstring>

namespace tarvin_pe {

namespace {
// e_lfanew at 0x3c points here, so the PE signature follows the 64-byte DOS header directly.
constexpr uint32_t kPeHeaderAt = 0x40;  // a bare DOS header, no DOS program
constexpr uint32_t kOptionalHeaderSize = 224;
}  // namespace

bool WritePe(const PeImage& image, Bytes& out, std::string& error) {
  out.clear();
  const uint32_t count = static_cast<uint32_t>(image.sections.size());
  // The headers are the DOS header, the 4-byte signature, the 20-byte COFF header, the optional
  // header and 40 bytes per section; with 4 sections this is 0x40 + 248 + 160 = 472, which takes
  // 0x200 bytes in the file and keeps the first section at RVA 0x1000 or above.
  const uint32_t headersEnd = kPeHeaderAt + 4 + 20 + kOptionalHeaderSize + 40 * count;
  const uint32_t headersSize = AlignUp(headersEnd, kFileAlignment);
  uint64_t nextFree = AlignUp(headersEnd, kSectionAlignment);
  for (const PeSection& s : image.sections) {
    if (s.name.size() > 8 || s.rva % kSectionAlignment != 0 || s.rva < nextFree || s.data.size() > s.virtualSize) {
      error = "section " + s.name + " is misplaced or overlaps what comes before it";
      return false;
    }
    // Each section's end is rounded up to a page, and a zero virtualSize counts as one byte so
    // that the section still takes a page. For example, rva 0x1000 with virtualSize 0x1800 moves
    // nextFree to 0x3000.
    nextFree = (uint64_t{s.rva} + (s.virtualSize == 0 ? 1 : s.virtualSize) + kSectionAlignment - 1) /
               kSectionAlignment * kSectionAlignment;
  }
  // The sum is computed in 64 bits, so imageBase plus the image size may reach exactly 4 GiB but
  // not go beyond it.
  if (nextFree + image.imageBase > 0x100000000ull) {
    error = "the image does not fit the 32-bit address space";
    return false;
  }
  const uint32_t sizeOfImage = static_cast<uint32_t>(nextFree);

  // The header area is zero-filled, so every field not written below stays zero.
  out.assign(headersSize, 0);
  out[0] = 'M';
  out[1] = 'Z';
  Put32(out, 0x3c, kPeHeaderAt);
  std::memcpy(&out[kPeHeaderAt], "PE\0\0", 4);
  const uint32_t coff = kPeHeaderAt + 4;
  Put16(out, coff, 0x01c2);  // ARM, Thumb interworking
  Put16(out, coff + 2, static_cast<uint16_t>(count));
  Put16(out, coff + 16, kOptionalHeaderSize);
  // executable, no line numbers, no local symbols, 32-bit words; a DLL says so
  Put16(out, coff + 18, static_cast<uint16_t>(0x0002 | 0x0004 | 0x0008 | 0x0100 | (image.dll ? 0x2000 : 0)));

  // The section bits 0x20 (code) and 0x80 (uninitialized data) choose the sum a section adds to.
  // Each base is the RVA of the first section of its kind, and 0 can mean "not yet set" because no
  // section lies below 0x1000.
  uint32_t codeSize = 0, dataSize = 0, bssSize = 0, baseOfCode = 0, baseOfData = 0;
  for (const PeSection& s : image.sections) {
    const uint32_t raw = AlignUp(static_cast<uint32_t>(s.data.size()), kFileAlignment);
    if (s.characteristics & 0x20) {
      codeSize += raw;
      if (baseOfCode == 0) baseOfCode = s.rva;
    } else if (s.characteristics & 0x80) {
      // Uninitialized data has no bytes in the file, so its size counts as the virtual size
      // rounded to the file alignment.
      bssSize += AlignUp(s.virtualSize, kFileAlignment);
      if (baseOfData == 0) baseOfData = s.rva;
    } else {
      dataSize += raw;
      if (baseOfData == 0) baseOfData = s.rva;
    }
  }

  const uint32_t opt = coff + 20;
  Put16(out, opt, 0x10b);  // PE32
  Put32(out, opt + 4, codeSize);
  Put32(out, opt + 8, dataSize);
  Put32(out, opt + 12, bssSize);
  Put32(out, opt + 16, image.entryRva);
  Put32(out, opt + 20, baseOfCode);
  Put32(out, opt + 24, baseOfData);
  Put32(out, opt + 28, image.imageBase);
  Put32(out, opt + 32, kSectionAlignment);
  Put32(out, opt + 36, kFileAlignment);
  // The oldest system the cabinet installs on, Windows CE 3.00: a newer number here would make
  // older devices refuse to load the program.
  Put16(out, opt + 40, 3);  // operating system version 3.00
  Put16(out, opt + 48, 3);  // subsystem version 3.00
  Put32(out, opt + 56, sizeOfImage);
  Put32(out, opt + 60, headersSize);
  Put16(out, opt + 68, 9);         // Windows CE GUI
  Put32(out, opt + 72, 0x10000);   // stack reserve
  Put32(out, opt + 76, 0x1000);    // stack commit
  Put32(out, opt + 80, 0x100000);  // heap reserve
  Put32(out, opt + 84, 0x1000);    // heap commit
  Put32(out, opt + 92, 16);
  // All 16 directory entries are written, and the unused ones stay zero.
  for (size_t d = 0; d < 16; ++d) {
    Put32(out, opt + 96 + 8 * d, image.directories[d].first);
    Put32(out, opt + 100 + 8 * d, image.directories[d].second);
  }

  uint32_t header = opt + kOptionalHeaderSize;
  for (const PeSection& s : image.sections) {
    std::memcpy(&out[header], s.name.data(), s.name.size());
    Put32(out, header + 8, s.virtualSize);
    Put32(out, header + 12, s.rva);
    // A section without data keeps a raw size and file pointer of 0. Otherwise its data goes at
    // the current end of out, which is always file-aligned because the headers and each earlier
    // section were padded.
    if (!s.data.empty()) {
      const uint32_t at = static_cast<uint32_t>(out.size());
      Put32(out, header + 16, AlignUp(static_cast<uint32_t>(s.data.size()), kFileAlignment));
      Put32(out, header + 20, at);
      out.insert(out.end(), s.data.begin(), s.data.end());
      PadTo(out, kFileAlignment);
    }
    Put32(out, header + 36, s.characteristics);
    header += 40;
  }
  return true;
}

}  // namespace tarvin_pe
