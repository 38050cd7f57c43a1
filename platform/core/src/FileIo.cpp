#include "FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

bool WriteFully(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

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
  // A symbolic link is kept: the file it points to is replaced.
  std::string path = target;
  struct stat lst {};
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st {};
  const mode_t wanted = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : static_cast<mode_t>(mode);
  bool ok = ::fchmod(fd.get(), wanted) == 0 && WriteFully(fd.get(), data) && ::fsync(fd.get()) == 0;
  const int closeResult = ::close(fd.release());
  ok = ok && closeResult == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
  }
  return ok;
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
