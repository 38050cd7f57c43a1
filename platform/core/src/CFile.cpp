/*
 * Wraps a POSIX file descriptor, adds a buffered text layer over it, and offers the same read,
 * write and seek interface over a block of memory. The descriptor layer loops over partial
 * transfers and turns OS errors into CFileException. The buffered layer keeps unread input in m_in
 * and unwritten output in m_out, and at most one of them holds bytes at a time: reads first write
 * out m_out, and writes first give back m_in. Its logical position is therefore the descriptor's
 * offset corrected by whichever buffer is filled. The memory variant touches no descriptor and
 * works on a vector and a position.
 */
#include "core/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/Exceptions.h"

namespace {

// The folder part of a native path ("." when there is none).
std::string FolderOf(const std::string& path) {
  // Examples: "a/b" gives "a", "/x" gives "/", and "x" gives ".". The root case is separate
  // because cutting at slash 0 would leave an empty string.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Index of the first character after the last separator, or 0 without one. Both slash kinds count,
// because the stored name is the caller's spelling, not the native path.
size_t LastSeparator(const CString& path) {
  const std::string& s = path.str();
  const size_t pos = s.find_last_of("/\\");
  return pos == std::string::npos ? 0 : pos + 1;
}

}  // namespace

// ----------------------------------------------------------------------------
// CFile

CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(hFile != hFileNull) {}

CFile::CFile(const char* lpszFileName, UINT nOpenFlags) {
  CFileException e;
  // Inside a constructor a virtual call does not reach a derived override, so this runs
  // CFile::Open even when a derived object is being built.
  if (!Open(lpszFileName, nOpenFlags, &e)) throw e;
}

CFile::~CFile() {
  // A descriptor that was handed in without ownership stays open. Errors from closing are dropped
  // here; call Close to see them.
  if (m_hFile != hFileNull && m_bCloseOnDelete) CFile::Abort();
}

std::string CFile::ToNativePath(const char* lpszPath) {
  std::string s = lpszPath ? lpszPath : "";
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// Closes a file that is still open first, so a failed Open leaves the object closed. The handle
// and the name are stored only once every check has passed. On failure the cause goes to pError,
// if given, and the result is FALSE.
BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != hFileNull) Abort();
  const CString name = lpszFileName ? lpszFileName : "";
  const std::string native = ToNativePath(lpszFileName);

  int flags = O_CLOEXEC;
  // The low two bits select the access mode; a value matching neither write mode opens read-only.
  switch (nOpenFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  if (nOpenFlags & modeCreate) flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);

  auto fail = [&](int osError) -> BOOL {
    if (pError) {
      int cause = CFileException::OsErrorToException(osError);
      // A missing folder reads as a bad path, a missing file as not found.
      if (osError == ENOENT && !IsFolder(FolderOf(native))) cause = CFileException::badPath;
      *pError = CFileException(cause, osError, name);
    }
    return FALSE;
  };

