// CArchive: the binary form of every document, record and list of the suite.
//
// Byte rules (little-endian throughout):
//   BYTE/char 1, WORD/SHORT 2, int/LONG/BOOL/DWORD/UINT 4, int64/uint64 8,
//   float 4 and double 8 (IEEE 754), CTime 8 (signed seconds since 1970).
//   CString: converted to the 8-bit code page (Windows-1250), then a length
//     prefix counting those bytes -- one byte n < 255; else 0xFF and a WORD
//     n < 0xFFFE; else 0xFF, 0xFFFF and a DWORD -- then the bytes, no
//     terminator. Reading also accepts the wide form: 0xFF, 0xFFFE, then a
//     prefix as above counting UTF-16 units, then the units.
//   Counts: a WORD, or 0xFFFF and a DWORD when the count is 0xFFFF or more.
//   Objects: one counter numbers classes and objects together from 1.
//     null 0x0000; an object already in the archive: its number as a WORD
//     (0x7FFF and a DWORD from 0x7FFF on); a class met for the first time:
//     0xFFFF, WORD schema, WORD name length, the name (it takes the next
//     number); a class met before: WORD 0x8000|number (0x7FFF and DWORD
//     0x80000000|number when large). The object takes the next number and
//     its own Serialize record follows.
//
// Reading never trusts the file: lengths and counts are checked against the
// bytes the file still holds, object nesting is limited, and every fault
// throws CArchiveException (endOfFile, badIndex, badClass, badSchema).
// There is no bool operator: BOOL is 4 bytes and the type must be explicit.
#pragma once

#include <memory>
#include <type_traits>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/CTime.h"
#include "core/Types.h"

