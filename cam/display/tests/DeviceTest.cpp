// The drawing device as the CAD program drives it: clipped pieces keep
// their direction, joined segments need no move, fills bridge their gaps,
// pen locks and kept GDI state, mapping queries, invalidation through the
// owner, markers, the cross-hair, bitmap rectangles, fonts and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "display/CLineType.h"
#include "display/StrokeFont.h"

namespace {

// What an open path on the context held when it was stroked: one figure
// per move.
std::vector<std::vector<POINT>> Figures(const CRecordingDC& dc) {
  std::vector<std::vector<POINT>> out;
  for (const auto& r : dc.Records())
    if (r.op == CRecordingDC::Op::fill)
      for (const auto& f : r.figures) out.push_back(f.points);
  return out;
}

TEST(Device, ClippedSegmentsKeepTheirDirection) {
  struct Case {
    C3dPoint a, b;
    POINT from, to;
  } cases[] = {
      {{50, 150, 0}, {250, 150, 0}, {100, 150}, {200, 150}},
      {{250, 150, 0}, {50, 150, 0}, {200, 150}, {100, 150}},
      {{50, 50, 0}, {250, 250, 0}, {100, 100}, {200, 200}},
      {{250, 250, 0}, {50, 50, 0}, {200, 200}, {100, 100}},
      {{150, 150, 0}, {150, 250, 0}, {150, 150}, {150, 200}},  // inside to outside
      {{150, 250, 0}, {150, 150, 0}, {150, 200}, {150, 150}},  // outside to inside
      {{250, 160, 0}, {150, 60, 0}, {200, 110}, {190, 100}},   // cuts a corner
  };
  for (const Case& c : cases) {
    RecordedView rv;
    rv.view.SetClipRect(100, 100, 200, 200);
    rv.view.MoveTo(c.a);
    rv.view.LineTo(c.b);
    const auto lines = rv.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.a.x << "," << c.a.y;
    EXPECT_EQ(lines[0].from, c.from) << c.a.x << "," << c.a.y;
    EXPECT_EQ(lines[0].to, c.to) << c.a.x << "," << c.a.y;
  }

  // Wholly outside: nothing drawn, the position still moves on.
  RecordedView rv;
  rv.view.SetClipRect(100, 100, 200, 200);
  rv.view.MoveTo(C3dPoint(0, 0, 0));
  rv.view.LineTo(C3dPoint(50, 300, 0));
  EXPECT_TRUE(rv.Lines().empty());
  EXPECT_EQ(rv.view.GetCurrentPosition(), C3dPoint(50, 300, 0));
}

TEST(Device, JoinedSegmentsAreOneFigureUntilPenOrModeChanges) {
  RecordedView rv;
  rv.dc.BeginPath();
  rv.view.SetPen(PS_SOLID, 0, RGB(255, 0, 0));
  rv.view.MoveTo(C3dPoint(10, 10, 0));
  rv.view.LineTo(C3dPoint(20, 10, 0));
  rv.view.LineTo(C3dPoint(20, 30, 0));
  rv.view.SetPen(PS_SOLID, 0, RGB(255, 0, 0));  // the same pen: still joined
  rv.view.LineTo(C3dPoint(30, 30, 0));
  rv.view.SetPen(PS_SOLID, 0, RGB(0, 0, 255));
  rv.view.LineTo(C3dPoint(40, 30, 0));
  rv.view.SetROP2(R2_XORPEN);
  rv.view.LineTo(C3dPoint(40, 50, 0));
  rv.dc.EndPath();
  rv.dc.StrokePath();
  const std::vector<std::vector<POINT>> expected = {
      {P(10, 10), P(20, 10), P(20, 30), P(30, 30)},
      {P(30, 30), P(40, 30)},
      {P(40, 30), P(40, 50)},
  };
  EXPECT_EQ(Figures(rv.dc), expected);

  // Pointed at another context, the view moves its pen there first.
  CRecordingDC other;
  rv.view.m_pDC = &other;
  other.BeginPath();
  rv.view.LineTo(C3dPoint(60, 50, 0));
  other.EndPath();
  other.StrokePath();
  EXPECT_EQ(Figures(other), (std::vector<std::vector<POINT>>{{P(40, 50), P(60, 50)}}));
}

TEST(Device, GapsInsideAFillAreBridgedAlongTheAxes) {
  // First line ends at (50, 30); the second starts elsewhere.
  struct Case {
    const char* where;
    C3dPoint start;
    std::vector<POINT> bridge;
  } cases[] = {
      {"right, above", {60, 50, 0}, {P(60, 30), P(60, 50)}},
      {"left, below", {40, 20, 0}, {P(40, 30), P(40, 20)}},
      {"right, below", {60, 20, 0}, {P(50, 20), P(60, 20)}},
      {"left, above", {40, 50, 0}, {P(50, 50), P(40, 50)}},
      {"same row", {70, 30, 0}, {P(70, 30)}},
      {"same column", {50, 80, 0}, {P(50, 80)}},
  };
  for (const Case& c : cases) {
    RecordedView rv;
    rv.view.BeginFill();
    rv.view.DrawLine(C3dPoint(10, 30, 0), C3dPoint(50, 30, 0));
    rv.view.DrawLine(c.start, C3dPoint(90, 90, 0));
    rv.view.EndFill();
    rv.view.FillPath();
    std::vector<POINT> expected = {P(10, 30), P(50, 30)};
    expected.insert(expected.end(), c.bridge.begin(), c.bridge.end());
    expected.push_back(P(90, 90));
    const auto figures = Figures(rv.dc);
    ASSERT_EQ(figures.size(), 1u) << c.where;
    EXPECT_EQ(figures[0], expected) << c.where;
  }
}

TEST(Device, NestedFillsMergeIntoTheOutermost) {
  RecordedView rv;
  rv.view.BeginFill();
  rv.view.DrawLine(C3dPoint(10, 10, 0), C3dPoint(50, 10, 0));
  rv.view.BeginFill();
  rv.view.DrawLine(C3dPoint(50, 10, 0), C3dPoint(50, 40, 0));
  rv.view.EndFill();
  rv.view.FillPath();  // inner: nothing yet
  EXPECT_TRUE(rv.dc.Records().empty());
  rv.view.CloseFigure();
  rv.view.DrawLine(C3dPoint(100, 100, 0), C3dPoint(120, 100, 0));
  rv.view.EndFill();
  rv.view.StrokePath();
  ASSERT_EQ(rv.dc.Records().size(), 1u);
  const auto& r = rv.dc.Records()[0];
  EXPECT_TRUE(r.stroke);
  EXPECT_FALSE(r.fill);
  // A closed figure, then a new one opened by a move.
  ASSERT_EQ(r.figures.size(), 2u);
  EXPECT_TRUE(r.figures[0].closed);
  EXPECT_EQ(r.figures[1].points, (std::vector<POINT>{P(100, 100), P(120, 100)}));
}

TEST(Device, DashedLineOfWholePeriodsEndsWithTheLastGap) {
  RecordedView rv;
  CLineType lt;
  const double pattern[] = {5, -2, 1, -2};
  lt.SetPattern(4, pattern);
  rv.view.SetLinePen(&lt, 0, 0);
  rv.view.DrawLine(C3dPoint(0, 100, 0), C3dPoint(20, 100, 0));
  const auto lines = rv.Lines();
  ASSERT_EQ(lines.size(), 4u);
  const POINT expected[][2] = {{P(0, 100), P(5, 100)},
                               {P(7, 100), P(8, 100)},
                               {P(10, 100), P(15, 100)},
                               {P(17, 100), P(18, 100)}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].from, expected[i][0]) << i;
    EXPECT_EQ(lines[i].to, expected[i][1]) << i;
  }
}

