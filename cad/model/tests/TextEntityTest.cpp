// The text entity: placing and measuring its lines, angle and alignment
// arithmetic, the font selection (and what happens when a stroke font is
// missing), its archive record, variables, and its DXF, XML and listing
// forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "StubDocument.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderText.h"
#include "core/MessageService.h"
#include "display/StrokeFont.h"
#include "toolpath/Affine.h"

using cadtest::Bytes;
using enttest::RecordedView;

namespace {

// Exercises CVelderText from construction to its written forms, mostly with texts built by the
// fixture's Make. Drawing tests send a text through a RecordedView, pick out the text records and
// compare their positions with world points converted through the same view. Storage tests write a
// text to bytes or XML and read it into a second one, with a stub document supplying the stamp,
// style and layer. Texts point to styles and layers they do not own, so those must outlive them.
// The missing-font test also swaps process-wide hooks and has to put them back.
constexpr double kEps = 1e-9;

LOGFONT ArialFont() {
  LOGFONT lf{};
  // Copies at most one byte less than the field holds; the zeroed structure supplies the
  // terminator.
  std::strncpy(lf.lfFaceName, "Arial", sizeof(lf.lfFaceName) - 1);
  lf.lfWeight = 400;
  return lf;
}

using StubDoc = cadtest::CStubDocument;

// Reads one text from the bytes with the document on the archive.
void LoadText(Bytes bytes, CVelderText& text, StubDoc* doc) {
  // The file takes over the bytes and is declared before the archive, so it is still there when
  // the archive is destroyed.
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  // Must be set before Serialize, because loading depends on the document's save stamp. Null is
  // accepted and stands for no document.
  ar.m_pDocument = doc;
  text.Serialize(ar);
}

// Where a world point lands in the recording context.
POINT Logical(const C3dView& view, const C3dPoint& p) {
  // Uses the view's own conversion and rounding, so expected positions can be compared as exact
  // integers.
  double x = 0, y = 0;
  view.WorldToLogical(p, x, y);
  return POINT{C3dView::Round(x), C3dView::Round(y)};
}

// Keeps the drawing order, which lets the tests match record k with line k of the text.
std::vector<CRecordingDC::Record> Texts(const CRecordingDC& dc) {
  std::vector<CRecordingDC::Record> out;
  for (const auto& r : dc.Records())
    if (r.op == CRecordingDC::Op::text) out.push_back(r);
  return out;
}

// The layer and both styles are members because texts keep their addresses. A text made in a test
// body is destroyed before the fixture, so the addresses stay valid for its whole life.
struct Fixture : ::testing::Test {
  CVelderLayer layer = enttest::MakeLayer();
  CTextStyle trueType{"Opisy", ArialFont()};
  CTextStyle stroke{"Kreskowy", "Normal.strk"};
  // A live text on a visible layer in the TrueType style, height 5.
  std::unique_ptr<CVelderText> Make(const char* text, int alignment, int angle = 0) {
    // The angle is in tenths of a degree, so 900 is a quarter turn. The last argument is a packed
    // value: the alignment code sits in its low four bits and style bits above it.
    auto t = std::make_unique<CVelderText>(C3dPoint(0, 0, 0), text, angle, alignment);
    t->SetTextStyle(&trueType, &layer);
    t->SetHeight(5.0);
    return t;
  }
};

using TextEntity = Fixture;

// Three lines at scale 10 units per mm: each line is 5 mm high, each
// character 2.5 mm wide.
TEST_F(TextEntity, FirstBaselineAndExtentFollowTheAlignment) {
  // Three 5 mm lines make a block 15 high, and the longest line, three characters of 2.5, makes it
  // 7.5 wide. Code 1 hangs the block below the point, so the first baseline is at -5. Code 7
  // stands it on the point, so the first baseline is two steps up, at 10. Code 4 centres it: the
  // top is at 7.5 and the baseline 5 lower, at 2.5.
  struct Case {
    int alignment;
    double firstY;
    C3dPoint low, high;
  } cases[] = {
      {1, -5.0, {0, -15, 0}, {7.5, 0, 0}},
      {7, 10.0, {0, 0, 0}, {7.5, 15, 0}},
      {4, 2.5, {0, -7.5, 0}, {7.5, 7.5, 0}},
      // Any other code: the first baseline on the point, only the first
      // line measured.
      {15, 0.0, {0, 0, 0}, {2.5, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto t = Make("A\nBB\nCCC", c.alignment);
    // Checked before Draw on purpose, since drawing is what measures the text and fills its box.
    EXPECT_EQ(t->BoxSpan().low, C3dPoint(0, 0, 0));  // never drawn: the point of Reset
    EXPECT_EQ(t->BoxSpan().high, C3dPoint(0, 0, 0));
    RecordedView v(10.0, -50, -50);
    t->Draw(&v.view, nullptr, 0, 0, -1);
    const auto texts = Texts(v.dc);
    ASSERT_EQ(texts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      // Each further line lies one height lower; for code 7 the baselines are 10, 5 and 0.
      const POINT at = Logical(v.view, C3dPoint(0, c.firstY - 5.0 * k, 0));
      EXPECT_EQ(texts[k].from.x, at.x);
      EXPECT_EQ(texts[k].from.y, at.y);
    }
    EXPECT_NEAR(t->GetTextExtent().low.x, c.low.x, kEps);
    EXPECT_NEAR(t->GetTextExtent().low.y, c.low.y, kEps);
    EXPECT_NEAR(t->GetTextExtent().high.x, c.high.x, kEps);
    EXPECT_NEAR(t->GetTextExtent().high.y, c.high.y, kEps);
    EXPECT_NEAR(t->GetLastLineHeight(), 5.0, kEps);
  }
}

// The extent stays in the unturned frame, two characters of 2.5 giving 5 along x, while hit
// testing takes the angle into account. Turning the point (-1, 4) back by 90 degrees gives (4, 1),
// inside the 5 by 5 extent; (4, 1) turns back to (1, -4), below it. The box is in world axes, so
// the text's length appears there as y.
TEST_F(TextEntity, MeasuringModePaintsNothingAndTurnedExtentHitTests) {
  auto t = Make("AB", 7, 900);
  RecordedView v(10.0, -50, -50);
  t->Draw(&v.view, nullptr, velder::kDrawMeasure, 0, -1);
  EXPECT_TRUE(Texts(v.dc).empty());
  EXPECT_NEAR(t->GetTextExtent().high.x, 5.0, kEps);
  // Turned a quarter: the text runs up the y axis.
  EXPECT_TRUE(t->HitTest(C3dPoint(-1, 4, 0)));
  EXPECT_FALSE(t->HitTest(C3dPoint(4, 1, 0)));
  EXPECT_NEAR(t->BoxSpan().high.y, 5.0, 1e-6);
}

TEST_F(TextEntity, OldDrawingAlignmentIsConvertedAtTheFirstDraw) {
  RegisterCadModelClasses();
  auto source = Make("A\nB", 2);
  const Bytes bytes = cadtest::Store([&](CArchive& ar) { source->Serialize(ar); });
  StubDoc oldDoc;
  oldDoc.stamp = CTime(1999, 5, 1, 8, 0, 0).GetTime();
  CVelderText t;
  LoadText(bytes, t, &oldDoc);
  // Loading created this style on the heap and the text does not delete it, so the test takes
  // ownership.
  std::unique_ptr<CTextStyle> readStyle(t.GetStyle());
  // Code 2 from the old drawing is held as 11, that is 2 + 9, until a draw has measured the lines
  // needed for the conversion.
  EXPECT_EQ(t.GetAlignment(), 11);
  t.SetLayer(&layer);
  RecordedView v(10.0, -50, -50);
  t.Draw(&v.view, nullptr, 0, 0, -1);
  const auto texts = Texts(v.dc);
  ASSERT_EQ(texts.size(), 2u);
  const POINT first = Logical(v.view, C3dPoint(0, 0, 0));
  EXPECT_EQ(texts[0].from.y, first.y);  // the first line stays on the old point
  // The pending 11 becomes 8, and the insertion point drops by the one step between the two lines,
  // 0 - 5 = -5. Code 8 puts the first of two baselines 5 above the point, back at 0, so the
  // picture does not move.
  EXPECT_EQ(t.GetAlignment(), 8);
  EXPECT_NEAR(t.GetInsertionPoint().y, -5.0, kEps);

  // A drawing saved later, or with no stamp, keeps the alignment.
  for (int64_t stamp : {int64_t{0}, CTime(2000, 10, 10, 12, 0, 0).GetTime()}) {
    // May 1999 triggered the conversion, while zero and October 2000 do not. The cut-off therefore
    // lies between those two dates, and the test does not pin it more closely.
    StubDoc doc;
    doc.stamp = stamp;
    CVelderText later;
    LoadText(bytes, later, &doc);
    // Frees the style made by loading; the text keeps a dangling pointer from here on, so just its
    // alignment is read.
    delete later.GetStyle();
    EXPECT_EQ(later.GetAlignment(), 2);
  }
}

TEST_F(TextEntity, HeightIsStoredInPointsForTrueTypeAndInUnitsForStroke) {
  RegisterCadModelClasses();
  // Looks for the exact eight bytes of a double, so the expected value must be computed to the
  // last bit as the writer does it. The buffer must hold at least eight bytes, or the starting
  // index would wrap around. Offset 0 is not examined, and -1 means not found.
  auto find = [](const Bytes& b, double v) {
    BYTE d[8];
    std::memcpy(d, &v, 8);
    // The last occurrence: the style's record comes before the height.
    for (size_t i = b.size() - 8; i > 0; --i)
      if (std::memcmp(&b[i], d, 8) == 0) return static_cast<long>(i);
    return -1L;
  };
  // For TrueType, 5 mm becomes 5 / 25.4 * 72, about 14.17 points; the stroke style keeps 5.0 as it
  // is.
  struct Case {
    CTextStyle* style;
    double stored;
    BYTE flags;
  } cases[] = {{&trueType, 5.0 / 25.4 * 72.0, 0x01}, {&stroke, 5.0, 0x03}};
  for (const Case& c : cases) {
    auto t = Make("Tekst", 7);
    t->SetTextStyle(c.style, &layer);
    t->SetHeight(5.0);
    t->SetBold(1);
    const Bytes bytes = cadtest::Store([&](CArchive& ar) { t->Serialize(ar); });
    const long at = find(bytes, c.stored);
    // Rejects the -1 of a failed search and also keeps the index at - 3 inside the buffer.
    ASSERT_GE(at, 3);
    // Bit 0 comes from SetBold(1) in both cases; bit 1 is added for the stroke style, giving 0x03.
    EXPECT_EQ(bytes[at - 3], c.flags);  // flags, italic, underline, height
    CVelderText back;
    StubDoc doc;
    LoadText(bytes, back, &doc);
    std::unique_ptr<CTextStyle> readStyle(back.GetStyle());
    // Converting to points and back may lose the last bits, hence a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(back.GetHeight(), 5.0, 1e-12);
    EXPECT_EQ(back.IsBold(), 1);
    EXPECT_EQ(back.IsStrokeStyle(), c.style->IsStroke());
  }
  // No style: a null reference, read back without one. The text is
  // Windows-1250 in the record.
  CVelderText bare(C3dPoint(1, 2, 0), "Żółw", 0, 1);
  const Bytes bytes = cadtest::Store([&](CArchive& ar) { bare.Serialize(ar); });
  // One byte per letter: the UTF-8 literal takes seven bytes for the same four letters, so finding
  // these four proves the text was converted.
  const Bytes cp1250 = {0xAF, 0xF3, 0xB3, 'w'};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), cp1250.begin(), cp1250.end()), bytes.end());
  CVelderText back;
  LoadText(bytes, back, nullptr);
  EXPECT_EQ(back.GetStyle(), nullptr);
  EXPECT_EQ(back.GetText(), "Żółw");
  EXPECT_NEAR(back.GetHeight(), 5.0, 1e-12);
}

