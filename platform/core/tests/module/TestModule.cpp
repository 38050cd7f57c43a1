// A plug-in for the loader tests: a few exports and a string table whose
// 17008 differs from the program's. Built three ways: as a proper module,
// without module information, and for another core interface.
#include <cstring>
#include <stdexcept>

#include "core/Module.h"
#include "core/StringTable.h"

#if defined(TEST_MODULE_OTHER_VERSION)
extern "C" {
__attribute__((visibility("default"))) extern const TessalyModuleHeader TessalyModuleInfo;
const TessalyModuleHeader TessalyModuleInfo = {kModuleMagic, kCoreInterfaceVersion + 1, nullptr, nullptr, 0};
}
#elif !defined(TEST_MODULE_WITHOUT_INFO)
namespace {
const TessalyModuleResource kResources[] = {{kResourceBitmap, 300, "Kerfline1.png"}};
}  // namespace
TESSALY_MODULE_INFO("17008 \"Kerfline1 needs a newer host\"\n17032 \"Straight slot\"\n", kResources, 1)
#endif

namespace {

int CopyText(const CString& text, char* out, int size) {
  if (!out || size <= 0) return -1;
  std::strncpy(out, text.c_str(), static_cast<size_t>(size) - 1);
  out[size - 1] = '\0';
  return static_cast<int>(text.GetLength());
}

}  // namespace

// The text of an id as the module's export sees it.
TESSALY_MODULE_EXPORT int ModuleText(UINT id, char* out, int size) {
#if defined(TEST_MODULE_WITHOUT_INFO)
  return CopyText(LoadResString(id), out, size);
#else
  CModuleStateScope state(&TessalyModuleInfo);
  return CopyText(LoadResString(id), out, size);
#endif
}

// Looks the id up inside the module's scope, then fails.
TESSALY_MODULE_EXPORT void FailInside(UINT id) {
#if !defined(TEST_MODULE_WITHOUT_INFO)
  CModuleStateScope state(&TessalyModuleInfo);
#endif
  throw std::runtime_error(LoadResString(id).str());
}

// The add-in entry point, named like the file.
TESSALY_MODULE_EXPORT int Kerfline1() { return 17; }