  // Handled apart from fail, which would look at the folder "." for an empty path and so report a
  // missing file instead of a bad path.
  if (native.empty()) {
    if (pError) *pError = CFileException(CFileException::badPath, ENOENT, name);
    return FALSE;
  }
  int fd;
  do {
    // The 0666 permissions apply when the file is created and are reduced by the process umask. An
    // open interrupted by a signal is repeated.
    fd = ::open(native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  struct stat st {};
  // POSIX lets a folder be opened for reading, so it has to be rejected after the open.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // The error is saved before ::close, which may overwrite errno. If fstat failed, the zeroed st
    // is not a folder, so errno is chosen.
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fail(err);
  }
  m_hFile = fd;
  m_bCloseOnDelete = true;
  m_strFileName = name;
  return TRUE;
}

void CFile::ThrowOsError(int osError) const { CFileException::ThrowOsError(osError, m_strFileName); }

// Loops because ::read may deliver less than asked, as pipes do. A result below nCount therefore
// means end of file, while an error throws even if some bytes had already arrived.
UINT CFile::Read(void* lpBuf, UINT nCount) {
  auto* p = static_cast<char*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    const ssize_t n = ::read(m_hFile, p + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOsError(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  const auto* p = static_cast<const char*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    const ssize_t n = ::write(m_hFile, p + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOsError(errno);
    }
    // A write that makes no progress is reported as a full disk; otherwise the loop would spin
    // forever.
    if (n == 0) ThrowOsError(ENOSPC);
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  // An nFrom other than end or current counts from the start of the file.
  const int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
  const off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
  if (pos < 0) {
    const int err = errno;
    throw CFileException(err == EBADF ? CFileException::invalidFile : CFileException::badSeek, err,
                         m_strFileName);
  }
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
  // Moving by 0 from the current place yields the offset without changing it. On a pipe this fails
  // and throws, which CArchive's constructor catches and treats as an unknown length.
  const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
  if (pos < 0) ThrowOsError(errno);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  struct stat st {};
  if (::fstat(m_hFile, &st) != 0) ThrowOsError(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // The length becomes a signed off_t below, so a value above LLONG_MAX is refused before it could
  // turn negative.
  if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX)) ThrowOsError(EFBIG);
  // ftruncate fills an extension with zero bytes and leaves the file offset where it was, even if
  // that is now past the end.
  if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0) ThrowOsError(errno);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  // Pipes and terminals cannot be synced; that is no failure.
  if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowOsError(errno);
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  const int fd = m_hFile;
  // Cleared before ::close so that a throw below leaves the object closed and the destructor does
  // not close the same number again, which might by then belong to another file.
  m_hFile = hFileNull;
  if (m_bCloseOnDelete && ::close(fd) != 0 && errno != EINTR) ThrowOsError(errno);
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  if (m_bCloseOnDelete) ::close(m_hFile);
  m_hFile = hFileNull;
}

CString CFile::GetFileName() const { return m_strFileName.Mid(static_cast<int>(LastSeparator(m_strFileName))); }

CString CFile::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  // A dot at index 0 does not start an extension: ".profile" stays whole, while "a.tar.gz" becomes
  // "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

namespace {

BOOL StatusFrom(const struct stat& st, const std::string& native, CFileStatus& rStatus) {
  rStatus.m_ctime = CTime(static_cast<int64_t>(st.st_ctime));
  rStatus.m_mtime = CTime(static_cast<int64_t>(st.st_mtime));
  rStatus.m_atime = CTime(static_cast<int64_t>(st.st_atime));
  rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
  BYTE attr = CFile::normal;
  if (S_ISDIR(st.st_mode)) attr |= CFile::directory;
  // Read-only means that no write bit is set for owner, group or others: 0444 qualifies, 0644 does
  // not. It does not tell whether this process may write.
  if ((st.st_mode & 0222) == 0) attr |= CFile::readOnly;
  const size_t slash = native.rfind('/');
  const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
  if (!last.empty() && last[0] == '.' && last != "." && last != "..") attr |= CFile::hidden;
  rStatus.m_attribute = attr;
  if (!native.empty()) {
    // realpath yields an absolute path with symbolic links resolved, in malloc memory that must be
    // freed here. If it fails, for instance because the file was renamed since it was opened, the
    // path is kept as given.
    if (char* real = ::realpath(native.c_str(), nullptr)) {
      rStatus.m_szFullName = real;
      std::free(real);
    } else {
      rStatus.m_szFullName = native;
    }
  }
  return TRUE;
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  struct stat st {};
  if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0) return FALSE;
  return StatusFrom(st, ToNativePath(m_strFileName), rStatus);
}

BOOL CFile::GetStatus(const char* lpszFileName, CFileStatus& rStatus) {
  const std::string native = ToNativePath(lpszFileName);
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return FALSE;
  return StatusFrom(st, native, rStatus);
}

void CFile::Remove(const char* lpszFileName) {
  const std::string native = ToNativePath(lpszFileName);
  if (::unlink(native.c_str()) != 0) CFileException::ThrowOsError(errno, lpszFileName);
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName) {
  const std::string from = ToNativePath(lpszOldName);
  const std::string to = ToNativePath(lpszNewName);
  // POSIX rename replaces an existing target file without an error. A failure is reported under
  // the old name, whichever path caused it.
  if (::rename(from.c_str(), to.c_str()) != 0) CFileException::ThrowOsError(errno, lpszOldName);
}

// ----------------------------------------------------------------------------
// CStdioFile

namespace {
constexpr size_t kStdioBuffer = 16384;
}

CStdioFile::CStdioFile(const char* lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) throw e;
}

CStdioFile::CStdioFile(int hFile, UINT nFlags) : CFile(hFile), m_bText((nFlags & typeBinary) == 0) {}

CStdioFile::~CStdioFile() {
  if (m_hFile == hFileNull) return;
  try {
    WriteOut();
  } catch (...) {
    // Nothing can be reported from a destructor; Close reports.
  }
  CStdioFile::Abort();
}

BOOL CStdioFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_in.clear();
  m_inPos = 0;
  m_out.clear();
  m_bText = (nOpenFlags & typeBinary) == 0;
  return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

