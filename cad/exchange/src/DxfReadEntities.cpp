// Reading the entities of a DXF file: the entity loop of the ENTITIES
// section and of every BLOCK, and one reader per converted entity. Each
// reader takes its entity's groups up to the next 0-group, pushes that back,
// creates the drawing entities and hands them to the symbol being read or
// to the drawing. Entities that are not converted, or whose values cannot
// be drawn (coordinates out of range, an extrusion other than +Z or -Z),
// are listed in the report.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/NumericHelpers.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderSpline.h"
#include "cadmodel/VelderText.h"
#include "cadmodel/Viewport.h"
#include "core/OutOfMemory.h"
#include "toolpath/Affine.h"

namespace {

constexpr double kRadToDeg = 57.295779513082;
constexpr double kDegToRad = 0.017453292519943;
constexpr double kTwoPi = 6.283185307179586;
// Coordinates at or beyond this are a file's "undefined" marks.
constexpr double kLargest = 1e30;
// Ceiling for columns times rows of a single INSERT, since ReadInsert creates one symbol call per
// array cell. The comparison is strict, so an array of exactly 100000 cells is still built.
constexpr long long kMostInserts = 100000;

// The 40 entity names, in the order of their codes 1-40.
constexpr const char* kEntityNames[] = {
    "3DFACE", "3DLINE", "3DSOLID", "ACAD_PROXY_ENTITY", "ARC", "ATTDEF", "ATTRIB", "BODY",
    "BLOCK", "CIRCLE", "DIMENSION", "ELLIPSE", "ENDBLK", "ENDREP", "ENDSEC", "HATCH",
    "IMAGE", "INSERT", "LEADER", "LINE", "LWPOLYLINE", "MLINE", "MTEXT", "OLEFRAME",
    "OLE2FRAME", "POINT", "POLYLINE", "RAY", "REGION", "REPEAT", "SEQEND", "SHAPE",
    "SOLID", "SPLINE", "TEXT", "TOLERANCE", "TRACE", "VERTEX", "VIEWPORT", "XLINE"};

// The values are positions in kEntityNames plus one, because FindEntityCode returns index + 1:
// "LINE" stands at index 19 and kLine is 20. A name added or moved in one list must be added or
// moved in the other, or ReadEntity calls the wrong reader.
enum Entity : int {
  k3dFace = 1, k3dLine, k3dSolid, kProxy, kArc, kAttDef, kAttrib, kBody, kBlock, kCircle, kDimension, kEllipse,
  kEndBlk, kEndRep, kEndSec, kHatch, kImage, kInsert, kLeader, kLine, kLwPolyline, kMLine, kMText, kOleFrame,
  kOle2Frame, kPoint, kPolyline, kRay, kRegion, kRepeat, kSeqEnd, kShape, kSolid, kSpline, kText, kTolerance,
  kTrace, kVertex, kViewport, kXLine
};

// Entity names are plain ASCII: they are looked up upper-cased among the
// names of their first letter. A name with other characters takes the slow
// comparison that folds them as every name comparison does.
int FindEntityCode(const CString& name) {
  // Index by first letter, so that a lookup compares a handful of names instead of all 40. A row
  // holds at most seven codes, because its last byte must stay 0 to end the scans; the fullest
  // letters (A, E and S) have four names now.
  struct ByLetter {
    unsigned char codes[26][8] = {};  // codes of the names of each first letter, 0 ends
    ByLetter() {
      for (int i = 0; i < 40; ++i) {
        const char first = kEntityNames[i][0];
        // Names such as 3DFACE have no row: 'first - A' would index outside the table. They are
        // found by the separate loop over all names further down.
        if (first < 'A' || first > 'Z') continue;
        unsigned char* row = codes[first - 'A'];
        int n = 0;
        while (row[n]) ++n;
        row[n] = static_cast<unsigned char>(i + 1);
      }
    }
  };
  // Built once, on the first call, and only read afterwards.
  static const ByLetter table;
  // Also the size of the upper-casing buffer. A longer entity name added to kEntityNames needs a
  // larger value here, or it is rejected by the length test before any comparison.
  constexpr size_t kLongest = 17;  // "ACAD_PROXY_ENTITY"
  const std::string& s = name.str();
  char upper[kLongest];
  bool ascii = true;
  // Stops at the buffer's end, so a longer name is cut here and turned away below by its full
  // size. Example: "line" becomes "LINE", row L holds the codes 19, 20 and 21, and the comparison
  // with kEntityNames[19] returns 20.
  for (size_t i = 0; i < s.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    ascii = ascii && c < 0x80;
    upper[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (ascii) {
    // The empty test must come before key[0] is read. The result -1 sends ReadEntity to its
    // default case, where the entity is reported and passed over.
    if (s.empty() || s.size() > kLongest) return -1;
    const std::string_view key(upper, s.size());
    if (key[0] >= 'A' && key[0] <= 'Z') {
      for (const unsigned char* code = table.codes[key[0] - 'A']; *code; ++code)
        if (key == kEntityNames[*code - 1]) return *code;
      return -1;
    }
    // The names beginning with a digit.
    for (int i = 0; i < 40; ++i)
      if (key == kEntityNames[i]) return i + 1;
    return -1;
  }
  for (int i = 0; i < 40; ++i)
    if (name.CompareNoCase(kEntityNames[i]) == 0) return i + 1;
  return -1;
}

// The finite test rejects NaN and infinities, which a damaged number may produce; the magnitude
// test rejects the undefined marks. The point form requires all three members to pass, which lets
// readers pack unrelated numbers into a point and test them together.
bool Drawable(double v) { return std::isfinite(v) && std::fabs(v) < kLargest; }
bool Drawable(const C3dPoint& p) { return Drawable(p.x) && Drawable(p.y) && Drawable(p.z); }
// Exact comparison with no tolerance: only points with equal coordinates count as one, so a very
// short line or span is kept.
bool Same(const C3dPoint& a, const C3dPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Text angles go
// through it in tenths of a degree, so 45.25 degrees becomes 452.5 and then 453.
int RoundAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The text's alignment 1-9 from the DXF vertical alignment and justification.
int TextAlignment(int vertical, int horizontal, bool& fitted, bool& middle) {
  fitted = middle = false;
  // The result is a cell of a 3 x 3 grid numbered from the top left: 1-3 top, 4-6 middle, 7-9
  // bottom. A vertical code outside 0-3 falls back to the top left cell.
  if (vertical > 3 || vertical < 0) return 1;
  if (vertical == 0) {
    switch (horizontal) {
      case 0: return 7;
      case 1: return 8;
      case 2: return 9;
      // Codes 3 and 5 stretch the text between two points and code 4 centres it between them. The
      // flags tell the caller to derive the width factor with FittedWidth; they stay false for any
      // vertical code other than 0.
      case 3:
      case 5: fitted = true; return 7;
      case 4: middle = true; return 5;
      default: return horizontal > 5 ? 1 : 7;
    }
  }
  // The row gives the leftmost cell and the horizontal code moves right from it: vertical 2 with
  // horizontal 1 gives 4 + 1 = 5, the centre. Any horizontal code other than 0 and 1 ends in the
  // right column here.
  const int row = vertical == 1 ? 7 : vertical == 2 ? 4 : 1;
  if (horizontal == 0) return row;
  if (horizontal == 1) return row + 1;
  return row + 2;
}

}  // namespace

// What every reader collects besides its own groups.
struct CDXFio::EntityHead {
  // The readers fill this struct with a braced list in member order (layer, line type, colour,
  // extrusion, position), so reordering or inserting members changes what those lists set.
  CVelderLayer* layer = nullptr;
  CLineType* lineType = nullptr;
  // Stays at -1 when the entity brings no group 62.
  int colour = -1;
  double extrusion[3] = {0, 0, 1};
  // Taken when the reader starts, while the entity's 0-group is the current group. Report lines
  // written after all groups were read can thus still point to the start of the entity.
  ULONGLONG position = 0;
  // 1 when the extrusion is (0, 0, -1): the entity is mirrored in x.
  int Mirrored() const { return extrusion[2] < 0 ? 1 : 0; }
  // Accepts an extrusion along Z of any length, so (0, 0, -5) counts as -Z. Mirrored looks at the
  // sign of Z alone and therefore means something only once this test has passed.
  bool PlainExtrusion() const {
    return std::fabs(extrusion[0]) < 1e-9 && std::fabs(extrusion[1]) < 1e-9 && std::fabs(extrusion[2]) > 1e-9;
  }
};

// The format must take a string first and an int second, in that order. The position printed is
// the one of the group read last, unlike the lines that use EntityHead::position.
void CDXFio::ReportLine(const char* format, const char* name) {
  m_strReport.AppendFormat(format, name, static_cast<int>(m_nPosition));
}

void CDXFio::ReportSkipped(const char* name) {
  ReportLine("%s @ %d\r\n", name);
  ++m_nReportedCount;
}

// Group base, base + 10 or base + 20 as x, y or z of the point.
void CDXFio::PointGroup(int base, C3dPoint& point) {
  // The scale is applied here, so callers must not scale the point again. Any code other than base
  // and base + 10 lands in z: callers must let through just the three codes of the point. With
  // base 11, group 31 sets z.
  const double v = m_dValue * m_dScale;
  if (m_nGroupCode == base)
    point.x = v;
  else if (m_nGroupCode == base + 10)
    point.y = v;
  else
    point.z = v;
}

// An entity of the plane whose normal is (0, 0, -1): mirrored in x about
// the origin, at minus its Z.
void CDXFio::MirrorIntoPlane(CVelderData* entity, double z) {
  // Coordinates of such an entity are given in its own plane, where x runs the other way. A circle
  // centred at (10, 5) with Z 3 is meant at (-10, 5) with Z -3. Called before Deliver, while the
  // reader still owns the entity.
  CAffine mirror;
  mirror.Mirror(C3dPoint(0, 0, 0), 1);
  entity->Transform(&mirror);
  entity->SetZLevel(-z);
}

// Called from the default case of the readers, so a group the reader handles itself does not get
// here. Readers that draw without a line type catch group 6 first for that reason. False means the
// group is unknown here; the readers ignore it and go on.
bool CDXFio::CommonGroup(EntityHead& head) {
  switch (m_nGroupCode) {
    case 8: head.layer = FindLayer(m_strValue); return true;
    case 6: head.lineType = FindLineType(m_strValue); return true;
    case 62: head.colour = static_cast<int>(AciToColor(m_nShortValue)); return true;
    case 210: head.extrusion[0] = m_dValue; return true;
    case 220: head.extrusion[1] = m_dValue; return true;
    case 230: head.extrusion[2] = m_dValue; return true;
    default: return false;
  }
}

// False, with a report line, when the entity cannot be drawn.
bool CDXFio::Usable(const EntityHead& head, const char* name, const C3dPoint* points, int count) {
  // Tested first because Mirrored, which callers ask afterwards, relies on it. Readers whose
  // coordinates are world coordinates reset the extrusion to (0, 0, 1) before the call, so a
  // tilted extrusion does not cost them the entity.
  if (!head.PlainExtrusion()) {
    m_strReport.AppendFormat("%s @ %d: extrusion (%g, %g, %g) not converted\r\n", name,
                             static_cast<int>(head.position), head.extrusion[0], head.extrusion[1],
                             head.extrusion[2]);
    ++m_nReportedCount;
    return false;
  }
  // The points are triples of any values worth testing, not just positions: ReadArc passes
  // (radius, start, end) as one. The first bad value ends the loop, so an entity gets one report
  // line however many of its values are bad.
  for (int i = 0; i < count; ++i)
    if (!Drawable(points[i])) {
      m_strReport.AppendFormat("%s @ %d: coordinates out of range\r\n", name, static_cast<int>(head.position));
      ++m_nReportedCount;
      return false;
    }
  return true;
}

// Takes ownership in every case. The entity goes to the symbol while a BLOCK is being read,
// otherwise to the drawing; if the receiver refuses it, the unique_ptr deletes it. A caller may go
// on using its raw pointer only after true.
bool CDXFio::Deliver(CVelderData* entity) {
  if (!entity) return false;
  std::unique_ptr<CVelderData> owned(entity);
  if (m_pCurrentSymbol) {
    if (!static_cast<CVelderSymbol*>(m_pCurrentSymbol)->AddEntity(entity)) return false;
  } else if (!m_pDoc->AddEntity(entity)) {
    return false;
  }
  owned.release();
  return true;
}

// Passes over the groups of an entity that is not converted.
int CDXFio::PassEntity() {
  // The 0-group that starts the next entity is pushed back so that ReadEntities reads it as a new
  // name. Result 0 means the file ended before such a group came.
  while (ReadGroup())
    if (m_nGroupCode == 0) {
      PushBack();
      return 1;
    }
  return 0;
}

// Result 1 means the end of the block or section was found; that group is pushed back for the
// caller to read again. Result 0 means the file ended first. The readers use the same pair: 1 to
// go on, also when an entity was refused, and 0 when the groups ran out inside an entity.
int CDXFio::ReadEntities() {
  while (ReadGroup()) {
    // Groups with other codes are leftovers in front of the next entity name and are ignored.
    if (m_nGroupCode != 0) continue;
    ++m_nZeroGroups;
    const int code = FindEntityCode(m_strValue);
    if (code == kEndBlk) {
      ++m_nConvertedCount;
      PushBack();
      return 1;
    }
    if (code == kEndSec) {
      PushBack();
      return 1;
    }
    if (!ReadEntity(code)) return 0;
  }
  return 0;
}

int CDXFio::ReadEntity(int code) {
  // VERTEX and SEQEND have a meaning only after a POLYLINE that ReadPolyline accepted. After a
  // refused one, such as a mesh, none of these flags is set, and its vertices and SEQEND are
  // reported and passed over one by one.
  const bool open = m_bInsidePolyline || m_bSplineMode || m_bFittedMode;
  switch (code) {
    // The counter goes up before the reader runs, so it counts entities given to a reader,
    // including those the reader then refuses or drops.
    case k3dFace: ++m_nConvertedCount; return Read3dFace();
    case k3dLine: ++m_nConvertedCount; return ReadLine(1);
    case kLine: ++m_nConvertedCount; return ReadLine(0);
    case kArc: ++m_nConvertedCount; return ReadArc();
    case kCircle: ++m_nConvertedCount; return ReadCircle();
    case kDimension: ++m_nConvertedCount; return ReadDimension();
    case kEllipse: ++m_nConvertedCount; return ReadEllipse();
    case kInsert: ++m_nConvertedCount; return ReadInsert();
    case kLwPolyline: ++m_nConvertedCount; return ReadLwPolyline();
    case kMText: ++m_nConvertedCount; return ReadMText();
    case kPoint: ++m_nConvertedCount; return ReadPoint();
    case kPolyline: ++m_nConvertedCount; return ReadPolyline();
    case kSolid:
    case kTrace: ++m_nConvertedCount; return ReadSolid();
    case kText: ++m_nConvertedCount; return ReadText();
    case kSeqEnd:
      if (open) {
        ++m_nConvertedCount;
        return ReadSeqEnd();
      }
      break;
    case kVertex:
      if (open) {
        ++m_nConvertedCount;
        return ReadVertex();
      }
      break;
    case kAttDef: return ReadAttribute(1);
    case kAttrib: return ReadAttribute(0);
    case kHatch: return ReadHatch();
    case kLeader: return ReadLeader();
    case kViewport: return ReadViewport();
    case kSpline: ++m_nSplineCount; break;
    default: break;
  }
  // The name is still in m_strValue at this point. PassEntity reads further groups, so the report
  // has to come first.
  ReportSkipped(m_strValue);
  return PassEntity();
}

int CDXFio::ReadLine(int threeD) {
  EntityHead head{m_pImportLayer, m_pDefaultLineType, -1, {0, 0, 1}, m_nPosition};
  C3dPoint p[2];
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10: p[0].x = m_dValue * m_dScale; break;
      case 20: p[0].y = m_dValue * m_dScale; break;
      case 30: p[0].z = m_dValue * m_dScale; break;
      case 11: p[1].x = m_dValue * m_dScale; break;
      case 21: p[1].y = m_dValue * m_dScale; break;
      case 31: p[1].z = m_dValue * m_dScale; break;
      case 0: {
        PushBack();
        // Without this reset Usable would refuse a line that carries a tilted extrusion, though
        // its end points need no conversion.
        head.extrusion[0] = head.extrusion[1] = 0;  // a line lies in world co-ordinates
        head.extrusion[2] = 1;
        if (!Usable(head, threeD ? "3DLINE" : "LINE", p, 2)) return 1;
        // A LINE of no length is dropped without a report line; a 3DLINE with equal ends is kept.
        if (!threeD && Same(p[0], p[1])) return 1;
        auto* line = new CVelderLine(p[0], p[1]);
        line->SetAttributes(0, head.lineType, head.layer, head.colour);
        Deliver(line);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::Read3dFace() {
  EntityHead head{m_pImportLayer, m_pDefaultLineType, -1, {0, 0, 1}, m_nPosition};
  C3dPoint p[4];
  while (ReadGroup()) {
    const int c = m_nGroupCode;
    if (c >= 10 && c <= 13) {
      p[c - 10].x = m_dValue * m_dScale;
    } else if (c >= 20 && c <= 23) {
      p[c - 20].y = m_dValue * m_dScale;
    } else if (c >= 30 && c <= 33) {
      p[c - 30].z = m_dValue * m_dScale;
    } else if (c == 0) {
      PushBack();
      head.extrusion[0] = head.extrusion[1] = 0;
      head.extrusion[2] = 1;
      if (!Usable(head, "3DFACE", p, 4)) return 1;
      for (int i = 0; i < 4; ++i) {
        const C3dPoint& a = p[i];
        const C3dPoint& b = p[(i + 1) % 4];
        // A triangular face repeats a corner, for example the third as the fourth. The edge
        // between equal corners is skipped and three lines remain instead of four.
        if (Same(a, b)) continue;
        auto* line = new CVelderLine(a, b);
        line->SetAttributes(0, head.lineType, head.layer, head.colour);
        Deliver(line);
      }
      return 1;
    } else {
      CommonGroup(head);
    }
  }
  return 0;
}

int CDXFio::ReadSolid() {
  // A copy, because the following ReadGroup calls overwrite m_strValue. SOLID and TRACE share this
  // reader, and the report must give the right one.
  const CString name = m_strValue;
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  C3dPoint p[4];
  while (ReadGroup()) {
    const int c = m_nGroupCode;
    if (c >= 10 && c <= 13) {
      p[c - 10].x = m_dValue * m_dScale;
    } else if (c >= 20 && c <= 23) {
      p[c - 20].y = m_dValue * m_dScale;
    } else if (c >= 30 && c <= 33) {
      p[c - 30].z = m_dValue * m_dScale;
    } else if (c == 0) {
      PushBack();
      if (!Usable(head, name, p, 4)) return 1;
      // The third and fourth corners are stored crosswise, so they are swapped to walk round the
      // outline. Corners (0,0), (4,0), (0,3), (4,3) become (0,0), (4,0), (4,3), (0,3); in file
      // order the boundary would cross itself.
      const C3dPoint outline[4] = {p[0], p[1], p[3], p[2]};
      auto* hatch = new CVelderHatch(1);
      hatch->SetStyle(4);
      hatch->SetAttributes(0, nullptr, head.layer, head.colour);
      // The hatch is handed over before its boundary is attached. After false it is already
      // deleted, so the loop below must not run.
      if (!Deliver(hatch)) return 1;
      for (int i = 0; i < 4; ++i) {
        C3dPoint a = outline[i], b = outline[(i + 1) % 4];
        if (head.Mirrored()) a.x = -a.x, b.x = -b.x;
        if (Same(a, b)) continue;
        auto line = std::make_unique<CVelderLine>(a, b);
        // A boundary line that the hatch does not accept stays with the unique_ptr and is deleted.
        if (hatch->AttachBoundary(line.get())) line.release();
      }
      return 1;
    } else if (c != 6) {
      CommonGroup(head);
    }
  }
  return 0;
}

int CDXFio::ReadPoint() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  C3dPoint p;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, p); break;
      case 6: break;
      case 0: {
        PushBack();
        head.extrusion[0] = head.extrusion[1] = 0;
        head.extrusion[2] = 1;
        if (!Usable(head, "POINT", &p, 1)) return 1;
        auto* point = new CVelderPoint(p);
        point->SetPointData(5, 0, head.layer, head.colour);
        Deliver(point);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadCircle() {
  EntityHead head{m_pImportLayer, m_pDefaultLineType, -1, {0, 0, 1}, m_nPosition};
  C3dPoint centre;
  double radius = 5.0 * m_dScale;
  bool hasRadius = false;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, centre); break;
      case 40:
        radius = m_dValue * m_dScale;
        hasRadius = true;
        break;
      case 0: {
        PushBack();
        const C3dPoint check(centre.x, centre.y, radius);
        // Two calls cover the radius and all three centre coordinates. The second is not made when
        // the first fails, so the circle is reported once.
        if (!Usable(head, "CIRCLE", &check, 1) || !Usable(head, "CIRCLE", &centre, 1)) return 1;
        auto* circle = new CVelderCircle(centre, hasRadius ? 2 * radius : 10.0);
        circle->SetAttributes(0, head.lineType, head.layer, head.colour);
        if (head.Mirrored()) MirrorIntoPlane(circle, centre.z);
        Deliver(circle);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadArc() {
  EntityHead head{m_pImportLayer, m_pDefaultLineType, -1, {0, 0, 1}, m_nPosition};
  C3dPoint centre;
  double radius = 10.0 * m_dScale, start = 0, end = 0;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, centre); break;
      case 40: radius = m_dValue * m_dScale; break;
      case 50: start = m_dValue; break;
      case 51: end = m_dValue; break;
      case 0: {
        PushBack();
        const C3dPoint check[2] = {centre, C3dPoint(radius, start, end)};
        if (!Usable(head, "ARC", check, 2)) return 1;
        CVelderData* arc = nullptr;
        // Equal angles leave no arc to draw. Depending on the option the entity becomes a full
        // circle or is dropped without a report line. Both angles default to 0, so an ARC without
        // groups 50 and 51 also comes here.
        if (std::fabs(start - end) <= 0.00001) {
          if (!m_readOptions.arcToCircle) return 1;
          arc = new CVelderCircle(centre, 2 * radius);
        } else {
          arc = new CVelderArc(centre, radius, start, end);
        }
        arc->SetAttributes(0, head.lineType, head.layer, head.colour);
        if (head.Mirrored()) MirrorIntoPlane(arc, centre.z);
        Deliver(arc);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadEllipse() {
  EntityHead head{m_pImportLayer, m_pDefaultLineType, -1, {0, 0, 1}, m_nPosition};
  C3dPoint centre, axis;
  double ratio = 1.0, start = 0.0, end = kTwoPi;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, centre); break;
      case 11:
      case 21:
      case 31: PointGroup(11, axis); break;
      case 40: ratio = m_dValue; break;
      case 41: start = m_dValue; break;
      case 42: end = m_dValue; break;
      case 210: case 220: case 230: break;  // the axis is in world co-ordinates
      case 0: {
        PushBack();
        const C3dPoint check[3] = {centre, axis, C3dPoint(ratio, start, end)};
        if (!Usable(head, "ELLIPSE", check, 3)) return 1;
        // The axis is a vector from the centre, not a second point: its length is the major radius
        // and its direction the rotation. The axis (3, 4) gives a = 5 and an angle of about 0.927
        // radians. Both are taken in the XY plane.
        const double a = std::hypot(axis.x, axis.y);
        const double angle = std::atan2(axis.y, axis.x);
        auto curve = std::make_unique<CVelderCurve>();
        int made = 0;
        // A parameter range of a full turn, or of nothing, is drawn as a closed ellipse. The
        // tolerance is needed because the file's 2 pi is a rounded decimal.
        if (std::fabs(std::fabs(end - start) - kTwoPi) < 1e-9 || std::fabs(end - start) < 1e-12)
          made = curve->CreateEllipse(centre, a, ratio, angle, 2);
        else
          made = curve->CreateEllipseArcByAngles(start, end, centre, a, ratio, angle);
        if (!made) return 1;
        curve->SetAttributes(0, head.lineType, head.layer, head.colour);
        Deliver(curve.release());
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadInsert() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  CString name;
  C3dPoint at;
  double sx = 1.0, sy = 1.0, angle = 0.0, columnSpacing = 0.0, rowSpacing = 0.0;
  int columns = 1, rows = 1;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 2: name = m_strValue; break;
      case 10:
      case 20:
      case 30: PointGroup(10, at); break;
      case 41: sx = m_dValue; break;
      case 42: sy = m_dValue; break;
      case 50: angle = m_dValue; break;
      case 44: columnSpacing = m_dValue * m_dScale; break;
      case 45: rowSpacing = m_dValue * m_dScale; break;
      case 70: columns = m_nShortValue; break;
      case 71: rows = m_nShortValue; break;
      case 6: break;
      case 0: {
        PushBack();
        // Blocks are looked up when the INSERT ends, so the block must have been read by then. An
        // INSERT without a group 2 looks up an empty name.
        auto* symbol = static_cast<CVelderSymbol*>(FindBlock(name));
        if (!symbol) {
          ReportLine("Symbol %s is not defined @ %d\r\n", name);
          return 1;
        }
        const C3dPoint check[3] = {at, C3dPoint(sx, sy, angle), C3dPoint(columnSpacing, rowSpacing, 0)};
        if (!Usable(head, "INSERT", check, 3)) return 1;
        // An array with no columns or rows draws nothing. This also keeps negative counts out of
        // the product below, where two of them would pass as a positive number.
        if (columns <= 0 || rows <= 0) return 1;
        // Multiplied as long long, so that the product cannot overflow before it is compared.
        if (static_cast<long long>(columns) * rows > kMostInserts) {
          m_strReport.AppendFormat("INSERT @ %d: an array of %d x %d inserts of %s is refused\r\n",
                                   static_cast<int>(head.position), columns, rows, name.GetString());
          ++m_nReportedCount;
          return 1;
        }
        // One scale: the common magnitude of X and Y; their signs give the
        // mirror, with the angle turned so that the same points result.
        const double scale = std::fabs(sy);
        if (std::fabs(std::fabs(sx) - std::fabs(sy)) > 1e-9 * std::max(1.0, scale))
          m_strReport.AppendFormat("INSERT @ %d: scales %g and %g differ, %g taken\r\n",
                                   static_cast<int>(head.position), sx, sy, scale);
        int mirror = 0;
        // Two negative scales are a half turn and need no mirror. With one, negating x and then
        // turning by 30 gives the same points as turning by -30 and then negating x: (1, 0) goes
        // to (-0.87, -0.5) either way. Hence the negated angle with mirror 1, and likewise with 2
        // for y.
        if (sx < 0 && sy < 0) {
          angle += 180.0;
        } else if (sx < 0) {
          mirror = 1;
          angle = -angle;
        } else if (sy < 0) {
          mirror = 2;
          angle = -angle;
        }
        if (head.Mirrored()) {
          // In the mirrored plane x is negated after the placement.
          at.x = -at.x;
          columnSpacing = -columnSpacing;
          mirror = mirror == 0 ? 1 : mirror == 1 ? 0 : 3;
          if (mirror == 3) {
            mirror = 0;
            angle = 180.0 - angle;
          }
        }
        if (scale == 0.0) return 1;
        // The spacing grows from the insertion point, which is cell (0, 0). The cells become
        // separate symbol calls that share the symbol but no other state.
        for (int c = 0; c < columns; ++c)
          for (int r = 0; r < rows; ++r) {
            auto* call = new CVelderSymCall(symbol, C3dPoint(at.x + c * columnSpacing, at.y + r * rowSpacing, at.z),
                                            angle, scale);
            call->SetMirror(mirror);
            call->SetLayer(head.layer);
            call->SetColour(head.colour);
            Deliver(call);
          }
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadDimension() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  CString block;
  C3dPoint at;
  while (ReadGroup()) {
    const int c = m_nGroupCode;
    if (c == 0) {
      PushBack();
      // A dimension is drawn through the block that holds its finished graphics, named in group 2.
      // The measuring groups are not evaluated. Without that block the dimension is dropped with
      // no report line.
      auto* symbol = static_cast<CVelderSymbol*>(FindBlock(block));
      if (!symbol) return 1;
      head.extrusion[0] = head.extrusion[1] = 0;
      head.extrusion[2] = 1;
      if (!Usable(head, "DIMENSION", &at, 1)) return 1;
      auto* call = new CVelderSymCall(symbol, at, 0.0, 1.0);
      call->SetLayer(head.layer);
      call->SetColour(head.colour);
      Deliver(call);
      return 1;
    }
    // Codes above 70 are skipped at once, which includes the extrusion groups 210-230. The head
    // therefore keeps its default extrusion.
    if (c > 70 || c < 0) continue;
    switch (c) {
      case 2: block = m_strValue; break;
      case 8: head.layer = FindLayer(m_strValue); break;
      case 12:
      case 22:
      case 32: PointGroup(12, at); break;
      case 62: head.colour = static_cast<int>(AciToColor(m_nShortValue)); break;
      default: break;
    }
  }
  return 0;
}

int CDXFio::ReadLeader() { return PassEntity(); }

// The groups that TEXT, ATTDEF and ATTRIB share.
struct CDXFio::TextFields {
  explicit TextFields(double defaultHeight) : height(defaultHeight) {}
  double height;
  CTextStyle* style = nullptr;
  C3dPoint first, second;
  double width = 0.75, rotation = 0.0, oblique = 0.0;
  int horizontal = 0, vertical = 0;
};

// True when the group is one of the shared text groups (the vertical
// alignment is verticalCode: 73 for a text, 74 for an attribute).
bool CDXFio::TextGroup(TextFields& t, int verticalCode) {
  const int c = m_nGroupCode;
  // Tested before the switch because the code depends on the entity. In an ATTDEF or ATTRIB group
  // 73 is then not taken as the vertical alignment, and in a TEXT group 74 is not.
  if (c == verticalCode) {
    t.vertical = m_nShortValue;
    return true;
  }
  switch (c) {
    case 7: t.style = FindStyle(m_strValue); return true;
    case 10:
    case 20:
    case 30: PointGroup(10, t.first); return true;
    case 11:
    case 21:
    case 31: PointGroup(11, t.second); return true;
    // A height of zero or less falls back to the default text size. A NaN does so too, since its
    // comparison with 0 is false.
    case 40: t.height = m_dValue * m_dScale > 0 ? m_dValue * m_dScale : m_dTextSize; return true;
    case 41: t.width = m_dValue; return true;
    case 50: t.rotation = m_dValue; return true;
    case 51: t.oblique = m_dValue; return true;
    case 72: t.horizontal = m_nShortValue; return true;
    default: return false;
  }
}

// Style, layer, height, width factor, colour, bold and italic, then the
// text goes to the drawing or the symbol.
void CDXFio::DeliverText(CVelderText* text, const TextFields& t, const EntityHead& head) {
  // Expects t.style to be set, so the readers put in the default style first. Width and height are
  // taken from t as the reader left them, including a width factor changed by FittedWidth.
  // Ownership passes on to Deliver at the end.
  text->SetTextStyle(t.style, head.layer);
  text->SetHeight(t.height);
  text->SetWidthFactor(t.width);
  text->SetColour(head.colour);
  text->SetBold(1);
  if (t.oblique != 0) text->SetItalic(1);
  Deliver(text);
}

// The width factor of an aligned or fitted text (fitted) or of a middle one
// between its two points; the factor read when the text cannot be measured.
double CDXFio::FittedWidth(CTextStyle* style, double height, const CString& text, const C3dPoint& first,
                           const C3dPoint& second, bool fitted, double width) {
  const double measured = MeasureText(style, height, text);
  const double d = std::hypot(second.x - first.x, second.y - first.y);
  // Must precede both divisions: an empty text, for one, may measure 0.
  if (measured <= 0) return width;
  // The text has to fill the distance: points 30 apart and a measured length of 20 give a factor
  // of 1.5.
  if (fitted) return d / measured;
  // The distance is taken as the hypotenuse over half the text height, and half the text length is
  // the other side. With d = 5, height 6 and measured length 10: 25 - 9 = 16, so 2 * 4 / 10 = 0.8.
  // If the points are nearer than half the height there is no such length and the old factor
  // stays.
  const double squared = d * d - height * height / 4;
  return squared >= 0 ? 2 * std::sqrt(squared) / measured : width;
}

int CDXFio::ReadText() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  TextFields t(m_dTextSize);
  CString text;
  // This and the next references are names for members of t, not copies. A style, width or point
  // changed below thus reaches DeliverText through t.
  CTextStyle*& style = t.style;
  C3dPoint &first = t.first, &second = t.second;
  double &height = t.height, &width = t.width, &rotation = t.rotation;
  int &horizontal = t.horizontal, &vertical = t.vertical;
  while (ReadGroup()) {
    // The shared groups come first, so the switch sees only what is left. Code 41 is a width
    // factor here, not a scale.
    if (TextGroup(t, 73)) continue;
    switch (m_nGroupCode) {
      case 1:
        text = m_strValue;
        ConvertText(text, 0, FALSE);
        break;
      case 6: break;
      case 0: {
        PushBack();
        const C3dPoint check[3] = {first, second, C3dPoint(height, width, rotation)};
        if (!Usable(head, "TEXT", check, 3)) return 1;
        if (!style) style = m_pDoc->GetTextStyle(7);
        bool fitted, middle;
        int alignment = TextAlignment(vertical, horizontal, fitted, middle);
        if (fitted || middle) width = FittedWidth(style, height, text, first, second, fitted, width);
        if (head.Mirrored()) {
          first.x = -first.x;
          // With x negated, the direction (cos r, sin r) becomes that of 180 - r: a text at 30
          // degrees runs at 150.
          rotation = 180.0 - rotation;
        }
        auto* entity = new CVelderText(first, text, RoundAway(rotation * 10), alignment);
        if (entity->IsRight()) entity->SetPacked((entity->GetPacked() & ~0xF) | (alignment - 2));
        DeliverText(entity, t, head);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadMText() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  CString text;
  CTextStyle* style = nullptr;
  C3dPoint at;
  double height = m_dTextSize, dx = 0, dy = 0;
  int rotation = 0, attachment = 0, direction = 0;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 1:
      // A long text comes in several group 3 pieces followed by group 1; they are joined in file
      // order. Conversion waits until the whole text is there, so that a control sequence split
      // between two pieces is seen complete.
      case 3: text += m_strValue; break;
      case 7: style = FindStyle(m_strValue); break;
      case 10:
      case 20:
      case 30: PointGroup(10, at); break;
      case 11:
        dx = m_dValue;
        // Bit 1 notes that x of the direction was read and bit 2 that y was. Only when both are
        // there (3) does the direction replace the rotation of group 50, whichever came first in
        // the file.
        direction |= 1;
        break;
      case 21:
        dy = m_dValue;
        direction |= 2;
        break;
      case 50:
        if (Drawable(m_dValue)) rotation = RoundAway(m_dValue * 10 * kRadToDeg);
        break;
      case 40:
      case 43: height = m_dValue * m_dScale > 0 ? m_dValue * m_dScale : m_dTextSize; break;
      // An attachment outside 0-9 becomes 1.
      case 71: attachment = m_nShortValue < 0 || m_nShortValue > 9 ? 1 : m_nShortValue; break;
      case 6: break;
      case 210: case 220: case 230: break;  // the direction is in world co-ordinates
      case 0: {
        PushBack();
        if (direction == 3 && Drawable(dx) && Drawable(dy)) rotation = RoundAway(std::atan2(dy, dx) * kRadToDeg) * 10;
        const C3dPoint check[2] = {at, C3dPoint(height, 0, 0)};
        if (!Usable(head, "MTEXT", check, 2)) return 1;
        ConvertText(text, 0, TRUE);
        // Tested after ConvertText, since a text made of formatting alone may be empty only then.
        if (text.IsEmpty()) return 1;
        if (!style) style = m_pDoc->GetTextStyle(7);
        auto* entity = new CVelderText(at, text, rotation, attachment);
        entity->SetTextStyle(style, head.layer);
        entity->SetHeight(height);
        entity->SetWidthFactor(0.75);
        entity->SetColour(head.colour);
        Deliver(entity);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadAttribute(int definition) {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  TextFields t(m_dTextSize);
  CString tag, prompt, value;
  CTextStyle*& style = t.style;
  C3dPoint &first = t.first, &second = t.second;
  double &height = t.height, &width = t.width, &rotation = t.rotation;
  int &horizontal = t.horizontal, &vertical = t.vertical, flags = 0;
  // Works on a copy, so m_strValue keeps the text as it was read.
  auto decoded = [this] {
    CString s = m_strValue;
    ConvertText(s, 0, FALSE);
    return s;
  };
  while (ReadGroup()) {
    if (TextGroup(t, 74)) continue;
    switch (m_nGroupCode) {
      case 1: value = decoded(); break;
      case 2: tag = decoded(); break;
      case 3: prompt = decoded(); break;
      case 70: flags = m_nShortValue; break;
      case 6: break;
      case 0: {
        PushBack();
        const char* name = definition ? "ATTDEF" : "ATTRIB";
        const C3dPoint check[3] = {first, second, C3dPoint(height, width, rotation)};
        if (!Usable(head, name, check, 3)) return 1;
        if (!style) style = m_pDoc->GetTextStyle(7);
        bool fitted, middle;
        const int alignment = TextAlignment(vertical, horizontal, fitted, middle);
        if (fitted || middle)
          width = FittedWidth(style, height, definition ? tag : value, first, second, fitted, width);
        // The first point holds the position for left (0), aligned (3) and fitted (5) texts on the
        // baseline. In all other cases the second point is the one the alignment refers to.
        const bool secondAnchor =
            vertical != 0 || horizontal == 1 || horizontal == 2 || horizontal == 4 || horizontal > 5;
        C3dPoint anchor = secondAnchor ? second : first;
        if (head.Mirrored()) {
          anchor.x = -anchor.x;
          rotation = 180.0 - rotation;
        }
        // The constructor takes tag, prompt and value as one string separated by bars. An ATTRIB
        // also gets them set singly below.
        const CString joined = CString::Formatted("%s|%s|%s", tag.GetString(), prompt.GetString(), value.GetString());
        auto* attribute = new CVelderAttribute(anchor, joined, RoundAway(rotation * 10), alignment,
                                               definition ? (flags | 0x10) : flags, 0);
        if (!definition) {
          attribute->SetFlags(attribute->GetFlags() & ~0x10);
          attribute->SetTag(tag);
          attribute->SetPrompt(prompt);
          attribute->SetDefault(value);
        }
        DeliverText(attribute, t, head);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadViewport() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  C3dPoint centre;
  double width = 0, height = 0;
  int id = 0;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, centre); break;
      case 40: width = m_dValue * m_dScale; break;
      case 41: height = m_dValue * m_dScale; break;
      case 69: id = m_nShortValue; break;
      case 6: break;
      case 0: {
        PushBack();
        head.extrusion[0] = head.extrusion[1] = 0;
        head.extrusion[2] = 1;
        const C3dPoint check[2] = {centre, C3dPoint(width, height, 0)};
        if (!Usable(head, "VIEWPORT", check, 2)) return 1;
        auto viewport = std::make_unique<CViewport>();
        viewport->SetFromDxf(id, centre, width, height);
        viewport->SetLayer(head.layer);
        viewport->SetColour(head.colour);
        // Running out of memory loses this viewport alone; reading goes on.
        if (ReportOutOfMemory([&] { m_pDoc->AddViewport(viewport.get()); })) viewport.release();
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

// ---- Polylines -------------------------------------------------------------------

void CDXFio::ClearPolylineState() {
  // The pointers are dropped without deleting anything, because the symbol or the drawing owns
  // those entities since Deliver. The flags decide whether ReadEntity accepts VERTEX and SEQEND,
  // so a state left standing would add stray vertices to a finished polyline.
  m_bVertexPending = m_bClosed = m_bInsidePolyline = 0;
  m_bSplineMode = m_bSplineClosed = m_bFittedMode = m_bFittedClosed = 0;
  m_bMirrorOcs = 0;
  m_dLastBulge = 0.0;
  m_pPolyline = nullptr;
  m_pSpline = nullptr;
  m_pCurve = nullptr;
}

void CDXFio::OpenPolyline(double width, CLineType* lineType, CVelderLayer* layer, int colour, double thickness,
                          double elevation) {
  // When polylines are expanded there is no containing entity: m_pPolyline stays null and the
  // spans are delivered singly.
  if (m_readOptions.expandPolylines) return;
  ++m_nPolylineCounter;
  auto polyline = std::make_unique<CVelderPolyline>(C3dPoint(0, 0, 0));
  // The counter is padded to three digits and grows beyond them: 7 gives Curve007 and 1234 gives
  // Curve1234, after the prefix.
  polyline->SetName(CString::Formatted("%sCurve%.3d", m_strPrefix.GetString(), m_nPolylineCounter));
  polyline->SetAttributes(width, lineType, layer, colour);
  static const int tolerance = CVelderDoc::FindValueKey("COPYTOLERANCE");  // the key table is fixed
  if (tolerance >= 0) polyline->SetGapTolerance(m_pDoc->GetValue(tolerance));
  polyline->SetSurfaceZ(thickness);
  polyline->SetDepth(std::fabs(elevation));
  polyline->SetProfile(0);
  CVelderPolyline* open = polyline.get();
  // The polyline is delivered while still empty and filled through this pointer, which does not
  // own it. If it is refused the pointer stays null, and the spans that follow are discarded.
  if (Deliver(polyline.release())) m_pPolyline = open;
}

CVelderData* CDXFio::MakeSpan(const C3dPoint& from, const C3dPoint& to, double bulge) {
  // A bulge is the tangent of a quarter of the arc's angle, so 0 is straight and 1 a half circle:
  // from (0, 0) to (2, 0) the centre is (1, 0). A negative bulge runs clockwise. Equal end points
  // have no chord to derive a centre from and give a line. The caller owns the result.
  if (bulge != 0.0 && !Same(from, to)) {
    C3dPoint centre;
    ArcCentreFromBulge(centre, from, to, bulge);
    return new CVelderArc(bulge < 0 ? 1 : 2, from, centre, to);
  }
  return new CVelderLine(from, to);
}

void CDXFio::AddPolylineVertex(const C3dPoint& vertex, double bulge, double startWidth, double endWidth, int colour,
                               CVelderLayer* layer, CLineType* lineType) {
  C3dPoint v = vertex;
  // Mirroring reverses the sense of rotation, so the sign of the bulge has to change together with
  // x. The points kept in m_ptFirst and m_ptPrevious are already mirrored, and ClosePolyline must
  // not mirror them again.
  if (m_bMirrorOcs) {
    v.x = -v.x;
    bulge = -bulge;
  }
  // The first vertex makes no span; it is kept as the start and as the target for closing.
  if (!m_bVertexPending) {
    m_bVertexPending = 1;
    m_ptFirst = m_ptPrevious = v;
    m_dLastBulge = bulge;
    return;
  }
  // A bulge belongs to the span that starts at its vertex, hence m_dLastBulge and not the new one.
  // With bulges 1, 0, 0 at A, B, C, A-B is an arc and B-C a line; the bulge of C is used only when
  // the polyline is closed.
  std::unique_ptr<CVelderData> span(MakeSpan(m_ptPrevious, v, m_dLastBulge));
  span->SetAttributes((startWidth + endWidth) / 2, lineType, layer, colour);
  if (m_readOptions.expandPolylines) {
    Deliver(span.release());
  } else if (m_pPolyline && m_pPolyline->AddSpan(span.get())) {
    span.release();
  }
  // Moves on even if the span was refused, so the next span starts at the right place.
  m_ptPrevious = v;
  m_dLastBulge = bulge;
}

void CDXFio::ClosePolyline() {
  if (!m_bVertexPending) return;
  // Uses the bulge of the last vertex, which no span has used yet, and the attributes kept for the
  // whole polyline, since no vertex follows that could bring its own.
  std::unique_ptr<CVelderData> span(MakeSpan(m_ptPrevious, m_ptFirst, m_dLastBulge));
  span->SetAttributes(m_dPolyWidth, m_pPolyLineType, m_pPolyLayer, m_nPolyColour);
  if (m_readOptions.expandPolylines)
    Deliver(span.release());
  else if (m_pPolyline && m_pPolyline->AddSpan(span.get()))
    span.release();
}

int CDXFio::ReadLwPolyline() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  double width = 0, startWidth = 0, endWidth = 0, elevation = 0, thickness = 0;
  int flags = 0;
  ClearPolylineState();
  m_bInsidePolyline = 1;
  bool opened = false, dropped = false;
  // Vertices wait until the extrusion is known (it may follow them).
  struct Vertex {
    C3dPoint p;
    double bulge;
  };
  std::vector<Vertex> vertices;
  C3dPoint p;
  // Bit 1 stands for x and bit 2 for y. A vertex is complete at 3, and the mask then starts again
  // for the next one.
  int have = 0;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 38: elevation = m_dValue * m_dScale; break;
      case 39: thickness = m_dValue * m_dScale; break;
      case 40: startWidth = m_dValue * m_dScale; break;
      case 41: endWidth = m_dValue * m_dScale; break;
      case 43: width = startWidth = endWidth = m_dValue * m_dScale; break;
      case 70: flags = m_nShortValue; break;
      case 10:
      case 20: {
        (m_nGroupCode == 10 ? p.x : p.y) = m_dValue * m_dScale;
        have |= m_nGroupCode == 10 ? 1 : 2;
        if (have != 3) break;
        have = 0;
        double bulge = 0.0;
        // Looks one group ahead for the bulge of this vertex. Any other group is pushed back and
        // goes through the switch as usual.
        if (!ReadGroup()) {
          ClearPolylineState();
          return 0;
        }
        if (m_nGroupCode == 42)
          bulge = m_dValue;
        else
          PushBack();
        vertices.push_back({C3dPoint(p.x, p.y, 0), bulge});
        if (vertices.size() > 10000000) dropped = true;
        break;
      }
      case 0: {
        PushBack();
        std::vector<C3dPoint> check;
        check.reserve(vertices.size() + 1);
        // The bulge travels in the z member, so one Usable call tests all vertices and the general
        // values. One bad vertex refuses the whole polyline.
        for (const Vertex& v : vertices) check.push_back(C3dPoint(v.p.x, v.p.y, v.bulge));
        check.push_back(C3dPoint(width, elevation, thickness));
        if (dropped || !Usable(head, "LWPOLYLINE", check.data(), static_cast<int>(check.size()))) {
          ClearPolylineState();
          return 1;
        }
        // Must be set before the vertices are added, because AddPolylineVertex mirrors them by it.
        m_bMirrorOcs = head.Mirrored();
        m_pPolyLayer = head.layer;
        m_pPolyLineType = head.lineType;
        m_dPolyWidth = width;
        m_nPolyColour = head.colour;
        if (!vertices.empty() && !opened) {
          OpenPolyline(width, head.lineType, head.layer, head.colour, thickness, elevation);
          opened = true;
        }
        for (const Vertex& v : vertices)
          AddPolylineVertex(v.p, v.bulge, startWidth, endWidth, head.colour, head.layer, head.lineType);
        if (flags & 1) ClosePolyline();
        ClearPolylineState();
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  ClearPolylineState();
  return 0;
}

int CDXFio::ReadPolyline() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  double startWidth = 0, endWidth = 0, elevation = 0, thickness = 0;
  int flags = 0, smooth = 0;
  // Also ends a previous polyline whose SEQEND did not come.
  ClearPolylineState();
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 38: elevation = m_dValue * m_dScale; break;
      case 39: thickness = m_dValue * m_dScale; break;
      case 40: startWidth = m_dValue * m_dScale; break;
      case 41: endWidth = m_dValue * m_dScale; break;
      case 70: flags = m_nShortValue; break;
      case 75: smooth = m_nShortValue; break;
      case 0: {
        PushBack();
        if (flags & (16 | 64)) {
          // A polygon or polyface mesh: its vertices are not a chain.
          m_strReport.AppendFormat("POLYLINE @ %d: %s mesh not converted\r\n", static_cast<int>(head.position),
                                   (flags & 64) ? "polyface" : "polygon");
          ++m_nReportedCount;
          return 1;
        }
        const C3dPoint check(startWidth, endWidth, elevation);
        if (!Usable(head, "POLYLINE", &check, 1)) return 1;
        // From here on the values live in members: the VERTEX and SEQEND entities that follow are
        // separate calls from ReadEntity and take their defaults and the closing flag from these.
        m_bClosed = flags & 1;
        m_bMirrorOcs = head.Mirrored();
        m_pPolyLayer = head.layer;
        m_pPolyLineType = head.lineType;
        m_nPolyColour = head.colour;
        m_dPolyWidth = (startWidth + endWidth) / 2;
        // Smoothed polylines become one curve or spline entity, delivered empty and filled by
        // ReadVertex. m_pPolyline stays null in both cases.
        if (smooth == 5 || smooth == 6) {
          if (m_readOptions.fittedCurves) {
            auto curve = std::make_unique<CVelderCurve>();
            curve->SetAttributes(m_dPolyWidth, head.lineType, head.layer, head.colour);
            CVelderCurve* open = curve.get();
            if (Deliver(curve.release())) {
              m_pCurve = open;
              m_bFittedMode = 1;
              m_bFittedClosed = m_bClosed;
            }
          } else {
            auto spline = std::make_unique<CVelderSpline>();
            spline->SetAttributes(m_dPolyWidth, head.lineType, head.layer, head.colour);
            CVelderSpline* open = spline.get();
            if (Deliver(spline.release())) {
              m_pSpline = open;
              m_bSplineMode = 1;
              m_bSplineClosed = m_bClosed;
            }
          }
          // Set even if the entity above was refused, so that the vertices that follow are still
          // consumed as vertices and not reported one by one.
          m_bInsidePolyline = 1;
        } else if (smooth == 0) {
          m_bInsidePolyline = 1;
          OpenPolyline(m_dPolyWidth, head.lineType, head.layer, head.colour, thickness, elevation);
        }
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadVertex() {
  // Starts from the polyline's layer, line type and colour, so a vertex without these groups
  // inherits them.
  EntityHead head{m_pPolyLayer, m_pPolyLineType, m_nPolyColour, {0, 0, 1}, m_nPosition};
  C3dPoint p;
  double startWidth = m_dPolyWidth, endWidth = m_dPolyWidth, bulge = 0, tangent = 0;
  int flags = 0;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20:
      case 30: PointGroup(10, p); break;
      case 40: startWidth = m_dValue; break;
      case 41: endWidth = m_dValue; break;
      case 42: bulge = m_dValue; break;
      case 50: tangent = m_dValue; break;
      case 70: flags = m_nShortValue; break;
      case 0: {
        PushBack();
        const C3dPoint check[2] = {p, C3dPoint(bulge, startWidth, endWidth)};
        // A refused vertex is left out and the polyline goes on: the next span joins the vertices
        // on either side of it.
        if (!Usable(head, "VERTEX", check, 2)) return 1;
        if (m_bInsidePolyline)
          AddPolylineVertex(p, bulge, startWidth, endWidth, head.colour, head.layer, head.lineType);
        C3dPoint q = p;
        if (m_bMirrorOcs) q.x = -q.x;
        // In a smoothed polyline only vertices with these flag bits lie on the curve; the others,
        // such as those of the control frame, are not added to it.
        if (m_bSplineMode && m_pSpline && (flags & 8)) m_pSpline->AddPoint(q);
        if (m_bFittedMode && m_pCurve && (flags & (1 | 8)))
          m_pCurve->AddPointXYZ(q.x, q.y, (flags & 2) ? std::atan(tangent) * kRadToDeg : 9999.0);
        return 1;
      }
      default: CommonGroup(head); break;
    }
  }
  return 0;
}

int CDXFio::ReadSeqEnd() {
  // The groups of the SEQEND itself are passed first. If the file ends there, the polyline is not
  // closed.
  if (!PassEntity()) {
    ClearPolylineState();
    return 0;
  }
  // The closing span belongs to plain polylines alone; a fitted curve is closed by its own method
  // in the next step. Both must happen before the state is cleared.
  if (m_bInsidePolyline && m_bClosed && !m_bSplineMode && !m_bFittedMode) ClosePolyline();
  if (m_bFittedMode && m_bFittedClosed && m_pCurve) m_pCurve->CloseCurve();
  ClearPolylineState();
  return 1;
}

// ---- Hatches -----------------------------------------------------------------------

void CDXFio::AddBoundaryVertex(const C3dPoint& vertex, double bulge) {
  // Builds spans as AddPolylineVertex does and shares its chain members, but without mirroring:
  // ReadHatch transforms the finished hatch as a whole. Spans the hatch does not accept are
  // deleted.
  if (!m_pHatch) return;
  if (!m_bVertexPending) {
    m_bVertexPending = 1;
    m_ptFirst = m_ptPrevious = vertex;
    m_dLastBulge = bulge;
    return;
  }
  std::unique_ptr<CVelderData> span(MakeSpan(m_ptPrevious, vertex, m_dLastBulge));
  if (m_pHatch->AttachBoundary(span.get())) span.release();
  m_ptPrevious = vertex;
  m_dLastBulge = bulge;
}

void CDXFio::CloseBoundary() {
  if (!m_pHatch || !m_bVertexPending) return;
  std::unique_ptr<CVelderData> span(MakeSpan(m_ptPrevious, m_ptFirst, m_dLastBulge));
  if (m_pHatch->AttachBoundary(span.get())) span.release();
}

int CDXFio::ReadHatchPolylinePath() {
  // A hatch may have several paths, and each starts a chain of its own; without the reset the
  // first vertex would be joined to the path before it.
  m_bVertexPending = 0;
  // A path counts as closed unless a group 73 with value 0 says otherwise.
  int closed = 1, have = 0;
  C3dPoint p;
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 10:
      case 20: {
        (m_nGroupCode == 10 ? p.x : p.y) = m_dValue * m_dScale;
        have |= m_nGroupCode == 10 ? 1 : 2;
        if (have != 3) break;
        have = 0;
        double bulge = 0.0;
        if (!ReadGroup()) return 0;
        if (m_nGroupCode == 42)
          bulge = m_dValue;
        else
          PushBack();
        if (Drawable(p) && Drawable(bulge)) AddBoundaryVertex(C3dPoint(p.x, p.y, 0), bulge);
        break;
      }
      case 42:
      case 72:
      case 93: break;
      case 73: closed = m_nShortValue != 0; break;
      default:
        // The first group that does not belong to the path ends it. It is pushed back because it
        // may be the next path's group 92 or the 0-group that ends the hatch.
        if (closed) CloseBoundary();
        m_bVertexPending = 0;
        PushBack();
        return 1;
    }
  }
  return 0;
}

int CDXFio::ReadHatchEdges() {
  while (ReadGroup()) {
    if (m_nGroupCode == 93) continue;
    // Group 72 opens every edge. Anything else, apart from the edge count 93, ends the list and is
    // left for ReadHatch.
    if (m_nGroupCode != 72) {
      PushBack();
      return 1;
    }
    const int kind = m_nShortValue;
    if (kind < 1 || kind > 4) continue;
    C3dPoint a, b;
    double radius = 0, start = 0, end = 360;
    int ccw = 1;
    bool done = false;
    // Collects the groups of one edge until a code that this kind does not use. That is usually
    // the 72 of the next edge, pushed back for the outer loop. If the file ends first, done stays
    // false and 0 is returned.
    while (!done && ReadGroup()) {
      const int c = m_nGroupCode;
      const bool line = kind == 1, arc = kind == 2, ellipse = kind == 3, spline = kind == 4;
      if (c == 10) a.x = m_dValue * m_dScale;
      else if (c == 20) a.y = m_dValue * m_dScale;
      else if (c == 30 && !line) a.z = m_dValue * m_dScale;
      else if ((line || ellipse) && c == 11) b.x = m_dValue * m_dScale;
      else if ((line || ellipse) && c == 21) b.y = m_dValue * m_dScale;
      else if (ellipse && c == 31) b.z = m_dValue * m_dScale;
      else if ((arc || ellipse) && c == 40) radius = arc ? m_dValue * m_dScale : m_dValue;
      else if ((arc || ellipse) && c == 50) start = m_dValue;
      else if ((arc || ellipse) && c == 51) end = m_dValue;
      else if ((arc || ellipse) && c == 73) ccw = m_nShortValue != 0;
      else if (spline && (c == 40 || c == 42 || c == 73 || c == 74 || c == 94 || c == 95)) continue;
      else {
        PushBack();
        done = true;
      }
    }
    if (!done) return 0;
    if (!m_pHatch || !Drawable(a) || !Drawable(b) || !Drawable(radius) || !Drawable(start) || !Drawable(end))
      continue;
    std::unique_ptr<CVelderData> edge;
    if (kind == 1) {
      edge = std::make_unique<CVelderLine>(a, b);
    } else if (kind == 2) {
      edge = std::make_unique<CVelderArc>(a, radius, start, end);
    } else if (kind == 3) {
      auto curve = std::make_unique<CVelderCurve>();
      // For an ellipse b is the major axis as a vector from the centre, and radius holds the ratio
      // of the axes, which is why it was not scaled above. The angles come in degrees and are
      // turned into radians for the curve.
      const double major = std::hypot(b.x, b.y), angle = std::atan2(b.y, b.x);
      const int made = ccw ? curve->CreateEllipseArcByAngles(start * kDegToRad, end * kDegToRad, a, major, radius, angle)
                           : curve->CreateEllipseArcByAngles(end * kDegToRad, start * kDegToRad, a, major, radius, angle);
      if (!made) continue;
      if (!ccw) curve->Reverse();
      edge = std::move(curve);
    }
    if (edge && m_pHatch->AttachBoundary(edge.get())) edge.release();
  }
  return 0;
}

int CDXFio::ReadHatch() {
  EntityHead head{m_pImportLayer, nullptr, -1, {0, 0, 1}, m_nPosition};
  auto hatch = std::make_unique<CVelderHatch>(1);
  hatch->SetAttributes(0, nullptr, m_pImportLayer, -1);
  hatch->SetStyle(4);
  m_pHatch = hatch.get();
  // m_pHatch only borrows the hatch for the boundary methods. Every way out goes through here, so
  // the pointer does not outlive this call and no half-built chain is left for the next polyline.
  auto finish = [this](int result) {
    m_pHatch = nullptr;
    m_bVertexPending = 0;
    return result;
  };
  while (ReadGroup()) {
    switch (m_nGroupCode) {
      case 2:
      case 10:
      case 20: break;
      case 6: hatch->SetPatternObject(FindLineType(m_strValue)); break;
      case 8: hatch->SetLayer(FindLayer(m_strValue)); break;
      case 62: head.colour = static_cast<int>(AciToColor(m_nShortValue)); break;
      case 70: hatch->SetStyle(m_nShortValue ? 4 : 1); break;
      case 92:
        // Bit 2 of the path type marks a polyline path; other paths are lists of edges. Both
        // readers push back the first group they do not know, so this loop sees the next 92 in
        // turn.
        if (!((m_lValue & 2) ? ReadHatchPolylinePath() : ReadHatchEdges())) return finish(0);
        break;
      case 0: {
        PushBack();
        if (!head.PlainExtrusion()) {
          // Called for its report line alone, with no points to test. The hatch is still owned
          // here and is deleted on return.
          Usable(head, "HATCH", nullptr, 0);
          return finish(1);
        }
        if (head.Mirrored()) {
          CAffine mirror;
          mirror.Mirror(C3dPoint(0, 0, 0), 1);
          // Comes after all paths were read, since the extrusion groups need not stand in front of
          // them.
          hatch->Transform(&mirror);
        }
        hatch->SetColour(head.colour);
        Deliver(hatch.release());
        return finish(1);
      }
      default: CommonGroup(head); break;
    }
  }
  return finish(0);
}
