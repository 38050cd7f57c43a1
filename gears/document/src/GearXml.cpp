// The XML geometry file of a gear and its geometry elements.
#include <ctime>

#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "gearsdoc/GeometryXML.h"
#include "GearsText.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "sornex/XMLio.h"
#include "toolpath/GeometryRecord.h"

namespace zovor {

namespace {
constexpr int kMagenta = 0xFF00FF;
// Blue sits in the high byte and red in the low one, as in a Windows COLORREF. 0xFF0000 is
// therefore blue, and the plain 255 given to the contours is red.
constexpr int kBlue = 0xFF0000;
}  // namespace

// Coordinates go out in single precision, and R is a radius: a diameter of 50 is written as 25.
// Circles take the dash-dot type that sets them apart from the solid outline.
XMLElement* CGeometryXML::WriteCircle(XML* doc, XMLElement* parent, const C3dPoint& centre, double diameter) {
  XMLElement* el = XMLio::NewElement(doc, parent, "Circle", nullptr);
  XMLio::NewVariable(doc, el, "X", static_cast<float>(centre.x), 0);
  XMLio::NewVariable(doc, el, "Y", static_cast<float>(centre.y), 0);
  XMLio::NewVariable(doc, el, "Z", static_cast<float>(centre.z), 0);
  XMLio::NewVariable(doc, el, "R", static_cast<float>(diameter / 2.0), 0);
  AddAttributes(doc, el, "DASHDOT");
  return el;
}

XMLElement* CGeometryXML::WriteArc(XML* doc, XMLElement* parent, const C3dPoint& start, const C3dPoint& centre,
                                   const C3dPoint& end, int direction) {
  C3dArc arc;
  arc.start = start;
  arc.centre = centre;
  arc.end = end;
  // A direction other than clockwise is written as counter-clockwise, so the arc holds one of the
  // two values.
  arc.dir = direction == quadrel::kArcCW ? quadrel::kArcCW : quadrel::kArcCCW;
  XMLElement* el = WriteGeometrySpanXml(doc, parent, arc, "Point");
  AddAttributes(doc, el, "SOLID");
  return el;
}

XMLElement* CGeometryXML::WriteLine(XML* doc, XMLElement* parent, const C3dPoint& start, const C3dPoint& end) {
  XMLElement* el = WriteGeometrySpanXml(doc, parent, C3dLine(start, end), "Point");
  AddAttributes(doc, el, "SOLID");
  return el;
}

// A null element is accepted, so the callers can pass on what the span writer returned without
// testing it. With attributes switched off the elements carry geometry alone.
void CGeometryXML::AddAttributes(XML* doc, XMLElement* element, const char* lineType) {
  if (!m_Attributes || !element) return;
  XMLio::NewVariable(doc, element, "WIDTH", static_cast<float>(m_Width), 0);
  XMLio::NewVariable(doc, element, "COLOR", m_Colour, 0);
  XMLio::NewVariable(doc, element, "LAYER", "VazeduviZado", 0);
  XMLio::NewVariable(doc, element, "TYPE", lineType, 0);
}

// Puts the shown circles directly under parent, followed by one contour for the origin cross and
// one for the teeth. The writer's colour is state that applies to whatever comes next, so the
// order of these steps decides what is magenta and what is blue.
bool CGearsDoc::WriteGeometryXML(XML* doc, XMLElement* parent) {
  const CGearDesigner& g = m_Designer;
  CGeometryXML writer;
  writer.m_Attributes = GearsShell().UseVelderLineTypes() ? 1 : 0;
  writer.m_Width = 0.0;
  writer.m_Colour = kMagenta;
  const C3dPoint origin(0, 0, 0);
  ForEachShownCircle([&](int, double diameter) { writer.WriteCircle(doc, parent, origin, diameter); });
  const CString name = FileNamePart(GetTitle());
  // Makes an empty contour with its heading values; the returned element then serves as parent for
  // the spans.
  const auto contour = [&](const CString& contourName) {
    XMLElement* el = XMLio::NewElement(doc, parent, "Contour", nullptr);
    XMLio::NewVariable(doc, el, "NAME", contourName.GetString(), 0);
    XMLio::NewVariable(doc, el, "ZSURF", 0.0f, 0);
    XMLio::NewVariable(doc, el, "DEPTH", 0.0f, 0);
    XMLio::NewVariable(doc, el, "COLOR", 255, 0);
    return el;
  };
  XMLElement* cross = contour(CString::Formatted("%s %s", name.GetString(), "Origin"));
  // The arms are a tenth of the tip diameter long, as in the script export, but here the cross
  // does not depend on the display flags.
  const double t = g.m_TipDiameter / 10.0;
  writer.WriteLine(doc, cross, C3dPoint(0, t, 0), C3dPoint(0, -t, 0));
  writer.WriteLine(doc, cross, C3dPoint(-t, 0, 0), C3dPoint(t, 0, 0));
  XMLElement* teeth = contour(name);
  // Changed only now, after the circles and the cross have been written in magenta.
  writer.m_Colour = kBlue;
  // The final true asks for the spans in joining order, which the contour needs to form one
  // outline. Spans that are neither lines nor arcs are left out.
  ForEachToothSpan(m_ProfileList, [&](const C3dBase& span) {
    if (span.Identify() == quadrel::kSpanLine) {
      writer.WriteLine(doc, teeth, span.GetStartPoint(), span.GetEndPoint());
    } else if (span.Identify() == quadrel::kSpanArc) {
      const auto& arc = static_cast<const C3dArc&>(span);
      writer.WriteArc(doc, teeth, arc.start, arc.centre, arc.end, arc.dir);
    }
  }, true);
  return true;
}

// Builds the document in memory, saves it and frees it again. A null or empty path is refused
// before anything is created.
bool CGearsDoc::WriteXML(const char* path) {
  if (!path || !*path) return false;
  // A new document, not the one in the file: the old file is replaced only
  // once the new one has been written whole.
  static const char kEmpty[] = "<Tessaly/>";
  // The length leaves out the terminating zero, which is not part of the XML text.
  XML* doc = XMLio::MakeXMLFromText(kEmpty, sizeof kEmpty - 1);
  if (!doc) return false;
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  XMLElement* app = XMLio::NewElement(doc, root, "Application", nullptr);
  XMLio::NewVariable(doc, app, "APP", "VazeduviZado", 0);
  XMLio::NewVariable(doc, app, "VER", GearsShell().VersionText().GetString(), 0);
  XMLio::NewVariable(doc, app, "DATE", LongDateTime(std::time(nullptr)).GetString(), 0);

  XMLElement* zovor = XMLio::NewElement(doc, root, "Zovor", nullptr);
  XMLElement* extents = XMLio::NewElement(doc, zovor, "Extents", nullptr);
  // The extents follow the single-tooth setting, so the box fits one tooth or the whole design.
  const C3dRect box = GetExtents(m_SingleTooth != 0);
  XMLio::NewVariable(doc, extents, "XO", 0.0f, 0);
  XMLio::NewVariable(doc, extents, "YO", 0.0f, 0);
  XMLio::NewVariable(doc, extents, "XS", static_cast<float>(box.low.x), 0);
  XMLio::NewVariable(doc, extents, "YS", static_cast<float>(box.low.y), 0);
  XMLio::NewVariable(doc, extents, "XE", static_cast<float>(box.high.x), 0);
  XMLio::NewVariable(doc, extents, "YE", static_cast<float>(box.high.y), 0);
  // These four elements are created without content.
  for (const char* name : {"CreateLineTypes", "CreateLayers", "CreateTextStyles", "CreateBlocks"})
    XMLio::NewElement(doc, zovor, name, nullptr);

  XMLElement* scales = XMLio::NewElement(doc, root, "Scales", nullptr);
  XMLio::NewVariable(doc, scales, "SCALE", 1.0f, 0);
  // A unit setting other than 1 is written as inch.
  XMLio::NewVariable(doc, scales, "UNITS", m_Units == 1 ? "mm" : "inch", 0);

  XMLElement* geometry = XMLio::NewElement(doc, root, "Geometry", nullptr);
  XMLElement* local = XMLio::NewElement(doc, geometry, "LocalOrigin", nullptr);
  const bool gear = m_Designer.m_GearType == kGearWheel;
  XMLio::NewVariable(doc, local, "MESSAGE", CString::Formatted("Involute %s Gear", gear ? "Spur" : "Rack").GetString(), 0);
  XMLio::NewVariable(doc, local, "PROMPT",
                     CString::Formatted("Set local origin for \"%s\"", FileNamePart(path).GetString()).GetString(), 0);
  for (const char* axis : {"X", "Y", "Z"}) XMLio::NewVariable(doc, local, axis, "0.0", 0);
  // For a rack the Geometry element ends up with the local origin alone.
  if (gear) WriteGeometryXML(doc, geometry);

  // The result is kept in a variable so that the document is freed before the failure branch can
  // return.
  const int saved = XMLio::Save(doc, path);
  XMLio::DeleteXML(doc);
  if (!saved) {
    ShowInfoText("The XML file was not created");
    return false;
  }
  // The note grows only after a successful save, so it lists files that were really written.
  m_NoteText += "\r\nOutput as XML file...\r\n";
  m_NoteText += path;
  return true;
}

}  // namespace zovor