// Returns true when at least one unread byte is in m_in, and reads a new block only once the old
// one is used up. False means end of file.
bool CStdioFile::FillBuffer() {
  if (m_inPos < m_in.size()) return true;
  m_in.resize(kStdioBuffer);
  m_inPos = 0;
  const UINT n = CFile::Read(m_in.data(), static_cast<UINT>(m_in.size()));
  m_in.resize(n);
  return n > 0;
}

int CStdioFile::GetByte() {
  if (!FillBuffer()) return -1;
  // The cast keeps byte 0xFF as 255, distinct from the -1 that marks the end.
  return static_cast<unsigned char>(m_in[m_inPos++]);
}

void CStdioFile::DropReadBuffer() {
  const size_t ahead = m_in.size() - m_inPos;
  m_in.clear();
  m_inPos = 0;
  // The descriptor stands after the whole block, so it moves back over the bytes nobody consumed.
  // Nothing is sought when none are left, which lets fully read input from a pipe pass.
  if (ahead > 0) CFile::Seek(-static_cast<LONGLONG>(ahead), current);
}

void CStdioFile::WriteOut() {
  if (m_out.empty()) return;
  std::vector<char> pending;
  // m_out is emptied before the write, so if that throws, a later Close or the destructor does not
  // write the same bytes a second time.
  pending.swap(m_out);
  CFile::Write(pending.data(), static_cast<UINT>(pending.size()));
}

// Reads one line without its line end. A last line lacking a newline still returns TRUE; FALSE
// means no byte was left, and rString is then empty.
BOOL CStdioFile::ReadString(CString& rString) {
  WriteOut();
  std::string line;
  bool any = false;
  while (FillBuffer()) {
    any = true;
    const char* begin = m_in.data() + m_inPos;
    const size_t avail = m_in.size() - m_inPos;
    const void* nl = std::memchr(begin, '\n', avail);
    if (!nl) {
      line.append(begin, avail);
      m_inPos = m_in.size();
      continue;
    }
    const size_t len = static_cast<size_t>(static_cast<const char*>(nl) - begin);
    line.append(begin, len);
    m_inPos += len + 1;
    // Tested on the collected line rather than the buffer, so a "\r\n" split across two blocks is
    // still recognized.
    if (m_bText && !line.empty() && line.back() == '\r') line.pop_back();
    rString = CString(std::move(line));
    return TRUE;
  }
  rString = CString(std::move(line));
  return any ? TRUE : FALSE;
}

// Unlike the CString form, this keeps the newline, with "\r\n" stored as "\n" in text mode. It
// stores at most nMax - 1 characters plus the terminator: with nMax 4, "abcdef" gives "abc" and
// the next call goes on at "d".
char* CStdioFile::ReadString(char* lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) return nullptr;
  WriteOut();
  UINT n = 0;
  while (n + 1 < nMax) {
    const int c = GetByte();
    if (c < 0) break;
    if (c == '\r' && m_bText) {
      const int next = GetByte();
      if (next == '\n') {
        lpsz[n++] = '\n';
        break;
      }
      // Puts the byte after a lone '\r' back. This works even if GetByte just loaded a new block,
      // since m_inPos is then 1.
      if (next >= 0) --m_inPos;
    }
    lpsz[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  lpsz[n] = '\0';
  return n == 0 ? nullptr : lpsz;
}

void CStdioFile::WriteString(const char* lpsz) {
  if (lpsz) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// nCount and the result count bytes after translation: in text mode the four file bytes "a\r\nb"
// fill three places as "a\nb".
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  WriteOut();
  auto* p = static_cast<char*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    const int c = GetByte();
    if (c < 0) break;
    if (c == '\r' && m_bText) {
      const int next = GetByte();
      if (next == '\n') {
        p[done++] = '\n';
        continue;
      }
      if (next >= 0) --m_inPos;
    }
    p[done++] = static_cast<char>(c);
  }
  return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (m_inPos < m_in.size() || !m_in.empty()) DropReadBuffer();
  const auto* p = static_cast<const char*>(lpBuf);
  for (UINT i = 0; i < nCount; ++i) {
    if (m_bText && p[i] == '\n') m_out.push_back('\r');
    m_out.push_back(p[i]);
  }
  // Checked after the whole call has been appended, so m_out can grow beyond kStdioBuffer for a
  // large write.
  if (m_out.size() >= kStdioBuffer) WriteOut();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  WriteOut();
  // The caller's position lies behind the descriptor's by the unread bytes. With 16384 bytes
  // loaded and 100 consumed, moving on by 10 becomes 10 - 16284 = -16274, which lands at 110.
  if (nFrom == current) lOff -= static_cast<LONGLONG>(m_in.size() - m_inPos);
  m_in.clear();
  m_inPos = 0;
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const {
  // m_out already holds the added '\r' bytes, so the result is a true file offset in text mode
  // too.
  return CFile::GetPosition() + m_out.size() - (m_in.size() - m_inPos);
}

ULONGLONG CStdioFile::GetLength() const {
  const ULONGLONG onDisk = CFile::GetLength();
  // Counts buffered output that will extend the file: 100 bytes on disk with 20 pending at the end
  // give 120.
  return std::max(onDisk, GetPosition());
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  WriteOut();
  // Gives up the read-ahead so that bytes cut off by the new length are not served from memory
  // afterwards; the logical position is kept.
  DropReadBuffer();
  CFile::SetLength(dwNewLen);
}

// Hands the bytes to the system but, unlike CFile::Flush, does not call fsync.
void CStdioFile::Flush() { WriteOut(); }

void CStdioFile::Close() {
  try {
    WriteOut();
  } catch (...) {
    // The descriptor is released even when the last write fails; the caller still gets the
    // exception.
    Abort();
    throw;
  }
  m_in.clear();
  m_inPos = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_in.clear();
  m_inPos = 0;
  m_out.clear();
  CFile::Abort();
}

// ----------------------------------------------------------------------------
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes ? nGrowBytes : 1024) {}