// Angles are tenths of a degree. A positive full turn stays 3600 while a negative one becomes 0,
// so both values can occur for the same direction. Rotation by a transform works in whole degrees:
// 12.7 degrees adds 120 tenths, not 127 and not a rounded 130.
TEST(TextAngles, NormalisationRotationAndMirroring) {
  for (auto [in, out] : std::vector<std::pair<int, int>>{
           {3600, 3600}, {3601, 1}, {7200, 3600}, {-1, 3599}, {-3600, 0}, {0, 0}, {1800, 1800}})
    EXPECT_EQ(CVelderText::NormaliseAngle(in), out) << in;

  CVelderText t(C3dPoint(0, 0, 0), "x", 0, 4);
  CAffine rotate;
  rotate.Angle = 12.7 * CVelderText::kRadians;
  t.Transform(&rotate);
  EXPECT_EQ(t.GetAngleTenths(), 120);

  CVelderText m(C3dPoint(0, 0, 0), "x", 0, 4);
  CAffine mirror;
  // The sign mirrors and the magnitude sizes: the height goes from 5 to 10, middle left (4)
  // becomes middle right (6), and the angle turns from 0 to 1800.
  mirror.Scale = -2.0;
  m.Transform(&mirror);
  EXPECT_EQ(m.GetAlignment(), 6);
  EXPECT_EQ(m.GetAngleTenths(), 1800);
  EXPECT_DOUBLE_EQ(m.GetHeight(), 10.0);

  // Indexed by alignment code. Left and right swap within each row of three, so 1 and 3, 4 and 6,
  // 7 and 9 change places. The pending codes 10 to 12 swap in the same way just when the second
  // argument is true; otherwise they give 3, as do 0 and 13 in both tables.
  const int transformRow[] = {3, 3, 2, 1, 6, 5, 4, 9, 8, 7, 3, 3, 3, 3};
  const int selectRow[] = {3, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 3};
  for (int a = 0; a <= 13; ++a) {
    EXPECT_EQ(CVelderText::MirrorAlignment(a, false), transformRow[a]) << a;
    EXPECT_EQ(CVelderText::MirrorAlignment(a, true), selectRow[a]) << a;
  }
}

