// The path information record of a wire-EDM contour.
#include "wedm/geometry/PathInfo.h"

#include "core/CArchive.h"
#include "wedm/geometry/Geometry.h"

namespace wedm {

IMPLEMENT_SERIAL(CPathInfo, CObject, 0)

CPathInfo& CPathInfo::operator=(const CPathInfo& other) {
  m_nFlags = other.m_nFlags;
  m_nReserved = other.m_nReserved;
  m_nContourNumber = other.m_nContourNumber;
  m_dZ = other.m_dZ;
  m_pContour = other.m_pContour;
  m_nState = other.m_nState;
  m_ptPilot = other.m_ptPilot;
  m_ptFirst = other.m_ptFirst;
  m_ptDatum = other.m_ptDatum;
  m_strName = other.m_strName;
  return *this;
}

void CPathInfo::Reset() {
  m_dZ = 1e32;
  m_nFlags = 0;
  m_nReserved = 0;
  m_nContourNumber = -1;
  m_pContour = nullptr;
  m_nState = 0;
  m_strName.Empty();
}

void CPathInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << uint32_t{0} << m_nFlags << static_cast<int32_t>(m_nReserved)
       << static_cast<int32_t>(m_nContourNumber) << m_dZ;
    ar.WriteObject(m_pContour);
    ar << static_cast<int32_t>(m_nState) << m_strName << static_cast<int32_t>(m_nReserved);
    m_ptPilot.Serialize(ar);
    m_ptFirst.Serialize(ar);
    m_ptDatum.Serialize(ar);
    return;
  }
  // Read aside: a record cut short leaves this one as it was.
  uint32_t version = 0, flags = 0;
  int32_t reserved = 0, number = 0, state = 0;
  double z = 0.0;
  CString name;
  C3dPoint pilot, first, datum;
  ar >> version >> flags >> reserved >> number >> z;
  // The contour is written after the document's contours, so it reads as a
  // reference to one of them; it is found again by name. A contour stored
  // with the record itself is deleted again.
  ar.ReadObjectAndDrop(RUNTIME_CLASS(CGeometry));
  ar >> state >> name >> reserved;
  pilot.Serialize(ar);
  first.Serialize(ar);
  datum.Serialize(ar);
  m_nFlags = flags;
  m_nReserved = reserved;
  m_nContourNumber = number;
  m_dZ = z;
  m_pContour = nullptr;
  m_nState = state;
  m_strName = name;
  m_ptPilot = pilot;
  m_ptFirst = first;
  m_ptDatum = datum;
}

}  // namespace wedm
