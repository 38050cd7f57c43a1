#include "services/Corvane32.h"

#include <dlfcn.h>

#include "core/ClassRegistry.h"
#include "core/Settings.h"
#include "services/ClipboardEx.h"

namespace {

const COleClassInfo* const kClasses[] = {&CClipboardEx::classInfo};

constexpr const char* kStrings = R"(; Corvane32 messages
33200 "This program cannot access the Clipboard because it is busy"
)";

// The path of the file this library was loaded from.
CString OwnModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&OwnModulePath), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace

CCorvane32App::CCorvane32App() { (void)m_strings.AddResource(kStrings); }

CCorvane32App& CCorvane32App::Get() {
  static CCorvane32App app;
  return app;
}

BOOL CCorvane32App::InitInstance() {
  bool ok = true;
  for (const COleClassInfo* info : kClasses) ok = COleObjectFactory::Register(*info) && ok;
  return ok ? TRUE : FALSE;
}

BOOL CCorvane32App::RegisterServer(const char* modulePath) {
  const CString path = modulePath && *modulePath ? CString(modulePath) : OwnModulePath();
  if (path.IsEmpty()) return FALSE;
  CSettingsStore store(SettingsRoot::CurrentUser);
  return COleObjectFactory::UpdateRegistry(kClasses, path, true, store) ? TRUE : FALSE;
}

CStringTable& CCorvane32App::Strings() { return m_strings; }
