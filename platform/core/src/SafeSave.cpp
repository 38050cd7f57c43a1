#include "core/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Exceptions.h"

namespace safesave_detail {

namespace {

// The file a save replaces: a symbolic link is followed, so that the link
// stays and the file it names gets the new content.
std::string ResolveTarget(const std::string& native) {
  struct stat lst {};
  if (::lstat(native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(native.c_str(), nullptr)) {
      std::string out = real;
      std::free(real);
      return out;
    }
  }
  return native;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncs the folder so that the rename itself survives a power cut; a folder
// that cannot be synced is no failure of the save.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary file of a save: created exclusively beside the file the
// save replaces, with that file's mode (or the usual one under the umask,
// or nNewFileMode for a new file).
struct Pending {
  std::string target;
  std::string folder;
  std::string temp;
  int fd = -1;
};

Pending CreatePending(const char* lpszPath, const CString& shownName, unsigned nNewFileMode) {
  const std::string native = CFile::ToNativePath(lpszPath);
  if (native.empty()) throw CFileException(CFileException::badPath, ENOENT, shownName);
  Pending p;
  p.target = ResolveTarget(native);
  if (!p.target.empty() && p.target.back() == '/')
    throw CFileException(CFileException::accessDenied, EISDIR, shownName);
  p.folder = FolderOf(p.target);
  const size_t slash = p.target.rfind('/');
  const std::string name = slash == std::string::npos ? p.target : p.target.substr(slash + 1);

  // mkostemp creates the name exclusively (O_EXCL) with mode 0600; the final
  // file keeps the old file's mode, or the usual mode under the umask.
  p.temp = p.folder + "/." + name + ".XXXXXX";
  p.fd = ::mkostemp(p.temp.data(), O_CLOEXEC);
  if (p.fd < 0) {
    const int err = errno;
    throw CFileException(err == ENOENT || err == ENOTDIR ? CFileException::badPath
                                                          : CFileException::OsErrorToException(err),
                         err, shownName);
  }
  struct stat st {};
  mode_t mode;
  if (::stat(p.target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else if (nNewFileMode != 0) {
    mode = static_cast<mode_t>(nNewFileMode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(p.fd, mode) != 0) {
    const int err = errno;
    ::close(p.fd);
    ::unlink(p.temp.c_str());
    CFileException::ThrowOsError(err, shownName);
  }
  return p;
}

// Renames the finished temporary file over the target; on failure the
// temporary file goes and the target stays.
void Publish(const Pending& p, const CString& shownName) {
  if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    const int err = errno;
    ::unlink(p.temp.c_str());
    CFileException::ThrowOsError(err, shownName);
  }
  SyncFolder(p.folder);
}

}  // namespace

void SaveFile(const char* lpszPath, WriterFn fn, void* context, UINT nStdioFlags, unsigned nNewFileMode) {
  const CString shownName = lpszPath ? lpszPath : "";
  const Pending pending = CreatePending(lpszPath, shownName, nNewFileMode);
  const int fd = pending.fd;
  std::unique_ptr<CFile> file;
  if (nStdioFlags) file = std::make_unique<CStdioFile>(fd, nStdioFlags);
  else file = std::make_unique<CFile>(fd);
  file->SetFilePath(shownName);

  try {
    fn(*file, context);
    // The descriptor must still be ours to sync it.
    if (!file->IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, shownName);
    file->Flush();
    if (::fsync(fd) != 0) CFileException::ThrowOsError(errno, shownName);
    file->Close();
  } catch (...) {
    file->Abort();
    ::unlink(pending.temp.c_str());
    throw;
  }
  Publish(pending, shownName);
}

}  // namespace safesave_detail

CString BeginPendingSave(const char* lpszPath, unsigned nNewFileMode) {
  const safesave_detail::Pending pending =
      safesave_detail::CreatePending(lpszPath, lpszPath ? lpszPath : "", nNewFileMode);
  ::close(pending.fd);
  return CString(pending.temp.c_str());
}

void CommitPendingSave(const char* lpszTempPath, const char* lpszPath) {
  const CString shownName = lpszPath ? lpszPath : "";
  safesave_detail::Pending pending;
  pending.temp = lpszTempPath ? lpszTempPath : "";
  const std::string native = CFile::ToNativePath(lpszPath);
  if (native.empty()) {
    ::unlink(pending.temp.c_str());
    throw CFileException(CFileException::badPath, ENOENT, shownName);
  }
  pending.target = safesave_detail::ResolveTarget(native);
  pending.folder = safesave_detail::FolderOf(pending.target);
  const int fd = ::open(pending.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(pending.temp.c_str());
    CFileException::ThrowOsError(err, shownName);
  }
  ::close(fd);
  safesave_detail::Publish(pending, shownName);
}
