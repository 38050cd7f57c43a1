// The NC polyline: its spans and their attributes, the joining of corners,
// the picks, and its archive, XML, DXF and text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderSettings.h"
#include "core/Exceptions.h"

namespace {

using namespace enttest;

constexpr double kEps = 1e-6;

// Settings whose option words the test sets, installed for its lifetime.
struct Options {
  // The program-wide pointer refers to this member. The destructor body puts the previous settings
  // back before the member is destroyed, so the pointer does not outlive its target.
  CVelderSettings settings;
  CVelderSettings* previous;
  Options() : previous(SetVelderSettings(&settings)) {}
  ~Options() { SetVelderSettings(previous); }
};

// The pointers still belong to the polyline. The tests collect them again after Reverse or
// JoinCorners, since those calls may replace or remove spans.
std::vector<CVelderData*> Spans(const CVelderPolyline& poly) {
  std::vector<CVelderData*> out;
  for (POSITION pos = poly.GetHeadPosition(); pos;) out.push_back(poly.GetNextSpan(pos));
  return out;
}

// Only x and y are compared, so a wrong z passes unnoticed.
void ExpectAt(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kEps);
  EXPECT_NEAR(p.y, y, kEps);
}

// A polyline of lines through the points.
std::unique_ptr<CVelderPolyline> Lines(std::initializer_list<std::pair<C3dPoint, C3dPoint>> lines) {
  // The datum lies far from the spans used in these tests, so a pick near one cannot be taken for
  // a pick of the other. Its z of 3 also enters the heights of the animation test.
  auto poly = std::make_unique<CVelderPolyline>(C3dPoint(100, 200, 3));
  // AddSpan takes over the new line, which is why nothing here deletes it. AddSpanCopy, in
  // contrast, leaves its argument with the caller.
  for (const auto& [a, b] : lines) poly->AddSpan(new CVelderLine(a, b));
  return poly;
}

TEST(Polyline, EmptyAnswers) {
  CVelderPolyline poly(C3dPoint(4, 5, 6));
  EXPECT_EQ(poly.Identify(), velder::kTypePolyline);
  EXPECT_EQ(poly.IsClosed(), 0);
  EXPECT_FALSE(poly.IsClosedWithinGap());
  EXPECT_EQ(poly.SpanLength(), 0.0);
  // Without spans there is no position or direction to give, so PointAt and TangentAt answer their
  // marker values, while the first and last points fall back to the datum.
  EXPECT_EQ(poly.PointAt(0.5), velder::FarPoint());
  EXPECT_EQ(poly.TangentAt(0.5), velder::kNoTangent);
  EXPECT_EQ(poly.GetFirstPoint(), C3dPoint(4, 5, 6));
  EXPECT_EQ(poly.GetLastPoint(), C3dPoint(4, 5, 6));
  EXPECT_TRUE(poly.BoxSpan().IsInvalid());
  DxfCapture w;
  poly.ExportDXF(&w.io);
  EXPECT_TRUE(w.Text().empty());
  EXPECT_EQ(poly.JoinCorners(1.0), CVelderPolyline::kMsgNoSpans);
}