// A zero height or width factor counts as not set, and selecting the font writes the defaults 5
// and 0.75 into the text itself. Bold and italic belong to the text while the style is shared, so
// the style's record must be back at weight 400 and upright after the release, or other texts in
// that style would change.
TEST_F(TextEntity, FirstSelectionFillsHeightAndWidthFactorAndRestoresTheStyle) {
  auto t = Make("x", 1);
  t->SetHeight(0.0);
  t->SetWidthFactor(0.0);
  t->SetBold(1);
  t->SetItalic(1);
  RecordedView v(10.0, -50, -50);
  // Start at 1 so that the zero expected in dx has to be written by the call. At angle 0 the line
  // step comes out as (0, 5).
  double dx = 1, dy = 1;
  const double h = t->SelectFont(&v.view, nullptr, &dx, &dy, 0, -1, 0);
  t->ReleaseFont(&v.view);
  EXPECT_DOUBLE_EQ(t->GetHeight(), 5.0);
  EXPECT_DOUBLE_EQ(t->GetWidthFactor(), 0.75);
  EXPECT_NEAR(h, 5.0, kEps);
  EXPECT_EQ(dx, 0.0);  // the tiny cosine is cleared
  EXPECT_NEAR(dy, 5.0, kEps);
  EXPECT_EQ(trueType.GetLogFont().lfWeight, 400);
  EXPECT_EQ(trueType.GetLogFont().lfItalic, 0);
  LOGFONT lf{};
  // Fills the caller's copy with the text's own bold and italic, leaving the style's record at
  // 400.
  EXPECT_EQ(t->GetLogFont(&lf), 1);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(trueType.GetLogFont().lfWeight, 400);

  CVelderText none(C3dPoint(0, 0, 0), "x", 0, 1);
  // Without a style the returned height is 3.0, although the text's own height is 5 from its
  // constructor.
  EXPECT_DOUBLE_EQ(none.SelectFont(&v.view, nullptr, &dx, &dy, 0, -1, 0), 3.0);
}

