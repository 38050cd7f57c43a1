/*
 * Finds the folders the suite works with and turns paths written with backslashes or in another
 * letter case into ones that exist on disk. Environment variables come first, with fixed places
 * below the home folder as fallback. Most lookups go through JoinPath and end in ResolvePath,
 * which walks a path part by part and matches each against the real entries. Looking up a folder
 * does not create it; CreateUserFolders and CreateFolderPath do that.
 */
#include "core/Folders.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace folders {

namespace {

// Directory scans during resolution stop here; no folder of the suite is
// anywhere near this large.
constexpr int kMaxScannedEntries = 200000;

// A relative value counts as unset, since its meaning would change with the working directory.
std::string EnvAbsolute(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return {};
  return v;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case: the
// first in name order, or empty.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  // An empty folder stands for the working directory, which is what ResolvePath passes for the
  // first part of a relative path.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  const CString wanted(name);
  std::string best;
  int scanned = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (++scanned > kMaxScannedEntries) break;
    const std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (wanted.CompareNoCase(entry.c_str()) != 0) continue;
    // readdir gives no fixed order; taking the smallest name makes the choice repeatable when
    // "Setup" and "SETUP" both exist: "SETUP" wins.
    if (best.empty() || entry < best) best = entry;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

CString HomeFolder() {
  const std::string home = EnvAbsolute("HOME");
  if (!home.empty()) return CString(home);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return CString(pw->pw_dir);
  return CString("/");
}

CString ConfigHome() {
  const std::string v = EnvAbsolute("XDG_CONFIG_HOME");
  return v.empty() ? JoinPath(HomeFolder().str(), ".config") : CString(v);
}

CString DataHome() {
  const std::string v = EnvAbsolute("XDG_DATA_HOME");
  return v.empty() ? JoinPath(HomeFolder().str(), ".local/share") : CString(v);
}

CString SystemConfigFolder() {
  const char* v = std::getenv("XDG_CONFIG_DIRS");
  if (v && v[0] == '/') {
    const std::string dirs = v;
    // Takes the first folder of a colon-separated list; without a colon, find gives npos and
    // substr returns the whole value.
    return CString(dirs.substr(0, dirs.find(':')));
  }
  return CString("/etc/xdg");
}

CString AppDataRoot() {
  const std::string v = EnvAbsolute("TESSALY_DATA_DIR");
  return v.empty() ? JoinPath(DataHome().str(), "tessaly") : ToNativePath(v);
}

CString AppDataFolder(const char* subfolder) {
  const CString root = AppDataRoot();
  if (!subfolder || !*subfolder) return root;
  // An existing "drawings" is found for "Drawings", so no second folder appears beside it.
  return ResolvePath(JoinPath(root.str(), ToNativePath(subfolder).str()).str());
}

const char* UserFolderName(UserFolder folder) {
  switch (folder) {
    case UserFolder::Drawings: return "Drawings";
    case UserFolder::NcPrograms: return "NC Programs";
    case UserFolder::Setup: return "Setup";
    case UserFolder::PostProcessors: return "PostProcessors";
    case UserFolder::Fonts: return "Fonts";
    case UserFolder::Scripts: return "Scripts";
    case UserFolder::Templates: return "Templates";
    case UserFolder::Autorun: return "Autorun";
  }
  // Reached for a value outside the enumeration; AppDataFolder answers the empty name with the
  // root itself.
  return "";
}

CString GetUserFolder(UserFolder folder) { return AppDataFolder(UserFolderName(folder)); }

bool CreateUserFolders() {
  bool ok = CreateFolderPath(AppDataRoot().c_str());
  for (UserFolder f : {UserFolder::Drawings, UserFolder::NcPrograms, UserFolder::Setup, UserFolder::PostProcessors,
                       UserFolder::Fonts, UserFolder::Scripts, UserFolder::Templates, UserFolder::Autorun}) {
    // The call stands before "&& ok" so that the remaining folders are still tried after one
    // fails.
    ok = CreateFolderPath(GetUserFolder(f).c_str()) && ok;
  }
  return ok;
}

CString PersonalFolder() {
  const CString documents = ResolvePath(JoinPath(HomeFolder().str(), "Documents").str());
  return IsFolder(documents.str()) ? documents : HomeFolder();
}

CString InstallFolder() {
  const std::string v = EnvAbsolute("TESSALY_INSTALL_DIR");
  if (!v.empty()) return ToNativePath(v);
  std::string exe(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero and returns the length, so the buffer is cut to it before
  // the search for the last slash.
  exe.resize(static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return CString(slash == 0 ? std::string("/") : exe.substr(0, slash));
}

CString ProgramFile(const char* name) {
  const CString folder = InstallFolder();
  if (folder.IsEmpty() || !name || !*name) return {};
  return ResolvePath(JoinPath(folder.str(), ToNativePath(name).str()).str());
}

CString TempFolder() {
  const std::string v = EnvAbsolute("TMPDIR");
  if (!v.empty() && IsFolder(v)) return ToNativePath(v);
  return CString("/tmp");
}

CString ToNativePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    // Runs of separators shrink to one, and the trailing one goes below: "a\\b//c/" becomes
    // "a/b/c", while a lone "/" stays.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return CString(std::move(out));
}

// Leading separators of name are dropped, so even an absolute name lands below folder: "/a" and
// "/b" give "/a/b". An empty name adds no separator.
CString JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  if (!out.empty() && out.back() != '/' && out.back() != '\\' && !name.empty()) out += '/';
  out += name;
  return CString(std::move(out));
}

CString ResolvePath(std::string_view path) {
  const std::string native = ToNativePath(path).str();
  if (native.empty()) return {};
  const bool absolute = native[0] == '/';
  std::string out = absolute ? "/" : "";
  size_t pos = absolute ? 1 : 0;
  // Turns false at the first part that has no match. Nothing can exist below a missing folder, so
  // the later parts are kept as written without scanning.
  bool matching = true;
  while (pos <= native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    const std::string part = native.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string chosen = part;
    if (matching && part != "." && part != "..") {
      const std::string exact = out + part;
      // An exact match wins over one in another case and saves reading the folder.
      if (!Exists(exact)) {
        const std::string found = FindNoCase(out, part);
        if (found.empty()) {
          matching = false;
        } else {
          chosen = found;
        }
      }
    }
    out += chosen;
    out += '/';
  }
  // Each part was added with a slash after it; the last one is removed, but the root stays "/".
  if (out.size() > 1) out.pop_back();
  return CString(std::move(out));
}

bool CreateFolderPath(const char* path, unsigned mode) {
  if (!path || !*path) return false;
  const std::string native = ToNativePath(path).str();
  // Creates each prefix in turn, starting past a leading slash: "/a/b" makes "/a" at position 2
  // and "/a/b" at position 4.
  for (size_t pos = 1; pos <= native.size(); ++pos) {
    if (pos != native.size() && native[pos] != '/') continue;
    const std::string prefix = native.substr(0, pos);
    if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a plain file of that name, so the result is confirmed here.
  return IsFolder(native);
}

// Gives 2 for a folder, 3 for a regular file and 0 for anything else, including a missing path.
// Links are followed.
int PathKind(const char* path) {
  if (!path || !*path) return 0;
  struct stat st {};
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return S_ISREG(st.st_mode) ? 3 : 0;
}

}  // namespace folders
