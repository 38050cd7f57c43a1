// The note: its arrowhead rule, frames and extent, alignment by the leader,
// picking and stretching, the archive record and the DXF, XML and listing
// forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderNote.h"
#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "toolpath/Affine.h"

using enttest::RecordedView;

namespace {

constexpr double kEps = 1e-6;

LOGFONT ArialFont() {
  LOGFONT lf{};
  std::strncpy(lf.lfFaceName, "Arial", sizeof(lf.lfFaceName) - 1);
  lf.lfWeight = 400;
  return lf;
}

void ExpectPoint(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kEps);
  EXPECT_NEAR(p.y, y, kEps);
}

struct NoteFixture : ::testing::Test {
  CVelderLayer layer = enttest::MakeLayer();
  CTextStyle style{"Opisy", ArialFont()};

  // A note with the text "AB" (height 5: 5 wide, 5 high, middle left at
  // the text point once drawn).
  std::unique_ptr<CVelderNote> Make(const C3dPoint& arrow, const C3dPoint& elbow, const C3dPoint& textPoint,
                                    int flags, double arrowSize = 2.0) {
    auto note = std::make_unique<CVelderNote>(arrow, elbow, textPoint);
    note->SetFrame(0.0, arrowSize, flags, &style, &layer);
    note->SetHeight(5.0);
    note->SetText("AB");
    return note;
  }
  // Drawn once so that the text part knows its box.
  static void Measure(const CVelderNote& note) {
    RecordedView v(10.0, -50, -50);
    note.Draw(&v.view, nullptr, 0, 0, -1);
  }
};

using Note = NoteFixture;

