// Section properties: the strip calculator, the outline of a hatch's
// boundary, the two passes and the report.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cadmodel/AreaCalcs.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSpline.h"
#include "core/Folders.h"
#include "core/UiSeams.h"

namespace {

std::vector<std::string> Split(const CString& text) {
  std::vector<std::string> lines;
  std::istringstream in(text.GetString());
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The number of a report line: what follows the last tab.
double Number(const std::string& line) { return std::strtod(line.substr(line.rfind('\t') + 1).c_str(), nullptr); }

void AddChain(CVelderHatch& hatch, std::initializer_list<C3dPoint> points, bool close) {
  std::vector<C3dPoint> p(points);
  const size_t n = close ? p.size() : p.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    const CVelderLine line(p[i], p[(i + 1) % p.size()]);
    ASSERT_EQ(hatch.AddBoundary(&line), 1);
  }
}

// A home folder of the test's own with a documents folder, the report seam
// recording, and the program's spline tolerance.
class AreaProperties : public testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    m_home = home ? home : "";
    m_testHome = testing::TempDir() + "area_home";
    ::mkdir(m_testHome.c_str(), 0700);
    ::mkdir((m_testHome + "/Documents").c_str(), 0700);
    ::setenv("HOME", m_testHome.c_str(), 1);
    m_previous = SetAreaReportSink(&m_report);
    CVelderSpline::SetTolerance(0.01);
  }
  void TearDown() override {
    SetAreaReportSink(m_previous);
    ::setenv("HOME", m_home.c_str(), 1);
  }
  CHeadlessAreaReport m_report;
  CAreaReportSink* m_previous = nullptr;
  std::string m_home, m_testHome;
};

}  // namespace

TEST(AreaCalcs, StripsCoveringARectangleExactly) {
  // 10 x 20 with its corner at the origin, strips of width 1.
  CAreaCalcs calcs(1.0, 0.0, 0);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(calcs.AddStrip(C3dPoint(0, i + 0.5), C3dPoint(10, i + 0.5)));
  ASSERT_TRUE(calcs.Compute());
  EXPECT_DOUBLE_EQ(calcs.GetArea(), 200);
  calcs.SetPass(2);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(calcs.AddStrip(C3dPoint(i + 0.5, 20), C3dPoint(i + 0.5, 0)));
  ASSERT_TRUE(calcs.Compute());
  EXPECT_DOUBLE_EQ(calcs.GetArea(), 200);
  EXPECT_DOUBLE_EQ(calcs.GetCentroidX(), 5);
  EXPECT_DOUBLE_EQ(calcs.GetCentroidY(), 10);
  EXPECT_NEAR(calcs.GetIxx(), 10 * 20 * 20 * 20 / 12.0, 1e-9);
  EXPECT_NEAR(calcs.GetIyy(), 20 * 10 * 10 * 10 / 12.0, 1e-9);
  // Symmetric about both axes: the axes are the principal ones.
  EXPECT_NEAR(calcs.GetAngle(), 90, 1e-9);
  EXPECT_DOUBLE_EQ(calcs.GetI1(), calcs.GetIxx());
  EXPECT_NEAR(calcs.GetFibreX(), 4.5, 1e-12);
  EXPECT_NEAR(calcs.GetFibreY(), 9.5, 1e-12);
}

TEST(AreaCalcs, AbortedCalculatorTakesNothing) {
  CAreaCalcs calcs(1.0, 0.0, 0);
  ASSERT_TRUE(calcs.AddStrip(C3dPoint(0, 0.5), C3dPoint(10, 0.5)));
  calcs.Abort();
  EXPECT_EQ(calcs.GetStripCount(), 0);
  EXPECT_FALSE(calcs.AddStrip(C3dPoint(0, 1.5), C3dPoint(10, 1.5)));
  EXPECT_FALSE(calcs.Compute());
  EXPECT_EQ(calcs.GetStripCount(), 0);
  EXPECT_EQ(calcs.GetArea(), 0);
}

TEST(AreaCalcs, ResultLinesSplitIntoColumns) {
  struct Case {
    const char* line;
    const char* labels;
    const char* values;
  };
  for (const Case& c : {Case{"Obwód\t\t\t  60.00 mm", "Obwód", "  60.00 mm"}, Case{"Bare label", "Bare label", " "},
                        Case{"\t\t", "", ""}, Case{"A\tb\tc", "A", "b"}}) {
    CString labels, values;
    CAreaCalcs::AppendResultLine(labels, values, c.line);
    EXPECT_STREQ(labels.GetString(), c.labels) << c.line;
    EXPECT_STREQ(values.GetString(), c.values) << c.line;
  }
  CString labels("first"), values("1");
  CAreaCalcs::AppendResultLine(labels, values, "second\t2");
  EXPECT_STREQ(labels.GetString(), "first\r\nsecond");
  EXPECT_STREQ(values.GetString(), "1\r\n2");
}

