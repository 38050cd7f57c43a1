// Picking and snapping on spans (nearest points, the running distance of
// the near tests) and the text forms: listing, span-data script and
// outline vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/CFile.h"
#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-9;

TEST(Near, ClosestPointOfEachKind) {
  struct Case {
    const char* what;
    const C3dBase* span;
    C3dPoint p, nearest;
  };
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 10));
  const C3dArc arc(kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  const C3dRect rect(C3dPoint(0, 0, 0), C3dPoint(10, 4, 0));
  const C3dBezier flat(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), C3dPoint(2, 0, 0), C3dPoint(3, 0, 0));
  const Case cases[] = {
      {"line inside", &line, {4, 3, 0}, {4, 0, 4}},
      {"line beyond end", &line, {12, 1, 0}, {10, 0, 10}},
      {"arc within sweep", &arc, {3, 3, 0}, {5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0}},
      {"arc outside sweep", &arc, {-1, -4, 0}, {5, 0, 0}},
      {"rect outside", &rect, {12, 2, 0}, {10, 2, 0}},
      {"rect inside", &rect, {3, 1, 0}, {3, 0, 0}},
      {"flat bezier", &flat, {1.5, 2, 0}, {1.5, 0, 0}},
  };
  for (const Case& c : cases) {
    const C3dPoint q = c.span->ClosestPoint(c.p);
    EXPECT_NEAR(q.x, c.nearest.x, 1e-6) << c.what;
    EXPECT_NEAR(q.y, c.nearest.y, 1e-6) << c.what;
    EXPECT_NEAR(q.z, c.nearest.z, 1e-6) << c.what;
  }
}

// The distance passed in is both limit and result: a hit lowers it, a miss leaves it alone. After
// the first line sets 0.5, the second lies 1.5 away and is refused, so a loop over spans ends with
// the nearest one.
TEST(Near, RunningDistance) {
  const C3dLine near(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  const C3dLine far(C3dPoint(0, 2, 0), C3dPoint(10, 2, 0));
  double distance = 1.0;
  EXPECT_TRUE(near.SpanNear(C3dPoint(5, 0.5, 0), distance));
  EXPECT_NEAR(distance, 0.5, kTol);
  EXPECT_FALSE(far.SpanNear(C3dPoint(5, 0.5, 0), distance));
  EXPECT_NEAR(distance, 0.5, kTol);
  double d3 = 1.0;
  EXPECT_FALSE(near.SpanNearEx(C3dPoint(5, 0.5, 3), d3));  // too far in Z
  C3dPoint found(-1, -1, -1);
  double snap = 0.5;
  EXPECT_EQ(near.NearPoint(snap, C3dPoint(5, 0.5, 0), found), 0);  // not strictly nearer
  // A miss leaves the output point as it was, which the (-1, -1, -1) put in beforehand shows.
  EXPECT_EQ(found, C3dPoint(-1, -1, -1));
  snap = 0.6;
  EXPECT_EQ(near.NearPoint(snap, C3dPoint(5, 0.5, 0), found), 1);
  EXPECT_EQ(found, C3dPoint(5, 0, 0));
}

// The inner block closes the file before it is read back. Both sides work in binary, so line ends
// are compared byte for byte.
std::string WriteText(const std::function<void(CStdioFile&)>& write) {
  const std::string path = testing::TempDir() + "quadrel_export.txt";
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    write(file);
    file.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Export, ListingAndScriptLines) {
  const C3dArc arc(kArcCW, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -1, 0));
  const C3dLine line(C3dPoint(0, 0, 0), C3dPoint(1.5, 2, 0));
  EXPECT_EQ(WriteText([&](CStdioFile& f) { line.ExportAscii(f, 2); }),
            "  Line Start X 0.0000 Y 0.0000 Z 0.0000 End X 1.5000 Y 2.0000 Z 0.0000\n");
  // The factor multiplies the coordinates: (1.5, 2) at 2.0 is written as 3, 4. Neither line holds
  // the span's start; the arc gives its centre, then its end, then its direction.
  EXPECT_EQ(WriteText([&](CStdioFile& f) {
              line.ExportVBS(f, 2.0);
              arc.ExportVBS(f, 1.0);
              C3dRect().ExportVBS(f, 1.0);  // no script line for other kinds
            }),
            "  SpanData.LineToEx 3.000000, 4.000000\n"
            "  SpanData.ArcToEx 0.000000, 0.000000, 0.000000, -1.000000, \"C\"\n");
}

TEST(Export, OutlineVertices) {
  CString text;
  C3dPoint(25.4, 50.8, 0).ExportSTL(text, 0.01, 1, 2);
  EXPECT_EQ(text, CString("1.00 2.00\n"));  // inches
  text.Empty();
  const C3dArc quarter(kArcCCW, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
  quarter.ExportSTL(text, 0.01, 0, 3);
  int lines = 0;
  for (int i = 0; i < text.GetLength(); ++i) lines += text[i] == '\n';
  // Chord half-angle acos(1 − 0.001): 0.0447 rad, so 18 chords for π/2.
  EXPECT_EQ(lines, 18);
  // The 13 characters are the whole last line with its line end, so the outline finishes exactly
  // on the arc's end point.
  EXPECT_EQ(text.Right(13), CString("0.000 10.000\n"));
}

}  // namespace
