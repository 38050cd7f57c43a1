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

}  // namespace

void SaveFile(const char* lpszPath, WriterFn fn, void* context, UINT nStdioFlags, unsigned nNewFileMode) {
  const CString shownName = lpszPath ? lpszPath : "";
  const std::string native = CFile::ToNativePath(lpszPath);
  if (native.empty()) throw CFileException(CFileException::badPath, ENOENT, shownName);
  const std::string target = ResolveTarget(native);
  if (!target.empty() && target.back() == '/') throw CFileException(CFileException::accessDenied, EISDIR, shownName);
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  // mkostemp creates the name exclusively (O_EXCL) with mode 0600; the final
  // file keeps the old file's mode, or the usual mode under the umask.
  std::string temp = folder + "/." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw CFileException(err == ENOENT || err == ENOTDIR ? CFileException::badPath
                                                          : CFileException::OsErrorToException(err),
                         err, shownName);
  }
  std::unique_ptr<CFile> file;
  if (nStdioFlags) file = std::make_unique<CStdioFile>(fd, nStdioFlags);
  else file = std::make_unique<CFile>(fd);
  file->SetFilePath(shownName);

  auto discard = [&] {
    file->Abort();
    ::unlink(temp.c_str());
  };
  try {
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else if (nNewFileMode != 0) {
      mode = static_cast<mode_t>(nNewFileMode & 07777);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) CFileException::ThrowOsError(errno, shownName);
    fn(*file, context);
    // The descriptor must still be ours to sync it.
    if (!file->IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, shownName);
    file->Flush();
    if (::fsync(fd) != 0) CFileException::ThrowOsError(errno, shownName);
    file->Close();
  } catch (...) {
    discard();
    throw;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    CFileException::ThrowOsError(err, shownName);
  }
  SyncFolder(folder);
}

}  // namespace safesave_detail
