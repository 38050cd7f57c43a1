#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "GearDocTestSupport.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "gears/ProfileSpans.h"

using namespace zovor;
using geartest::SolvedDesign;

namespace {

// A drawing device over a recording context: the world window x0..x1 by
// y0..y1 on a 1000 x 1000 surface.
struct Recorded {
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
  Recorded(double x0, double y0, double x1, double y1) {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(x0, y0, x1, y1);
    view.SetClipRect(0, 0, 1000, 1000);
  }
  // The pens in drawing order, each run of one pen once: (colour, width).
  std::vector<std::pair<COLORREF, int>> PenRuns() const {
    std::vector<std::pair<COLORREF, int>> runs;
    for (const auto& r : dc.Lines()) {
      const std::pair<COLORREF, int> pen{r.pen.lopnColor, r.pen.lopnWidth};
      if (runs.empty() || runs.back() != pen) runs.push_back(pen);
    }
    return runs;
  }
  std::vector<CRecordingDC::Record> LinesIn(COLORREF colour) const {
    std::vector<CRecordingDC::Record> out;
    for (const auto& r : dc.Lines())
      if (r.pen.lopnColor == colour) out.push_back(r);
    return out;
  }
};

constexpr COLORREF kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0;

int MaxX(const std::vector<CRecordingDC::Record>& lines) {
  int x = -1;
  for (const auto& r : lines) x = std::max({x, static_cast<int>(r.from.x), static_cast<int>(r.to.x)});
  return x;
}

class GearDrawingTest : public geartest::GearDocFixture {};

TEST_F(GearDrawingTest, GearLayersAxesCirclesPreviousThenCurrent) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  doc.SyncPreviousProfile();
  doc.m_DisplayFlags = kShowTipCircle | kShowPitchAxis;
  Recorded rec(-10, -10, 10, 10);
  doc.Draw(rec.view);
  // Axis (blue, hairline), tip circle (green, hairline), the previous
  // profile (green, one pixel), the current one (black, the setting's width).
  const std::vector<std::pair<COLORREF, int>> expected = {{kBlue, 0}, {kGreen, 0}, {kGreen, 1}, {kBlack, 3}};
  EXPECT_EQ(rec.PenRuns(), expected);
  EXPECT_TRUE(doc.m_LineTypes.IsEmpty());
  EXPECT_EQ(rec.view.GetLineType(), nullptr);  // the freed line type is not kept

  // A rack draws no previous profile; its height lines are blue.
  CGearsDoc rack;
  SolvedDesign(rack, kGearRack, 4);
  rack.SyncPreviousProfile();
  rack.m_DisplayFlags = kShowTipCircle | kShowPitchCircle;
  const C3dRect box = rack.GetExtents(true);
  Recorded rackRec(box.low.x, box.low.y, box.high.x, box.high.y);
  rack.Draw(rackRec.view);
  const std::vector<std::pair<COLORREF, int>> rackPens = {{kBlue, 0}, {kBlack, 3}};
  EXPECT_EQ(rackRec.PenRuns(), rackPens);
}

TEST_F(GearDrawingTest, WholeGearAndRackRepeatTheTooth) {
  CGearsDoc gear;
  SolvedDesign(gear, kGearWheel, 12);
  gear.m_DisplayFlags = 0;
  Recorded one(-10, -10, 10, 10);
  gear.Draw(one.view);
  gear.m_SingleTooth = 0;
  Recorded all(-10, -10, 10, 10);
  gear.Draw(all.view);
  ASSERT_GT(one.LinesIn(kBlack).size(), 0u);
  EXPECT_EQ(all.LinesIn(kBlack).size(), 12 * one.LinesIn(kBlack).size());

  // Rack copies one circular pitch (m pi) apart, whatever the thickness.
  CGearsDoc rack;
  SolvedDesign(rack, kGearRack, 4);
  rack.m_DisplayFlags = 0;
  rack.m_Designer.m_ArcThickness[0] *= 0.8;
  const C3dRect box = rack.GetExtents(false);
  const double width = box.high.x - box.low.x;
  Recorded rackOne(box.low.x, box.low.y, box.low.x + width, box.low.y + width);
  rack.Draw(rackOne.view);
  rack.m_SingleTooth = 0;
  Recorded rackAll(box.low.x, box.low.y, box.low.x + width, box.low.y + width);
  rack.Draw(rackAll.view);
  EXPECT_EQ(rackAll.LinesIn(kBlack).size(), 4 * rackOne.LinesIn(kBlack).size());
  const double pixelsPerMm = 1000.0 / width;
  EXPECT_NEAR(MaxX(rackAll.LinesIn(kBlack)) - MaxX(rackOne.LinesIn(kBlack)), 3 * M_PI * pixelsPerMm, 1.5);
}