CMemFile::CMemFile(std::vector<BYTE> data, UINT nGrowBytes)
    : m_data(std::move(data)), m_nGrowBytes(nGrowBytes ? nGrowBytes : 1024) {}

CMemFile::~CMemFile() = default;

void CMemFile::Attach(std::vector<BYTE> data, UINT nGrowBytes) {
  m_data = std::move(data);
  m_nPosition = 0;
  m_nGrowBytes = nGrowBytes ? nGrowBytes : 1024;
}

// Hands the block to the caller and leaves an empty file at position 0 that can be used again.
std::vector<BYTE> CMemFile::Detach() {
  std::vector<BYTE> out;
  out.swap(m_data);
  m_nPosition = 0;
  return out;
}

BOOL CMemFile::Open(const char*, UINT, CFileException* pError) {
  if (pError) *pError = CFileException(CFileException::genericException, 0, m_strFileName);
  return FALSE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // Seek may place the position beyond the data; reading there counts as end of file.
  if (m_nPosition >= m_data.size()) return 0;
  const auto n = static_cast<UINT>(std::min<ULONGLONG>(nCount, m_data.size() - m_nPosition));
  std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
  m_nPosition += n;
  return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  // Returning early also keeps an empty write at a position past the end from enlarging the data.
  if (nCount == 0) return;
  const ULONGLONG end = m_nPosition + nCount;
  if (end > m_data.size()) {
    try {
      // Grow in steps of at least m_nGrowBytes (and by half the block), so
      // that many small writes do not copy the block each time.
      if (end > m_data.capacity()) {
        const ULONGLONG step = std::max<ULONGLONG>(m_nGrowBytes, m_data.capacity() / 2);
        // With m_nGrowBytes 1024, a full block of 1000 bytes grows to 2024, and one of 4096 grows
        // to 6144. A single larger write gets exactly the size it needs.
        m_data.reserve(static_cast<size_t>(std::max<ULONGLONG>(end, m_data.capacity() + step)));
      }
      // If the position was past the old end, the gap between is filled with zeros.
      m_data.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    } catch (const std::length_error&) {
      AfxThrowMemoryException();
    }
  }
  std::memcpy(m_data.data() + m_nPosition, lpBuf, nCount);
  m_nPosition = end;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = 0;
  if (nFrom == current) base = static_cast<LONGLONG>(m_nPosition);
  else if (nFrom == end) base = static_cast<LONGLONG>(m_data.size());
  const LONGLONG pos = base + lOff;
  if (pos < 0) throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
  m_nPosition = static_cast<ULONGLONG>(pos);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  try {
    m_data.resize(static_cast<size_t>(dwNewLen));
  } catch (const std::exception&) {
    AfxThrowMemoryException();
  }
  // The position is pulled back to the new end, whereas CFile::SetLength leaves its offset alone.
  if (m_nPosition > dwNewLen) m_nPosition = dwNewLen;
}

// Discards the contents, so call Detach first if the data is still needed.
void CMemFile::Close() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_nPosition = 0;
}

void CMemFile::Abort() { Close(); }