TEST(Device, MappingQueriesAndDegenerateBoxes) {
  RecordedView rv;
  C3dView& v = rv.view;
  v.SetViewPlane(3);
  EXPECT_EQ(v.SetViewPlane(7), 0);
  EXPECT_EQ(v.GetViewPlane(), 1);

  // A box without extent changes nothing and says so.
  const double scale = v.GetLogicalScale();
  EXPECT_EQ(v.SetWorldExtents(5, 5, 0, 5, 5, 0), 1);
  EXPECT_EQ(v.GetLogicalScale(), scale);

  // A device set up by viewport and world box alone draws.
  CRecordingDC page;
  C3dView printer;
  printer.m_pDC = &page;
  printer.SetViewport(0, 0, 100, 100);
  printer.SetWorldExtents(0, 0, 0, 10, 10, 0);
  printer.MoveTo(C3dPoint(1, 1, 0));
  printer.LineTo(C3dPoint(9, 1, 0));
  ASSERT_EQ(page.Lines().size(), 1u);
  EXPECT_EQ(page.Lines()[0].to, P(90, 10));

  // After ResetMapping the next viewport starts from an empty box.
  v.ResetMapping();
  EXPECT_FALSE(v.IsMapped());
  EXPECT_EQ(v.SetViewport(0, 0, 1000, 1000), 1);
  EXPECT_TRUE(v.IsMapped());
  double box[6] = {1, 1, 1, 1, 1, 1};
  v.GetWorldExtents(box[0], box[1], box[2], box[3], box[4], box[5]);
  for (double d : box) EXPECT_EQ(d, 0.0);

  // World (0, 0)..(500, 500) over 1000 units: scale 2.
  EXPECT_EQ(v.SetWorldExtents(0, 0, 0, 500, 500, 0), 0);
  EXPECT_DOUBLE_EQ(v.GetPickTolerance(0), 6.0);
  EXPECT_DOUBLE_EQ(v.GetPickTolerance(0), v.GetPickTolerance(12));
  EXPECT_DOUBLE_EQ(v.GetPickTolerance(4), 2.0);

  int in[2] = {7, 7};
  v.WorldToLogicalInClip(C3dPoint(10.3, 20.4, 0), in);
  EXPECT_EQ(in[0], 20);
  EXPECT_EQ(in[1], 40);
  v.WorldToLogicalInClip(C3dPoint(600, 20, 0), in);
  EXPECT_EQ(in[0], 2000000000);
  EXPECT_EQ(in[1], 2000000000);

  rv.dc.SetViewportOrg(5, 7);
  int device[2] = {};
  v.WorldToDevice(C3dPoint(10.3, 20.4, 0), device);
  EXPECT_EQ(device[0], 26);  // logical 20.6 rounds to 21
  EXPECT_EQ(device[1], 48);

  C3dPoint w;
  v.LogicalToWorld(100, 60, w);
  EXPECT_EQ(w, C3dPoint(50, 30, 0));
  // In the end view the device point is placed as (u, 0, v).
  v.SetViewPlane(2);
  C3dPoint uv;
  v.LogicalToWorld(100, 60, uv);
  v.DeviceToWorld(POINT{105, 67}, w);
  EXPECT_EQ(w, C3dPoint(uv.x, 0, uv.y));

  C3dPoint r(3, 4, 5);
  C3dView::Rotate90(&r);
  EXPECT_EQ(r, C3dPoint(-4, 3, 5));
}