TEST_F(Note, OneArrowBitDrawsAnArrowheadAndAnyOtherMixDrawsNone) {
  struct Case {
    int flags;
    int kind;
  } cases[] = {{0x21, 1}, {0x61, 0}, {0x1021, 1}, {0x1101, 4}, {0x41, 2}, {0x81, 3}, {0x101, 4}, {0x1, 0}, {0x221, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    auto note = Make({-20, 0, 0}, {-10, 0, 0}, {0, 10, 0}, c.flags);
    note->SetText("");
    RecordedView v(10.0, -50, -50);
    note->Draw(&v.view, nullptr, 0, 0, -1);
    EXPECT_EQ(note->GetArrowKind(), c.kind);
    // The two leader pieces, and the three outline lines of an open
    // arrowhead.
    if (c.kind == 0) {
      EXPECT_EQ(v.Lines().size(), 2u);
    } else if (c.kind == 1) {
      EXPECT_EQ(v.Lines().size(), 5u);
    }
    // The barbs of an arrowhead reach below the level leader piece.
    const C3dRect box = note->BoxSpan();
    if (c.kind == 0) {
      EXPECT_NEAR(box.low.y, 0.0, kEps);
    } else {
      EXPECT_LT(box.low.y, -0.3);
    }
  }
}

TEST_F(Note, XorDrawingShowsTheLeaderAndOnlyTheTextsBox) {
  auto note = Make({-20, 0, 0}, {-10, 0, 0}, {0, 10, 0}, 0x21);
  Measure(*note);
  RecordedView v(10.0, -50, -50);
  note->Draw(&v.view, nullptr, velder::kDrawXor, 0, -1);
  int texts = 0;
  for (const auto& r : v.dc.Records()) texts += r.op == CRecordingDC::Op::text;
  EXPECT_EQ(texts, 0);
  // Two leader pieces, three arrowhead lines and the four sides of the box.
  const auto lines = v.Lines();
  EXPECT_EQ(lines.size(), 9u);
  for (const auto& r : lines) EXPECT_EQ(r.rop, R2_XORPEN);
}

TEST_F(Note, CircularFrameExtentIsTheWholeCircleThroughTheTextBox) {
  // The leader stays inside the circle, so the extent is the circle's box:
  // centre (2.5, 0), radius the half diagonal of the 5 × 5 text box.
  auto note = Make({2.5, 0, 0}, {0, 0, 0}, {0, 0, 0}, velder::kNoteCircle | 1);
  Measure(*note);
  ExpectPoint(note->GetTextExtent().low, 0.0, -2.5);
  ExpectPoint(note->GetTextExtent().high, 5.0, 2.5);
  const double r = std::sqrt(2 * 2.5 * 2.5);
  const C3dRect box = note->BoxSpan();
  ExpectPoint(box.low, 2.5 - r, -r);
  ExpectPoint(box.high, 2.5 + r, r);

  // A rectangular frame adds nothing to the text box.
  note->SetFlags(velder::kNoteRectangle | 1);
  ExpectPoint(note->BoxSpan().low, 0.0, -2.5);
  ExpectPoint(note->BoxSpan().high, 5.0, 2.5);
}

TEST_F(Note, FrameAlignsTheTextAwayFromTheElbow) {
  struct Case {
    C3dPoint textPoint;
    int alignment;
  } cases[] = {{{-5, 10, 0}, 6}, {{0, 10, 0}, 4}, {{5, 10, 0}, 4}};
  for (const Case& c : cases) {
    auto note = Make({-20, 0, 0}, {0, 0, 0}, c.textPoint, 0x21);
    EXPECT_EQ(note->GetAlignment(), c.alignment) << c.textPoint.x;
    EXPECT_EQ(note->GetStyle(), &style);
    EXPECT_EQ(note->GetLayer(), &layer);
  }
}

TEST_F(Note, StretchMovesTheWholeNoteOnlyWhenTheArrowIsPicked) {
  auto note = Make({0, 0, 0}, {10, 10, 0}, {20, 10, 0}, 0x21);
  Measure(*note);
  note->SetPick(0);
  note->Stretch(C3dPoint(5, 5, 0), velder::kStretchWhole);
  ExpectPoint(note->GetArrowPoint(), 0, 0);
  ExpectPoint(note->GetInsertionPoint(), 20, 10);

  ASSERT_EQ(note->SelectByDistance(C3dPoint(0.5, 0, 0), 1.0), velder::kPickStart);
  note->Stretch(C3dPoint(3, 4, 0), velder::kStretchToPoint);
  ExpectPoint(note->GetArrowPoint(), 3, 4);
  ExpectPoint(note->GetElbowPoint(), 13, 14);
  ExpectPoint(note->GetTextPoint(), 23, 14);
  ExpectPoint(note->GetInsertionPoint(), 23, 14);
  ExpectPoint(note->GetTextExtent().low, 23, 11.5);
  EXPECT_EQ(note->GetPick(), velder::kPickStart);
}

TEST_F(Note, PointNearMeasuresToTheLeaderPieces) {
  auto note = Make({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0x21);
  struct Case {
    C3dPoint p;
    double limit;
    int hit;
    double distance;
  } cases[] = {
      {{5, 1, 0}, 2.0, 1, 1.0},   // beside the first piece
      {{11, 5, 0}, 2.0, 1, 1.0},  // beside the second
      {{5, 2, 0}, 2.0, 1, 2.0},   // exactly at the running distance
      {{-5, 0, 0}, 2.0, 0, 2.0},  // on the line, far beyond the tip
      {{5, 3, 0}, 2.0, 0, 2.0},
  };
  for (const Case& c : cases) {
    double d = c.limit;
    EXPECT_EQ(note->PointNear(c.p, &d), c.hit) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(d, c.distance, kEps);
  }
}

TEST_F(Note, TransformAndZLevelMoveTheLeaderAndTheText) {
  auto note = Make({0, 0, 1}, {10, 0, 1}, {10, 10, 1}, 0x21);
  note->SetZLevel(7.0);
  EXPECT_DOUBLE_EQ(note->GetElbowPoint().z, 7.0);
  EXPECT_DOUBLE_EQ(note->GetInsertionPoint().z, 1.0);
  CAffine shift;
  shift.Translate(100, 50);
  note->Transform(&shift);
  ExpectPoint(note->GetArrowPoint(), 100, 50);
  ExpectPoint(note->GetTextPoint(), 110, 60);
  ExpectPoint(note->GetInsertionPoint(), 110, 60);
}

TEST_F(Note, VariableNotesAreNamesBetweenBraces) {
  struct Case {
    const char* text;
    int variable;
  } cases[] = {{"{A}", 1}, {"{}", 0}, {"{A", 0}, {"A}", 0}, {"{Dlugosc}", 1}, {"", 0}};
  for (const Case& c : cases) {
    auto note = Make({0, 0, 0}, {1, 1, 0}, {2, 1, 0}, 1);
    note->SetText(c.text);
    CString out = "unchanged";
    EXPECT_EQ(note->IsVariableNote(&out), c.variable) << c.text;
    EXPECT_STREQ(out, c.variable ? c.text : "unchanged");
    EXPECT_EQ(note->IsVariableNote(nullptr), c.variable);
  }
}

TEST_F(Note, ArchiveRoundTripAndCopy) {
  RegisterCadModelClasses();
  auto note = Make({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0x45);
  note->SetText("Uwaga");
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { note->Serialize(ar); });
  CVelderNote back;
  cadtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.GetFlags(), 0x45);
  EXPECT_FLOAT_EQ(static_cast<float>(back.GetArrowSize()), 2.0f);
  EXPECT_EQ(back.GetArrowPoint(), C3dPoint(1, 2, 3));
  EXPECT_EQ(back.GetElbowPoint(), C3dPoint(4, 5, 6));
  EXPECT_EQ(back.GetTextPoint(), C3dPoint(7, 8, 9));
  EXPECT_STREQ(back.GetTextPtr(), "Uwaga");
  EXPECT_EQ(back.Identify(), velder::kTypeNote);

  // A damaged record raises and leaves the note as it was.
  cadtest::Bytes cut(bytes.begin(), bytes.begin() + 20);
  CVelderNote intact(C3dPoint(9, 9, 0), C3dPoint(8, 8, 0), C3dPoint(7, 7, 0));
  EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { intact.Serialize(ar); }), CArchiveException);
  EXPECT_EQ(intact.GetArrowPoint(), C3dPoint(9, 9, 0));

  std::unique_ptr<CVelderData> copy(note->CreateCopy());
  auto* c = dynamic_cast<CVelderNote*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetElbowPoint(), C3dPoint(4, 5, 6));
  EXPECT_EQ(c->GetColour(), -1);
  EXPECT_EQ(c->GetBlockNumber(), 0);
}

