// A profile (INI) file read, listed and edited.
#include "FuzzSupport.h"
#include "core/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CProfileText profile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const CString& section : profile.SectionNames()) {
    profile.SectionLines(section.str());
    profile.KeyNames(section.str());
  }
  (void)profile.Bytes();
  return 0;
}
