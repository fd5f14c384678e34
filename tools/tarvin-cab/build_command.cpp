/*
 * Builds the installable cabinet. AssembleMembers reads each planned source from the programs or
 * layouts folder and gathers every input problem before throwing. It checks that the descriptor
 * reads back, sorts the payload by member number from high to low, and frames it with the
 * descriptor first and _setup.xml last. BuildCabinet writes those members to cabinet bytes, reads
 * them back, and stores them under a unique temporary name beside `out`. That file is synced and
 * then renamed over `out`, and it is removed on any failure.
 */
#include "tools/tarvin-cab/build_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/tarvin-cab/descriptor.h"
#include "tools/tarvin-cab/file_bytes.h"
#include "tools/tarvin-cab/member_name.h"
#include "tools/tarvin-cab/package.h"

namespace fs = std::filesystem;

namespace tarvin_cab {

namespace {

// Puts the lines together with a newline between each, and none after the last.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// Records any problem in `problems` instead of throwing, so the caller can go on to the other
// inputs and report them all at once. A status that cannot be read counts as missing, because
// fs::exists is false for it.
std::vector<uint8_t> ReadInput(const fs::path& path, std::vector<std::string>& problems) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    problems.push_back("missing input " + path.string());
    return {};
  }
  if (!fs::is_regular_file(status)) {
    problems.push_back("input " + path.string() + " is not a file");
    return {};
  }
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    problems.push_back("cannot read input " + path.string());
  } else if (bytes.empty()) {
    // An empty program or layout is a failed build upstream, never something to install.
    problems.push_back("input " + path.string() + " is empty");
  }
  return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void WriteAll(int fd, const std::vector<uint8_t>& bytes, const fs::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Retries partial writes until every byte is out. EINTR is retried. A return of 0 is treated
    // as a failure, which keeps the loop from spinning forever.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// The message lists every problem, one per line, and `problems` keeps them separate for callers.
InputError::InputError(std::vector<std::string> list) : std::runtime_error(Join(list)), problems(std::move(list)) {}

std::vector<cecab::CabinetMember> AssembleMembers(const CabinetPlan& plan, const BuildInputs& inputs) {
  std::vector<cecab::CabinetMember> payload;
  std::vector<std::string> problems;
  for (const MemberSource& source : plan.sources) {
    const fs::path& folder = source.folder == InputFolder::kPrograms ? inputs.programs : inputs.layouts;
    payload.push_back({source.member, ReadInput(folder / source.fileName, problems)});
  }
  if (!problems.empty()) throw InputError(problems);

  // Our own reader must accept the descriptor before any device is asked to.
  const cecab::Descriptor descriptor = cecab::DescribePackage(plan.package);
  const std::vector<uint8_t> descriptorBytes = cecab::WriteDescriptor(descriptor);
  // Compares the decoded content with what was written, not the bytes, so a field the reader drops
  // or alters fails the build here.
  if (cecab::ReadDescriptor(descriptorBytes).content != descriptor) {
    throw std::logic_error("the descriptor does not read back as written");
  }

  // Sorts the payload by member number, from the highest down.
  std::sort(payload.begin(), payload.end(), [](const cecab::CabinetMember& a, const cecab::CabinetMember& b) {
    return cecab::MemberNumber(a.name) > cecab::MemberNumber(b.name);
  });
  std::vector<cecab::CabinetMember> members;
  members.push_back({plan.descriptorMember, descriptorBytes});
  for (cecab::CabinetMember& m : payload) members.push_back(std::move(m));
  members.push_back({cecab::kSetupXmlMember, Bytes(cecab::WriteSetupXml(plan.package))});
  return members;
}

void BuildCabinet(const fs::path& out, const BuildInputs& inputs) {
  const std::vector<cecab::CabinetMember> members = AssembleMembers(TarvinCabinetPlan(), inputs);
  const std::vector<uint8_t> cabinet = cecab::WriteCabinet(members);
  // Reading the bytes back runs the same table and size checks that any cabinet gets, so the build
  // refuses a cabinet that this tool's own reader would refuse.
  if (cecab::ReadCabinet(cabinet).members != members) {
    throw std::logic_error("the cabinet does not read back as written");
  }

  // The temporary file is in the same directory, which keeps the rename on one file system, where
  // it replaces `out` in one step. mkstemp fills in the XXXXXX.
  std::string temporary = out.string() + ".tmp-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) throw std::runtime_error("cannot create a file beside " + out.string() + ": " + std::strerror(errno));
  try {
    WriteAll(fd, cabinet, temporary);
    // mkstemp makes the file private; the cabinet gets the mode any new file of the user would.
    const mode_t mask = umask(0);
    umask(mask);
    // The data is synced before the rename, so `out` never names a file whose bytes are not yet on
    // disk.
    if (fchmod(fd, 0666 & ~mask) != 0 || fsync(fd) != 0) {
      throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    }
    const int closed = close(fd);
    // The descriptor is cleared before the result is checked, so the catch block never closes it a
    // second time.
    fd = -1;
    if (closed != 0) throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + temporary + " to " + out.string() + ": " + std::strerror(errno));
    }
  } catch (...) {
    if (fd >= 0) close(fd);
    // The temporary file is removed on every failure, so an old `out` stays as it was.
    unlink(temporary.c_str());
    throw;
  }
}

}  // namespace tarvin_cab
