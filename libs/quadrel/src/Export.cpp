// Text forms of the geometry values: the listing line (ExportAscii), the
// span-data script line (ExportVBS) and the outline vertices for the
// simulator (ExportSTL). Numbers are formatted in the C locale.
#include <algorithm>
#include <cmath>

#include "core/CFile.h"
#include "core/CString.h"
#include "quadrel/Quadrel.h"

using namespace quadrel;

static CString PointText(const C3dPoint& p) {
  return CString::Formatted("X %.4f Y %.4f Z %.4f", p.x, p.y, p.z);
}

static void WriteListing(CStdioFile& file, int indent, const CString& body) {
  file.WriteString(CString(' ', std::max(indent, 0)) + body + "\n");
}

void C3dPoint::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent, "Point " + PointText(*this));
}

void C3dLine::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent, "Line Start " + PointText(start) + " End " + PointText(end));
}

void C3dArc::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent,
               CString(dir == kArcCW ? "Arc CW" : "Arc CCW") + " Start " + PointText(start) + " Centre " +
                   PointText(centre) + " End " + PointText(end) + CString::Formatted(" Radius %.4f", radius));
}

void C3dBezier::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent,
               "Bezier Start " + PointText(start) + " Control " + PointText(ctrl1) + " Control " +
                   PointText(ctrl2) + " End " + PointText(end));
}

void C3dRect::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent, "Rectangle Low " + PointText(low) + " High " + PointText(high));
}

void C3dNote::ExportAscii(CStdioFile& file, int indent) const {
  WriteListing(file, indent, "Note " + PointText(point) + " \"" + text + "\"");
}

void C3dPoint::ExportVBS(CStdioFile& file, double scale) const {
  file.WriteString(CString::Formatted("  SpanData.MoveToEx %f, %f\n", x * scale, y * scale));
}

void C3dLine::ExportVBS(CStdioFile& file, double scale) const {
  file.WriteString(CString::Formatted("  SpanData.LineToEx %f, %f\n", end.x * scale, end.y * scale));
}

void C3dArc::ExportVBS(CStdioFile& file, double scale) const {
  file.WriteString(CString::Formatted("  SpanData.ArcToEx %f, %f, %f, %f, \"%c\"\n", centre.x * scale,
                                      centre.y * scale, end.x * scale, end.y * scale, dir == kArcCW ? 'C' : 'A'));
}

void C3dBezier::ExportVBS(CStdioFile& file, double scale) const {
  file.WriteString(CString::Formatted("  SpanData.BezierToEx %f, %f, %f, %f, %f, %f\n", ctrl1.x * scale,
                                      ctrl1.y * scale, ctrl2.x * scale, ctrl2.y * scale, end.x * scale,
                                      end.y * scale));
}

// One outline vertex: inches when units is 1, decimals from resolution.
static void AppendVertex(CString& text, const C3dPoint& p, int units, int resolution) {
  const double f = units == 1 ? 1.0 / 25.4 : 1.0;
  const int decimals = std::clamp(resolution, 0, 9);
  text += CString::Formatted("%.*f %.*f\n", decimals, p.x * f, decimals, p.y * f);
}

void C3dPoint::ExportSTL(CString& text, double /*arcTolerance*/, int units, int resolution) const {
  AppendVertex(text, *this, units, resolution);
}

void C3dLine::ExportSTL(CString& text, double /*arcTolerance*/, int units, int resolution) const {
  AppendVertex(text, end, units, resolution);
}

// Chords needed for an arc so that no chord strays more than tolerance from
// the arc; a tolerance that is not positive gives one chord per degree.
static int ArcChords(double radius, double sweep, double tolerance) {
  constexpr int kMaxChords = 3600;
  double step = kPi / 180.0;
  if (tolerance > 0.0) step = tolerance < radius ? 2.0 * std::acos(1.0 - tolerance / radius) : kHalfPi;
  step = std::min(step, kHalfPi);  // a quarter turn at the most, so a circle keeps its shape
  const double n = std::ceil(sweep / step);
  if (!(n >= 1.0)) return 1;
  return n > kMaxChords ? kMaxChords : static_cast<int>(n);
}

void C3dArc::ExportSTL(CString& text, double arcTolerance, int units, int resolution) const {
  const int n = ArcChords(radius, GetIncAngle(), arcTolerance);
  for (int k = 1; k <= n; ++k) AppendVertex(text, PointAt(static_cast<double>(k) / n), units, resolution);
}
