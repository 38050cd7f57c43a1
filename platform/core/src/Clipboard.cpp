/*
 * Implements a clipboard shared between processes as a folder holding one file per format. A
 * caller opens it, which takes an exclusive lock on a lock file, then reads, writes or clears
 * formats, and closes it. Text goes to a hook instead of a file while one is set, and pictures can
 * be passed to a second hook as well. The folder, hooks and registered format names are
 * process-wide state behind one mutex, which is released before a hook is called.
 */
#include "core/Clipboard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/SafeSave.h"

namespace {

constexpr UINT kFirstPrivateFormat = 0xC000;
constexpr UINT kLastPrivateFormat = 0xFFFF;

struct State {
  std::mutex mutex;
  std::vector<CString> formatNames;  // index + kFirstPrivateFormat is the id
  CString folder;                    // empty: the default
  CClipboardTextHook* hook = nullptr;
  CClipboardPictureHook* pictureHook = nullptr;
};

State& TheState() {
  static State state;
  return state;
}

// Returns a copy of the pointer so that the hook runs without the mutex held and may call back
// into the clipboard. The hook is not owned and must outlive its use.
CClipboardTextHook* TextHook() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.hook;
}

// The file name of a format: the name of a private format in lower case
// with every byte outside [a-z0-9._-] written as %XX, so that any name maps
// to one plain file name.
CString FormatFileName(UINT format) {
  if (format == CF_TEXT) return "text";
  const CString name = CClipboard::GetFormatName(format);
  if (name.IsEmpty()) return CString::Formatted("format-%u", format);
  CString file = "private-";
  for (char c : name.str()) {
    // RegisterFormat ignores case, so folding here lets processes that spell a name differently
    // meet at one file: "My Format" becomes "private-my%20format".
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '.' ||
        lower == '_' || lower == '-')
      file += lower;
    else
      file.AppendFormat("%%%02X", static_cast<unsigned char>(c));
  }
  return file;
}

// Folder and GetFormatName each take the state mutex, which is not recursive, so never call this
// while holding it.
CString FormatPath(UINT format) { return folders::JoinPath(CClipboard::Folder(), FormatFileName(format)); }

// Makes the folder, private to the user.
bool PrepareFolder(const CString& folder) {
  if (!folders::CreateFolderPath(folder, 0700)) return false;
  struct stat st {};
  if (::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A folder that already existed may be open to others; its mode is tightened only when this user
  // owns it.
  if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::chmod(folder, 0700);
  return true;
}

// Refuses anything but a regular file of at most kMaxDataSize bytes, and changes data only after a
// complete read.
bool ReadWholeFile(const CString& path, std::string& data) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<unsigned long long>(st.st_size) <= CClipboard::kMaxDataSize;
  std::string bytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      // A signal interrupted the read before any byte arrived, so try again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;  // the file shrank under us: take nothing
      else done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (ok) data = std::move(bytes);
  return ok;
}

}  // namespace

CString CClipboard::Folder() {
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.folder.IsEmpty()) return s.folder;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute path is accepted; otherwise the folder goes under the user's data directory.
  if (runtime && runtime[0] == '/') return folders::JoinPath(runtime, "tessaly-clipboard");
  return folders::JoinPath(folders::DataHome(), "tessaly-clipboard");
}

void CClipboard::SetFolder(const char* folder) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.folder = folder ? folder : "";
}

void CClipboard::SetPictureHook(CClipboardPictureHook* hook) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.pictureHook = hook;
}

// Needs an open clipboard, because SetData does. The metafile is stored first, so it stays there
// even if the hook then reports failure.
bool CClipboard::SetPicture(std::string_view metafile, std::string_view png) {
  if (!SetData(CF_ENHMETAFILE, metafile)) return false;
  CClipboardPictureHook* hook = nullptr;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    hook = s.pictureHook;
  }
  return !hook || hook->SetPicture(metafile, png);
}

void CClipboard::SetTextHook(CClipboardTextHook* hook) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.hook = hook;
}

