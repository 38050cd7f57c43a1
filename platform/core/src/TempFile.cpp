#include "core/TempFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Folders.h"

namespace {

// A prefix or suffix must not lead out of the folder.
std::string SafePart(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  return out;
}

std::string Base(const char* folder) {
  return folder && *folder ? folders::ToNativePath(folder).str() : folders::TempFolder().str();
}

// Removal without following symbolic links; depth bounded so a deep tree
// cannot exhaust the stack.
bool RemoveTree(const std::string& path, int depth) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
  if (depth > 256) return false;
  bool ok = true;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      ok = RemoveTree(path + "/" + e->d_name, depth + 1) && ok;
    }
    ::closedir(dir);
  }
  return ::rmdir(path.c_str()) == 0 && ok;
}

}  // namespace

CString CreateTempFile(const char* prefix, const char* suffix, const char* folder) {
  const std::string tail = SafePart(suffix);
  std::string path = folders::JoinPath(Base(folder), SafePart(prefix) + "XXXXXX" + tail).str();
  // mkstemps makes the file with mode 0600 and a name nobody else holds.
  const int fd = ::mkostemps(path.data(), static_cast<int>(tail.size()), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return CString(path);
}

CString CreateTempFolder(const char* prefix, const char* folder) {
  std::string path = folders::JoinPath(Base(folder), SafePart(prefix) + "XXXXXX").str();
  if (!::mkdtemp(path.data())) return {};
  return CString(path);
}

bool RemovePath(const char* path) { return path && *path && RemoveTree(path, 0); }

CTempFile::~CTempFile() {
  if (!m_path.IsEmpty()) ::unlink(m_path.c_str());
}

CString CTempFile::Keep() {
  CString path = m_path;
  m_path.Empty();
  return path;
}

CTempFolder::~CTempFolder() {
  if (!m_path.IsEmpty()) RemovePath(m_path.c_str());
}

CString CTempFolder::Child(const char* name) const { return folders::JoinPath(m_path.str(), name ? name : ""); }