TEST(Polyline, SpansCarryTheAttributesAndToolpathsDrawThin) {
  Options options;
  options.settings.SetOptionEx(512, FALSE);
  CVelderLayer layer = MakeLayer();
  CVelderPolyline poly{C3dPoint()};
  // The attributes are set before any span exists. The plain line added next takes its width,
  // layer and colour from the polyline.
  poly.SetAttributes(6.0, nullptr, &layer, 5);
  const CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 0));
  poly.AddSpanCopy(&line, FALSE);
  EXPECT_EQ(Spans(poly)[0]->GetWidth(), 6.0f);
  EXPECT_EQ(Spans(poly)[0]->GetLayer(), &layer);
  EXPECT_EQ(Spans(poly)[0]->GetColour(), 5);

  poly.SetToolpath();
  poly.AddSpanCopy(&line, TRUE);
  EXPECT_EQ(Spans(poly)[1]->GetWidth(), 0.0) << "toolpath spans are thin";
  EXPECT_EQ(Spans(poly)[1]->GetStartPoint(), C3dPoint(10, 0)) << "reversed";
  // Span 0 went in with width 6 before the polyline became a toolpath. ReapplyWidth pushes the
  // rule for toolpaths onto the spans already there, so it drops to 0 as well.
  poly.ReapplyWidth(6.0);
  EXPECT_EQ(Spans(poly)[0]->GetWidth(), 0.0);
  EXPECT_EQ(poly.GetWidth(), 6.0) << "the polyline keeps the tool diameter";
  // Changing the option does not by itself alter the stored span widths, so ReapplyWidth is called
  // again to bring the 6 back.
  options.settings.SetOptionEx(512, TRUE);
  poly.ReapplyWidth(6.0);
  EXPECT_EQ(Spans(poly)[0]->GetWidth(), 6.0);

  // The copy is by layer, and so are its spans.
  std::unique_ptr<CVelderData> copy(poly.CreateCopy());
  EXPECT_EQ(copy->GetColour(), -1);
  EXPECT_EQ(Spans(static_cast<CVelderPolyline&>(*copy))[0]->GetColour(), -1);
  EXPECT_TRUE(static_cast<CVelderPolyline&>(*copy).IsToolpath());
}

TEST(Polyline, DrawsWithTheToolpathPenAndTheDatumMarker) {
  Options options;
  // The two option words are separate: 512 in this one switches the datum marker, while 512 in the
  // extended word makes toolpaths draw with the tool diameter.
  options.settings.SetOption(512, FALSE);
  options.settings.SetOptionEx(512 | 8 | 8192, FALSE);
  CVelderLayer layer = MakeLayer();
  CVelderPolyline poly{C3dPoint(-100, -100)};
  poly.SetAttributes(6.0, nullptr, &layer, -1);
  {
    // A view belongs to one drawing only. The recorded lines would otherwise add up over the calls
    // and spoil the counts.
    RecordedView v;
    poly.Draw(&v.view, nullptr, 0, 0, -1);
    EXPECT_TRUE(v.Lines().empty()) << "nothing without spans";
  }
  const CVelderLine line(C3dPoint(0, 0), C3dPoint(100, 0));
  poly.AddSpanCopy(&line, FALSE);
  poly.SetToolpath();
  const auto penWidths = [&] {
    RecordedView v;
    poly.Draw(&v.view, nullptr, 0, 0, -1);
    std::vector<int> widths;
    for (const auto& r : v.Lines()) widths.push_back(r.pen.lopnWidth);
    return widths;
  };
  EXPECT_EQ(penWidths(), std::vector<int>{0}) << "a toolpath is drawn thin";
  // Draw consults the option each time: the pen goes from 0 to 6 here without a ReapplyWidth in
  // between.
  options.settings.SetOptionEx(512, TRUE);
  EXPECT_EQ(penWidths(), std::vector<int>{6}) << "with the tool diameter";

  // The NC reference point is marked on contours only.
  const auto drawn = [&] {
    RecordedView v;
    poly.Draw(&v.view, nullptr, 0, 0, -1);
    return v.dc.Records().size();
  };
  options.settings.SetOption(512, TRUE);
  // The polyline is still a toolpath, so the single record is its line and the marker stays away
  // even with the option on.
  EXPECT_EQ(drawn(), 1u);
  poly.SetProfile(FALSE);
  EXPECT_GT(drawn(), 1u);
}

