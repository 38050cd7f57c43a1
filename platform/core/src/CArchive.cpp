#include "core/CArchive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Highest number the counter may reach; beyond it the tags would be ambiguous.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Longest class name a file may name; the suite's names are far shorter.
constexpr WORD kMaxClassName = 255;
// A string or array longer than this is taken as damage when the file
// cannot tell how much it still holds.
constexpr ULONGLONG kMaxStringBytes = 1ull << 30;
constexpr ULONGLONG kUnknown = ULLONG_MAX;

}  // namespace

struct CArchive::Maps {
  // Storing: class descriptors and objects already written, with their number.
  std::unordered_map<const void*, DWORD> stored;
  DWORD nextIndex = 1;
  // Loading: by number; a class entry has pClass set, an object entry pOb
  // (null when the object's read failed). Entry 0 is the null object.
  struct Entry {
    const CRuntimeClass* pClass;
    CObject* pOb;
    UINT schema;
    bool bLoading = false;  // its Serialize is running: it is an ancestor of what is read now
    bool bOwned = false;    // an owning list has taken it
  };
  std::vector<Entry> loaded{Entry{nullptr, nullptr, 0}};
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile),
      m_nMode(nMode),
      m_nUncaught(std::uncaught_exceptions()),
      m_pMaps(std::make_unique<Maps>()) {
  m_nBufSize = nBufSize >= 512 ? static_cast<size_t>(nBufSize) : 4096;
  m_buf = std::make_unique<BYTE[]>(m_nBufSize);
  if (m_pFile) m_strFileName = m_pFile->GetFilePath();
  if (IsLoading() && m_pFile) {
    try {
      const ULONGLONG len = m_pFile->GetLength();
      const ULONGLONG pos = m_pFile->GetPosition();
      m_nFileRemaining = len > pos ? len - pos : 0;
    } catch (const CException&) {
      m_nFileRemaining = kUnknown;
    }
  }
}

CArchive::~CArchive() {
  if (!m_pFile || IsLoading() || (m_nMode & bNoFlushOnDelete)) return;
  // Not while an exception unwinds: a half-written archive must not look
  // finished.
  if (std::uncaught_exceptions() != m_nUncaught) return;
  try {
    Flush();
  } catch (...) {
  }
}

void CArchive::ThrowArchive(int cause) const { throw CArchiveException(cause, m_strFileName); }

void CArchive::CheckLoading() const {
  if (!m_pFile) ThrowArchive(CArchiveException::genericException);
  if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
  if (!m_pFile) ThrowArchive(CArchiveException::genericException);
  if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
}

// ----------------------------------------------------------------------------
// Buffer

void CArchive::Flush() {
  if (!m_pFile || IsLoading()) return;
  if (m_nBufLen > 0) {
    const auto n = static_cast<UINT>(m_nBufLen);
    m_nBufLen = 0;
    m_pFile->Write(m_buf.get(), n);
  }
}

void CArchive::Close() {
  if (!m_pFile) return;
  if (IsStoring()) {
    Flush();
  } else if (m_nBufLen > m_nBufPos) {
    const auto ahead = static_cast<LONGLONG>(m_nBufLen - m_nBufPos);
    try {
      m_pFile->Seek(-ahead, CFile::current);
    } catch (const CException&) {
      // A file that cannot seek back keeps its position.
    }
  }
  Abort();
}

void CArchive::Abort() {
  m_pFile = nullptr;
  m_nBufPos = m_nBufLen = 0;
}

ULONGLONG CArchive::GetBytesRemaining() const {
  const ULONGLONG inBuffer = m_nBufLen - m_nBufPos;
  if (m_nFileRemaining == kUnknown) return kUnknown;
  return inBuffer + m_nFileRemaining;
}

