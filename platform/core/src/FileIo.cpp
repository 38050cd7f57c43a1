#include "FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/Exceptions.h"
#include "core/SafeSave.h"

namespace fileio {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

ReadStatus ReadFd(int fd, size_t limit, std::string& out) {
  out.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ReadStatus::Failed;
  // Only regular files: a FIFO or a device named as a settings or profile
  // file would block or never end.
  if (!S_ISREG(st.st_mode)) return ReadStatus::Failed;
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit) return ReadStatus::TooLarge;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    // The file may grow while it is read; the limit holds regardless.
    if (out.size() + static_cast<size_t>(n) > limit) {
      out.clear();
      return ReadStatus::TooLarge;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  return ReadStatus::Ok;
}

}  // namespace

ReadStatus ReadAll(const std::string& path, size_t limit, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  return ReadFd(fd.get(), limit, out);
}

bool ReplaceFile(const std::string& target, std::string_view data, unsigned mode) {
  // One routine commits whole files; here its exception becomes a status,
  // which the settings store and profile files report as a failed write.
  try {
    SafeSave(target.c_str(), [&](CFile& file) { file.Write(data.data(), static_cast<UINT>(data.size())); },
             mode);
    return true;
  } catch (const CException&) {
    return false;
  }
}

UpdateStatus UpdateFile(const std::string& path, size_t limit, const std::function<bool(std::string&)>& change,
                        unsigned mode) {
  // The lock sits on the file itself. A writer that got the lock after the
  // file was replaced holds it on the old inode, so it checks and retries.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (fd.get() < 0) return UpdateStatus::Failed;
    int r;
    do {
      r = ::flock(fd.get(), LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0) return UpdateStatus::Failed;
    struct stat held {}, current {};
    if (::fstat(fd.get(), &held) != 0) return UpdateStatus::Failed;
    if (::stat(path.c_str(), &current) != 0 || held.st_dev != current.st_dev || held.st_ino != current.st_ino) {
      continue;
    }
    std::string content;
    switch (ReadFd(fd.get(), limit, content)) {
      case ReadStatus::Ok: break;
      case ReadStatus::TooLarge: return UpdateStatus::TooLarge;
      default: return UpdateStatus::Failed;
    }
    if (!change(content)) return UpdateStatus::Unchanged;
    return ReplaceFile(path, content, mode) ? UpdateStatus::Written : UpdateStatus::Failed;
  }
  return UpdateStatus::Failed;
}

}  // namespace fileio