// A stroke font whose file is never there.
struct MissingFont : CViewStrokeFont {
  // The test relies on 1 counting as a failed load; the empty drawing and measuring members would
  // leave nothing on the view if this font were used after all.
  int LoadFont(const char*) override { return 1; }
  void Attribute(double, double, int, int, int, int, int) override {}
  C3dPoint GetTextExtent(const CString&) override { return {}; }
  void DrawText(C3dView&, const C3dPoint&, const CString&) override {}
};

// Two draws and one DXF export each need the stroke font, yet a single message is expected. The
// factory and the hook are process-wide, so the old ones are saved and restored at the end. The
// checks are EXPECT, not ASSERT, so that a failing one does not return before the restoring lines.
TEST_F(TextEntity, MissingStrokeFontIsReportedOnceAndTheTextStillDraws) {
  CHeadlessMessageService messages;
  CScopedMessageService scoped(messages);
  const StrokeFontFactory oldFactory = SetStrokeFontFactory([]() -> CViewStrokeFont* { return new MissingFont; });
  const StrokeFontMessageHook oldHook = velder::InstallStrokeFontMessages();
  // Drops what was reported before, since a remembered report from an earlier test would suppress
  // the message expected here. The call at the end does the same for later tests.
  velder::ForgetStrokeFontMessages();

  auto t = Make("AB", 7);
  t->SetTextStyle(&stroke, &layer);
  t->SetHeight(5.0);
  RecordedView v(10.0, -50, -50);
  t->Draw(&v.view, nullptr, 0, 0, -1);
  t->Draw(&v.view, nullptr, 0, 0, -1);
  enttest::DxfCapture dxf;
  t->ExportDXF(&dxf.io);

  EXPECT_EQ(messages.Ids(), std::vector<UINT>{kStrokeFontMissing});
  // One line drawn twice gives two records, so the text falls back to another font instead of
  // vanishing.
  EXPECT_EQ(Texts(v.dc).size(), 2u);
  EXPECT_NEAR(t->GetTextExtent().high.x, 5.0, kEps);  // measured in the default face at its height
  EXPECT_EQ(enttest::Names(dxf.Groups()), std::vector<std::string>{"TEXT"});

  SetStrokeFontMessageHook(oldHook);
  SetStrokeFontFactory(oldFactory);
  velder::ForgetStrokeFontMessages();
}

