// Plug-in shared libraries: the external commands, the import filters and
// the add-ins are modules loaded at run time, looked up by export name and
// freed again. The documents and tables keep the names the programs have
// always used ("Kerfline1.dll", "*import.DLL"); the loader maps such a name
// to the file of the same base name with ".so" in the folder the caller
// gives, matched without regard to letter case.
//
// Only code the user installed is loaded: the caller names a folder and a
// plain file name, never the current folder, a document's folder or a
// search path; the file (links followed) must be a regular file owned by
// the user or root and writable by nobody else, in a folder of the same
// kind. Every module carries a header (TESSALY_MODULE_INFO) that the loader
// checks right after loading; a module without one, or built for another
// core interface, is unloaded at once.
//
// Each module has a record with its own string table and resource files.
// While one of its exports runs, a CModuleStateScope puts the module in
// front of the process's tables, so the module's messages and pictures are
// found first; the scope ends with the export however it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/StringTable.h"
#include "core/Types.h"

struct ModuleHandleTag;
// A loaded module. The value is a token, never dereferenced: an unknown or
// freed handle finds nothing.
using HMODULE = ModuleHandleTag*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

// The word that opens every module header, and the version of the core's
// interface the module was built against; the loader refuses any other.
constexpr uint32_t kModuleMagic = 0x5453594Du;  // "TSYM"
constexpr uint32_t kCoreInterfaceVersion = 1;

// A resource file that ships next to the module: a picture or other data
// found by kind and id while the module's scope is active. The file is a
// plain name in the module's folder.
struct TessalyModuleResource {
  UINT kind;
  UINT id;
  const char* file;
};

// Resource kinds.
constexpr UINT kResourceBitmap = 2;

struct TessalyModuleHeader {
  uint32_t magic;
  uint32_t interfaceVersion;
  // The module's string-table resource (the form of core/StringTable.h), or
  // null.
  const char* strings;
  const TessalyModuleResource* resources;
  uint32_t resourceCount;
};

// Marks a function a module exports by name (C linkage, visible although
// modules are built with hidden symbols).
#define TESSALY_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the module's header; exactly one source of each module uses it.
// The header is constant data, so loading runs no code of the module.
#define TESSALY_MODULE_INFO(stringResource, resourceArray, resourceCount)                               \
  extern "C" {                                                                                          \
  __attribute__((visibility("default"))) extern const TessalyModuleHeader TessalyModuleInfo;             \
  const TessalyModuleHeader TessalyModuleInfo = {kModuleMagic, kCoreInterfaceVersion, (stringResource),   \
                                                 (resourceArray), (resourceCount)};                       \
  }

// The record of a loaded module: what the loader copied out of its header,
// so that the record outlives the unloaded file.
class CModule {
 public:
  CModule(CString path, const TessalyModuleHeader* header);
  CModule(const CModule&) = delete;
  CModule& operator=(const CModule&) = delete;

  // Reads the header's string table and resource list; a bad string
  // resource or a resource file that is not a plain name is refused.
  [[nodiscard]] bool ReadHeader(CString& reason);

  // The real path of the loaded file.
  const CString& Path() const { return m_path; }
  const CStringTable& Strings() const { return m_strings; }
  // The full path of the module's resource of that kind and id; empty when
  // it has none.
  CString ResourceFile(UINT kind, UINT id) const;
  // Whether the header at that address is this module's.
  bool HasHeader(const TessalyModuleHeader* header) const { return header && header == m_header; }

 private:
  struct Resource {
    UINT kind;
    UINT id;
    CString path;
  };
  CString m_path;
  const TessalyModuleHeader* m_header;  // only compared: it dies with the file
  CStringTable m_strings;
  std::vector<Resource> m_resources;
};

// The file a module name maps to in a folder ("Kerfline1.dll" -> the
// existing "kerfline1.so" there), matched without regard to case; empty when
// the name is not a plain file name or the folder is not absolute. The file
// need not exist: callers test it to report a missing file.
CString AfxModuleFilePath(const char* folder, const char* name);

// The names of the module files in the folder that a pattern of module
// names matches ("*import.DLL" finds "dxfimport.so" and "DwgImport.SO"),
// without regard to case and in name order; each loads by its name. Empty
// for a pattern with a separator or a folder that is not absolute.
std::vector<CString> AfxFindModuleFiles(const char* folder, const char* pattern);

// Loads the module of that name from the folder, checked as above. Loading
// a file already loaded counts one more user and gives the same handle.
// Null on refusal or failure, with the reason as the last library error.
HMODULE AfxLoadLibrary(const char* folder, const char* name);
// The module's own export of that name; null when the handle is unknown or
// the module has no such export (the last library error says which).
FARPROC GetProcAddress(HMODULE module, const char* name);
// Drops one user; the last one unloads the module. FALSE for an unknown or
// already freed handle.
BOOL AfxFreeLibrary(HMODULE module);

// The record of a loaded module; null for an unknown handle. The record
// stays valid while the caller holds it, even past the last free.
std::shared_ptr<const CModule> AfxGetModule(HMODULE module);

// The reason the last load, look-up or free of this thread failed, in the
// system's own words.
CString AfxGetLastLibraryError();
// Shows that text with the information icon.
void ShowLastLibraryError();

// Puts a module's tables in front of the process's for this thread while
// the scope lives. Inside an export: CModuleStateScope state(&TessalyModuleInfo).
// A null or unknown module selects the program's own tables (a host
// callback reached from inside a plug-in).
class CModuleStateScope {
 public:
  explicit CModuleStateScope(const TessalyModuleHeader* header);
  explicit CModuleStateScope(HMODULE module);
  // The program's own tables.
  explicit CModuleStateScope(std::nullptr_t) : CModuleStateScope(HMODULE{}) {}
  ~CModuleStateScope();
  CModuleStateScope(const CModuleStateScope&) = delete;
  CModuleStateScope& operator=(const CModuleStateScope&) = delete;

 private:
  std::shared_ptr<const CModule> m_previous;
};

// The module whose scope is active on this thread; null for the program.
std::shared_ptr<const CModule> AfxGetCurrentModule();

// The active module's text of an id (the string-table look-up asks it
// first); false when no module is active or it lacks the id.
bool LookupModuleString(UINT id, CString& out);
// The active module's resource file of that kind and id; empty when none.
CString FindModuleResource(UINT kind, UINT id);
