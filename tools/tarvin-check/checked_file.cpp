/*
 * Reads one layout file through the shared layout reader, with the host folder of the given path
 * standing in for the device's program folder. CheckLayoutFile hands the reader a FolderSource
 * that points at the CheckedFile being built, so the read callback can record the exact bytes the
 * reader saw. That pointer is used only during ReadLayoutFileFrom, before the file is returned.
 * ResultLine then turns the stored verdict into one printable line.
 */
#include "tools/tarvin-check/checked_file.h"

#include <filesystem>

#include "layoutfiles/layout_reader.h"
#include "platform/sim/host_files.h"
#include "tools/common/terminal_text.h"

namespace fs = std::filesystem;

namespace {

struct FolderSource {
  std::string hostFolder;
  CheckedFile* file;
};

// The file's folder as the device's root, read by the device's file rules; the program folder is
// the root, so a layout file name is the whole device path after its backslash.
bool ReadFromFolder(void* context, const WChar* fileName, uint8_t* buffer, size_t capacity, size_t* bytesRead) {
  auto& source = *static_cast<FolderSource*>(context);
  if (!sim::ReadHostFile(sim::ResolveDevicePath(source.hostFolder, u"\\" + std::u16string(fileName), false), buffer,
                         capacity, bytesRead)) {
    return false;
  }
  // The buffer holds what ReadHostFile filled, at most capacity bytes, and that is copied so that
  // later checks look at the same bytes the reader judged.
  source.file->opened = true;
  source.file->bytes.assign(reinterpret_cast<const char*>(buffer), *bytesRead);
  return true;
}

bool Decode(void* context, const char* bytes, WChar* out, size_t capacity) {
  return static_cast<sim::CodePageConverter*>(context)->AnsiToWide(bytes, out, capacity);
}

}  // namespace

AnsiDecoder DecoderOf(sim::CodePageConverter& codePage) { return AnsiDecoder{&Decode, &codePage}; }

CheckedFile CheckLayoutFile(const std::string& hostPath, sim::CodePageConverter& codePage) {
  const fs::path path(hostPath);
  fs::path folder = path.parent_path();
  // A bare name such as "a.TVL" has an empty parent, so the current folder is used.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);

  CheckedFile file;
  file.name = sim::FromUtf8(path.filename().string());
  file.layout = std::make_unique<KeyLayout>();
  file.error = std::make_unique<LayoutError>();
  // If the absolute path cannot be made, the folder is used as given.
  FolderSource source{ec ? folder.string() : absolute.string(), &file};
  file.read = ReadLayoutFileFrom(file.name.c_str(), LayoutFileSource{&ReadFromFolder, &source}, DecoderOf(codePage),
                                 *file.layout, *file.error);
  return file;
}

std::string ResultLine(const CheckedFile& file) {
  if (file.read) {
    return tools_common::EscapeControls(sim::ToUtf8(file.name)) +
           ": ok: " + tools_common::EscapeControls(sim::ToUtf8(file.layout->name));
  }
  // On failure the message text alone is the line.
  WChar shown[kLayoutErrorTextLength];
  FormatLayoutError(*file.error, shown, kLayoutErrorTextLength);
  return tools_common::EscapeControls(sim::ToUtf8(shown));
}