TEST(Device, HairlinePensGripsAndCross) {
  RecordedView rv;
  rv.view.SetLinePen(nullptr, 5.0, RGB(1, 2, 3));
  rv.view.DrawLine(C3dPoint(10, 10, 0), C3dPoint(20, 10, 0));
  EXPECT_EQ(rv.dc.Records().back().pen.lopnWidth, 5);
  rv.view.m_bHairline = 1;
  rv.view.SetLinePen(nullptr, 5.0, RGB(1, 2, 3));
  rv.view.DrawLine(C3dPoint(10, 10, 0), C3dPoint(20, 10, 0));
  EXPECT_EQ(rv.dc.Records().back().pen.lopnWidth, 0);

  rv.dc.Clear();
  rv.view.DrawGrip(C3dPoint(50, 50, 0), 0);
  rv.view.DrawGrip(C3dPoint(50, 50, 0), 3);
  ASSERT_EQ(rv.dc.CountOf(CRecordingDC::Op::rectangle), 2);
  EXPECT_EQ(rv.dc.Records()[0].rect, (RECT{48, 48, 52, 52}));
  EXPECT_EQ(rv.dc.Records()[1].rect, (RECT{47, 47, 53, 53}));
  EXPECT_EQ(rv.view.DrawRectangle(2000, 2000, 2100, 2100), 0);

  rv.dc.Clear();
  rv.view.DrawCross(C3dPoint(100, 100, 0), 10);
  const auto lines = rv.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, P(95, 100));
  EXPECT_EQ(lines[0].to, P(105, 100));
  EXPECT_EQ(lines[1].from, P(100, 95));
  EXPECT_EQ(lines[1].to, P(100, 105));
}

