// A settings store file read key by key.
#include "FuzzSupport.h"
#include "core/Settings.h"

namespace {

void Walk(const CSettingsStore& store, const CString& key, int depth) {
  // The root is depth 0, so keys down to depth 8 are read and deeper ones are skipped, which
  // bounds the recursion.
  if (depth > 8) return;
  // Each value is asked for as text, number and bytes, whatever type it was stored with.
  for (const CString& name : store.EnumValues(key.str())) {
    CString text;
    DWORD number = 0;
    std::vector<BYTE> bytes;
    store.GetString(key.str(), name.str(), text);
    store.GetDword(key.str(), name.str(), number);
    store.GetBinary(key.str(), name.str(), bytes);
  }
  // The root key is empty, so its sub-keys are taken without a leading backslash: "Software", then
  // "Software\Tessaly".
  for (const CString& sub : store.EnumKeys(key.str())) Walk(store, key.IsEmpty() ? sub : key + "\\" + sub, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString path = fuzz::WriteInput("input.settings", data, size);
  const CSettingsStore store(path.c_str());
  Walk(store, CString(), 0);
  return 0;
}
