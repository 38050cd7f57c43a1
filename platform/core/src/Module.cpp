/*
 * Loads program modules from shared objects after checking their name, place, owner and header,
 * and hands out counted handles for them. AfxLoadLibrary takes a file through these checks and
 * enters it in g_modules, where later calls find it by token under g_mutex. A failed load, export
 * lookup or release leaves its reason in a text kept per thread. CModuleStateScope makes one
 * module current for the thread, and string and resource lookups then answer from that module.
 */
#include "core/Module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/Process.h"

namespace {

// Success does not clear this text, so it has meaning only straight after a failed call on the
// same thread.
thread_local std::string t_lastError;
thread_local std::shared_ptr<const CModule> t_current;

struct LoadedModule {
  std::string path;  // real path: one entry per file however it was named
  void* library = nullptr;
  // One count for each successful AfxLoadLibrary not yet matched by AfxFreeLibrary.
  int users = 0;
  // The value handed out as the handle. Tokens count up and are not reused, so a handle freed
  // earlier does not find a module loaded later.
  uintptr_t token = 0;
  // Shared with callers of AfxGetModule, so the record may outlive this entry; it is the user
  // count, not the record, that keeps the library loaded.
  std::shared_ptr<CModule> record;
};

// Loading runs the module's static initialisers, which may reach back into
// the core; the lock may therefore be taken again by the same thread.
std::recursive_mutex g_mutex;
std::vector<LoadedModule> g_modules;
uintptr_t g_nextToken = 0;

// The arguments go to a printf-style format, so strings must be passed as c_str(), not as objects.
template <typename... Args>
void SetError(const char* format, Args... args) {
  t_lastError = CString::Formatted(format, args...).str();
}

void SetErrno(const std::string& path) { SetError("\"%s\"\n%s", path.c_str(), process::ErrorText(errno).c_str()); }

// Keeps a name from leading out of its folder. Two dots in a row are refused anywhere, so "a..b"
// fails too.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find_first_of("/\\") != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

// "Kerfline1.dll" -> "Kerfline1.so": the base name with the suffix of a
// shared object.
std::string ModuleFileName(std::string_view name) {
  const size_t dot = name.rfind('.');
  // Only the last suffix is replaced: "a.b.dll" gives "a.b.so". A name whose only dot comes first
  // keeps it: ".x" gives ".x.so".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name) + ".so";
}

// Owned by the user or root, and writable by nobody else.
bool SafeOwner(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }
bool SafeMode(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// Whoever can write to a folder can swap the files in it, so the folder is held to the same rules
// as the module. The file argument serves the message alone.
bool CheckFolder(const std::string& folder, const std::string& file) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetErrno(folder);
    return false;
  }
  if (!SafeOwner(st) || !SafeMode(st)) {
    SetError("\"%s\"\nThe module lies in a folder that other users can change; it is not loaded.", file.c_str());
    return false;
  }
  return true;
}

// "m.so" gives ".", and "/m.so" gives "/" rather than an empty string.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The real path of a module file that passes the checks; empty otherwise.
std::string CheckedRealPath(const std::string& named) {
  // The folder of the name as given is checked here and that of the real file at the end; they
  // differ when the name is a symbolic link, and a change in either could put another file in
  // place.
  if (!CheckFolder(ParentOf(named), named)) return {};
  char real[PATH_MAX];
  if (!::realpath(named.c_str(), real)) {
    SetErrno(named);
    return {};
  }
  struct stat st {};
  if (::stat(real, &st) != 0) {
    SetErrno(named);
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    SetError("\"%s\"\nThe module is not a regular file; it is not loaded.", named.c_str());
    return {};
  }
  if (!SafeOwner(st)) {
    SetError("\"%s\"\nThe module belongs to another user; it is not loaded.", named.c_str());
    return {};
  }
  if (!SafeMode(st)) {
    SetError("\"%s\"\nOther users can change the module; it is not loaded.", named.c_str());
    return {};
  }
  if (!CheckFolder(ParentOf(real), named)) return {};
  return real;
}