TEST_F(Note, DxfBlocksAreNumberedFromTheWritersCounterAndInserted) {
  auto first = Make({0, 0, 0}, {10, 10, 0}, {20, 10, 0}, 0x21);
  auto second = Make({5, 5, 0}, {15, 15, 0}, {25, 15, 0}, velder::kNoteRectangle | velder::kNoteCircle | 1);
  Measure(*first);
  Measure(*second);

  // An insert before any block pass would name a block that does not exist.
  enttest::DxfCapture early;
  first->ExportDXF(&early.io);
  EXPECT_TRUE(early.Groups().empty());

  enttest::DxfCapture dxf;
  dxf.io.m_nNoteCounter = 4;
  first->ExportDXFBlock(&dxf.io);
  second->ExportDXFBlock(&dxf.io);
  first->ExportDXF(&dxf.io);
  second->ExportDXF(&dxf.io);
  EXPECT_EQ(dxf.io.m_nNoteCounter, 6);
  EXPECT_EQ(first->GetBlockNumber(), 5);
  EXPECT_EQ(second->GetBlockNumber(), 6);

  const auto groups = dxf.Groups();
  std::vector<std::string> blockNames;
  for (const auto& g : groups)
    if (g.code == 2) blockNames.push_back(g.value);
  EXPECT_EQ(blockNames, (std::vector<std::string>{"_Note_5", "_Note_6", "_Note_5", "_Note_6"}));
  const std::vector<std::string> names = enttest::Names(groups);
  // First: the two leader lines, the arrowhead's three lines and the text;
  // second: the leader, four frame sides, two half circles and the text.
  EXPECT_EQ(names, (std::vector<std::string>{"BLOCK", "LINE", "LINE", "LINE", "LINE", "LINE", "TEXT", "ENDBLK",
                                             "BLOCK", "LINE", "LINE", "LINE", "LINE", "LINE", "LINE", "ARC", "ARC",
                                             "TEXT", "ENDBLK", "INSERT", "INSERT"}));
  // The block's base and the insert sit on the arrow point; the contents
  // keep absolute co-ordinates.
  const std::vector<double> xs = enttest::Values(groups, 10);
  EXPECT_DOUBLE_EQ(xs.front(), 0.0);
  EXPECT_DOUBLE_EQ(xs[1], 0.0);  // first LINE from the arrow point
  EXPECT_DOUBLE_EQ(xs.back(), 5.0);
}

TEST_F(Note, XmlElementLeavesTheTextOutAndListingIndentsTheText) {
  auto note = Make({1, 2, 0}, {3, 4, 0}, {5, 6, 0}, 0x21);
  note->SetText("Uwaga");
  note->SetColour(3);
  enttest::XmlDoc d;
  note->ExportXML(d.doc, d.root, C3dPoint(), 1);
  const auto element = d.FirstElement();
  EXPECT_EQ(element.first, "Note");
  std::vector<std::string> names;
  for (const std::string& v : element.second) {
    names.push_back(v.substr(0, v.find('=')));
    EXPECT_EQ(v.find("Uwaga"), std::string::npos);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2", "TYPE", "TEXTANG",
                                             "HEIGHT", "SCALE", "JUSTIFY", "WIDTH", "COLOR", "LAYER"}));

  const std::string listing = cadtest::WriteText([&](CStdioFile& f) { note->ExportAscii(f, 2); });
  EXPECT_EQ(listing.substr(0, listing.find('\n') + 1), "  NOTE : @    1.0000    2.0000\n");
  EXPECT_NE(listing.find("\n      TEXT : Style = \"Opisy\""), std::string::npos);
}

}  // namespace
