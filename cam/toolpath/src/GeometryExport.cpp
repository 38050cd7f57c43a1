// The outside forms of a machining geometry (XML, script, description and
// outline text) and its drawing.
#include <cstdint>

#include "core/CFile.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/UnitFormat.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryRecord.h"

namespace {

// Mode bits that together put the spans straight under the parent.
constexpr int kSpansOnlyMode = 2 | 8;
// Drawing flags that ask for closing lines to the axis.
constexpr int kClosingLines = 0x800;
constexpr int kMillingDrawing = 0x2000;
// Draw sets this bit for every span of a profile; the other geometry types pass it on as the
// caller gave it.
constexpr int kInPlane = 0x400;
constexpr int kCopyPen = 13;

// Null means the type has no element of its own, and WriteXml then puts the spans directly under
// the parent it was given.
const char* XmlElementName(int type) {
  switch (type) {
    case CGeometry::kPattern: return "Pattern";
    case CGeometry::kContour: return "Contour";
    case CGeometry::kProfile: return "Profile";
    case CGeometry::kGrid: return "Grid";
    default: return nullptr;
  }
}

// Coordinates are narrowed to float, which keeps about seven significant digits: 123456.789 is
// handed on as 123456.7890625.
void AddPoint(XML* doc, XMLElement* el, const char* x, const char* y, const char* z,
              const C3dPoint& p) {
  XMLio::NewVariable(doc, el, x, static_cast<float>(p.x), 0);
  XMLio::NewVariable(doc, el, y, static_cast<float>(p.y), 0);
  XMLio::NewVariable(doc, el, z, static_cast<float>(p.z), 0);
}

void WriteLine(CStdioFile& file, const CString& text) { file.WriteString(text); }

}  // namespace

// The casts below rely on Identify naming the span's real class. The caller chooses the element
// name for points only; lines and arcs have fixed names. A null result means nothing was added to
// the parent.
XMLElement* WriteGeometrySpanXml(XML* doc, XMLElement* parent, const C3dBase& span, const char* pointName) {
  switch (span.Identify()) {
    case quadrel::kSpanPoint: {
      XMLElement* el = XMLio::NewElement(doc, parent, pointName, nullptr);
      AddPoint(doc, el, "X", "Y", "Z", static_cast<const C3dPoint&>(span));
      return el;
    }
    case quadrel::kSpanLine: {
      const C3dLine& line = static_cast<const C3dLine&>(span);
      XMLElement* el = XMLio::NewElement(doc, parent, "Line", nullptr);
      AddPoint(doc, el, "XS", "YS", "ZS", line.start);
      AddPoint(doc, el, "XE", "YE", "ZE", line.end);
      return el;
    }
    case quadrel::kSpanArc: {
      const C3dArc& arc = static_cast<const C3dArc&>(span);
      XMLElement* el = XMLio::NewElement(doc, parent, "Arc", nullptr);
      AddPoint(doc, el, "XS", "YS", "ZS", arc.start);
      AddPoint(doc, el, "XC", "YC", "ZC", arc.centre);
      AddPoint(doc, el, "XE", "YE", "ZE", arc.end);
      // Any direction other than kArcCW is written as "aclw".
      XMLio::NewVariable(doc, el, "DIR", arc.dir == quadrel::kArcCW ? "clw" : "aclw", 0);
      return el;
    }
    default:
      return nullptr;  // Béziers and rectangles have no element
  }
}

// Control characters become blanks and quotes are doubled, so a name made of A, a quote, B, a line
// feed and C comes out as A""B C. The result can be longer than the name.
CString ScriptSafeName(const CString& name) {
  CString out;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char ch = name[i];
    // Where char is signed, a byte above 0x7F would be negative, pass the test for less than 0x20
    // and be blanked; the unsigned value keeps accented letters.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"') out += "\"\"";
    else if (byte < 0x20 || byte == 0x7F) out += ' ';
    else out += ch;
  }
  return out;
}

void CGeometry::WriteXml(XML* doc, XMLElement* parent, int mode, int colour) const {
  XMLElement* target = parent;
  // Both bits must be set to leave out the wrapping element: mode 10 does so, while mode 2 or mode
  // 8 alone still creates it.
  if ((mode & kSpansOnlyMode) != kSpansOnlyMode) {
    if (const char* name = XmlElementName(m_nType)) {
      target = XMLio::NewElement(doc, parent, name, nullptr);
      XMLio::NewVariable(doc, target, "NAME", m_strName.GetString(), 0);
      XMLio::NewVariable(doc, target, "ZSURF", static_cast<float>(m_dWorkSurface), 0);
      XMLio::NewVariable(doc, target, "DEPTH", static_cast<float>(m_dDepth), 0);
      XMLio::NewVariable(doc, target, "COLOR", colour, 0);
    }
  }
  // The returned element is not needed here; a span kind without an element is simply passed over.
  for (const C3dBase* span : m_Spans) WriteGeometrySpanXml(doc, target, *span, "Point");
}