TEST(Device, PenLockAndKeptGdiState) {
  RecordedView rv;
  rv.view.SetPen(PS_SOLID, 0, RGB(255, 0, 0));
  const DWORD red = rv.dc.GetCurrentPenHandle();
  rv.view.EnablePenChanges(FALSE);
  rv.view.EnablePenChanges(FALSE);
  EXPECT_EQ(rv.view.SetPen(PS_SOLID, 0, RGB(0, 255, 0)), nullptr);
  EXPECT_EQ(rv.view.SetBrush(RGB(0, 255, 0)), nullptr);
  rv.view.SetROP2(R2_XORPEN);
  EXPECT_EQ(rv.dc.GetCurrentPenHandle(), red);
  EXPECT_EQ(rv.dc.Rop2Calls(), 0);
  rv.view.EnablePenChanges(TRUE);
  EXPECT_EQ(rv.view.SetPen(PS_SOLID, 0, RGB(0, 255, 0)), nullptr);  // still locked once
  rv.view.EnablePenChanges(TRUE);
  rv.view.SetPen(PS_SOLID, 0, RGB(0, 255, 0));
  EXPECT_EQ(rv.dc.GetCurrentLogPen().lopnColor, RGB(0, 255, 0));

  // While the state is kept, putting pens back does nothing; at the end the
  // context's own pen of the start comes back.
  RecordedView page;
  const DWORD printerPen = page.dc.GetCurrentPenHandle();
  page.view.KeepGdiState(TRUE);
  CPen* previous = page.view.SetPen(PS_SOLID, 0, RGB(0, 0, 255));
  const DWORD blue = page.dc.GetCurrentPenHandle();
  page.view.SelectPen(previous);
  EXPECT_EQ(page.dc.GetCurrentPenHandle(), blue);
  page.view.KeepGdiState(FALSE);
  EXPECT_EQ(page.dc.GetCurrentPenHandle(), printerPen);
}

struct RecordingOwner : CViewInvalidation {
  std::vector<RECT> rects;
  void InvalidateDeviceRect(const RECT& rect, bool bErase) override {
    EXPECT_TRUE(bErase);
    rects.push_back(rect);
  }
};

