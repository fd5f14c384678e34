// The device as a whole: what kind it is, its folders, its start-up entries and its soft reset.
#pragma once

#include <cstddef>

#include "platform/base.h"

namespace plat {

// The platform's name for its kind ("SmartPhone", "PocketPC", ...). Named fills `name`; a platform
// that refuses to say answers AccessDenied; Failed is any other failure (no such query).
enum class PlatformTypeAnswer : uint8_t { Named, AccessDenied, Failed };
PlatformTypeAnswer QueryPlatformType(WChar* name, size_t capacity);

// What a path names. `mountedVolume` is the mark a mounted volume's folder carries (the temporary
// attribute).
struct PathFacts {
  bool isFolder;
  bool mountedVolume;
};
// False when nothing is there.
bool LookUpPath(const WChar* path, PathFacts* facts);

// An entry of the device's start-up folder, which starts a program when the device starts.
// `name` is its file name ("Tarvin.lnk"). On the device the entry is the one-line shortcut `line`
// of `size` bytes written as that file; a desktop, whose shortcuts are shell links, makes a link
// named `name` to `target` in the user's own start-up folder instead.
bool StartUpEntryExists(const WChar* name);
// True where an entry is the one-line shortcut file, so that the line's limits (the ANSI code
// page, its length) bind; false where it is a shell link, which takes the target as it is.
bool StartUpEntryIsLine();
bool WriteStartUpEntry(const WChar* name, const uint8_t* line, size_t size, const WChar* target);
// A missing entry is no error.
bool RemoveStartUpEntry(const WChar* name);

// Restarts the device at once; returns only where the platform has no soft reset (false).
bool RestartDevice();

}  // namespace plat
