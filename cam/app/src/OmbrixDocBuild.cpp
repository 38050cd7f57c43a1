// The document's geometry builder: named contours, profiles and patterns
// made from the span-data objects of plug-ins and scripts, and the point
// and length conversions of automation arguments.
#include <new>

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"

namespace {
constexpr double kMillimetresPerInch = 25.4;
}

// Lengths are held in millimetres, so in an inch document (m_nUnits 1) a script's 2.0 becomes
// 50.8. Once m_bExternalCommandUsed is set, the value passes through unchanged.
double COmbrixDoc::AutomationLength(double value) const {
  return m_nUnits == 1 && !m_bExternalCommandUsed ? value * kMillimetresPerInch : value;
}

C3dPoint COmbrixDoc::AutomationPoint(const C3dPoint& point) const {
  return C3dPoint(AutomationLength(point.x), AutomationLength(point.y), AutomationLength(point.z));
}

BOOL COmbrixDoc::GetAutomationPoint(IDispatch* object, C3dPoint& point) {
  // dynamic_cast turns both a foreign object and one of another class into null, so one test
  // covers them; point is then left untouched.
  const auto* source = dynamic_cast<COmbrixOlePoint*>(CCmdTarget::FromIDispatch(object));
  if (!source) {
    m_nAutomationError = SPANDATA_ERR_NOT_OBJECT;
    return FALSE;
  }
  point = AutomationPoint(C3dPoint(source->x, source->y, source->z));
  return TRUE;
}

HRESULT COmbrixDoc::Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result, EXCEPINFO* info) {
  // Clearing before the dispatch ties m_nAutomationError to the call in progress rather than to an
  // earlier one.
  ClearAutomationError();
  return CDocument::Invoke(id, flags, args, result, info);
}

// The error code is cleared first: a failure earlier in the document's life
// must not make every later build report FALSE.
BOOL COmbrixDoc::BuildGeometry(const C3dPoint& origin, IDispatch* spanData, const char* name, double workSurface,
                               double depth, int kind) {
  ClearAutomationError();
  CGeometry* geometry = FindGeometry(name, kind);
  if (geometry) {
    // An existing geometry of that name and kind is refilled in place, so pointers to it stay
    // valid. Its old spans are gone from here on, even if a later check returns FALSE.
    geometry->RemoveAllSpans();
  } else {
    try {
      geometry = new CGeometry;
    } catch (const std::bad_alloc&) {
      m_nAutomationError = SPANDATA_ERR_NO_MEMORY;
      return FALSE;
    }
    AddGeometry(geometry);
  }
  geometry->m_strName = name ? name : "";
  geometry->m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  geometry->m_dWorkSurface = workSurface;
  geometry->m_dDepth = depth;
  geometry->m_nType = kind;
  SetModifiedFlag();

  CCmdTarget* target = CCmdTarget::FromIDispatch(spanData);
  if (!target) {
    m_nAutomationError = SPANDATA_ERR_NOT_OURS;
    return FALSE;
  }
  auto* spans = dynamic_cast<COmbrixOleSpanData*>(target);
  if (!spans) {
    m_nAutomationError = SPANDATA_ERR_NOT_OBJECT;
    RemoveGeometryObject(geometry);
    return FALSE;
  }
  // Only contours and profiles get their pieces sorted; other kinds keep the order in which they
  // were given.
  if (kind == CGeometry::kContour || kind == CGeometry::kProfile) spans->SortPieces(true);
  if (spans->GetCount() == 0) {
    m_nAutomationError = SPANDATA_ERR_EMPTY;
    return FALSE;
  }
  // Converting 1.0 yields the bare factor, 25.4 or 1, for FillGeometry to use.
  const double scale = AutomationLength(1.0);
  m_nAutomationError = static_cast<SHORT>(spans->FillGeometry(*geometry, origin, scale));
  return m_nAutomationError == 0 ? TRUE : FALSE;
}