// The two characters backslash and n split the text just as a real line break does. In 0x30 | 9
// the low four bits give alignment 9 and the two higher bits bold and italic. Each variable is
// replaced at its first occurrence, so the second $date stays, and case matters: $date gives the
// short form and $DATE the long one.
TEST_F(TextEntity, ConstructorSplitsLinesAndVariablesExpandOnce) {
  CVelderText t(C3dPoint(0, 0, 0), "$date $date\\n$DATE $time", 0, 0x30 | 9);
  EXPECT_EQ(t.GetLineCount(), 2);
  EXPECT_EQ(t.GetAlignment(), 9);
  EXPECT_EQ(t.IsBold() + t.IsItalic(), 2);
  EXPECT_EQ(t.IsUnderline(), 0);
  EXPECT_DOUBLE_EQ(t.GetHeight(), 5.0);
  EXPECT_DOUBLE_EQ(t.GetWidthFactor(), 0.75);
  // A fixed moment keeps the expected text independent of the clock.
  const CTime when(2026, 3, 2, 14, 5, 9);
  t.ExpandVariablesAt(nullptr, when);
  EXPECT_STREQ(t.GetTextPtr(), "03/02/26 $date\nMonday, March 02, 2026 14:05:09");
}

// Codes run in rows of three, left to right and top to bottom. The path is 5, left to 4, bottom to
// 7, right to 9, top to 3. The result tells whether anything changed, so a second AlignLeft
// returns false.
TEST_F(TextEntity, AlignmentEditsKeepTheOtherAxis) {
  auto t = Make("x", 5);
  EXPECT_TRUE(t->AlignLeft());
  EXPECT_EQ(t->GetAlignment(), 4);
  EXPECT_FALSE(t->AlignLeft());
  EXPECT_TRUE(t->AlignBottom());
  EXPECT_EQ(t->GetAlignment(), 7);
  EXPECT_TRUE(t->AlignRight());
  EXPECT_TRUE(t->AlignTop());
  EXPECT_EQ(t->GetAlignment(), 3);
}

