// A string table resource and a language module read.
#include "FuzzSupport.h"
#include "core/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // One table takes the input three times, as a resource, as language text and as a module file,
  // so later loads meet entries left by earlier ones.
  CStringTable table;
  (void)table.AddResource(text);
  (void)table.LoadLanguageText(text);
  const CString path = fuzz::WriteInput("input.lng", data, size);
  (void)table.LoadLanguageModule(path);
  CString out;
  for (UINT id : {1u, 100u, 33000u, 34357u}) table.Lookup(id, out);
  return 0;
}