class CFile;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // Deepest nesting of objects inside objects that a load accepts.
  static constexpr int kMaxObjectDepth = 256;

  // The archive reads or writes pFile from its current position. The buffer
  // size is a hint.
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  // A storing archive that was not closed writes out what it holds (unless
  // bNoFlushOnDelete); errors are lost then, so callers Close explicitly.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return (m_nMode & load) != 0; }
  bool IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }
  // The path of the file (for messages), taken from the file at construction.
  CString GetFileName() const { return m_strFileName; }
  void SetFileName(const CString& name) { m_strFileName = name; }

  // Storing: hands the buffered bytes to the file (the file's own Flush, a
  // disk sync, is the caller's choice).
  void Flush();
  // Flush, then detach from the file (which stays open). A loading archive
  // sets the file back to the end of what it has read.
  void Close();
  // Detach without writing anything further; never throws.
  void Abort();

  // Raw bytes. Read returns fewer only at the end of the file; ReadExact
  // throws endOfFile instead.
  UINT Read(void* lpBuf, UINT nMax);
  void ReadExact(void* lpBuf, UINT nCount);
  void Write(const void* lpBuf, UINT nCount);

  // Counts for lists and arrays. ReadCount checks that the file still holds
  // nMinElementBytes per element.
  void WriteCount(DWORD dwCount);
  DWORD ReadCount(UINT nMinElementBytes = 1);

  // Fixed-size text fields: the text in the 8-bit code page, cut to
  // nBytes - 1 bytes so that a zero always ends it, zero padded to nBytes.
  // Reading takes the bytes up to the first zero.
  void WriteFixedString(const CString& s, UINT nBytes);
  CString ReadFixedString(UINT nBytes);

  // Strings.
  void WriteString(const CString& s);
  CString ReadString();

  // Objects.
  void WriteObject(const CObject* pOb);
  // Reads an object (or a back reference, or null). With pClassRefRequested
  // the object must be of that class or derived from it (else badClass).
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  // Reads an object for a list or member that owns and deletes it. Refused
  // (CArchiveException) are a null (badClass), an object some owner already
  // holds, and an object still being read -- the owner itself or one of its
  // ancestors (badIndex). A file written by the suite never holds these;
  // without the check a damaged one would have an object deleted twice or
  // owning itself.
  CObject* ReadOwnedObject(const CRuntimeClass* pClassRefRequested);
  // Reads an object field that the reader does not keep (stored only so the
  // record keeps its layout). An object this read creates is deleted, and
  // later references to it, or to anything read along with it, are bad
  // indexes; a reference to an object read before is left to its holder.
  void ReadObjectAndDrop(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  // Reads a class tag (new or known); pSchema receives the stored schema.
  const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                                 UINT* pSchema = nullptr);
  // The schema of the object being read (its class's stored schema).
  UINT GetObjectSchema() const { return m_nObjectSchema; }

  // The document being read or written (or, for clipboard archives, the view).
  CObject* m_pDocument = nullptr;

  // Storing.
  CArchive& operator<<(BYTE by) { return PutLE(by, 1); }
  CArchive& operator<<(char ch) { return PutLE(static_cast<BYTE>(ch), 1); }
  CArchive& operator<<(WORD w) { return PutLE(w, 2); }
  CArchive& operator<<(SHORT w) { return PutLE(static_cast<WORD>(w), 2); }
  CArchive& operator<<(int32_t l) { return PutLE(static_cast<uint32_t>(l), 4); }
  CArchive& operator<<(uint32_t dw) { return PutLE(dw, 4); }
  CArchive& operator<<(int64_t n) { return PutLE(static_cast<uint64_t>(n), 8); }
  CArchive& operator<<(uint64_t n) { return PutLE(n, 8); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
  CArchive& operator<<(const char* s) { WriteString(CString(s)); return *this; }
  CArchive& operator<<(const CTime& t) { return *this << t.GetTime(); }
  CArchive& operator<<(const POINT& pt) { return *this << pt.x << pt.y; }
  CArchive& operator<<(const SIZE& sz) { return *this << sz.cx << sz.cy; }
  CArchive& operator<<(const RECT& rc) { return *this << rc.left << rc.top << rc.right << rc.bottom; }
  CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }
  CArchive& operator<<(bool) = delete;

  // Loading.
  CArchive& operator>>(BYTE& by) { by = static_cast<BYTE>(GetLE(1)); return *this; }
  CArchive& operator>>(char& ch) { ch = static_cast<char>(GetLE(1)); return *this; }
  CArchive& operator>>(WORD& w) { w = static_cast<WORD>(GetLE(2)); return *this; }
  CArchive& operator>>(SHORT& w) { w = static_cast<SHORT>(GetLE(2)); return *this; }
  CArchive& operator>>(int32_t& l) { l = static_cast<int32_t>(GetLE(4)); return *this; }
  CArchive& operator>>(uint32_t& dw) { dw = static_cast<uint32_t>(GetLE(4)); return *this; }
  CArchive& operator>>(int64_t& n) { n = static_cast<int64_t>(GetLE(8)); return *this; }
  CArchive& operator>>(uint64_t& n) { n = GetLE(8); return *this; }
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(CString& s) { s = ReadString(); return *this; }
  CArchive& operator>>(CTime& t);
  CArchive& operator>>(POINT& pt) { return *this >> pt.x >> pt.y; }
  CArchive& operator>>(SIZE& sz) { return *this >> sz.cx >> sz.cy; }
  CArchive& operator>>(RECT& rc) { return *this >> rc.left >> rc.top >> rc.right >> rc.bottom; }
  CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }
  CArchive& operator>>(bool&) = delete;

  // Bytes the file still holds after the read position (a large value when
  // the file cannot tell).
  ULONGLONG GetBytesRemaining() const;

 private:
  struct Maps;

  // One tag of the object form: a class (new or known; returns it and its
  // stored schema) or an object reference (returns null, *pObTag set).
  const CRuntimeClass* ReadTag(UINT* pSchema, DWORD* pObTag);
  // ReadObject that also gives the object's number (0 for null).
  CObject* ReadObjectEntry(const CRuntimeClass* pClassRefRequested, size_t* pIndex);
  CArchive& PutLE(uint64_t v, int nBytes);
  uint64_t GetLE(int nBytes);
  void WriteTag(DWORD index, bool bClass);
  void EnsureAvailable(ULONGLONG nBytes);
  void FillBuffer(size_t nNeeded);
  void CheckLoading() const;
  void CheckStoring() const;
  [[noreturn]] void ThrowArchive(int cause) const;

  CFile* m_pFile;
  UINT m_nMode;
  CString m_strFileName;
  UINT m_nObjectSchema = 0xFFFFFFFF;
  int m_nDepth = 0;
  int m_nUncaught = 0;
  // Buffer: storing keeps pending bytes; loading keeps read-ahead bytes
  // [m_nBufPos, m_buf.size()).
  std::unique_ptr<BYTE[]> m_buf;
  size_t m_nBufSize = 0;
  size_t m_nBufPos = 0;
  size_t m_nBufLen = 0;
  ULONGLONG m_nFileRemaining = 0;  // loading: bytes not yet fetched from the file
  std::unique_ptr<Maps> m_pMaps;
};

// Typed object pointers: storing any CObject-derived pointer, and loading
// one that is checked to be of T's class (badClass otherwise). The test is on
// pointer conversion so that pointers to incomplete types never match.
template <class T>
  requires(std::is_convertible_v<T*, CObject*> && !std::is_same_v<T, CObject>)
CArchive& operator<<(CArchive& ar, const T* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

template <class T>
  requires(std::is_convertible_v<T*, CObject*> && !std::is_same_v<T, CObject>)
CArchive& operator>>(CArchive& ar, T*& pOb) {
  pOb = static_cast<T*>(ar.ReadObject(T::GetThisClass()));
  return ar;
}
