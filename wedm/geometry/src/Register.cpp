// The archived classes and the texts of the wire-EDM geometry.
#include <stdexcept>
#include <string>

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/C3dRect.h"
#include "wedm/geometry/GeoHeader.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/PathInfo.h"

namespace wedm {

namespace {

// The same ids as texts of the CAM program: each program loads its own table.
constexpr const char kMessages[] = R"msg(33472 "%1 (XY plane)"
33473 "%1 (UV plane)"
33474 "%1 (Unused)"
33475 "%1"
)msg";

}  // namespace

void RegisterWireGeometryClasses() {
  static const CRuntimeClass* const kClasses[] = {
      RUNTIME_CLASS(CGeometry), RUNTIME_CLASS(CGeoHeader), RUNTIME_CLASS(C3dPoint),
      RUNTIME_CLASS(C3dLine),   RUNTIME_CLASS(C3dArc),     RUNTIME_CLASS(C3dBezier),
      RUNTIME_CLASS(C3dRect),   RUNTIME_CLASS(C3dNote),    RUNTIME_CLASS(CPathInfo),
  };
  for (const CRuntimeClass* cls : kClasses) {
    if (!CRuntimeClass::Register(cls))
      throw std::logic_error(std::string("class name already taken by another class: ") +
                             cls->m_lpszClassName);
  }
  static const bool texts = static_cast<bool>(AppStringTable().AddResource(kMessages));
  if (!texts) throw std::logic_error("wire-EDM geometry texts");
}

}  // namespace wedm