TEST(Polyline, AnimatesToolpathsOnly) {
  CVelderLayer layer = MakeLayer();
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)}, {C3dPoint(10, 0), C3dPoint(10, 10)}});  // datum z 3
  poly->SetName("T");
  poly->SetSurfaceZ(5);
  poly->SetDepth(2);
  poly->SetAttributes(3.0, nullptr, &layer, -1);
  CRecordingPathAnimator animator;
  poly->AnimatePath(animator);
  EXPECT_TRUE(animator.m_calls.empty()) << "a contour is not animated";
  poly->SetToolpath();
  poly->AnimatePath(animator);
  // At least three calls are required before front(), back() and the points of the last call are
  // looked at, as an empty list would make those reads invalid.
  ASSERT_GE(animator.m_calls.size(), 3u);
  EXPECT_EQ(animator.m_calls.front().op, CRecordingPathAnimator::Op::showName);
  EXPECT_EQ(animator.m_calls.front().text, "T");
  // The clearance is the datum's z plus the surface z: 3 + 5 = 8. The last move returns to this
  // same height.
  EXPECT_EQ(animator.m_dClearance, 8.0);
  EXPECT_EQ(animator.m_dDepth, 3.0);
  EXPECT_EQ(animator.m_calls.back().op, CRecordingPathAnimator::Op::lineTo);
  EXPECT_EQ(animator.m_calls.back().points[0].z, 8.0) << "back up to the top at the end";
}

TEST(Polyline, FullCircleSplitsAndReverses) {
  CVelderPolyline poly(C3dPoint(1, 1));
  // The start and end of a full circle coincide, so its ends alone cannot tell it from an empty
  // arc. The polyline therefore stores two halves, each with distinct ends.
  const CVelderArc circle(2, 5.0, C3dPoint(0, 0));  // from (5, 0) round to (5, 0)
  ASSERT_TRUE(poly.AddSpanCopy(&circle, FALSE));
  auto spans = Spans(poly);
  ASSERT_EQ(spans.size(), 2u);
  ExpectAt(spans[0]->GetStartPoint(), 5, 0);
  ExpectAt(spans[0]->GetEndPoint(), -5, 0);
  ExpectAt(spans[1]->GetStartPoint(), -5, 0);
  ExpectAt(spans[1]->GetEndPoint(), 5, 0);
  EXPECT_NEAR(poly.SpanLength(), 2 * M_PI * 5, 1e-9);
  EXPECT_EQ(poly.IsClosed(), 1);

  // Reversing swaps the order of the spans and turns each one round. The lower half, which ran
  // from (-5, 0) to (5, 0), now comes first and runs from (5, 0) to (-5, 0).
  poly.Reverse();
  spans = Spans(poly);
  ASSERT_EQ(spans.size(), 2u);
  ExpectAt(spans[0]->GetStartPoint(), 5, 0);
  ExpectAt(spans[0]->GetEndPoint(), -5, 0);
  EXPECT_EQ(static_cast<CVelderArc*>(spans[0])->GetArc().dir, 1) << "clockwise after reversing";
  ExpectAt(spans[0]->PointAt(0.5), 0, -5);  // the former second half, lower side
  EXPECT_EQ(poly.GetDatum(), C3dPoint(1, 1)) << "the datum stays";

  // Along the whole length: a quarter is the top of the former first half.
  ExpectAt(poly.PointAt(0.75), 0, 5);
  // The argument is a fraction of the whole length, so 1.5 lies past the end and gives the far
  // point, not a position carried on beyond the last span.
  EXPECT_EQ(poly.PointAt(1.5), velder::FarPoint());
}

