#include "camapp/Version4x.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <new>

#include "ImportGuard.h"
#include "camapp/OmbrixDoc.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "norvat/Folder.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Geometry.h"

namespace {

constexpr int kTypeByte = 71;
constexpr int kUnitsByte = 68;
constexpr int kMillimetres = 3;
constexpr int kGroupByte = 70;

double Real(const CVersion4x::CRecord& r, int offset) {
  const uint32_t bits = static_cast<uint32_t>(r[offset]) | (static_cast<uint32_t>(r[offset + 1]) << 8) |
                        (static_cast<uint32_t>(r[offset + 2]) << 16) | (static_cast<uint32_t>(r[offset + 3]) << 24);
  return std::bit_cast<float>(bits);
}

int32_t Int32(const CVersion4x::CRecord& r, int offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(r[offset]) | (static_cast<uint32_t>(r[offset + 1]) << 8) |
                              (static_cast<uint32_t>(r[offset + 2]) << 16) |
                              (static_cast<uint32_t>(r[offset + 3]) << 24));
}

C3dPoint PointAt(const CVersion4x::CRecord& r, int xOffset, int yOffset) {
  return C3dPoint(Real(r, xOffset), Real(r, yOffset), 0.0);
}

}  // namespace

int CVersion4x::Open(int mode, COmbrixDoc* doc, const char* path) {
  m_nMode = mode;
  m_pDoc = doc;
  m_strPath = path ? path : "";
  m_pGeometry = nullptr;
  m_nState = 0;
  m_bHeaderSeen = false;
  m_bInch = FALSE;
  m_dDrawingScale = 1.0;
  return 1;
}

CString CVersion4x::GetFileTitle() const { return CFolder::GetName(m_strPath.GetString()); }

void CVersion4x::SetError(UINT id, const char* fileName) {
  if (!m_pDoc) return;
  m_pDoc->m_nDeferredErrorId = id;
  m_pDoc->m_strDeferredError = fileName ? fileName : "";
}

CString CVersion4x::GetRecordName(const CRecord& record) {
  static constexpr int kOrder[8] = {69, 68, 66, 67, 64, 65, 62, 63};
  std::string name;
  for (int offset : kOrder) {
    const char c = static_cast<char>(record[offset]);
    if (c == '\0') break;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return CString(name);
}

int CVersion4x::ImportGeometry() {
  if (!m_pDoc) return 0;
  // The entity section, kept in memory between the two passes.
  std::vector<CRecord> entities;
  try {
    CFile file;
    CFileException error;
    if (!file.Open(m_strPath.GetString(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
      SetError(FileExceptionMessageId(error.m_cause), m_strPath.GetString());
      return 0;
    }
    int headers = 0;
    int64_t index = 0;
    int32_t count = 0;
    CRecord record{};
    while (file.Read(record.data(), kRecordSize) == kRecordSize) {
      const int type = record[kTypeByte];
      if (type == kSectionHeader) {
        ++headers;
        if (headers == 3) break;
        if (headers == 1) {
          m_bInch = record[kUnitsByte] != kMillimetres;
          m_dDrawingScale = Real(record, 44);
          count = Int32(record, 56);
          m_bHeaderSeen = true;
          index = 0;
        }
      }
      if (headers == 1 && index < count && type >= 1 && type <= kSectionHeader) entities.push_back(record);
      ++index;
    }
  } catch (const CFileException& e) {
    SetError(FileExceptionMessageId(e.m_cause), m_strPath.GetString());
    return 0;
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
    return 0;
  }
  for (const CRecord& record : entities) ProcessRecord(record);
  if (m_bHeaderSeen) {
    m_pDoc->m_nUnits = m_bInch ? 1 : 0;
    m_pDoc->m_dDrawingScale = m_dDrawingScale;
  }
  return 1;
}

void CVersion4x::ProcessRecord(const CRecord& record) {
  switch (record[kTypeByte]) {
    case kPatternHeader: BeginPattern(record); break;
    case kContourHeader: BeginContour(record); break;
    case kProfileHeader: BeginProfile(record); break;
    case kPoint: AddPoint(record); break;
    case kLine: AddLine(record); break;
    case kArc: AddArc(record); break;
    case kEndOfGeometry:
      m_nState = 0;
      m_pGeometry = nullptr;
      break;
    default: break;
  }
}

void CVersion4x::BeginGeometry(const CRecord& record, int kind, bool levels) {
  m_pGeometry = nullptr;
  m_nState = 0;
  RunGuarded([&] {
    auto* geometry = new CGeometry;
    geometry->m_nType = kind;
    geometry->m_ptDatum = PointAt(record, 20, 16);
    geometry->m_dWorkSurface = levels ? Real(record, 40) : 0.0;
    geometry->m_dDepth = levels ? Real(record, 36) : 0.0;
    geometry->m_nGroup = record[kGroupByte];
    geometry->m_strName = GetRecordName(record);
    m_pDoc->AddGeometry(geometry);
    m_pGeometry = geometry;
    m_nState = kind == CGeometry::kPattern ? kPatternHeader : kContourHeader;
  });
}

void CVersion4x::BeginPattern(const CRecord& record) { BeginGeometry(record, CGeometry::kPattern, true); }
void CVersion4x::BeginContour(const CRecord& record) { BeginGeometry(record, CGeometry::kContour, true); }
void CVersion4x::BeginProfile(const CRecord& record) { BeginGeometry(record, CGeometry::kProfile, false); }

void CVersion4x::AddPoint(const CRecord& record) {
  if (m_nState != kPatternHeader || !m_pGeometry) return;
  RunGuarded([&] { m_pGeometry->AddTail(new C3dPoint(PointAt(record, 20, 16))); });
}

void CVersion4x::AddLine(const CRecord& record) {
  if (m_nState != kContourHeader || !m_pGeometry) return;
  RunGuarded([&] { m_pGeometry->AddTail(new C3dLine(PointAt(record, 32, 28), PointAt(record, 20, 16))); });
}

void CVersion4x::AddArc(const CRecord& record) {
  if (m_nState != kContourHeader || !m_pGeometry) return;
  const int direction = Real(record, 44) < 0.0 ? 2 : 1;
  RunGuarded([&] {
    m_pGeometry->AddTail(
        new C3dArc(direction, PointAt(record, 32, 28), PointAt(record, 8, 4), PointAt(record, 20, 16)));
  });
}
