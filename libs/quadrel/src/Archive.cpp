// The archive form of the geometry values, one layout for every program of
// the suite (all little-endian, as CArchive writes them):
//   point   x, y, z                         3 doubles
//   line    start, end                      2 points
//   arc     direction (int32: 1 clockwise, 2 anticlockwise), radius
//           (double), start, centre, end
//   Bézier  start, control 1, control 2, end  4 points
//   rect    low corner, high corner         2 points
//   note    point, text (archive string)
// Values stored as objects carry their class tag first (schema 0). A read
// fills locals and assigns only when the whole record was read, so a failed
// read leaves the value as it was.
#include <initializer_list>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "quadrel/Quadrel.h"

IMPLEMENT_SERIAL(C3dPoint, C3dBase, 0)
IMPLEMENT_SERIAL(C3dLine, C3dBase, 0)
IMPLEMENT_SERIAL(C3dArc, C3dBase, 0)
IMPLEMENT_SERIAL(C3dBezier, C3dBase, 0)
IMPLEMENT_SERIAL(C3dRect, C3dBase, 0)
IMPLEMENT_SERIAL(C3dNote, C3dBase, 0)

void RegisterQuadrelClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(C3dBase), RUNTIME_CLASS(C3dPoint), RUNTIME_CLASS(C3dLine),
                           RUNTIME_CLASS(C3dArc), RUNTIME_CLASS(C3dBezier), RUNTIME_CLASS(C3dRect),
                           RUNTIME_CLASS(C3dNote)});
}

static void StorePoints(CArchive& ar, std::initializer_list<const C3dPoint*> points) {
  for (const C3dPoint* p : points) ar << p->x << p->y << p->z;
}

static void LoadPoints(CArchive& ar, std::initializer_list<C3dPoint*> points) {
  for (C3dPoint* p : points) {
    double x, y, z;
    ar >> x >> y >> z;
    p->SetXYZ(x, y, z);
  }
}

void C3dPoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StorePoints(ar, {this});
    return;
  }
  C3dPoint p;
  LoadPoints(ar, {&p});
  *this = p;
}

void C3dLine::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StorePoints(ar, {&start, &end});
    return;
  }
  C3dPoint s, e;
  LoadPoints(ar, {&s, &e});
  start = s;
  end = e;
  Angles();
}

void C3dArc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(dir) << radius;
    StorePoints(ar, {&start, &centre, &end});
    return;
  }
  int32_t d;
  double r;
  C3dPoint s, c, e;
  ar >> d >> r;
  LoadPoints(ar, {&s, &c, &e});
  // Only the two directions exist; anything else is a damaged record.
  if (d != quadrel::kArcCW && d != quadrel::kArcCCW)
    AfxThrowArchiveException(CArchiveException::genericException, ar.GetFileName());
  dir = d;
  radius = r;
  start = s;
  centre = c;
  end = e;
}

void C3dBezier::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StorePoints(ar, {&start, &ctrl1, &ctrl2, &end});
    return;
  }
  C3dPoint s, c1, c2, e;
  LoadPoints(ar, {&s, &c1, &c2, &e});
  *this = C3dBezier(s, c1, c2, e);
}

void C3dRect::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StorePoints(ar, {&low, &high});
    return;
  }
  C3dPoint l, h;
  LoadPoints(ar, {&l, &h});
  low = l;
  high = h;
}

void C3dNote::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StorePoints(ar, {&point});
    ar << text;
    return;
  }
  C3dPoint p;
  LoadPoints(ar, {&p});
  CString t;
  ar >> t;
  point = p;
  text = t;
}