TEST(PolylineJoin, ZeroRadiusClosesTheGaps) {
  // Here x and y are the corner that both spans must share after joining. The outer ends have to
  // stay exactly where they were.
  struct Case {
    const char* what;
    std::pair<C3dPoint, C3dPoint> first, second;
    double x, y;
  };
  const Case cases[] = {
      {"lines short of their crossing", {C3dPoint(0, 0), C3dPoint(8, 0)}, {C3dPoint(10, 2), C3dPoint(10, 9)}, 10, 0},
      {"lines past their crossing", {C3dPoint(0, 0), C3dPoint(12, 0)}, {C3dPoint(10, -2), C3dPoint(10, 9)}, 10, 0},
      {"parallel lines with a gap", {C3dPoint(0, 0), C3dPoint(8, 0)}, {C3dPoint(10, 0), C3dPoint(20, 0)}, 9, 0},
      {"tangent lines apart by rounding", {C3dPoint(0, 0), C3dPoint(10, 0)}, {C3dPoint(10.000004, 0), C3dPoint(20, 0)},
       10.000002, 0},
  };
  // The first two cases meet where y = 0 crosses x = 10, one by lengthening the first line from 8
  // and the other by cutting it back from 12. Parallel lines have no crossing, so they meet
  // halfway across the gap: (8 + 10) / 2 = 9. The rounding case uses the midpoint too, and its
  // 0.000002 shift is larger than kEps, so leaving either end in place would fail.
  for (const Case& c : cases) {
    auto poly = Lines({c.first, c.second});
    EXPECT_EQ(poly->JoinCorners(0.0), 0) << c.what;
    const auto spans = Spans(*poly);
    ASSERT_EQ(spans.size(), 2u) << c.what;
    ExpectAt(spans[0]->GetEndPoint(), c.x, c.y);
    ExpectAt(spans[1]->GetStartPoint(), c.x, c.y);
    EXPECT_EQ(spans[0]->GetStartPoint(), c.first.first) << c.what;
    EXPECT_EQ(spans[1]->GetEndPoint(), c.second.second) << c.what;
  }
}

TEST(PolylineJoin, RoundsCornersClosedAndOpen) {
  const std::pair<C3dPoint, C3dPoint> square[] = {{C3dPoint(0, 0), C3dPoint(10, 0)},
                                                  {C3dPoint(10, 0), C3dPoint(10, 10)},
                                                  {C3dPoint(10, 10), C3dPoint(0, 10)},
                                                  {C3dPoint(0, 10), C3dPoint(0, 0)}};
  auto closed = Lines({square[0], square[1], square[2], square[3]});
  ASSERT_EQ(closed->JoinCorners(1.0), 0);
  auto spans = Spans(*closed);
  // Four sides and four arcs make eight spans. The arc for the corner at (0, 0), between the last
  // side and the first, is put at the head of the list.
  ASSERT_EQ(spans.size(), 8u) << "four corners, the closing one included";
  EXPECT_EQ(spans[0]->Identify(), velder::kTypeArc) << "the closing corner comes first";
  ExpectAt(spans[0]->GetStartPoint(), 0, 1);
  ExpectAt(spans[0]->GetEndPoint(), 1, 0);
  // Each side of 10 loses 1 at both ends, leaving 8, and the four quarter arcs of radius 1 add up
  // to one full circle, 2 * pi.
  EXPECT_NEAR(closed->SpanLength(), 4 * 8 + 2 * M_PI, 1e-6);

  auto open = Lines({square[0], square[1], square[2]});
  ASSERT_EQ(open->JoinCorners(1.0), 0);
  spans = Spans(*open);
  // Three lines and two arcs. The free ends at (0, 0) and (0, 10) do not meet, so no arc is made
  // between them.
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0]->GetStartPoint(), C3dPoint(0, 0)) << "no closing corner";

  // A radius that does not fit the short leg leaves that corner sharp.
  auto step = Lines({{C3dPoint(0, 0), C3dPoint(20, 0)},
                     {C3dPoint(20, 0), C3dPoint(20, 2)},
                     {C3dPoint(20, 2), C3dPoint(40, 2)}});
  // At a right angle, radius 3 takes 3 from each leg. The middle leg is only 2 long, so neither
  // corner can be rounded and the three lines remain.
  EXPECT_EQ(step->JoinCorners(3.0), CVelderPolyline::kMsgRadiusTooLarge);
  EXPECT_EQ(Spans(*step).size(), 3u);
  auto fits = Lines({{C3dPoint(0, 0), C3dPoint(20, 0)},
                     {C3dPoint(20, 0), C3dPoint(20, 20)},
                     {C3dPoint(20, 20), C3dPoint(22, 20)}});
  // The result is not all or nothing. The first corner takes 3 of each 20 and is rounded, the last
  // leg of 2 is too short for the second, and the message comes back with the first arc in place.
  EXPECT_EQ(fits->JoinCorners(3.0), CVelderPolyline::kMsgRadiusTooLarge);
  spans = Spans(*fits);
  ASSERT_EQ(spans.size(), 4u) << "the first corner is rounded, the second stays sharp";
  EXPECT_EQ(spans[1]->Identify(), velder::kTypeArc);
  EXPECT_EQ(spans[2]->GetEndPoint(), C3dPoint(20, 20));
}