// The DXF measures on its own device: 2.5 mm per character, 5 mm a line.
TEST_F(TextEntity, DxfWritesOneTextPerLineWithMeasuredEnds) {
  auto t = Make("AB\nABCD", 8);
  t->SetItalic(1);
  enttest::DxfCapture dxf;
  t->ExportDXF(&dxf.io);
  const auto g = dxf.Groups();
  EXPECT_EQ(enttest::Names(g), (std::vector<std::string>{"TEXT", "TEXT"}));
  EXPECT_EQ(enttest::Codes(g), (std::vector<int>{0, 8, 10, 20, 30, 72, 11, 21, 31, 40, 41, 1, 50, 51, 7, 73,
                                                 0, 8, 10, 20, 30, 72, 11, 21, 31, 40, 41, 1, 50, 51, 7, 73}));
  // Bottom centre puts half of each line on either side of x = 0: "AB" is 5 wide and runs from
  // -2.5 to 2.5, "ABCD" is 10 wide and runs from -5 to 5.
  EXPECT_EQ(enttest::Values(g, 10), (std::vector<double>{-2.5, -5.0}));
  EXPECT_EQ(enttest::Values(g, 11), (std::vector<double>{2.5, 5.0}));
  EXPECT_EQ(enttest::Values(g, 20), (std::vector<double>{5.0, 0.0}));
  EXPECT_EQ(enttest::Values(g, 72), (std::vector<double>{5, 5}));
  EXPECT_EQ(enttest::Values(g, 73), (std::vector<double>{1, 1}));
  EXPECT_EQ(enttest::Values(g, 51), (std::vector<double>{15.0, 15.0}));

  // An empty middle line writes nothing and keeps its step; no style
  // gives the default style name.
  CVelderText bare(C3dPoint(0, 0, 0), "A\\n\\nC", 0, 7);
  bare.SetLayer(&layer);
  bare.SetTextStyle(&trueType, &layer);
  bare.SetHeight(5.0);
  enttest::DxfCapture second;
  bare.ExportDXF(&second.io);
  const auto g2 = second.Groups();
  // The three baselines are 10, 5 and 0; the 5 of the empty line is missing, and the last line has
  // not moved up.
  EXPECT_EQ(enttest::Values(g2, 20), (std::vector<double>{10.0, 0.0}));
  EXPECT_EQ(enttest::Values(g2, 73), (std::vector<double>{1, 1}));

  CVelderText styleless(C3dPoint(0, 0, 0), "A", 0, 1);
  enttest::DxfCapture third;
  styleless.ExportDXF(&third.io);
  std::string styleName;
  for (const auto& grp : third.Groups())
    if (grp.code == 7) styleName = grp.value;
  EXPECT_EQ(styleName, "STANDARD");
}