void CArchive::EnsureAvailable(ULONGLONG nBytes) {
  if (nBytes > GetBytesRemaining()) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::FillBuffer(size_t nNeeded) {
  if (m_nBufPos > 0) {
    std::memmove(m_buf.get(), m_buf.get() + m_nBufPos, m_nBufLen - m_nBufPos);
    m_nBufLen -= m_nBufPos;
    m_nBufPos = 0;
  }
  while (m_nBufLen < nNeeded) {
    const UINT n = m_pFile->Read(m_buf.get() + m_nBufLen, static_cast<UINT>(m_nBufSize - m_nBufLen));
    if (n == 0) break;
    m_nBufLen += n;
    if (m_nFileRemaining != kUnknown) m_nFileRemaining -= std::min<ULONGLONG>(n, m_nFileRemaining);
  }
  if (m_nBufLen < nNeeded) ThrowArchive(CArchiveException::endOfFile);
}

CArchive& CArchive::PutLE(uint64_t v, int nBytes) {
  CheckStoring();
  if (m_nBufSize - m_nBufLen < static_cast<size_t>(nBytes)) Flush();
  BYTE* p = m_buf.get() + m_nBufLen;
  for (int i = 0; i < nBytes; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
  m_nBufLen += static_cast<size_t>(nBytes);
  return *this;
}

uint64_t CArchive::GetLE(int nBytes) {
  CheckLoading();
  if (m_nBufLen - m_nBufPos < static_cast<size_t>(nBytes)) FillBuffer(static_cast<size_t>(nBytes));
  const BYTE* p = m_buf.get() + m_nBufPos;
  uint64_t v = 0;
  for (int i = 0; i < nBytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  m_nBufPos += static_cast<size_t>(nBytes);
  return v;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  auto* out = static_cast<BYTE*>(lpBuf);
  const size_t fromBuffer = std::min<size_t>(nMax, m_nBufLen - m_nBufPos);
  std::memcpy(out, m_buf.get() + m_nBufPos, fromBuffer);
  m_nBufPos += fromBuffer;
  UINT done = static_cast<UINT>(fromBuffer);
  if (done < nMax) {
    const UINT n = m_pFile->Read(out + done, nMax - done);
    if (m_nFileRemaining != kUnknown) m_nFileRemaining -= std::min<ULONGLONG>(n, m_nFileRemaining);
    done += n;
  }
  return done;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount) {
  EnsureAvailable(nCount);
  if (Read(lpBuf, nCount) != nCount) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nCount) {
  CheckStoring();
  if (m_nBufSize - m_nBufLen >= nCount) {
    std::memcpy(m_buf.get() + m_nBufLen, lpBuf, nCount);
    m_nBufLen += nCount;
    return;
  }
  Flush();
  m_pFile->Write(lpBuf, nCount);
}

CArchive& CArchive::operator<<(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return PutLE(bits, 4);
}

CArchive& CArchive::operator<<(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return PutLE(bits, 8);
}

CArchive& CArchive::operator>>(float& f) {
  const auto bits = static_cast<uint32_t>(GetLE(4));
  std::memcpy(&f, &bits, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  const uint64_t bits = GetLE(8);
  std::memcpy(&d, &bits, sizeof d);
  return *this;
}

CArchive& CArchive::operator>>(CTime& t) {
  t = CTime(static_cast<int64_t>(GetLE(8)));
  return *this;
}

// ----------------------------------------------------------------------------
// Counts and strings

void CArchive::WriteCount(DWORD dwCount) {
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
  } else {
    *this << static_cast<WORD>(0xFFFF) << dwCount;
  }
}

DWORD CArchive::ReadCount(UINT nMinElementBytes) {
  WORD w;
  *this >> w;
  DWORD n = w;
  if (w == 0xFFFF) *this >> n;
  const ULONGLONG bytes = static_cast<ULONGLONG>(n) * std::max<UINT>(nMinElementBytes, 1);
  // A file that cannot tell its length still gets a bound.
  if (GetBytesRemaining() == kUnknown && bytes > kMaxStringBytes) ThrowArchive(CArchiveException::genericException);
  EnsureAvailable(static_cast<ULONGLONG>(n) * nMinElementBytes);
  return n;
}

void CArchive::WriteString(const CString& s) {
  const std::string bytes = codepage::ToAnsi(s.str());
  const size_t n = bytes.size();
  if (n < 255) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else if (n < 0xFFFFFFFF) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
  } else {
    ThrowArchive(CArchiveException::genericException);
  }
  Write(bytes.data(), static_cast<UINT>(n));
}

CString CArchive::ReadString() {
  // The prefix: one byte n < 0xFF; else 0xFF and a WORD n < 0xFFFF; else
  // 0xFF, 0xFFFF and a DWORD n < 0xFFFFFFFF; else a 64-bit n after that.
  // The WORD 0xFFFE after the first 0xFF announces UTF-16 units, counted by
  // a prefix of the same form.
  bool wide = false;
  ULONGLONG n = 0;
  auto readPrefix = [&](bool* pWideMarker) {
    BYTE b;
    *this >> b;
    if (b < 0xFF) return ULONGLONG{b};
    WORD w;
    *this >> w;
    if (w == 0xFFFE && pWideMarker) {
      *pWideMarker = true;
      return ULONGLONG{0};
    }
    if (w < 0xFFFF) return ULONGLONG{w};
    DWORD dw;
    *this >> dw;
    if (dw < 0xFFFFFFFF) return ULONGLONG{dw};
    uint64_t qw;
    *this >> qw;
    return ULONGLONG{qw};
  };
  n = readPrefix(&wide);
  if (wide) n = readPrefix(nullptr);
  const ULONGLONG bytes = wide ? n * 2 : n;
  if (n > kMaxStringBytes || bytes > 0xFFFFFFFFull) {
    if (GetBytesRemaining() == kUnknown) ThrowArchive(CArchiveException::genericException);
    ThrowArchive(CArchiveException::endOfFile);
  }
  EnsureAvailable(bytes);
  if (!wide) {
    std::string raw(static_cast<size_t>(n), '\0');
    ReadExact(raw.data(), static_cast<UINT>(n));
    return CString(codepage::FromAnsi(raw));
  }
  std::u16string units(static_cast<size_t>(n), u'\0');
  for (auto& u : units) {
    WORD w;
    *this >> w;
    u = static_cast<char16_t>(w);
  }
  return CString(codepage::FromUtf16(units));
}

void CArchive::WriteFixedString(const CString& s, UINT nBytes) {
  if (nBytes == 0) return;
  std::string bytes = codepage::ToAnsi(s.str());
  bytes.resize(std::min<size_t>(bytes.size(), nBytes - 1));
  bytes.resize(nBytes, '\0');
  Write(bytes.data(), nBytes);
}

CString CArchive::ReadFixedString(UINT nBytes) {
  EnsureAvailable(nBytes);
  std::string bytes(nBytes, '\0');
  ReadExact(bytes.data(), nBytes);
  const size_t end = bytes.find('\0');
  if (end != std::string::npos) bytes.resize(end);
  return CString(codepage::FromAnsi(bytes));
}

// ----------------------------------------------------------------------------
// Objects

void CArchive::WriteTag(DWORD index, bool bClass) {
  if (index < kBigObjectTag) {
    *this << static_cast<WORD>(bClass ? (kClassTag | index) : index);
  } else {
    *this << kBigObjectTag << (bClass ? (kBigClassTag | index) : index);
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  if (!pClassRef || pClassRef->m_wSchema == 0xFFFF) ThrowArchive(CArchiveException::badClass);
  Maps& m = *m_pMaps;
  if (auto it = m.stored.find(pClassRef); it != m.stored.end()) {
    WriteTag(it->second, true);
    return;
  }
  if (m.nextIndex > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  const size_t len = std::strlen(pClassRef->m_lpszClassName);
  *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema) << static_cast<WORD>(len);
  Write(pClassRef->m_lpszClassName, static_cast<UINT>(len));
  m.stored.emplace(pClassRef, m.nextIndex++);
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (!pOb) {
    *this << kNullTag;
    return;
  }
  Maps& m = *m_pMaps;
  if (auto it = m.stored.find(pOb); it != m.stored.end()) {
    WriteTag(it->second, false);
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  if (m.nextIndex > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  m.stored.emplace(pOb, m.nextIndex++);
  const_cast<CObject*>(pOb)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadTag(UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  if (wTag == kBigObjectTag) {
    *this >> obTag;
  } else {
    obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & 0x7FFF);
  }
  Maps& m = *m_pMaps;

  if (wTag == kNewClassTag) {
    WORD schema, nLen;
    *this >> schema >> nLen;
    if (nLen == 0 || nLen > kMaxClassName) ThrowArchive(CArchiveException::badClass);
    char name[kMaxClassName + 1];
    ReadExact(name, nLen);
    name[nLen] = '\0';
    if (std::strlen(name) != nLen) ThrowArchive(CArchiveException::badClass);
    const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
    if (!pClass || pClass->m_wSchema == 0xFFFF) ThrowArchive(CArchiveException::badClass);
    if (pClass->m_wSchema != schema) ThrowArchive(CArchiveException::badSchema);
    if (m.loaded.size() > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    m.loaded.push_back({pClass, nullptr, schema});
    *pSchema = schema;
    return pClass;
  }

  if (!(obTag & kBigClassTag)) {
    *pObTag = obTag;
    return nullptr;
  }
  const DWORD index = obTag & ~kBigClassTag;
  if (index == 0 || index >= m.loaded.size() || !m.loaded[index].pClass)
    ThrowArchive(CArchiveException::badIndex);
  *pSchema = m.loaded[index].schema;
  return m.loaded[index].pClass;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema) {
  UINT schema = 0;
  DWORD obTag = 0;
  const CRuntimeClass* pClass = ReadTag(&schema, &obTag);
  if (!pClass) ThrowArchive(CArchiveException::badIndex);
  if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) ThrowArchive(CArchiveException::badClass);
  if (pSchema) *pSchema = schema;
  return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  size_t index = 0;
  return ReadObjectEntry(pClassRefRequested, &index);
}

void CArchive::ReadObjectAndDrop(const CRuntimeClass* pClassRefRequested) {
  CheckLoading();
  const size_t mark = m_pMaps->loaded.size();
  size_t index = 0;
  CObject* pOb = ReadObjectEntry(pClassRefRequested, &index);
  if (!pOb || index < mark) return;  // null, or an object read before
  // Everything numbered from the mark on was read as part of it: its owned
  // children go with it, and nothing may refer to any of them afterwards.
  for (size_t i = mark; i < m_pMaps->loaded.size(); ++i) m_pMaps->loaded[i].pOb = nullptr;
  delete pOb;
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* pClassRefRequested) {
  size_t index = 0;
  CObject* pOb = ReadObjectEntry(pClassRefRequested, &index);
  if (!pOb) ThrowArchive(CArchiveException::badClass);
  // An owner takes only a finished object that no other owner holds: a
  // repeat would be deleted twice, and an object still being read is the
  // owner itself or one of its ancestors.
  Maps::Entry& entry = m_pMaps->loaded[index];
  if (entry.bOwned || entry.bLoading) ThrowArchive(CArchiveException::badIndex);
  entry.bOwned = true;
  return pOb;
}

CObject* CArchive::ReadObjectEntry(const CRuntimeClass* pClassRefRequested, size_t* pIndex) {
  CheckLoading();
  UINT schema = 0;
  DWORD obTag = 0;
  const CRuntimeClass* pClass = ReadTag(&schema, &obTag);
  Maps& m = *m_pMaps;

  if (!pClass) {
    if (obTag == 0) return nullptr;
    if (obTag >= m.loaded.size() || m.loaded[obTag].pClass || !m.loaded[obTag].pOb)
      ThrowArchive(CArchiveException::badIndex);
    CObject* pOb = m.loaded[obTag].pOb;
    if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) ThrowArchive(CArchiveException::badClass);
    *pIndex = obTag;
    return pOb;
  }

  if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) ThrowArchive(CArchiveException::badClass);
  // Objects inside objects: a damaged file could nest them until the stack
  // runs out.
  if (m_nDepth >= kMaxObjectDepth) ThrowArchive(CArchiveException::badIndex);
  if (m.loaded.size() > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);

  CObject* pOb = nullptr;
  try {
    pOb = pClass->CreateObject();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (!pOb) ThrowArchive(CArchiveException::badClass);

  const size_t index = m.loaded.size();
  m.loaded.push_back({nullptr, pOb, schema, true});
  const UINT savedSchema = m_nObjectSchema;
  m_nObjectSchema = schema;
  ++m_nDepth;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    // The object is not handed out; later references to it are bad indexes.
    m_pMaps->loaded[index].pOb = nullptr;
    delete pOb;
    throw;
  }
  --m_nDepth;
  m_nObjectSchema = savedSchema;
  // The map may have grown while the object read its own.
  m_pMaps->loaded[index].bLoading = false;
  *pIndex = index;
  return pOb;
}
