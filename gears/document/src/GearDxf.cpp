/*
 * Turns the open gear or rack design into a DXF file, either a complete drawing or a single named
 * block. Open only records the document and the target path, so it has to come before WriteFile,
 * which does all the output inside a SafeSave callback. The helpers above them each write one part
 * of the file through the global ::CDXFio writer, and they share its m_dScale and the document's
 * two line types. Those line types exist only between CreateLineTypes and ClearLineTypes, so the
 * helpers that name them depend on that bracket.
 */
#include "gearsdoc/GearDxf.h"

#include <cmath>
#include <ctime>
#include <vector>

#include "cadmodel/DXFio.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "display/CLineType.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "GearsText.h"
#include "quadrel/C3dArc.h"
#include "quadrel/GeomConst.h"

namespace zovor {

namespace {

constexpr const char* kLayer = "INVOLUTE";
constexpr int kPlaces = 6;

// The leading :: matters in these signatures: inside zovor the plain name CDXFio means this
// namespace's exporter, not the DXF writer.
void WriteHeader(::CDXFio& dxf, const CGearsDoc& doc, const CString& date) {
  const C3dRect extents = doc.GetExtents(doc.m_SingleTooth != 0);
  const C3dRect limits = doc.GetDesignExtents(doc.m_SingleTooth != 0);
  dxf.WriteComment(CString::Formatted("Original drawing name : %s\n", doc.GetTitle().GetString()).GetString());
  dxf.WriteComment(CString::Formatted("Exported from Tessaly Gear Designer: %s\n", date.GetString()).GetString());
  dxf.WriteComment(doc.m_Units == 2 ? "UNITS::INCH" : "UNITS::MM");
  // The EXT pair takes the extents with their margin and the LIM pair the bare design. A design
  // 100 by 60 has a margin of 5, 5 % of its larger side.
  const struct {
    const char* name;
    C3dPoint corner;
  } vars[] = {{"$EXTMIN", extents.low}, {"$EXTMAX", extents.high}, {"$LIMMIN", limits.low}, {"$LIMMAX", limits.high}};
  for (const auto& v : vars) {
    dxf.WriteGroupString(9, v.name);
    dxf.WriteGroupDouble(10, v.corner.x * dxf.m_dScale);
    dxf.WriteGroupDouble(20, v.corner.y * dxf.m_dScale);
  }
}

void WriteLineTypes(::CDXFio& dxf, const CGearsDoc& doc) {
  dxf.WriteGroupString(0, "TABLE");
  dxf.WriteGroupString(2, "LTYPE");
  dxf.WriteGroupInt(70, static_cast<int>(doc.m_LineTypes.GetCount()) + 1);
  for (const CLineType* type : doc.m_LineTypes) {
    // Asked twice: the first call only returns the number of pattern elements, which sizes the
    // buffer the second one fills. A pattern without elements skips the second call and gets a
    // total length of 0.
    const int n = type->GetPattern(FALSE, nullptr);
    std::vector<double> lengths(static_cast<size_t>(n));
    if (n > 0) type->GetPattern(TRUE, lengths.data());
    double total = 0.0;
    // DXF stores gaps as negative lengths, so the signs are dropped for the total: 12, -3, 0, -3
    // gives 18, while the elements below keep their signs.
    for (double l : lengths) total += std::fabs(l);
    dxf.WriteGroupString(0, "LTYPE");
    dxf.WriteGroupString(2, type->GetName().GetString());
    dxf.WriteGroupInt(70, 64);
    dxf.WriteGroupString(3, type->GetPatternName().GetString());
    dxf.WriteGroupInt(72, 65);
    dxf.WriteGroupInt(73, n);
    dxf.WriteGroupDouble(40, total * dxf.m_dScale);
    for (double l : lengths) dxf.WriteGroupDouble(49, l * dxf.m_dScale);
  }
  dxf.WriteGroupString(0, "ENDTAB");
}

// Spans that are neither line nor arc are passed over without an error. The cast to C3dArc relies
// on the Identify test before it.
void WriteSpan(::CDXFio& dxf, const char* lineType, const C3dBase& span) {
  if (span.Identify() == quadrel::kSpanLine) {
    dxf.WriteLine(kLayer, lineType, 7, 0.0, span.GetStartPoint(), span.GetEndPoint());
  } else if (span.Identify() == quadrel::kSpanArc) {
    const auto& arc = static_cast<const C3dArc&>(span);
    dxf.WriteArc(kLayer, lineType, 7, 0.0, arc.dir == quadrel::kArcCCW ? 2 : 1, arc.radius, arc.GetStartPoint(),
                 arc.GetCenterPoint(), arc.GetEndPoint());
  }
}

void WriteGeometry(::CDXFio& dxf, const CGearsDoc& doc) {
  const CGearDesigner& g = doc.m_Designer;
  // Relies on the list order: the first line type serves the construction items, the last one the
  // teeth. The list must not be empty here.
  const char* construction = doc.m_LineTypes.GetHead()->GetName().GetString();
  const char* teeth = doc.m_LineTypes.GetTail()->GetName().GetString();
  const int flags = doc.m_DisplayFlags;
  const bool gear = g.m_GearType == kGearWheel;
  // COLORREF order is blue, green, red from the high byte down, so 0xFF0000 is blue.
  const int blue = ColorToAci(0xFF0000);
  if (flags & kShowCentreCross) {
    const int magenta = ColorToAci(0xFF00FF);
    // The length of one arm from the centre: a tip diameter of 100 gives lines from -10 to 10.
    const double t = g.m_TipDiameter / 10.0;
    dxf.WriteLine(kLayer, construction, magenta, 0.0, C3dPoint(0, t), C3dPoint(0, -t));
    dxf.WriteLine(kLayer, construction, magenta, 0.0, C3dPoint(t, 0), C3dPoint(-t, 0));
  }
  const C3dRect design = doc.GetDesignExtents(doc.m_SingleTooth != 0);
  doc.ForEachShownCircle([&](int, double diameter) {
    if (gear) {
      const double r = diameter / 2.0;
      const C3dPoint top(0, r), bottom(0, -r), origin(0, 0);
      // The circle is two counter-clockwise halves, the left one from top to bottom and the right
      // one back up. A diameter of 50 joins them at (0, 25) and (0, -25).
      dxf.WriteArc(kLayer, construction, blue, 0.0, 2, r, top, origin, bottom);
      dxf.WriteArc(kLayer, construction, blue, 0.0, 2, r, bottom, origin, top);
    } else {
      // For a rack the value passed as diameter is a height, used directly as y and not halved.
      dxf.WriteLine(kLayer, construction, blue, 0.0, C3dPoint(design.low.x, diameter), C3dPoint(design.high.x, diameter));
    }
  });
  // Path order is not requested, because each span becomes an entity of its own.
  doc.ForEachToothSpan(doc.m_ProfileList, [&](const C3dBase& span) { WriteSpan(dxf, teeth, span); });
}

}  // namespace

void CDXFio::Open(CGearsDoc* document, const char* path) {
  m_pDocument = document;
  // A null path becomes an empty one, which WriteFile refuses.
  m_Path = path ? path : "";
  m_Title = FileNamePart(m_Path);
}

bool CDXFio::WriteFile(bool full) {
  if (!m_pDocument || m_Path.IsEmpty()) return false;
  CGearsDoc& doc = *m_pDocument;
  // A preset date text replaces the current time, which makes the output repeatable.
  const CString date = m_DateText.IsEmpty() ? LongDateTime(std::time(nullptr)) : m_DateText;
  doc.CreateLineTypes();
  bool ok = true;
  try {
    SafeSave(m_Path.GetString(), [&](CFile& file) {
      ::CDXFio dxf;
      dxf.SetTarget(::CDXFio::modeExport, nullptr, m_Path.GetString());
      dxf.AttachFile(&file, FALSE);
      dxf.SetOutputPlaces(kPlaces);
      dxf.SetZeroExponential(TRUE);
      // Set before the first section, since the header and the line type lengths are multiplied by
      // it as they are written.
      dxf.m_dScale = doc.m_Units == 2 ? kInchScale : 1.0;
      if (full) {
        dxf.WriteGroupString(0, "SECTION");
        dxf.WriteGroupString(2, "HEADER");
        WriteHeader(dxf, doc, date);
        dxf.WriteGroupString(0, "ENDSEC");
      }
      dxf.WriteGroupString(0, "SECTION");
      dxf.WriteGroupString(2, "TABLES");
      WriteLineTypes(dxf, doc);
      if (full) {
        dxf.WriteGroupString(0, "TABLE");
        dxf.WriteGroupString(2, "LAYER");
        dxf.WriteGroupInt(70, 1);
        dxf.WriteGroupString(0, "LAYER");
        dxf.WriteGroupString(2, kLayer);
        dxf.WriteGroupInt(62, 7);
        dxf.WriteGroupInt(70, 0);
        dxf.WriteGroupString(6, "SOLID");
        dxf.WriteGroupString(0, "ENDTAB");
        dxf.WriteGroupString(0, "TABLE");
        dxf.WriteGroupString(2, "STYLE");
        dxf.WriteGroupString(0, "ENDTAB");
        dxf.WriteGroupString(0, "TABLE");
        dxf.WriteGroupString(2, "VIEW");
        dxf.WriteGroupInt(70, 0);
        dxf.WriteGroupString(0, "ENDTAB");
      }
      dxf.WriteGroupString(0, "ENDSEC");
      dxf.WriteGroupString(0, "SECTION");
      dxf.WriteGroupString(2, "BLOCKS");
      // The block form puts the geometry here under the file's name, with its base point at the
      // origin, and has no ENTITIES section. The full form leaves BLOCKS empty and writes the same
      // geometry as entities.
      if (!full) {
        dxf.WriteGroupString(0, "BLOCK");
        dxf.WriteGroupString(2, m_Title.GetString());
        dxf.WriteGroupInt(70, 2);
        dxf.WriteGroupDouble(10, 0.0);
        dxf.WriteGroupDouble(20, 0.0);
        dxf.WriteGroupDouble(30, 0.0);
        WriteGeometry(dxf, doc);
        dxf.WriteGroupString(0, "ENDBLK");
      }
      dxf.WriteGroupString(0, "ENDSEC");
      if (full) {
        dxf.WriteGroupString(0, "SECTION");
        dxf.WriteGroupString(2, "ENTITIES");
        WriteGeometry(dxf, doc);
        dxf.WriteGroupString(0, "ENDSEC");
      }
      dxf.WriteGroupString(0, "EOF");
      dxf.Flush();
    });
  } catch (const CFileException& e) {
    // The exception ends here as a message and a false result, so control still reaches the
    // release of the line types below.
    GearsShell().ShowError(FileExceptionMessageId(e.m_cause), m_Path.GetString());
    ok = false;
  }
  doc.ClearLineTypes();
  return ok;
}

}  // namespace zovor
