// Shared helpers of the fuzz targets: a quiet message service, a private
// folder for the files a reader needs, the classes of every archive
// registered, and a small post-processor definition to post CL data with.
// Every helper is inline: each target is one program of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "post/PPRdata.h"

namespace fuzz {

// The input as text (a reader that wants a terminated string gets one).
inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Messages are answered and forgotten: a reader's complaint is no finding.
inline void QuietMessages() {
  static CHeadlessMessageService service;
  static const bool installed = [] {
    service.SetRecording(false);
    SetMessageService(&service);
    return true;
  }();
  (void)installed;
}

// A folder of the run's own, removed when the program ends.
inline const CTempFolder& Folder() {
  static const CTempFolder folder("fuzz");
  return folder;
}

// Writes the input as a file of the folder and returns its path.
inline CString WriteInput(const char* name, const uint8_t* data, size_t size) {
  const CString path = Folder().Child(name);
  std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
  return path;
}

// Registers the classes of every archive the suite reads.
void RegisterAllClasses();

// A definition with a rule for each CL record the machine tool makes, each
// writing its values, so that posting reaches the words, the variables and
// the output.
std::unique_ptr<CPPRdata> SmallDefinition();

}  // namespace fuzz