// Ids follow the order of registration in this process and may differ in another, which is why
// files are named after the format name, not the id. Registering a known name again returns its
// first id.
UINT CClipboard::RegisterFormat(std::string_view name) {
  if (name.empty()) return 0;
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  for (size_t i = 0; i < s.formatNames.size(); ++i)
    if (s.formatNames[i].CompareNoCase(CString(name)) == 0) return kFirstPrivateFormat + static_cast<UINT>(i);
  // The range holds 0xFFFF - 0xC000 + 1 = 16384 ids; with that many names in place, a new one gets
  // 0.
  if (s.formatNames.size() > kLastPrivateFormat - kFirstPrivateFormat) return 0;
  s.formatNames.emplace_back(name);
  return kFirstPrivateFormat + static_cast<UINT>(s.formatNames.size() - 1);
}

CString CClipboard::GetFormatName(UINT format) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (format < kFirstPrivateFormat || format - kFirstPrivateFormat >= s.formatNames.size()) return {};
  return s.formatNames[format - kFirstPrivateFormat];
}

// Does not wait: if another holder has the lock it returns false at once, and the caller may try
// again. Opening an object that is already open succeeds without a second lock.
bool CClipboard::Open() {
  if (IsOpen()) return true;
  const CString folder = Folder();
  if (!PrepareFolder(folder)) return false;
  const CString lockPath = folders::JoinPath(folder, ".lock");
  const int fd = ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Each Open has a lock of its own, so a second holder in this process is
  // turned away just like one in another process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m_lockFd = fd;
  return true;
}

void CClipboard::Close() {
  if (m_lockFd < 0) return;
  ::flock(m_lockFd, LOCK_UN);
  ::close(m_lockFd);
  // Marks the object closed, so a second Close does nothing.
  m_lockFd = -1;
}

bool CClipboard::Empty() {
  if (!IsOpen()) return false;
  // The text file is removed below as well, since one may remain from a time without a hook.
  if (CClipboardTextHook* hook = TextHook()) hook->Clear();
  bool ok = true;
  const CString text = FormatPath(CF_TEXT);
  // A file that is already gone counts as cleared.
  if (::unlink(text) != 0 && errno != ENOENT) ok = false;
  // Formats of other programs are cleared too: their files carry the prefix.
  const CString folder = Folder();
  if (DIR* dir = ::opendir(folder)) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      // These are the two prefixes FormatFileName gives to formats other than text; the lock file
      // matches neither and stays.
      if (name.starts_with("private-") || name.starts_with("format-")) {
        if (::unlink(folders::JoinPath(folder, name)) != 0 && errno != ENOENT) ok = false;
      }
    }
    ::closedir(dir);
  }
  return ok;
}

// On failure data keeps its old content. With a text hook set, the hook's answer is final and the
// text file is not consulted.
bool CClipboard::GetData(UINT format, std::string& data) const {
  if (!IsOpen() || format == 0) return false;
  if (format == CF_TEXT) {
    if (CClipboardTextHook* hook = TextHook()) {
      CString text;
      if (!hook->GetText(text)) return false;
      data = text.str();
      return true;
    }
  }
  return ReadWholeFile(FormatPath(format), data);
}

bool CClipboard::SetData(UINT format, std::string_view data) {
  if (!IsOpen() || format == 0 || data.size() > kMaxDataSize) return false;
  if (format == CF_TEXT) {
    // The hook replaces the file here, so no text file is written.
    if (CClipboardTextHook* hook = TextHook()) return hook->SetText(CString(data));
  }
  try {
    // File errors arrive as exceptions and are turned into the false that callers expect.
    SafeSave(FormatPath(format), [&](CFile& file) { file.Write(data.data(), static_cast<UINT>(data.size())); });
  } catch (const CException&) {
    return false;
  }
  return true;
}

bool CClipboard::Remove(UINT format) {
  if (!IsOpen() || format == 0) return false;
  if (format == CF_TEXT) {
    if (CClipboardTextHook* hook = TextHook()) {
      hook->Clear();
      return true;
    }
  }
  // Removing a format that is not there succeeds.
  return ::unlink(FormatPath(format)) == 0 || errno == ENOENT;
}

// Works without Open and takes no lock, so another process may change the answer before the data
// is read.
bool CClipboard::IsFormatAvailable(UINT format) {
  if (format == 0) return false;
  if (format == CF_TEXT) {
    if (CClipboardTextHook* hook = TextHook()) return hook->HasText();
  }
  struct stat st {};
  return ::stat(FormatPath(format), &st) == 0 && S_ISREG(st.st_mode);
}
