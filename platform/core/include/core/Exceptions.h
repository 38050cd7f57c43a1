// The exceptions of the framework layer. File and archive code throws them by
// value with a cause; the document boundary catches them by reference and
// turns the cause into a message. The cause numbers are those the suite's
// message tables are keyed on and must not change.
#pragma once

#include <exception>

#include "core/CString.h"
#include "core/Types.h"

class CException : public std::exception {
 public:
  ~CException() override = default;
  // The text of the failure in the system's own words (English, without the
  // file name for file and archive failures; the message tables add that).
  virtual CString GetErrorMessage() const = 0;
  const char* what() const noexcept override;

 protected:
  mutable CString m_whatCache;
};

class CMemoryException : public CException {
 public:
  CString GetErrorMessage() const override;
};

// Thrown after the user has been told (or to cancel quietly).
class CUserException : public CException {
 public:
  CString GetErrorMessage() const override;
};

class CFileException : public CException {
 public:
  enum Cause : int {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, int osError = 0, const CString& fileName = CString())
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  CString GetErrorMessage() const override;

  // Maps an errno value to a cause. ENOENT is fileNotFound here; Open tells
  // a missing folder (badPath) from a missing file itself.
  static int OsErrorToException(int osError);
  [[noreturn]] static void ThrowOsError(int osError, const CString& fileName = CString());

  int m_cause;
  int m_lOsError;  // errno, 0 when none
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  enum Cause : int {
    none = 0,
    genericException = 1,
    readOnly = 2,   // writing to an archive opened for loading
    endOfFile = 3,
    writeOnly = 4,  // reading from an archive opened for storing
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };

  explicit CArchiveException(int cause = none, const CString& fileName = CString())
      : m_cause(cause), m_strFileName(fileName) {}

  CString GetErrorMessage() const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, int osError = 0, const CString& fileName = CString());
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
