/*
 * Keeps a dash pattern as running positions and turns it back into signed lengths, text, XML or an
 * archive record. SetPattern() builds m_positions, where the size of an entry is the distance from
 * the pattern's start to the end of that element and a minus sign marks a gap. GetElements()
 * undoes this, and the listing, the picture and GetPattern() read their lengths through it.
 */
#include "display/CLineType.h"

#include <algorithm>
#include <cmath>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "sornex/XMLio.h"

IMPLEMENT_SERIAL(CLineType, CObject, 1)

CLineType::CLineType() : m_strName("NoName"), m_strPatternName("Solid") {}

CLineType::CLineType(const CLineType& other)
    : CObject(),
      m_strName(other.m_strName),
      m_strPatternName(other.m_strPatternName),
      m_nFlags(other.m_nFlags),
      m_nCount(other.m_nCount),
      m_dPeriod(other.m_dPeriod),
      m_positions(other.m_positions) {}

// Lengths 2, -1, 3 are stored as 2, -3, 6 with a period of 6. Differences of the absolute
// positions give back 2, 1, 3, and the sign of the entry itself restores the gap. m_positions must
// hold at least m_nCount entries.
std::vector<double> CLineType::GetElements() const {
  std::vector<double> lengths(static_cast<size_t>(m_nCount));
  for (size_t i = 0; i < lengths.size(); ++i) {
    const double c = m_positions[i];
    const double length = std::abs(c) - (i == 0 ? 0.0 : std::abs(m_positions[i - 1]));
    lengths[i] = c < 0 ? -length : length;
  }
  return lengths;
}

// With bFill false or lengths null this just reports the count, so a caller can size its buffer,
// which must then hold m_nCount doubles. A solid line gives 0 and leaves the buffer alone.
int CLineType::GetPattern(BOOL bFill, double* lengths) const {
  if (IsSolid()) return 0;
  if (bFill && lengths) {
    const std::vector<double> elements = GetElements();
    std::copy(elements.begin(), elements.end(), lengths);
  }
  return m_nCount;
}

CString CLineType::GetPatternImage() const {
  CString image;
  for (double length : GetElements()) {
    const double a = std::abs(length);
    double whole = std::floor(a);
    // Fractions above 0.49 round up: 2.5 draws three characters, 2.4 draws two, and 0.2 still gets
    // one through the clamp.
    if (a - whole > 0.49) whole += 1;
    // A huge element is not a picture: it stops at a length a line can hold.
    const int count = static_cast<int>(std::clamp(whole, 1.0, 1000.0));
    image += CString(length >= 0 ? '_' : ' ', count);
  }
  return image;
}

CString CLineType::GetListing(int indent) const {
  CString text(' ', indent > 0 ? indent : 0);
  text.AppendFormat("Linetype %24s ( %s )\n", m_strName.GetString(), m_strPatternName.GetString());
  if (m_nCount <= 0) return text;
  text += CString(' ', (indent > 0 ? indent : 0) + 2);
  const std::vector<double> lengths = GetElements();
  for (size_t i = 0; i < lengths.size(); ++i)
    text.AppendFormat("%8.4f%s", lengths[i], i + 1 == lengths.size() ? "\n" : " ");
  return text;
}

void CLineType::WriteListing(CStdioFile& file, int indent) const { file.WriteString(GetListing(indent)); }

void CLineType::ExportXML(XML* doc, XMLElement* element) const {
  XMLio::NewVariable(doc, element, "NAME", m_strName.GetString(), 0);
  XMLio::NewVariable(doc, element, "DESCRIBE", m_strPatternName.GetString(), 0);
  XMLio::NewVariable(doc, element, "IMAGE", GetPatternImage().GetString(), 0);
}

void CLineType::SetPattern(int nCount, const double* lengths) {
  // The line counts as solid until a negative length clears the flag below, so an empty pattern
  // stays solid.
  m_nFlags |= LT_SOLID;
  m_nCount = nCount > 0 && lengths ? nCount : 0;
  m_positions.assign(static_cast<size_t>(m_nCount), 0.0);
  m_dPeriod = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const double length = lengths[i];
    m_dPeriod += std::abs(length);
    m_positions[static_cast<size_t>(i)] = m_dPeriod;
    if (length < 0) {
      m_positions[static_cast<size_t>(i)] = -m_dPeriod;
      m_nFlags &= ~LT_SOLID;
    }
  }
  m_nFlags |= LT_SET;
}

void CLineType::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << m_strName << m_strPatternName << static_cast<int32_t>(m_nFlags)
       << static_cast<int32_t>(m_nCount) << m_dPeriod;
    ar.WriteCount(static_cast<DWORD>(m_positions.size()));
    for (double d : m_positions) ar << d;
    return;
  }
  // The record is read into locals and checked first, so a rejected one leaves this object as it
  // was.
  int32_t unused = 0, flags = 0, count = 0;
  CString name, patternName;
  double period = 0;
  ar >> unused >> name >> patternName >> flags >> count >> period;
  const DWORD n = ar.ReadCount(sizeof(double));
  std::vector<double> positions(n);
  for (double& d : positions) ar >> d;
  // A pattern that would walk outside its array, or whose dashes could not
  // be walked, is a damaged record.
  bool valid = count >= 0 && static_cast<DWORD>(count) <= n;
  if (valid && (flags & LT_SOLID) == 0) {
    valid = std::isfinite(period) && period > 0;
    for (int i = 0; valid && i < count; ++i) valid = std::isfinite(positions[static_cast<size_t>(i)]);
  }
  if (!valid) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  m_strName = name;
  m_strPatternName = patternName;
  m_nFlags = flags;
  m_nCount = count;
  m_dPeriod = period;
  m_positions = std::move(positions);
}

void RegisterDisplayClasses() { CRuntimeClass::Register(RUNTIME_CLASS(CLineType)); }