TEST_F(GearDrawingTest, AxisLinesThroughTheFlankPoints) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  const CGearDesigner& g = doc.m_Designer;
  doc.m_Designer.m_FirstAngle = 0.1;
  doc.ClearProfiles(true);
  const double ro = g.m_TipDiameter / 2;
  const double tp = InvolutePolarAngle(g.m_Module, g.m_PressureAngle, 12, 6.0);
  const double to = InvolutePolarAngle(g.m_Module, g.m_PressureAngle, 12, ro);
  const double q = (2 * M_PI / 12) / 4, fa = 0.1;
  const struct {
    int flag;
    int showTooth;
    double theta;
  } cases[] = {
      {kShowTipAxis, 1, to - q - tp + fa},   {kShowTipAxis, 0, M_PI - (tp - to - q + fa)},
      {kShowPitchAxis, 1, -q + fa},          {kShowPitchAxis, 0, M_PI - (-q + fa)},
      {kShowBaseAxis, 1, -tp - q + fa},      {kShowBaseAxis, 0, M_PI - (tp - q + fa)},
      {kShowRootAxis, 1, -2 * q + fa},       {kShowRootAxis, 0, M_PI - (-2 * q + fa)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.showTooth);
    doc.m_DisplayFlags = c.flag;
    doc.m_Designer.m_ShowTooth = c.showTooth;
    Recorded rec(-10, -10, 10, 10);  // 50 pixels a millimetre
    doc.Draw(rec.view);
    const auto lines = rec.dc.Lines();
    ASSERT_FALSE(lines.empty());
    // The line starts outside the tip circle, at 1.05 ro.
    EXPECT_NEAR(lines.front().from.x, 500 + 50 * 1.05 * ro * std::cos(c.theta), 2.5);
    EXPECT_NEAR(lines.front().from.y, 500 + 50 * 1.05 * ro * std::sin(c.theta), 2.5);
    EXPECT_EQ(lines.front().pen.lopnColor, c.flag == kShowPitchAxis ? kBlue : 0xFF00FFu);
  }
}

// What the gear drawing relies on in the shared drawing device.
TEST(GearDeviceTest, ScaleClippingAndArcAngles) {
  Recorded rec(-10, -10, 10, 10);  // 50 pixels a millimetre
  EXPECT_NEAR(rec.view.PixelsToWorld(50), 1.0, 1e-9);
  EXPECT_NEAR(rec.view.PixelsToWorld(1), 0.02, 1e-9);

  // A line half outside is cut at the border, not stretched; one wholly
  // outside draws nothing.
  rec.view.DrawLine(C3dPoint(-30, 0), C3dPoint(0, 0));
  rec.view.DrawLine(C3dPoint(20, 20), C3dPoint(30, 30));
  auto lines = rec.dc.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::min(lines[0].from.x, lines[0].to.x), 0);
  EXPECT_EQ(std::max(lines[0].from.x, lines[0].to.x), 500);

  // A quarter arc anticlockwise from +x to +y stays in that quadrant; the
  // same ends clockwise go the long way round.
  const auto quadrants = [&](int direction) {
    rec.dc.Clear();
    rec.view.DrawArc(C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(0, 5), direction);
    int outside = 0;
    for (const auto& r : rec.dc.Lines()) {
      const int dx = r.to.x - 500, dy = r.to.y - 500;
      outside += (dx < -1 || dy < -1) ? 1 : 0;
    }
    return outside;
  };
  EXPECT_EQ(quadrants(2), 0);
  EXPECT_GT(quadrants(1), 0);
  // An arc whose start sits on its centre has the angle 0: no fault.
  rec.dc.Clear();
  rec.view.DrawArc(C3dPoint(0, 0), C3dPoint(0, 0), C3dPoint(0, 5), 2);
  SUCCEED();
}

}  // namespace