TEST(Device, InvalidationGoesToTheOwner) {
  RecordedView rv;
  rv.view.InvalidateWorldRect(C3dPoint(10, 10, 0), C3dPoint(20, 30, 0));  // no owner: nothing
  RecordingOwner owner;
  rv.view.SetInvalidationOwner(&owner);
  rv.view.InvalidateWorldRect(C3dPoint(20, 30, 0), C3dPoint(10, 10, 0));
  rv.view.InvalidateWorldRect(C3dPoint(2000, 10, 0), C3dPoint(3000, 30, 0));  // outside
  rv.view.InvalidateAroundPoint(C3dPoint(100, 100, 0), 4);
  rv.dc.SetViewportOrg(10, 0);
  rv.view.InvalidateWorldRect(C3dPoint(10, 10, 0), C3dPoint(20, 30, 0));
  const std::vector<RECT> expected = {RECT{9, 9, 21, 31}, RECT{96, 96, 104, 104}, RECT{19, 9, 31, 31}};
  EXPECT_EQ(owner.rects, expected);
}

TEST(Device, MarkerLineAndCrossHairAreDrawnAndErased) {
  RecordedView rv;
  rv.view.SetMarkerVector(10, 0);
  EXPECT_EQ(rv.view.SetMarkerPoint(C3dPoint(100, 100, 0)), 0);
  EXPECT_EQ(rv.view.HideMarker(), 0);  // not shown: nothing to erase
  EXPECT_EQ(rv.view.ShowMarker(), 0);
  EXPECT_EQ(rv.view.ShowMarker(), 1);
  ASSERT_EQ(rv.Lines().size(), 1u);
  const auto marker = rv.Lines()[0];
  EXPECT_EQ(marker.from, P(100, 100));
  EXPECT_EQ(marker.to, P(110, 100));
  EXPECT_EQ(marker.rop, R2_XORPEN);
  EXPECT_EQ(marker.pen.lopnColor, RGB(0, 255, 255));
  EXPECT_EQ(rv.view.HideMarker(), 1);
  ASSERT_EQ(rv.Lines().size(), 2u);
  EXPECT_EQ(rv.Lines()[1].from, marker.from);
  EXPECT_EQ(rv.Lines()[1].to, marker.to);
  EXPECT_EQ(rv.dc.GetROP2(), R2_COPYPEN);

  rv.dc.Clear();
  rv.view.MoveTo(C3dPoint(1, 2, 3));
  const POINT at{300, 400};
  const RECT client{0, 0, 1000, 800};
  rv.view.DrawCrossHair(&at, &client);
  rv.view.DrawCrossHair(&at, &client);
  const auto lines = rv.Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.rop, R2_NOTXORPEN);
    EXPECT_EQ(l.pen.lopnColor, RGB(85, 85, 85));
  }
  EXPECT_EQ(lines[0].from, P(0, 400));
  EXPECT_EQ(lines[0].to, P(1000, 400));
  EXPECT_EQ(lines[1].from, P(300, 800));
  EXPECT_EQ(lines[1].to, P(300, 0));
  EXPECT_EQ(rv.dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(rv.view.GetCurrentPosition(), C3dPoint(1, 2, 3));
}

TEST(Device, ImageRectanglesAreCutToTheClipRectangle) {
  // Clip rectangle (100, 100)..(200, 200); the bitmap is 100 × 100.
  struct Case {
    const char* what;
    C3dPoint c1, c2;
    BOOL topDown;
    int source[4];
    int destination[4];
  } cases[] = {
      {"left and top cut, top-down", {50, 150, 0}, {150, 250, 0}, TRUE, {50, 50, 100, 100}, {100, 200, 150, 150}},
      {"left and top cut, bottom-up", {50, 150, 0}, {150, 250, 0}, FALSE, {50, 0, 100, 50}, {100, 200, 150, 150}},
      {"bottom cut, top-down", {120, 20, 0}, {180, 180, 0}, TRUE, {0, 0, 100, 50}, {120, 180, 180, 100}},
      {"bottom cut, bottom-up", {120, 20, 0}, {180, 180, 0}, FALSE, {0, 50, 100, 100}, {120, 180, 180, 100}},
      {"right cut", {150, 120, 0}, {350, 180, 0}, TRUE, {0, 0, 25, 100}, {150, 180, 200, 120}},
      {"inside", {120, 120, 0}, {180, 180, 0}, TRUE, {0, 0, 100, 100}, {120, 180, 180, 120}},
  };
  for (const Case& c : cases) {
    RecordedView rv;
    rv.view.SetClipRect(100, 100, 200, 200);
    int source[4] = {0, 0, 100, 100};
    int destination[4] = {};
    ASSERT_TRUE(rv.view.ClipImageRect(c.c1, c.c2, source, destination, c.topDown)) << c.what;
    EXPECT_EQ(std::vector<int>(source, source + 4), std::vector<int>(c.source, c.source + 4)) << c.what;
    EXPECT_EQ(std::vector<int>(destination, destination + 4),
              std::vector<int>(c.destination, c.destination + 4))
        << c.what;
  }
  RecordedView rv;
  rv.view.SetClipRect(100, 100, 200, 200);
  int source[4] = {0, 0, 100, 100};
  int destination[4] = {};
  EXPECT_FALSE(rv.view.ClipImageRect(C3dPoint(300, 300, 0), C3dPoint(400, 400, 0), source, destination, TRUE));
}