TEST_F(TextEntity, XmlRoundTripAndDefaults) {
  auto t = Make("Pierwsza\nDruga", 0x20 | 6, 450);
  t->SetWidthFactor(0.5);
  enttest::XmlDoc out;
  t->ExportXML(out.doc, out.root, C3dPoint(), 1);
  const auto el = out.FirstElement();
  EXPECT_EQ(el.first, "Text");
  // An ASSERT, because the checks below index into this list.
  ASSERT_EQ(el.second.size(), 11u);
  EXPECT_EQ(el.second[4], "TEXTSTYLE=Opisy");
  // 38 is 0x26: the style bit 0x20 together with alignment 6, packed as the constructor took it.
  EXPECT_EQ(el.second[8], "TEXTALIGN=38");

  StubDoc doc;
  CTextStyle found("OPISY", ArialFont());
  doc.style = &found;
  doc.layer = &layer;
  // The stub finds "OPISY" for the file's "Opisy" because its lookup ignores case, so the import
  // changes a style that belongs to the document.
  CVelderText back(out.doc, out.First(), nullptr, &doc);
  EXPECT_STREQ(back.GetTextPtr(), "Pierwsza\nDruga");
  EXPECT_EQ(back.GetStyle(), &found);
  EXPECT_EQ(found.GetName(), "Opisy");  // takes the file's letter case
  EXPECT_EQ(back.GetAngleTenths(), 450);
  EXPECT_DOUBLE_EQ(back.GetHeight(), 5.0);
  EXPECT_DOUBLE_EQ(back.GetWidthFactor(), 0.5);
  EXPECT_EQ(back.GetPacked(), 0x26);
  EXPECT_EQ(back.GetLayer(), &layer);

  // Missing or unreadable variables give the defaults; an unknown style
  // leaves none and is written as "Unknown"; the import transform scales.
  enttest::XmlDoc sparse(R"(<Geometry><Text X="1" TEXT="a" TEXTSTYLE="Brak" TEXTALIGN="zz"/></Geometry>)");
  CAffine twice;
  twice.Scale = 2.0;
  twice.XDX = twice.YDY = 2.0;
  // The default height is scaled as well, 5 * 2 = 10, and x goes from 1 to 2. The width factor is
  // a ratio and stays 0.75.
  CVelderText bare(sparse.doc, sparse.First(), &twice, &doc);
  EXPECT_EQ(bare.GetStyle(), nullptr);
  EXPECT_DOUBLE_EQ(bare.GetHeight(), 10.0);
  EXPECT_DOUBLE_EQ(bare.GetWidthFactor(), 0.75);
  EXPECT_EQ(bare.GetAlignment(), 0);
  EXPECT_DOUBLE_EQ(bare.GetInsertionPoint().x, 2.0);
  enttest::XmlDoc again;
  bare.ExportXML(again.doc, again.root, C3dPoint(), 0);
  EXPECT_EQ(again.FirstElement().second[4], "TEXTSTYLE=Unknown");

  // A height given in the element replaces the default of 5, and without a transform it is taken
  // unscaled.
  enttest::XmlDoc given(R"(<Geometry><Text TEXT="a" STROKEHEIGHT="2.5"/></Geometry>)");
  EXPECT_DOUBLE_EQ(CVelderText(given.doc, given.First(), nullptr, &doc).GetHeight(), 2.5);
}

// Text lines are indented two spaces more than the heading, and the angle is printed in degrees,
// 900 tenths as 90. Code 12 has no alignment name and leaves an empty place; a missing style
// prints as an empty name here, unlike the "Unknown" of the XML.
TEST_F(TextEntity, ListingLines) {
  auto t = Make("Ala\nOla", 5, 900);
  t->SetInsertionPoint(C3dPoint(1, 2, 0));
  EXPECT_EQ(cadtest::WriteText([&](CStdioFile& f) { t->ExportAscii(f, 2); }),
            "  TEXT : Style = \"Opisy\", Height =    5.0000, Align Mid Center, Angle =   90.0000 @    1.0000    "
            "2.0000\n    \"Ala\"\n    \"Ola\"\n");
  CVelderText bare(C3dPoint(0, 0, 0), "x", 0, 12);
  EXPECT_EQ(cadtest::WriteText([&](CStdioFile& f) { bare.ExportAscii(f, 0); }),
            "TEXT : Style = \"\", Height =    5.0000, Align , Angle =    0.0000 @    0.0000    0.0000\n  \"x\"\n");
}

}  // namespace