// The link map identifies a loaded object, so comparing two of these pointers tells whether they
// mean the same library.
struct link_map* LinkMapOf(void* library) {
  struct link_map* map = nullptr;
  if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

// The symbol when the module itself defines it; dlsym on a handle also
// searches the libraries the module depends on, and those are not its
// exports.
const ElfW(Sym)* OwnSymbol(void* library, const char* name, void** address) {
  *address = nullptr;
  if (!name || !*name) return nullptr;
  ::dlerror();
  void* found = ::dlsym(library, name);
  if (!found) return nullptr;
  Dl_info info{};
  struct link_map* map = nullptr;
  // dladdr1 reports the object that holds the address; a different map means that the symbol came
  // from a dependency.
  if (!::dladdr1(found, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || map != LinkMapOf(library))
    return nullptr;
  void* entry = nullptr;
  // The second query fetches the symbol table entry, whose type and size CheckHeader needs. An
  // address without an entry is treated as not exported.
  if (!::dladdr1(found, &info, &entry, RTLD_DL_SYMENT) || !entry) return nullptr;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  *address = found;
  return symbol;
}

// The module's header when it carries one built for this core; the reason
// otherwise.
const TessalyModuleHeader* CheckHeader(void* library, const std::string& file) {
  void* address = nullptr;
  const ElfW(Sym)* symbol = OwnSymbol(library, "TessalyModuleInfo", &address);
  if (!symbol) {
    SetError("\"%s\"\nThe file is not a Tessaly module: it has no module information.", file.c_str());
    return nullptr;
  }
  // A function or a smaller object of that name is not the header.
  if (ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT || symbol->st_size < sizeof(TessalyModuleHeader)) {
    SetError("\"%s\"\nThe module information of the file is damaged.", file.c_str());
    return nullptr;
  }
  // The fields may be read only now that the symbol is known to be a data object of at least the
  // header's size.
  const auto* header = static_cast<const TessalyModuleHeader*>(address);
  if (header->magic != kModuleMagic) {
    SetError("\"%s\"\nThe module information of the file is damaged.", file.c_str());
    return nullptr;
  }
  // The versions must be equal; a module built for a newer interface is refused just like one for
  // an older.
  if (header->interfaceVersion != kCoreInterfaceVersion) {
    SetError("\"%s\"\nThe module was built for core interface %u; this program has %u. It is not loaded.",
             file.c_str(), header->interfaceVersion, kCoreInterfaceVersion);
    return nullptr;
  }
  return header;
}

// The caller must hold g_mutex. The pointer goes into the vector, so adding or erasing an entry
// makes it invalid.
LoadedModule* FindByToken(HMODULE module) {
  const auto token = reinterpret_cast<uintptr_t>(module);
  if (token == 0) return nullptr;
  for (LoadedModule& m : g_modules)
    if (m.token == token) return &m;
  return nullptr;
}

void SetBadHandle() { t_lastError = "The module handle is not valid."; }

}  // namespace

CModule::CModule(CString path, const TessalyModuleHeader* header) : m_path(std::move(path)), m_header(header) {}

// Copies the string table and resource list into the record. On false, reason holds the text and
// the record may be partly filled, so AfxLoadLibrary discards it. Without a header there is
// nothing to read and the result is true.
bool CModule::ReadHeader(CString& reason) {
  if (!m_header) return true;
  if (m_header->strings) {
    const StringTableResult r = m_strings.AddResource(m_header->strings);
    if (!r) {
      reason = r.Describe(m_path.c_str());
      return false;
    }
  }
  // A count without a list would make the loop below read through a null pointer.
  if (m_header->resourceCount && !m_header->resources) {
    reason = CString::Formatted("\"%s\"\nThe module information of the file is damaged.", m_path.c_str());
    return false;
  }
  const std::string folder = ParentOf(m_path.str());
  for (uint32_t i = 0; i < m_header->resourceCount; ++i) {
    const TessalyModuleResource& r = m_header->resources[i];
    if (!r.file || !IsPlainName(r.file)) {
      reason = CString::Formatted("\"%s\"\nResource %u of the module is not a plain file name.", m_path.c_str(), r.id);
      return false;
    }
    // Resource files lie beside the module and are matched without regard to case. Existence is
    // not checked here.
    m_resources.push_back({r.kind, r.id, folders::ResolvePath(folders::JoinPath(folder, r.file).str())});
  }
  return true;
}

// With duplicate kind and id the first entry wins; no match gives an empty path.
CString CModule::ResourceFile(UINT kind, UINT id) const {
  for (const Resource& r : m_resources)
    if (r.kind == kind && r.id == id) return r.path;
  return {};
}

// Builds the path without checking that the file exists: "/m" and "Kerfline1.dll" give
// "/m/Kerfline1.so", or an entry there that differs only in case.
CString AfxModuleFilePath(const char* folder, const char* name) {
  if (!folder || folder[0] != '/' || !name || !IsPlainName(name)) return {};
  return folders::ResolvePath(folders::JoinPath(folders::ToNativePath(folder).str(), ModuleFileName(name)).str());
}

std::vector<CString> AfxFindModuleFiles(const char* folder, const char* pattern) {
  std::vector<CString> names;
  if (!folder || folder[0] != '/' || !pattern || !IsPlainName(pattern)) return names;
  // The pattern's suffix is exchanged like that of a name, so "Kerf*.dll" looks for "Kerf*.so".
  const std::string filePattern = ModuleFileName(pattern);
  DIR* dir = ::opendir(folders::ResolvePath(folder).c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    // Case is ignored, and FNM_PERIOD keeps "*" from matching a leading dot, so hidden files are
    // found only by a pattern that starts with one.
    if (::fnmatch(filePattern.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) == 0)
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  // readdir order is arbitrary; sorting by bytes gives callers the same order on each run.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
  return names;
}

HMODULE AfxLoadLibrary(const char* folder, const char* name) {
  if (!name || !IsPlainName(name)) {
    SetError("\"%s\"\nA module is loaded only by a plain file name from its own folder.", name ? name : "");
    return nullptr;
  }
  if (!folder || folder[0] != '/') {
    SetError("\"%s\"\nThe module folder \"%s\" is not an absolute path.", name, folder ? folder : "");
    return nullptr;
  }
  // Messages show the path as named, while loading and comparing use the real path, so two links
  // to one file share an entry.
  const std::string named = AfxModuleFilePath(folder, name).str();
  const std::string real = CheckedRealPath(named);
  if (real.empty()) return nullptr;

  // Held from the search to the new entry; otherwise two threads could both miss the file and
  // enter it twice.
  std::lock_guard lock(g_mutex);
  for (LoadedModule& m : g_modules) {
    if (m.path == real) {
      ++m.users;
      return reinterpret_cast<HMODULE>(m.token);
    }
  }
  ::dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of at its first call, and RTLD_LOCAL
  // keeps the module's symbols from serving libraries loaded later.
  void* library = ::dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    SetError("\"%s\"\n%s", named.c_str(), why ? why : "The module could not be loaded.");
    return nullptr;
  }
  const TessalyModuleHeader* header = CheckHeader(library, named);
  auto record = std::make_shared<CModule>(CString(real), header);
  CString reason;
  // A null header has already left its reason in CheckHeader, so ReadHeader runs only for a valid
  // one. Either failure ends in the common unload below.
  if (header && !record->ReadHeader(reason)) {
    t_lastError = reason.str();
    header = nullptr;
  }
  if (!header) {
    ::dlclose(library);
    return nullptr;
  }
  LoadedModule entry;
  entry.path = real;
  entry.library = library;
  entry.users = 1;
  // Counting before use makes 1 the first token, since 0 is the null handle.
  entry.token = ++g_nextToken;
  entry.record = std::move(record);
  g_modules.push_back(std::move(entry));
  return reinterpret_cast<HMODULE>(g_modules.back().token);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  std::lock_guard lock(g_mutex);
  LoadedModule* m = FindByToken(module);
  if (!m) {
    SetBadHandle();
    return nullptr;
  }
  void* address = nullptr;
  // A null or empty name and a symbol of a dependency both leave address null, so they end in the
  // same message.
  OwnSymbol(m->library, name, &address);
  if (!address) {
    SetError("\"%s\"\nThe module has no export named \"%s\".", m->path.c_str(), name ? name : "");
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

BOOL AfxFreeLibrary(HMODULE module) {
  std::lock_guard lock(g_mutex);
  LoadedModule* m = FindByToken(module);
  if (!m) {
    SetBadHandle();
    return FALSE;
  }
  // After two loads of one file the first release only lowers the count to 1; the handle stays
  // valid until the second.
  if (--m->users > 0) return TRUE;
  void* library = m->library;
  // Erased before dlclose, because the module's own cleanup may call back under the recursive lock
  // and must not find it. The library pointer was copied since m is invalid after this.
  g_modules.erase(g_modules.begin() + (m - g_modules.data()));
  ::dlclose(library);
  return TRUE;
}

std::shared_ptr<const CModule> AfxGetModule(HMODULE module) {
  std::lock_guard lock(g_mutex);
  const LoadedModule* m = FindByToken(module);
  return m ? m->record : nullptr;
}

CString AfxGetLastLibraryError() { return CString(t_lastError); }

void ShowLastLibraryError() { AfxMessageBox(t_lastError.c_str(), MB_ICONINFORMATION); }

// Here the module is named by its header rather than by a handle.
CModuleStateScope::CModuleStateScope(const TessalyModuleHeader* header) : m_previous(t_current) {
  std::shared_ptr<const CModule> found;
  {
    std::lock_guard lock(g_mutex);
    for (const LoadedModule& m : g_modules)
      if (m.record->HasHeader(header)) found = m.record;
  }
  // Assigned even when nothing was found, so lookups then fail instead of answering from the
  // module that was current before.
  t_current = std::move(found);
}

CModuleStateScope::CModuleStateScope(HMODULE module) : m_previous(t_current) { t_current = AfxGetModule(module); }

// Scopes nest by restoring what they found, so they must end in reverse order and on the thread
// that opened them.
CModuleStateScope::~CModuleStateScope() { t_current = std::move(m_previous); }

std::shared_ptr<const CModule> AfxGetCurrentModule() { return t_current; }

// Without a current module the result is false and out stays untouched.
bool LookupModuleString(UINT id, CString& out) { return t_current && t_current->Strings().Lookup(id, out); }

CString FindModuleResource(UINT kind, UINT id) { return t_current ? t_current->ResourceFile(kind, id) : CString(); }