TEST(PolylineJoin, BadInputAndShortSpans) {
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)}, {C3dPoint(10, 1), C3dPoint(10, 9)}});
  // A negative radius is refused before anything is changed, so the gap between (10, 0) and (10,
  // 1) stays open.
  EXPECT_EQ(poly->JoinCorners(-1.0), CVelderPolyline::kMsgNegativeRadius);
  EXPECT_EQ(Spans(*poly)[1]->GetStartPoint(), C3dPoint(10, 1)) << "left as it was";

  // A short span between two others is passed over and removed.
  auto withShort = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)},
                          {C3dPoint(10, 0), C3dPoint(10.0005, 0)},
                          {C3dPoint(10.0005, 1), C3dPoint(10.0005, 9)}});
  // The middle span is 0.0005 long. With it gone, the outer lines are joined directly, where y = 0
  // meets x = 10.0005.
  EXPECT_EQ(withShort->JoinCorners(0.0), 0);
  const auto spans = Spans(*withShort);
  ASSERT_EQ(spans.size(), 2u);
  ExpectAt(spans[0]->GetEndPoint(), 10.0005, 0);

  auto allShort = Lines({{C3dPoint(0, 0), C3dPoint(0.0001, 0)}, {C3dPoint(0.0001, 0), C3dPoint(0.0002, 0)}});
  // Both spans are 0.0001 long, so both are removed and nothing is left to join. A caller that
  // gets this message holds an empty polyline.
  EXPECT_EQ(allShort->JoinCorners(0.0), CVelderPolyline::kMsgAllSpansShort);
  EXPECT_EQ(allShort->GetSpanCount(), 0);
}

TEST(Polyline, PicksAtTheDatumOrAnySpan) {
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)}});  // datum (100, 200)
  EXPECT_EQ(poly->SelectByDistance(C3dPoint(100.5, 200), 1.0), CVelderPolyline::kPickDatum);
  // A datum pick leaves a pick mode that can be read back afterwards.
  EXPECT_EQ(poly->GetPickMode(), 2);
  // The point is 0.5 past the end of the line, inside the limit of 1. Touching one span picks the
  // whole polyline, not just that span or its end.
  EXPECT_EQ(poly->SelectByDistance(C3dPoint(10.5, 0), 1.0), velder::kPickAll);
  EXPECT_EQ(poly->SelectByDistance(C3dPoint(50, 50), 1.0), 0);
  C3dRect window(C3dPoint(-1, -1), C3dPoint(11, 1));
  EXPECT_EQ(poly->SelectByWindow(&window, 1), velder::kPickAll);
  // The window pick is passed on to the spans, so each span's own state agrees with the
  // polyline's.
  EXPECT_EQ(Spans(*poly)[0]->GetPick(), velder::kPickAll);

  // Moving and stretching leave the datum.
  poly->Stretch(C3dPoint(1, 1), velder::kStretchWhole);
  poly->Reverse();
  EXPECT_EQ(poly->GetDatum(), C3dPoint(100, 200, 3));
  // The level does reach the datum, whose z goes from 3 to 7.
  poly->SetZLevel(7);
  EXPECT_EQ(poly->GetDatum().z, 7);
}

