// Files: CFile (unbuffered, over a POSIX descriptor), CStdioFile (buffered
// lines of text) and CMemFile (a growable block in memory).
//
// Paths may use '\\' or '/' as separator; '\\' becomes '/' where the path
// meets the file system. Failures throw CFileException with the cause and
// the file's path; Open reports instead of throwing.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/CTime.h"
#include "core/Types.h"

class CFileException;

struct CFileStatus {
  CTime m_ctime;  // last status change
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
  CString m_szFullName;
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,    // CStdioFile only
    typeBinary = 0x8000,  // CStdioFile only
  };
  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  static constexpr int hFileNull = -1;

  CFile() = default;
  // Takes over an open descriptor; Close closes it.
  explicit CFile(int hFile);
  // Opens or throws CFileException.
  CFile(const char* lpszFileName, UINT nOpenFlags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Share modes are accepted and not enforced. A folder cannot be opened as
  // a file (accessDenied).
  virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  // Reads up to nCount bytes; fewer only at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all bytes or throws (diskFull, hardIO, ...).
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  // Writes out what is pending and asks the system to put it on the disk.
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  virtual bool IsOpen() const { return m_hFile != hFileNull; }
  int GetHandle() const { return m_hFile; }

  // The path as given (with its original separators), its last element, and
  // that element without its extension.
  virtual CString GetFilePath() const { return m_strFileName; }
  virtual void SetFilePath(const char* lpszNewName) { m_strFileName = lpszNewName; }
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;

  BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL GetStatus(const char* lpszFileName, CFileStatus& rStatus);
  static void Remove(const char* lpszFileName);
  static void Rename(const char* lpszOldName, const char* lpszNewName);

  // '\\' → '/'.
  static std::string ToNativePath(const char* lpszPath);

  int m_hFile = hFileNull;

 protected:
  [[noreturn]] void ThrowOsError(int osError) const;
  CString m_strFileName;
  bool m_bCloseOnDelete = false;
};

// Text files line by line. In text mode (the default) "\n" is written as
// CR LF and CR LF is read as "\n"; the bytes are passed through otherwise
// (the suite's text is UTF-8 in memory and in these files).
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(const char* lpszFileName, UINT nOpenFlags);
  // Takes over an open descriptor (typeText or typeBinary in nFlags).
  explicit CStdioFile(int hFile, UINT nFlags = typeText);
  ~CStdioFile() override;

  BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // The next line without its line end; FALSE at the end of the file with
  // nothing read. A line ends at "\n" ("\r\n" in text mode).
  BOOL ReadString(CString& rString);
  // The next line with its "\n", at most nMax - 1 bytes, zero-terminated;
  // null at the end of the file.
  char* ReadString(char* lpsz, UINT nMax);
  void WriteString(const char* lpsz);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  bool IsTextMode() const { return m_bText; }

 private:
  bool FillBuffer();
  void WriteOut();
  void DropReadBuffer();
  int GetByte();  // -1 at the end

  bool m_bText = true;
  std::vector<char> m_in;    // read-ahead
  size_t m_inPos = 0;
  std::vector<char> m_out;   // pending writes
};

// A file in memory: a block that grows as it is written.
class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // A block that holds the given bytes, positioned at the start.
  explicit CMemFile(std::vector<BYTE> data, UINT nGrowBytes = 1024);
  ~CMemFile() override;

  // Replaces the block by the given bytes (position 0); Detach hands the
  // block (GetLength bytes) back and leaves the file empty.
  void Attach(std::vector<BYTE> data, UINT nGrowBytes = 1024);
  std::vector<BYTE> Detach();
  const BYTE* GetData() const { return m_data.data(); }

  BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG GetLength() const override { return m_data.size(); }
  bool IsOpen() const override { return true; }
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override {}
  void Close() override;
  void Abort() override;

 private:
  std::vector<BYTE> m_data;
  ULONGLONG m_nPosition = 0;
  UINT m_nGrowBytes;
};
