/*
 * Writes and reads cabinet bytes in memory through libgcab. WriteCabinet refuses empty or repeated
 * names, then places every member in one uncompressed folder with a fixed date and the archive
 * attribute, and writes the result to a growing memory stream. ReadCabinet loads the bytes and
 * then runs CheckCabinetTables on the raw bytes. It also checks each member's size and the total
 * against cabinet_limits.h before extracting the non-empty members in memory. GRef and the other
 * deleters release the GLib objects on every exit, including throws. Error turns a GError into a
 * CabinetError.
 */
#include "tools/tarvin-cab/cabinet_file.h"

#include <libgcab.h>

#include <memory>
#include <set>

#include "tools/tarvin-cab/cabinet_tables.h"

namespace cecab {

namespace {

// Members are dated 1980-01-01 00:00:00, the first day a cabinet can hold: a fixed date keeps the
// build reproducible, and the files are installed whatever their dates say.
constexpr int kMemberYear = 1980;
// Every member gets only the archive attribute, which keeps the output bytes the same from build
// to build.
constexpr uint32_t kMemberAttributes = GCAB_FILE_ATTRIBUTE_ARCH;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// Holds the GError of the last failing call, which out() hands to libgcab. Throw takes the error
// out before throwing, so the destructor does not free it again, and every failure is followed by
// Throw, so out() is always null before the next call uses it.
class Error {
 public:
  GError** out() { return &error_; }
  [[noreturn]] void Throw(const std::string& what) {
    std::unique_ptr<GError, GErrorFree> owned(error_);
    error_ = nullptr;
    throw CabinetError(what + (owned ? ": " + std::string(owned->message) : std::string()));
  }
  ~Error() {
    if (error_ != nullptr) g_error_free(error_);
  }

 private:
  GError* error_ = nullptr;
};

}  // namespace

// Names the values that ReadCabinet stores in folderCompression, and returns "unknown" for any
// other value.
const char* CompressionName(int compression) {
  switch (compression) {
    case GCAB_COMPRESSION_NONE: return "none";
    case GCAB_COMPRESSION_MSZIP: return "MSZIP";
    case GCAB_COMPRESSION_QUANTUM: return "Quantum";
    case GCAB_COMPRESSION_LZX: return "LZX";
    default: return "unknown";
  }
}

std::vector<uint8_t> WriteCabinet(const std::vector<CabinetMember>& members) {
  // Names are checked before anything is built, so a repeated name never reaches libgcab.
  std::set<std::string> names;
  for (const CabinetMember& m : members) {
    if (m.name.empty()) throw CabinetError("a member without a name");
    if (!names.insert(m.name).second) throw CabinetError("member " + m.name + " is given twice");
  }
  Error error;
  GRef<GCabCabinet> cabinet(gcab_cabinet_new());
  GRef<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_NONE));
  std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> date(g_date_time_new_utc(kMemberYear, 1, 1, 0, 0, 0),
                                                                &g_date_time_unref);
  for (const CabinetMember& m : members) {
    // g_bytes_new copies the data, so the GBytes does not depend on `m` staying unchanged.
    std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes(g_bytes_new(m.bytes.data(), m.bytes.size()),
                                                            &g_bytes_unref);
    GRef<GCabFile> file(gcab_file_new_with_bytes(m.name.c_str(), bytes.get()));
    gcab_file_set_date_time(file.get(), date.get());
    gcab_file_set_attributes(file.get(), kMemberAttributes);
    if (!gcab_folder_add_file(folder.get(), file.get(), FALSE, nullptr, error.out())) error.Throw("adding " + m.name);
  }
  if (!gcab_cabinet_add_folder(cabinet.get(), folder.get(), error.out())) error.Throw("adding the folder");
  GRef<GOutputStream> stream(g_memory_output_stream_new_resizable());
  if (!gcab_cabinet_write_simple(cabinet.get(), stream.get(), nullptr, nullptr, nullptr, error.out())) {
    error.Throw("writing the cabinet");
  }
  // The stream is closed before its data is taken. The vector copies the data while the stream is
  // still alive, since the data belongs to the stream.
  if (!g_output_stream_close(stream.get(), nullptr, error.out())) error.Throw("writing the cabinet");
  auto* memory = G_MEMORY_OUTPUT_STREAM(stream.get());
  const auto* data = static_cast<const uint8_t*>(g_memory_output_stream_get_data(memory));
  return std::vector<uint8_t>(data, data + g_memory_output_stream_get_data_size(memory));
}