TEST(PolylineForms, ContourTextListingAndXml) {
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(1.5, 0)}});
  poly->SetName("P1");
  // Scaled by 1000 these give 62.5 and -187.5, and the text shows 63 and -188: halves round away
  // from zero on both sides. Both values are exact in binary, so the result does not hang on a
  // representation error.
  poly->SetDatum(C3dPoint(0.0625, -0.1875, 9));
  const std::string text = cadtest::WriteText([&](CStdioFile& f) {
    // The flag comes in as 0 and the text still has its MoveTo, so a polyline opens a contour of
    // its own even then.
    int first = 0;
    poly->ExportContourText(f, 1000, &first);
  });
  EXPECT_EQ(text, "Contour P1, 63, -188 ;\n  MoveTo 0, 0 ;\n  LineTo 1500, 0 ;\nEnd P1 ;\n\n");
  const std::string listing = cadtest::WriteText([&](CStdioFile& f) { poly->ExportAscii(f, 1); });
  // The comparison stops inside the second number, so the rest of the listing is free to change.
  EXPECT_EQ(listing.substr(0, 30), " POLY : P1 @    0.0625   -0.18");

  XmlDoc out;
  poly->SetProfile(TRUE);
  poly->SetSurfaceZ(2.5);
  poly->ExportXML(out.doc, out.root, C3dPoint(), 0);
  const auto [name, vars] = out.FirstElement();
  EXPECT_EQ(name, "Profile");
  ASSERT_GE(vars.size(), 6u);
  EXPECT_EQ(vars[0], "NAME=P1");
  EXPECT_EQ(vars[3].substr(0, 3), "XD=");
  // The fields read 0 although the datum is (0.0625, -0.1875, 9), so an exported profile does not
  // carry its datum here. substr(3) drops the two letters and the equals sign before the number.
  for (int i = 3; i < 6; ++i) EXPECT_EQ(std::stod(vars[i].substr(3)), 0.0) << vars[i];

  XmlDoc in("<Geometry><Contour NAME=\"K\" xd=\"1.5\" ZSURF=\"2\"/></Geometry>");
  CVelderPolyline read(in.doc, in.First(), 1);
  EXPECT_EQ(read.GetName(), "K");
  // Coordinates missing from the element read as 0, and the lower-case xd is found just as NAME
  // is.
  EXPECT_EQ(read.GetDatum(), C3dPoint(1.5, 0, 0));
  EXPECT_EQ(read.GetSurfaceZ(), 2.0);
  EXPECT_EQ(read.GetKind(), CVelderPolyline::kContour);
  XmlDoc bare("<Geometry><Profile/></Geometry>");
  CVelderPolyline unnamed(bare.doc, bare.First(), 0);
  EXPECT_EQ(unnamed.GetName(), "Not Named in XML file");
  EXPECT_TRUE(unnamed.IsProfile());
}