TEST_F(AreaProperties, RectangleReportInMillimetres) {
  CVelderHatch hatch(1);
  AddChain(hatch, {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 20), C3dPoint(0, 20)}, true);
  hatch.SetAngle(33);
  hatch.SetSpacing(4);
  hatch.SetStyle(CVelderHatch::kStyleGridLines);
  double cx = -1, cy = -1, axis = -1;
  EXPECT_EQ(hatch.ComputeAreaProperties(0.05, 7850, 0, &cx, &cy, &axis), 0);
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 10, 1e-9);
  EXPECT_NEAR(axis, 90, 1e-9);
  // Angle, spacing and style are back.
  EXPECT_EQ(hatch.GetAngle(), 33);
  EXPECT_EQ(hatch.GetSpacing(), 4);
  EXPECT_EQ(hatch.GetStyle(), CVelderHatch::kStyleGridLines);

  ASSERT_EQ(m_report.Reports(), 1);
  const std::vector<std::string> lines = Split(m_report.m_text);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Obwód przekroju\t\t\t         60.00 mm");
  EXPECT_EQ(lines[1], "Powierzchnia przekroju \t\t\t        200.00 mm^2");
  EXPECT_EQ(lines[2], "Współrzędna X środka ciężkości \t\t          5.00 mm");
  EXPECT_EQ(lines[3], "Współrzędna Y środka ciężkości \t\t         10.00 mm");
  EXPECT_EQ(lines[4], "Kierunek osi głównej \t\t         90.00 stopni");
  // The strips laid on the top and bottom edges (and the left and right
  // ones) put the moments a strip width's worth high.
  EXPECT_NEAR(Number(lines[8]), 6666.67, 6666.67 * 0.02);  // Ix
  EXPECT_NEAR(Number(lines[9]), 1666.67, 1666.67 * 0.02);  // Iy
  EXPECT_NEAR(Number(lines[10]), Number(lines[8]) + Number(lines[9]), 0.011);
  EXPECT_EQ(Number(lines[6]), Number(lines[8]));  // the larger is Ix
  EXPECT_EQ(Number(lines[7]), Number(lines[9]));
  EXPECT_NEAR(Number(lines[11]), Number(lines[8]) / 10, 0.1);  // Ix over the y fibre
  EXPECT_NEAR(Number(lines[12]), Number(lines[9]) / 5, 0.1);
  EXPECT_EQ(lines[13], "Weight per meter\t\t\t          1.57 Kg");
  EXPECT_EQ(m_report.m_labels.Left(16), CString("Obwód przekroju"));
  EXPECT_EQ(m_report.m_values.Left(19), CString("         60.00 mm\r\n"));

  // The copy in the documents folder.
  const std::string path = m_testHome + "/Documents/Calcs.txt";
  EXPECT_EQ(std::string(m_report.m_path.GetString()), path);
  std::ifstream in(path, std::ios::binary);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::erase(saved, '\r');
  EXPECT_EQ(saved, std::string(m_report.m_text.GetString()));
}

TEST_F(AreaProperties, InchReportLines) {
  CVelderHatch hatch(1);
  AddChain(hatch, {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 20), C3dPoint(0, 20)}, true);
  EXPECT_EQ(hatch.ComputeAreaProperties(0.05, 7850, 1, nullptr, nullptr, nullptr), 0);
  const std::vector<std::string> lines = Split(m_report.m_text);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Obwód przekroju\t\t\t  2.362205 Cale");
  EXPECT_EQ(lines[1], "Powierzchnia przekroju \t\t\t  0.310001 Cale^2");
  EXPECT_EQ(lines[4], "Kierunek osi głównej \t\t 90.000000 stopni");
  EXPECT_NEAR(Number(lines[8]), 6666.67 * 2.4025096100288307e-6, 6666.67 * 2.4025e-6 * 0.02);
  EXPECT_EQ(lines[13], "Weight per foot\t\t\t  0.099585 Lb.");
}

TEST_F(AreaProperties, OutlinesOfGapsAndCircles) {
  // A gap of 5 at the top of the left side: area and centroid come from
  // the strips, which lose the band beside the gap in the horizontal pass
  // only; the outline would have closed it.
  CVelderHatch gap(1);
  AddChain(gap, {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 20), C3dPoint(0, 20)}, false);
  const CVelderLine left(C3dPoint(0, 15), C3dPoint(0, 0));
  ASSERT_EQ(gap.AddBoundary(&left), 1);
  EXPECT_EQ(gap.ComputeAreaProperties(0.05, 0, 0, nullptr, nullptr, nullptr), 0);
  std::vector<std::string> lines = Split(m_report.m_text);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_NEAR(Number(lines[0]), 55, 1e-9);
  EXPECT_NEAR(Number(lines[1]), (150 + 200) / 2.0, 1.0);

  // A full circle is flattened with its vertices half a tolerance out.
  CVelderHatch disc(1);
  const CVelderCircle circle(C3dPoint(3, 4), 20);  // the diameter
  ASSERT_EQ(disc.AttachBoundary(new CVelderCircle(circle)), 1);
  double cx = 0, cy = 0, axis = 0;
  EXPECT_EQ(disc.ComputeAreaProperties(0.05, 0, 0, &cx, &cy, &axis), 0);
  lines = Split(m_report.m_text);
  // 314.07 against 314.16; vertices on the circle itself would give 313.8.
  EXPECT_NEAR(Number(lines[1]), M_PI * 100, 0.15);
  EXPECT_NEAR(cx, 3, 1e-3);
  EXPECT_NEAR(cy, 4, 1e-3);
}

TEST_F(AreaProperties, CancelStopsBeforeTheReport) {
  CHeadlessProgressSink progress;
  progress.CancelAtStep(3);
  CScopedProgressSink scoped(progress);
  CVelderHatch hatch(1);
  AddChain(hatch, {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 20), C3dPoint(0, 20)}, true);
  hatch.SetAngle(20);
  double cx = -7, cy = -7, axis = -7;
  EXPECT_EQ(hatch.ComputeAreaProperties(0.5, 1, 0, &cx, &cy, &axis), 1);
  EXPECT_EQ(m_report.Reports(), 0);
  EXPECT_EQ(cx, -7);
  EXPECT_EQ(cy, -7);
  EXPECT_EQ(axis, -7);
  EXPECT_EQ(hatch.GetAngle(), 20);
  EXPECT_EQ(hatch.GetSpacing(), 1);
  EXPECT_EQ(progress.Runs(), 1);
  EXPECT_STREQ(progress.Text().GetString(), "");
}
