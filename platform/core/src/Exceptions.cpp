/*
 * Gives exceptions their message texts and maps operating system error numbers to causes.
 * GetErrorMessage looks the cause up in a table through TextFor, and what() passes the same text
 * to code that knows just the standard exception interface. ThrowOsError translates the error
 * number first and throws with both values, so the original number travels with the cause.
 */
#include "core/Exceptions.h"

#include <cerrno>

const char* CException::what() const noexcept {
  try {
    // The returned pointer has to outlive this call, so the text is kept in the member; a later
    // call replaces it. Building the text may itself throw, which would end the program in a
    // noexcept function, hence the fixed fallback.
    m_whatCache = GetErrorMessage();
  } catch (...) {
    return "exception";
  }
  return m_whatCache.GetString();
}

CString CMemoryException::GetErrorMessage() const { return "Out of memory."; }

CString CUserException::GetErrorMessage() const { return CString(); }

namespace {

// Short texts by cause, indexed by the cause number.
constexpr const char* kFileTexts[] = {
    "No error.",
    "The file could not be read or written.",
    "The file does not exist.",
    "A folder of the path does not exist.",
    "Too many files are open.",
    "Access to the file is denied.",
    "The file is not open.",
    "The folder is in use.",
    "The folder cannot hold more files.",
    "The file position cannot be set.",
    "The device reported an error.",
    "The file is in use by another program.",
    "Another program has locked the file.",
    "The disk is full.",
    "The file ended too early.",
};

// Indexed by the cause number too, so entries must keep their order.
constexpr const char* kArchiveTexts[] = {
    "No error.",
    "The file could not be read or written.",
    "The file is open for reading only.",
    "The file ended before all of its data was read.",
    "The file is open for writing only.",
    "The file refers to data it does not hold.",
    "The file holds a kind of data this program does not know.",
    "The file holds data of a version this program does not know.",
};

template <size_t N>
CString TextFor(const char* const (&texts)[N], int cause, const CString& fileName) {
  // A cause outside the table gets the general text at index 1: the file table has 15 entries, so
  // both -1 and 15 end there.
  CString text = cause >= 0 && static_cast<size_t>(cause) < N ? texts[cause] : texts[1];
  if (!fileName.IsEmpty()) text = "\"" + fileName + "\": " + text;
  return text;
}

}  // namespace

CString CFileException::GetErrorMessage() const { return TextFor(kFileTexts, m_cause, m_strFileName); }

int CFileException::OsErrorToException(int osError) {
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EMLINK:
      return directoryFull;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case ETXTBSY:
    case EBUSY:
      return sharingViolation;
    case ENOLCK:
    case EAGAIN:
      return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    // Unlisted numbers still give a cause with a text; ThrowOsError keeps the exact number beside
    // it.
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(int osError, const CString& fileName) {
  throw CFileException(OsErrorToException(osError), osError, fileName);
}

CString CArchiveException::GetErrorMessage() const { return TextFor(kArchiveTexts, m_cause, m_strFileName); }

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowFileException(int cause, int osError, const CString& fileName) {
  throw CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, const CString& fileName) { throw CArchiveException(cause, fileName); }