TEST(Device, TrueTypeFontLineStepAndOutlinedText) {
  RecordedView rv;
  LOGFONT lf;
  SetFaceName(lf, "Arial");
  double lineHeight = 0, dx = 0, dy = 0;
  rv.view.SelectTrueTypeFont(20, 900, RGB(255, 0, 0), 2, &lf, &lineHeight, &dx, &dy);
  EXPECT_EQ(rv.dc.GetCurrentLogFont().lfHeight, -20);
  EXPECT_EQ(rv.dc.GetCurrentLogFont().lfEscapement, -900);
  EXPECT_EQ(lf.lfEscapement, -900);
  EXPECT_EQ(rv.dc.GetTextAlign(), static_cast<UINT>(TA_CENTER | TA_BOTTOM));
  EXPECT_DOUBLE_EQ(lineHeight, 20.0);
  EXPECT_NEAR(dx, -20.0, 1e-9);  // text turned a quarter: the next line lies to the left
  EXPECT_NEAR(dy, 0.0, 1e-9);
  const DWORD font = rv.dc.GetCurrentFontHandle();
  rv.view.SelectTrueTypeFont(20, 900, RGB(255, 0, 0), 2, &lf, &lineHeight, &dx, &dy);
  EXPECT_EQ(rv.dc.GetCurrentFontHandle(), font);  // same request, same font
  EXPECT_DOUBLE_EQ(rv.view.GetStringWidth("Ab"), 20.0);
  EXPECT_DOUBLE_EQ(rv.view.GetTextWidth("Abcd", 3), 30.0);

  rv.view.SetPen(PS_SOLID, 3, RGB(0, 0, 9));
  const DWORD pen = rv.dc.GetCurrentPenHandle();
  const C3dPoint size = rv.view.DrawText(C3dPoint(100, 100, 0), "Ab", true, true);
  EXPECT_EQ(size, C3dPoint(20, 20, 0));
  ASSERT_EQ(rv.dc.CountOf(CRecordingDC::Op::text), 1);
  const auto& text = rv.dc.Records().back();
  EXPECT_EQ(text.pen.lopnColor, RGB(255, 0, 0));  // stroked in the text colour
  EXPECT_EQ(text.pen.lopnWidth, 0);
  EXPECT_EQ(rv.dc.GetCurrentPenHandle(), pen);

  // Empty text measures "Gg" and draws nothing.
  EXPECT_EQ(rv.view.DrawText(C3dPoint(100, 100, 0), "", true), C3dPoint(20, 20, 0));
  EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::text), 1);
}

// A stroke font whose load result follows its name.
class NamedFont : public CViewStrokeFont {
 public:
  int LoadFont(const char* name) override {
    const std::string n = name ? name : "";
    return n == "brak" ? 1 : n == "zepsuta" ? 2 : 0;
  }
  void Attribute(double height, double, int, int, int, int, int) override { m_dHeight = height; }
  C3dPoint GetTextExtent(const CString& text) override {
    return C3dPoint(text.GetLength() * m_dHeight, m_dHeight, 0);
  }
  void DrawText(C3dView&, const C3dPoint&, const CString&) override {}

