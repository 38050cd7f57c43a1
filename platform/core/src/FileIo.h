// Whole-file reading and writing shared by the settings store, profile
// files and string tables. Internal to the core library.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace fileio {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads a whole file of at most limit bytes. A missing file gives Missing
// with out empty.
ReadStatus ReadAll(const std::string& path, size_t limit, std::string& out);

// Replaces the file at path by data: written to a private temporary file in
// the same folder, flushed to disk and renamed over the target, so a failed
// write leaves the old file whole. Keeps the target's permissions when it
// exists, else uses mode; a symbolic link stays and its file is replaced.
// Returns false (errno set) on failure.
bool ReplaceFile(const std::string& path, std::string_view data, unsigned mode = 0644);

enum class UpdateStatus { Written, Unchanged, Failed, TooLarge };

// Read-change-replace under an exclusive lock on the file, so writers in
// other processes queue up and none loses another's change. change gets
// the current content (empty for a new file) and edits it in place; it
// returns false to leave the file as it is. A missing file is created.
UpdateStatus UpdateFile(const std::string& path, size_t limit, const std::function<bool(std::string&)>& change,
                        unsigned mode = 0644);

}  // namespace fileio