CabinetContents ReadCabinet(std::span<const uint8_t> bytes) {
  Error error;
  // No destroy function is given, so the stream borrows `bytes` without copying them, and `bytes`
  // must outlive it, as it does within this call.
  GRef<GInputStream> stream(g_memory_input_stream_new_from_data(bytes.data(), bytes.size(), nullptr));
  GRef<GCabCabinet> cabinet(gcab_cabinet_new());
  if (!gcab_cabinet_load(cabinet.get(), stream.get(), nullptr, error.out())) error.Throw("not a readable cabinet");
  // libgcab has parsed the tables at this point; the raw-byte check then refuses overlapping
  // blocks or members, and data past the limits, before any unpacking.
  CheckCabinetTables(bytes);
  // The same limits on the tables as libgcab read them, should it ever read them otherwise.
  uint64_t total = 0;
  GPtrArray* loaded = gcab_cabinet_get_folders(cabinet.get());
  for (guint i = 0; i < loaded->len; ++i) {
    GSList* files = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(loaded, i)));
    for (GSList* f = files; f != nullptr; f = f->next) {
      const uint64_t size = gcab_file_get_size(static_cast<GCabFile*>(f->data));
      total += size;
      // For example, one member of 64 MiB plus one byte fails on its own. Two members of 64 MiB
      // each fail only if a third member adds more.
      if (size > kMaxMemberBytes || total > kMaxUnpackedBytes) {
        // The list is freed before the throw, since nothing else owns it.
        g_slist_free(files);
        throw CabinetError("its members are larger than a cabinet's may be");
      }
    }
    g_slist_free(files);
  }
  // No folder on disk: each member's data lands in memory, checked against the block checksums.
  // An empty member is skipped: it has no data, and unpacking it could only send the reader back
  // to the start of its folder.
  const GCabFileCallback withData = [](GCabFile* file, gpointer) -> gboolean { return gcab_file_get_size(file) != 0; };
  // No output file is given, so extracted data stays in memory.
  if (!gcab_cabinet_extract(cabinet.get(), nullptr, withData, nullptr, nullptr, nullptr, error.out())) {
    error.Throw("the cabinet's data does not read");
  }
  CabinetContents contents;
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet.get());
  for (guint i = 0; i < folders->len; ++i) {
    auto* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, i));
    // The mask keeps only the compression type, so the stored values match those that
    // CompressionName knows.
    contents.folderCompression.push_back(gcab_folder_get_comptype(folder) & GCAB_COMPRESSION_MASK);
    GSList* files = gcab_folder_get_files(folder);
    for (GSList* f = files; f != nullptr; f = f->next) {
      auto* file = static_cast<GCabFile*>(f->data);
      CabinetMember member;
      member.name = gcab_file_get_name(file);
      if (GBytes* data = gcab_file_get_bytes(file); data != nullptr) {
        gsize size = 0;
        const auto* start = static_cast<const uint8_t*>(g_bytes_get_data(data, &size));
        member.bytes.assign(start, start + size);
      } else if (gcab_file_get_size(file) != 0) {
        throw CabinetError("member " + member.name + " was not extracted");
      }
      contents.members.push_back(std::move(member));
    }
    g_slist_free(files);
  }
  return contents;
}

}  // namespace cecab
