/*
 * Wraps file-system work and path-text editing for the programs. The functions that touch the disk
 * first pass their path through Resolved, while the name functions only cut and join text, so they
 * also work on paths that do not exist. Nearly all name editing rests on NameStart and
 * ExtensionStart, which decide where the name and its extension begin; a change there reaches
 * renaming, indexing and backup names alike. Failures are reported by return values, and null or
 * empty paths are turned away before any system call.
 */
#include "norvat/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/SafeSave.h"
#include "core/TempFile.h"

namespace {

bool g_vistaDialogs = true;

// Both separators count on input, so the name in "a\b/c" is "c"; MakePathName adds only '/'.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Building a string_view from a null pointer is undefined, so null becomes an empty view here and
// the name functions can take it.
std::string_view View(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// Position just behind the last separator: the start of the name.
size_t NameStart(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return i;
  return 0;
}

// Position of the extension's point inside the path, npos when none.
size_t ExtensionStart(std::string_view path) {
  size_t name = NameStart(path);
  size_t dot = path.rfind('.');
  // A point in a folder ("/a.b/c") lies before the name and does not count, nor does one that
  // starts the name: "/a/.profile" has no extension.
  if (dot == std::string_view::npos || dot <= name) return std::string_view::npos;
  return dot;
}

std::string Resolved(const char* path) { return folders::ResolvePath(View(path)).str(); }

bool StatOf(const char* path, struct stat& st) {
  if (!path || !*path) return false;
  return stat(Resolved(path).c_str(), &st) == 0;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  // Nanoseconds decide only within the same second; equal times are not later.
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool LessNoCase(const CString& a, const CString& b) {
  int c = a.CompareNoCase(b);
  // Names that differ only in case can coexist in a folder, so the exact comparison breaks the tie
  // and keeps the order fixed.
  return c != 0 ? c < 0 : a < b;
}

std::vector<CString> MatchingFiles(const char* pattern, const char* folder) {
  std::vector<CString> names;
  if (!folder || !*folder) return names;
  std::string dirPath = Resolved(folder);
  DIR* dir = opendir(dirPath.c_str());
  if (!dir) return names;
  const char* pat = pattern && *pattern ? pattern : "*";
  while (dirent* e = readdir(dir)) {
    // FNM_PERIOD keeps "*" from matching names with a leading point, among them "." and "..";
    // FNM_CASEFOLD lets "*.CNC" find "part.cnc".
    if (fnmatch(pat, e->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
    struct stat st {};
    std::string full = dirPath + "/" + e->d_name;
    // stat follows links, so a link to a regular file is listed, while folders and broken links
    // are passed over.
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.emplace_back(e->d_name);
  }
  closedir(dir);
  // readdir gives no defined order.
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

}  // namespace

// ---------------------------------------------------------------- file system

CFolder::FolderError CFolder::Exists(const char* path) {
  if (!path || !*path) return InvalidPath;
  switch (folders::PathKind(path)) {
    case 2: return IsFolder;
    case 3: return IsFile;
    default: return NotFound;
  }
}

CFolder::FolderError CFolder::Create(const char* folder) {
  if (!folder || !*folder) return InvalidPath;
  switch (Exists(folder)) {
    case IsFolder: return Created;
    case IsFile: return IsFile;
    default: break;
  }
  if (folders::CreateFolderPath(Resolved(folder).c_str(), 0777)) return Created;
  // A second look tells a file standing at the path from other failures, in case it appeared after
  // the first check.
  return Exists(folder) == IsFile ? IsFile : InvalidPath;
}

int CFolder::Touch(const char* file) {
  if (!file || !*file) return 0;
  std::string path = Resolved(file);
  std::string parent = GetParentFolder(path.c_str()).str();
  if (!parent.empty() && !folders::CreateFolderPath(parent.c_str(), 0777)) return 0;
  // Without O_TRUNC an existing file keeps its contents, and as nothing is written its
  // modification time stays too.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int CFolder::Remove(const char* file) {
  if (!file || !*file) return 0;
  std::string path = Resolved(file);
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder is unlinked rather than refused as a
  // folder. A file that is already gone counts as removed.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? kRemoved : 0;
  if (S_ISDIR(st.st_mode)) return 0;
  // The file may vanish between lstat and unlink; that still reaches the wanted state.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return 0;
  return kRemoved;
}

int CFolder::Rename(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return 0;
  // An existing target file is replaced without a question, and a move to another file system
  // fails with 0.
  return rename(Resolved(from).c_str(), Resolved(to).c_str()) == 0 ? 1 : 0;
}

// The answer is about the second file: 1 when it is newer than the first. Equal times or a file
// that cannot be read give 0.
int CFolder::IsNewer(const char* first, const char* second) {
  struct stat a {}, b {};
  if (!StatOf(first, a) || !StatOf(second, b)) return 0;
  return Later(b.st_mtim, a.st_mtim) ? 1 : 0;
}

// Returns 0 when copied, 1 for an empty path or a source that does not open, and 2 when reading or
// saving fails later.
int CFolder::MakeFileCopy(const char* source, const char* target) {
  if (!source || !*source || !target || !*target) return 1;
  std::ifstream in(Resolved(source), std::ios::binary);
  if (!in) return 1;
  try {
    SafeSave(Resolved(target).c_str(), [&](CFile& file) {
      char buf[65536];
      // The last short block makes read fail although bytes arrived, hence the gcount test. 70000
      // bytes come as 65536 and then 4464, after which the failed stream ends the loop.
      while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        file.Write(buf, static_cast<UINT>(in.gcount()));
        if (!in) break;
      }
      // Throwing carries a read error out of the callback, so a copy cut short ends as 2 and not
      // as success.
      if (in.bad()) throw CFileException(CFileException::hardIO, 0, CString(source));
    });
  } catch (const CException&) {
    return 2;
  }
  return 0;
}

int CFolder::GetAll(CStringArray& names, const char* pattern, const char* folder, int flags) {
  // Bit 0 of the flags clears the list first; otherwise the names are appended. The result counts
  // only the files found now, not the whole list.
  if (flags & 1) names.RemoveAll();
  std::vector<CString> found = MatchingFiles(pattern, folder);
  for (const CString& n : found) names.Add(n);
  return static_cast<int>(found.size());
}

int CFolder::CountGetAll(const char* pattern, const char* folder) {
  return static_cast<int>(MatchingFiles(pattern, folder).size());
}

// ---------------------------------------------------------------- names

CString CFolder::GetNameEx(const char* path) {
  std::string_view p = View(path);
  return CString(p.substr(NameStart(p)));
}

CString CFolder::GetName(const char* path) {
  std::string_view p = View(path);
  size_t start = NameStart(p);
  size_t dot = ExtensionStart(p);
  // Only the last point separates the extension: "/a/part.v2.cnc" gives "part.v2".
  return CString(p.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
}

CString CFolder::GetExtension(const char* path) {
  std::string_view p = View(path);
  size_t dot = ExtensionStart(p);
  return dot == std::string_view::npos ? CString() : CString(p.substr(dot));
}

int CFolder::GetParentFolder(const char* path, CString& parent) {
  std::string_view p = View(path);
  // A folder path may end in separators: they do not start a name.
  while (p.size() > 1 && IsSeparator(p.back())) p.remove_suffix(1);
  size_t start = NameStart(p);
  if (start == 0) {
    parent.Empty();
    return 0;
  }
  size_t end = start - 1;
  while (end > 0 && IsSeparator(p[end - 1])) --end;
  // "/a/b//" gives "/a". When nothing is left before the separator, one character is kept, so "/a"
  // gives "/". The root is its own parent, so a loop that climbs upwards must stop when the path
  // no longer changes.
  parent = CString(p.substr(0, end == 0 ? 1 : end));
  return 1;
}

CString CFolder::GetParentFolder(const char* path) {
  CString parent;
  GetParentFolder(path, parent);
  return parent;
}

void CFolder::SetExtension(CString& path, const char* extension) {
  std::string& s = path.str();
  size_t dot = ExtensionStart(s);
  // The old extension goes first, so an empty new one simply removes it. The new one may come with
  // or without its point: "a.cnc" with "nc" or ".nc" becomes "a.nc".
  if (dot != std::string::npos) s.erase(dot);
  if (!extension || !*extension) return;
  if (*extension != '.') s += '.';
  s += extension;
}

void CFolder::SetName(CString& path, const char* name) {
  std::string& s = path.str();
  size_t start = NameStart(s);
  size_t dot = ExtensionStart(s);
  // The extension is copied before the erase cuts it off. It is added back whatever the new name
  // holds: "a.cnc" renamed to "b.txt" becomes "b.txt.cnc".
  std::string ext = dot == std::string::npos ? std::string() : s.substr(dot);
  s.erase(start);
  s += name ? name : "";
  s += ext;
}

bool CFolder::ExtensionValid(const char* path, const char* extension) {
  CString ext = GetExtension(path);
  // The point is dropped on both sides, so "cnc" and ".cnc" mean the same; an empty extension
  // matches a path that has none.
  if (!ext.IsEmpty()) ext.Delete(0);
  std::string_view want = View(extension);
  if (!want.empty() && want.front() == '.') want.remove_prefix(1);
  return ext.CompareNoCase(std::string(want).c_str()) == 0;
}

CString CFolder::ChangePathTo(const char* folder, const char* file) {
  return MakePathName(folder, GetNameEx(file));
}

CString CFolder::MakePathName(const char* folder, const char* name) {
  std::string_view f = View(folder);
  std::string_view n = View(name);
  while (!n.empty() && IsSeparator(n.front())) n.remove_prefix(1);
  // Without a folder the bare name is returned; adding a separator here would turn it into a path
  // from the root.
  if (f.empty()) return CString(n);
  std::string out(f);
  if (!IsSeparator(out.back())) out += '/';
  out += n;
  return CString(std::move(out));
}

CString CFolder::Quote(const char* path) {
  std::string_view p = View(path);
  std::string out = "\"";
  // Backslashes are held back and counted, because how many must be written depends on the
  // character that follows them.
  size_t slashes = 0;
  for (char c : p) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // Before a quote each backslash is doubled and one more escapes the quote: one backslash and a
    // quote become three and the quote. Before other characters they stay as they are.
    if (c == '"') out.append(slashes * 2 + 1, '\\');
    else out.append(slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');  // before the closing quote
  out += '"';
  return CString(std::move(out));
}

CString CFolder::Alias(const char* path) { return CString(path); }

void CFolder::SetIndex(CString& path, int n) {
  std::string& s = path.str();
  size_t start = NameStart(s);
  size_t dot = ExtensionStart(s);
  size_t end = dot == std::string::npos ? s.size() : dot;
  // Drop an index set before: "_" and digits at the end of the name.
  size_t d = end;
  while (d > start && s[d - 1] >= '0' && s[d - 1] <= '9') --d;
  // The name needs at least one character before the underscore, so "_3" is kept whole. For
  // "part_3.cnc" and 4, "_3" is erased and "_4" goes in at the same place, giving "part_4.cnc".
  if (d < end && d > start + 1 && s[d - 1] == '_') {
    s.erase(d - 1, end - d + 1);
    end = d - 1;
  }
  // Numbers below 1 add nothing, which leaves the name with its old index removed.
  if (n >= 1) s.insert(end, "_" + std::to_string(n));
}

// ---------------------------------------------------------------- backups

CString CFolder::MakeBackupFileName(const char* path) {
  std::string_view p = View(path);
  size_t start = NameStart(p);
  std::string out(p.substr(0, start));
  // The mark goes before the name, not the path: "/a/part.cnc" becomes "/a/~$part.cnc".
  out += "~$";
  out += p.substr(start);
  return CString(std::move(out));
}

bool CFolder::IsBackupFileName(const char* path, CString& name) {
  CString base = GetName(path);
  if (base.GetLength() < 2 || base.Left(2) != "~$") {
    // "~$.cnc" has no extension by the name rules; it is still a backup.
    CString full = GetNameEx(path);
    if (full.Left(2) != "~$") return false;
    base = full;
  }
  // The result has neither mark nor extension: "~$part.cnc" gives "part".
  name = base.Mid(2);
  return true;
}

bool CFolder::IsBackupNewer(const char* path, CString& backup) {
  CString candidate = MakeBackupFileName(path);
  // The backup must be strictly newer than the file, and the caller's text is set only then. A
  // missing original also gives false, since IsNewer needs both times.
  if (Exists(candidate) != IsFile || !IsNewer(path, candidate)) return false;
  backup = candidate;
  return true;
}

// ---------------------------------------------------------------- known folders

CString CFolder::GetPersonalFolder() { return folders::PersonalFolder(); }

CString CFolder::GetPicturesFolder() {
  CString pictures = folders::JoinPath(folders::HomeFolder().str(), "Pictures");
  return folders::PathKind(pictures) == 2 ? pictures : folders::PersonalFolder();
}

CString CFolder::GetAppDataFolder(const char* subfolder) { return folders::AppDataFolder(subfolder ? subfolder : ""); }

CString CFolder::GetAppDataSimFolder(const char* subfolder) {
  CString sim = folders::AppDataFolder("Simulator");
  return subfolder && *subfolder ? folders::ResolvePath(folders::JoinPath(sim.str(), subfolder).str()) : sim;
}

CString CFolder::GetTemplateFolder() { return folders::GetUserFolder(folders::UserFolder::Templates); }

CString CFolder::GetProgramFiles(const char* file) { return folders::ProgramFile(file ? file : ""); }

CString CFolder::GetProgramFilesSubFolder(const char* subfolder, const char* file) {
  std::string rel = subfolder ? subfolder : "";
  if (file && *file) rel = folders::JoinPath(rel, file).str();
  return folders::ProgramFile(rel.c_str());
}

CString CFolder::GetTempFolder() { return folders::TempFolder(); }

CString CFolder::GetWindowsFolder(const char*) { return CString(); }

int CFolder::GetOSversion() { return 10; }

CString CFolder::GetCurrent() {
  std::vector<char> buf(4096);
  // A path that does not fit the buffer makes getcwd fail and gives an empty text.
  if (!getcwd(buf.data(), buf.size())) return CString();
  return CString(buf.data());
}

int CFolder::ChangeDir(const char* folder) {
  if (!folder || !*folder) return 0;
  // The working folder belongs to the whole process, so relative paths in other threads change
  // with it.
  return chdir(Resolved(folder).c_str()) == 0 ? 1 : 0;
}

int CFolder::GetProgramNotePadPlus(CString& path) {
  const char* env = getenv("PATH");
  std::string_view dirs = View(env);
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    // An empty PATH entry stands for the current folder by convention; it is left out of the
    // search.
    if (dir.empty()) continue;
    std::string candidate = std::string(dir) + "/notepad++";
    if (access(candidate.c_str(), X_OK) == 0) {
      path = CString(candidate);
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- temporary files

bool CFolder::MakeTempFile(const char* prefix, const char* extension, CString& path) {
  std::string ext = extension ? extension : "";
  if (!ext.empty() && ext.front() != '.') ext.insert(0, ".");
  CString made = CreateTempFile(prefix, ext.c_str());
  if (made.IsEmpty()) return false;
  path = made;
  return true;
}

// ---------------------------------------------------------------- dialogs

bool CFolder::GetVistaDialogs() { return g_vistaDialogs; }
void CFolder::SetVistaDialogs(bool on) { g_vistaDialogs = on; }