 private:
  double m_dHeight = 1;
};

std::vector<std::pair<unsigned, std::string>> g_fontMessages;

TEST(Device, StrokeFontFailuresGoThroughTheHook) {
  StrokeFontFactory oldFactory = SetStrokeFontFactory([]() -> CViewStrokeFont* { return new NamedFont; });
  RecordedView rv;
  double h = 0, dx = 0, dy = 0;
  // Without a hook a failure is silent.
  StrokeFontMessageHook oldHook = SetStrokeFontMessageHook(nullptr);
  EXPECT_EQ(rv.view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "brak", h, dx, dy), nullptr);

  SetStrokeFontMessageHook([](unsigned id, const char* name) { g_fontMessages.emplace_back(id, name); });
  g_fontMessages.clear();
  EXPECT_EQ(rv.view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "brak", h, dx, dy), nullptr);
  EXPECT_EQ(rv.view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "zepsuta", h, dx, dy), nullptr);
  EXPECT_FALSE(rv.view.IsStrokeFontSelected());
  ASSERT_NE(rv.view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "Simplex", h, dx, dy), nullptr);
  const std::vector<std::pair<unsigned, std::string>> expected = {{kStrokeFontMissing, "brak"},
                                                                  {kStrokeFontUnusable, "zepsuta"}};
  EXPECT_EQ(g_fontMessages, expected);
  EXPECT_EQ(rv.view.GetStringWidth("abc"), 6.0);

  rv.view.ReleaseStrokeFont();
  EXPECT_FALSE(rv.view.IsStrokeFontSelected());
  SetStrokeFontMessageHook(oldHook);
  SetStrokeFontFactory(oldFactory);
}

TEST(Device, BadInputDrawsNothingOrStopsAtTheBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RecordedView rv;
  rv.view.SetClipRect(100, 100, 200, 200);
  rv.view.MoveTo(C3dPoint(nan, 150, 0));
  rv.view.LineTo(C3dPoint(150, 150, 0));
  rv.view.MoveTo(C3dPoint(-1e300, -1e300, 0));
  rv.view.LineTo(C3dPoint(1e300, 1e300, 0));
  rv.view.MoveTo(C3dPoint(-1e308, 150, 0));
  rv.view.LineTo(C3dPoint(1e308, 160, 0));
  for (const auto& l : rv.Lines()) {
    EXPECT_TRUE(l.from.x >= 100 && l.from.x <= 200 && l.from.y >= 100 && l.from.y <= 200);
    EXPECT_TRUE(l.to.x >= 100 && l.to.x <= 200 && l.to.y >= 100 && l.to.y <= 200);
  }
  rv.dc.Clear();
  rv.view.DrawCircle(C3dPoint(150, 150, 0), 0);
  rv.view.DrawCircle(C3dPoint(150, 150, 0), nan);
  rv.view.DrawArc(C3dPoint(150, 150, 0), C3dPoint(150, 150, 0), C3dPoint(150, 150, 0), 2);
  EXPECT_TRUE(rv.dc.Records().empty());
  rv.view.DrawCircle(C3dPoint(150, 150, 0), 1e300);
  EXPECT_LE(rv.dc.Records().size(), static_cast<size_t>(C3dView::kMaxArcChords) + 1);

  for (double tolerance : {0.0, nan}) {
    rv.dc.Clear();
    rv.view.DrawBezierSegment(110, 110, 110, 190, 190, 190, 190, 110, tolerance);
    EXPECT_GT(rv.dc.Records().size(), 0u) << tolerance;
    EXPECT_LE(rv.dc.Records().size(), 1u << C3dView::kMaxBezierDepth) << tolerance;
  }
}

}  // namespace