TEST(PolylineForms, ArchiveRoundTripAndShortRecord) {
  RegisterCadModelClasses();
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)}});
  // The temporary arc is destroyed at the end of this statement, so the polyline must hold a copy
  // of its own.
  poly->AddSpanCopy(std::make_unique<CVelderArc>(2, C3dPoint(10, 0), C3dPoint(10, 5), C3dPoint(15, 5)).get(), FALSE);
  poly->SetName("Kieszeń");
  poly->SetDepth(4);
  poly->SetToolpath();
  // Unlike the pattern, the polyline stores more than the low byte of the group, so 300 comes back
  // whole.
  poly->SetGroup(300);
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { ar << static_cast<CObject*>(poly.get()); });
  CObject* read = nullptr;
  cadtest::Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<CVelderPolyline> copy(dynamic_cast<CVelderPolyline*>(read));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetName(), "Kieszeń");
  EXPECT_EQ(copy->GetDepth(), 4.0);
  EXPECT_EQ(copy->GetKind(), CVelderPolyline::kToolpath);
  EXPECT_EQ(copy->GetGroup(), 300);
  EXPECT_EQ(copy->GetDatum(), C3dPoint(100, 200, 3));
  ASSERT_EQ(copy->GetSpanCount(), 2);
  EXPECT_EQ(Spans(*copy)[1]->GetEndPoint(), C3dPoint(15, 5));

  // A cut record raises the archive's error and leaves the polyline whole.
  const cadtest::Bytes record = cadtest::Store([&](CArchive& ar) { poly->Serialize(ar); });
  CVelderPolyline target(C3dPoint(1, 2));
  target.AddSpan(new CVelderLine(C3dPoint(0, 0), C3dPoint(1, 1)));
  // Only the last 6 bytes are missing, so the read fails after most of the record has gone
  // through. The target passes only if Serialize keeps what it reads apart until the record is
  // complete, and replaces its spans and datum last.
  cadtest::Bytes cut(record.begin(), record.begin() + static_cast<long>(record.size() - 6));
  EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException);
  EXPECT_EQ(target.GetSpanCount(), 1);
  EXPECT_EQ(target.GetDatum(), C3dPoint(1, 2));
}

TEST(PolylineForms, DxfPolylineWithBulges) {
  auto poly = Lines({{C3dPoint(0, 0), C3dPoint(10, 0)}});
  // Three quarters of a turn clockwise: two vertices with half the bulge.
  poly->AddSpanCopy(std::make_unique<CVelderArc>(1, C3dPoint(10, 0), C3dPoint(10, 5), C3dPoint(15, 5)).get(),
                    FALSE);
  poly->SetAttributes(0.5, nullptr, nullptr, -1);
  DxfCapture w;
  // The polyline writes only its own groups. The section around it makes the text a complete file
  // that an outside reader can open.
  w.io.WriteGroupString(0, "SECTION");
  w.io.WriteGroupString(2, "ENTITIES");
  poly->ExportDXF(&w.io);
  w.io.WriteGroupString(0, "ENDSEC");
  w.io.WriteGroupString(0, "EOF");
  const auto groups = w.Groups();
  const std::vector<std::string> names = Names(groups);
  EXPECT_EQ(names, (std::vector<std::string>{"SECTION", "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND",
                                             "ENDSEC", "EOF"}))
      << "the arc's mid vertex only once";
  const std::vector<double> bulges = Values(groups, 42);
  // Only the two arc vertices carry group 42. The straight ones leave it out instead of writing 0.
  ASSERT_EQ(bulges.size(), 2u);
  // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise. Each half
  // turns 135 degrees, so the value is -tan(33.75 degrees), about -0.6682.
  EXPECT_NEAR(bulges[0], -std::tan(3 * M_PI / 16), 1e-4);
  EXPECT_EQ(Values(groups, 40), std::vector<double>{0.5});
  EXPECT_EQ(Values(groups, 10).back(), 15.0) << "closed at the arc's end";

  const std::string python = "/usr/bin/python3";
  // This stands after the checks of the groups, so they have already run on a machine without the
  // package and only the outside reading is skipped.
  if (std::system((python + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << "no ezdxf";
  const std::string path = testing::TempDir() + "polyline_check.dxf";
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before Python opens it.
  std::ofstream(path, std::ios::binary) << w.Text();
  const std::string check = python +
                            " -c \"import sys, ezdxf; p = list(ezdxf.readfile(sys.argv[1]).modelspace())[0]; "
                            "print(p.dxftype(), [round(v.dxf.bulge, 4) for v in p.vertices])\" " +
                            path + " > " + path + ".out 2>&1";
  // Error output goes into the same report file, so a failed reading shows its message in the
  // comparison below.
  EXPECT_EQ(std::system(check.c_str()), 0);
  std::ifstream in(path + ".out");
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(report, "POLYLINE [0, -0.6682, -0.6682, 0]\n");
}

}  // namespace
