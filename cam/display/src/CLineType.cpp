#include "display/CLineType.h"

#include <cmath>

#include "core/CArchive.h"
#include "core/Exceptions.h"

IMPLEMENT_SERIAL(CLineType, CObject, 1)

CLineType::CLineType() : m_strName("NoName"), m_strPatternName("Solid") {}

void CLineType::SetPattern(int nCount, const double* lengths) {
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