void CGeometry::ExportVBS(CStdioFile& file, double scale) const {
  const char* kind = "Unknown";
  // The script has no separate form for grids, so they are created as patterns, whereas the XML
  // keeps the two apart.
  if (m_nType == kPattern || m_nType == kGrid) kind = "Pattern";
  else if (m_nType == kContour) kind = "Contour";
  else if (m_nType == kProfile) kind = "Profile";
  // The name goes into a comment line and a string literal: it must not be
  // able to end either and carry script text of its own.
  const CString name = ScriptSafeName(m_strName);
  WriteLine(file, CString::Formatted("' Create geometry for %s : \"%s\"\n", kind, name.GetString()));
  WriteLine(file, "'\nSpanData.Initialise\n");
  // An open path needs its starting position before its spans. The emptiness test must come first,
  // because GetHead needs an element. With scale 25.4, a start at 2, 1 gives "MoveToEx 50.800000,
  // 25.400000".
  if ((m_nType == kContour || m_nType == kProfile) && !m_Spans.IsEmpty()) {
    const C3dPoint start = m_Spans.GetHead()->GetStartPoint();
    WriteLine(file, CString::Formatted("  SpanData.MoveToEx %f, %f\n", start.x * scale,
                                       start.y * scale));
  }
  // The spans go between SpanData.Initialise and the Create call, since that call takes the
  // SpanData they have filled.
  for (const C3dBase* span : m_Spans) span->ExportVBS(file, scale);
  const char* kWithLevels = "%s %.4f, %.4f, SpanData, \"%s\", %.4f, %.4f\n";
  switch (m_nType) {
    case kPattern:
    case kGrid:
      WriteLine(file, CString::Formatted(kWithLevels, "CreatePatternEx", 0.0, 0.0, name.GetString(),
                                         m_dWorkSurface * scale, m_dDepth * scale));
      break;
    case kContour:
      WriteLine(file, CString::Formatted(kWithLevels, "CreateContourEx", 0.0, 0.0, name.GetString(),
                                         m_dWorkSurface * scale, m_dDepth * scale));
      break;
    // A profile is created without work surface and depth, so it can't share the format of the
    // other kinds.
    case kProfile:
      WriteLine(file, CString::Formatted("%s %.4f, %.4f, SpanData, \"%s\"\n", "CreateProfileEx",
                                         0.0, 0.0, name.GetString()));
      break;
    default:
      WriteLine(file, "'\n");
      break;
  }
}

void CGeometry::WriteDescription(CStdioFile& file, int indent) const {
  // Any type not matched below is described as a profile too.
  const char* kind = "Profile";
  if (m_nType == kGrid) kind = "Grid/PCD";
  else if (m_nType == kPattern) kind = "Pattern";
  else if (m_nType == kContour) kind = "Contour";
  const CString blanks(' ', indent);
  WriteLine(file, CString::Formatted(
                      "\n%s%s : \"%s\"(%d), WorkSurface %s Depth %s Fixture Offset %d\n",
                      blanks.GetString(), kind, m_strName.GetString(), m_nGroup,
                      FormatLength(m_dWorkSurface).GetString(), FormatLength(m_dDepth).GetString(),
                      m_nFixtureOffset));
  for (const C3dBase* span : m_Spans) span->ExportAscii(file, indent + 2);
}

void CGeometry::ExportSTL(CString& text, double value, int a, int b) const {
  // Only contours and profiles that hold spans add text; for the rest the caller's string stays as
  // it was.
  if ((m_nType != kContour && m_nType != kProfile) || m_Spans.IsEmpty()) return;
  // The first start point is written once, ahead of the loop, which then adds lines and arcs and
  // skips other span kinds.
  m_Spans.GetHead()->GetStartPoint().ExportSTL(text, value, a, b);
  for (const C3dBase* span : m_Spans) {
    const int kind = span->Identify();
    if (kind == quadrel::kSpanLine || kind == quadrel::kSpanArc) span->ExportSTL(text, value, a, b);
  }
}

void CGeometry::Draw(C3dView& view, int flags) const {
  if (!IsVisible()) return;
  const double width = view.PixelsToWorld(g_nGeometryThickness);
  const COLORREF colour = CScreenStyle::GetColor(SCREEN_CONTOURS);
  if (m_nType == kProfile) flags |= kInPlane;
  view.SetROP2(kCopyPen);
  int number = 0;
  for (const C3dBase* span : m_Spans) {
    ++number;
    // Each span starts from the common flags again, so dropping the closing lines for one span
    // leaves the next unaffected.
    int spanFlags = flags;
    // Only a turning drawing has closing lines to the axis; the test walks
    // every span of the geometry, so it is left out when they are not drawn.
    if ((flags & kClosingLines) && !(flags & kMillingDrawing)) {
      // A closing line to the axis that would cut through the geometry is
      // left out.
      C3dPoint start = span->GetStartPoint();
      C3dPoint end = span->GetEndPoint();
      // The line runs from the point to its mirror image across y = 0: a start at y = 4 is tested
      // down to y = -4.
      const C3dLine fromStart(start, C3dPoint(start.x, -start.y, start.z));
      const C3dLine fromEnd(end, C3dPoint(end.x, -end.y, end.z));
      if (IntersectsLine(fromStart) || IntersectsLine(fromEnd)) spanFlags &= ~kClosingLines;
    }
    CPen* old = view.SetLinePen(nullptr, width, colour);
    // The two levels are the top and the bottom: a work surface of 5 and a depth of 2 pass 5 and
    // 3. Span numbers start at 1.
    view.DrawSpan(*span, spanFlags, m_dWorkSurface, m_dWorkSurface - m_dDepth, number, m_strName);
    // The previous pen goes back after every span, so the view never keeps this one selected.
    view.SelectPen(old);
  }
}

// Unlike Draw, this neither checks visibility nor sets a pen, and the depth plays no part.
void CGeometry::DrawAtSurface(C3dView& view, int flags) const {
  for (const C3dBase* span : m_Spans) view.DrawEntityAtZ(*span, flags, m_dWorkSurface);
}
