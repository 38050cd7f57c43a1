// The wire cut: its record, its checks before cutting, the linking of a
// contour's notes into spans, the tag, and whole 2-axis cuts checked
// against the geometry they must follow.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <cstring>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "OperationsFixture.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "testing/FailingInserts.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"

namespace wedm {

namespace {

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

std::vector<BYTE> Store(CNC_Goround& op) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    op.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

void Load(CNC_Goround& op, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  op.Serialize(ar);
  ar.Close();
}

// Where the bytes of value begin in bytes.
size_t Find(const std::vector<BYTE>& bytes, double value) {
  for (size_t i = 0; i + 8 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], &value, 8) == 0) return i;
  return bytes.size();
}

// The square 0..10 anticlockwise from the origin, as a contour.
CGeometry* Square(const char* name, const std::vector<const char*>& notes = {}) {
  auto* g = new CGeometry;
  g->m_strName = name;
  for (const char* text : notes) g->AddTail(new C3dNote(Pt(0, 0), text));
  const C3dPoint p[] = {Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)};
  for (int i = 0; i < 4; ++i) g->AddTail(new C3dLine(p[i], p[i + 1]));
  return g;
}

class GoroundTest : public OperationsTest {
 protected:
  GoroundTest() {
    doc.setup.wireDiameter = 0.0;
    doc.setup.sparkGap = 0.0;
    doc.setup.xyGuide = 1.5;
    doc.setup.uvGuide = 2.5;
  }
  ~GoroundTest() override { CNC_Goround::LoadingSchema() = INT_MAX; }

  // A 2-axis cut of the named contour, known to the document.
  CNC_Goround* Cut(CGeometry* contour, double thickness) {
    doc.contours.AddGeometry(contour);
    CPathInfo info;
    info.SetName(contour->m_strName);
    info.SetState(1);
    doc.pathInfos[contour->m_strName.str()] = {info, 1};
    auto* op = new CNC_Goround(0, contour->m_strName, CString());
    op->m_xyPath = info;
    op->m_dThickness = thickness;
    op->m_startPoint = Pt(5, 5);
    ops.emplace_back(op);
    return op;
  }
  std::vector<const CCL_Linlin*> Moves(bool feedOnly) const {
    std::vector<const CCL_Linlin*> out;
    for (POSITION pos = m.m_clList.GetHeadPosition(); pos;)
      if (auto* p = dynamic_cast<const CCL_Linlin*>(m.m_clList.GetNext(pos)))
        if (!feedOnly || !p->m_bRapid) out.push_back(p);
    return out;
  }

  // The messages shown, as text.
  std::string Shown() const {
    std::string out;
    for (const MessageBoxRequest& r : ui.Calls()) out += r.text.str() + "; ";
    return out;
  }

  std::vector<std::unique_ptr<CNC_Goround>> ops;
};

}  // namespace

TEST_F(GoroundTest, NewCutsAndTheirTexts) {
  CNC_Goround two(0, "P1", "P2");
  EXPECT_EQ(two.m_nEnabledPass[CNC_Goround::kRough] + two.m_nEnabledPass[CNC_Goround::kMiddle], 0);
  EXPECT_EQ(two.m_nEnabledPass[CNC_Goround::kFinish], 1);
  EXPECT_EQ(two.m_nSide, -1);
  EXPECT_EQ(two.m_nLeadInType, 1);
  EXPECT_EQ(two.m_nLeadOutType, 1);
  EXPECT_TRUE(two.m_strUVName.IsEmpty());  // a 2-axis cut takes no UV contour
  CString text;
  two.GetOpParameters(text);
  EXPECT_EQ(text, CString("(2 axis) P1"));
  CNC_Goround four(1, "P1", "P2");
  four.GetOpParameters(text);
  EXPECT_EQ(text, CString("(4 axis) P1 P2"));
  four.GetOpDescription(text);
  EXPECT_EQ(text, CString("Goround (4 axis) P1 P2"));
  EXPECT_TRUE(four.IsFourAxis());

  four.m_startPoint = Pt(1, 2);
  four.m_dFeed[CNC_Goround::kTag] = 3.5;
  std::unique_ptr<CNC_Data> copy(four.Clone(nullptr));
  auto& c = dynamic_cast<CNC_Goround&>(*copy);
  EXPECT_EQ(c.m_dFeed[CNC_Goround::kTag], 3.5);
  EXPECT_EQ(c.m_startPoint, C3dPoint());  // the start point is not copied
}

TEST_F(GoroundTest, RecordRoundTripAndTheWireAngleLimit) {
  CNC_Goround op(1, "XY", "UV");
  op.m_dThickness = -5.0;
  op.m_nMirrorY = 1;
  op.m_mirrorPoint = Pt(3, 4);
  op.m_startPoint = Pt(7, 8);
  op.m_dAllowance[CNC_Goround::kMiddle] = 0.1;
  op.m_nRegister[CNC_Goround::kRough] = 12;
  const std::vector<BYTE> bytes = Store(op);
  CNC_Goround back;
  Load(back, bytes);
  EXPECT_EQ(Store(back), bytes);
  EXPECT_EQ(back.m_startPoint, Pt(7, 8));
  EXPECT_EQ(back.m_strUVName, CString("UV"));

  struct Case {
    double stored, read;
  } cases[] = {{60.0, 0.0}, {-45.0, -45.0}, {45.0, 45.0}, {-45.5, 0.0}};
  for (const Case& k : cases) {
    op.m_dWireAngle = k.stored;
    CNC_Goround read;
    Load(read, Store(op));
    EXPECT_EQ(read.m_dWireAngle, k.read) << k.stored;
  }
}

TEST_F(GoroundTest, DamagedRecordsRaiseAndLeaveTheCutAsItWas) {
  CNC_Goround op(0, "XY", CString());
  op.m_dWireAngle = 12.345;  // the field before the pass table
  std::vector<BYTE> bytes = Store(op);
  const size_t column = Find(bytes, 12.345) + 8;
  ASSERT_LT(column, bytes.size());
  uint32_t count = 0;
  std::memcpy(&count, &bytes[column], 4);
  ASSERT_EQ(count, 40u);  // the allowance column
  count = 48;
  std::memcpy(&bytes[column], &count, 4);
  CNC_Goround read(0, "KEEP", CString());
  EXPECT_THROW(Load(read, bytes), CArchiveException);
  EXPECT_EQ(read.m_strXYName, CString("KEEP"));
  bytes.resize(bytes.size() / 2);
  EXPECT_THROW(Load(read, bytes), CArchiveException);
  EXPECT_EQ(read.m_strXYName, CString("KEEP"));
}

TEST_F(GoroundTest, OlderRecordsByVersion) {
  // The older record of a version: the fields of the current one without
  // the record word's meaning, the mirror and the wire angle.
  auto older = [](uint32_t version) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << version << int32_t{2} << 7.0 << 0.0 << 7.0 << 0.0 << int32_t{0} << 1e32 << 1e32 << int32_t{1}
         << int32_t{0} << int32_t{0} << int32_t{0} << int32_t{1} << int32_t{1} << int32_t{0} << 0.0 << 0.0 << 0.0
         << 0.0 << 0.0 << CString("OLD") << CString() << int32_t{0} << int32_t{0} << int32_t{0} << 1.0 << 0.0
         << int32_t{1} << 0.0 << int32_t{0} << int32_t{1};
      const double reals[5] = {0, 0, 0.5, 0, 0};
      const int32_t ints[5] = {0, 0, 1, 0, 0};
      ar << uint32_t{40};
      ar.Write(reals, 40);
      for (int i = 0; i < 5; ++i) {
        ar << uint32_t{20};
        ar.Write(ints, 20);
      }
      if (version > 4) {
        const double feeds[5] = {1, 2, 3, 4, 5};
        ar << uint32_t{40};
        ar.Write(feeds, 40);
      }
      CPathInfo path;
      path.Serialize(ar);
      path.Serialize(ar);
      for (int i = 0; i < 4; ++i) C3dPoint(0, 0, 0).Serialize(ar);
      if (version & 4) {
        ar << int32_t{1} << int32_t{0};
        C3dPoint(9, 9, 0).Serialize(ar);
      }
      ar.Close();
    }
    return file.Detach();
  };
  CNC_Goround::LoadingSchema() = 256;
  CNC_Goround v3;
  Load(v3, older(3));
  EXPECT_EQ(v3.m_strXYName, CString("OLD"));
  EXPECT_EQ(v3.m_dThickness, 7.0);
  EXPECT_EQ(v3.m_nSide, 1);
  EXPECT_EQ(v3.m_dAllowance[2], 0.5);
  EXPECT_EQ(v3.m_dFeed[2], 0.0);
  EXPECT_EQ(v3.m_nMirrorX, 0);
  CNC_Goround v5;
  Load(v5, older(5));
  EXPECT_EQ(v5.m_dFeed[4], 5.0);
  EXPECT_EQ(v5.m_nMirrorX, 1);
  EXPECT_EQ(v5.m_mirrorPoint, C3dPoint(9, 9, 0));
}

TEST_F(GoroundTest, CutsThatCannotStart) {
  struct Case {
    double thickness;
    const char* name;       // the cut's contour
    const char* recorded;   // the name its path record bears
    UINT message;
  } cases[] = {
      {0.0, "SQ", "SQ", WEDM_MSG_NO_THICKNESS},
      {1e32, "SQ", "SQ", WEDM_MSG_NO_THICKNESS},
      {-1e32, "SQ", "SQ", WEDM_MSG_NO_THICKNESS},
      {5.0, "NONE", "NONE", WEDM_MSG_UNKNOWN_CONTOUR},
      {5.0, "SQ", "OTHER", WEDM_MSG_WRONG_CONTOUR},
  };
  doc.contours.AddGeometry(Square("OTHER"));
  doc.contours.AddGeometry(Square("SQ"));
  for (const Case& k : cases) {
    g_AbortFlag = false;
    const size_t before = ui.Calls().size();
    m.ClearClList();
    CNC_Goround op(0, k.name, CString());
    op.m_dThickness = k.thickness;
    if (std::strcmp(k.name, "NONE") != 0) {
      op.m_xyPath.SetName(k.recorded);
      op.m_xyPath.SetState(1);
    }
    op.Execute(&view);
    EXPECT_TRUE(g_AbortFlag) << k.thickness << k.name;
    ASSERT_EQ(ui.Calls().size(), before + 1);
    EXPECT_EQ(ui.Calls().back().id, k.message);
    EXPECT_TRUE(Moves(false).empty());
  }
}

TEST_F(GoroundTest, NotesBecomeSpanSettings) {
  CGeometry g;
  g.AddTail(new C3dNote(Pt(0, 0), "$H"));  // a stop before any span: ignored
  g.AddTail(new C3dNote(Pt(0, 0), "$S1 Z12.0 A1.5|$P1"));
  g.AddTail(new C3dLine(Pt(0, 0), Pt(1, 0)));
  g.AddTail(new C3dNote(Pt(1, 0), "$PR R2.5"));
  g.AddTail(new C3dArc(2, Pt(1, 0), Pt(2, 0), Pt(3, 0)));
  g.AddTail(new C3dNote(Pt(3, 0), "$WA A0.0|$RS"));
  g.AddTail(new C3dLine(Pt(3, 0), Pt(4, 0)));
  g.AddTail(new C3dLine(Pt(4, 0), Pt(6, 0)));
  g.AddTail(new C3dLine(Pt(6, 0), Pt(7, 0)));
  g.AddTail(new C3dNote(Pt(7, 0), "$RE A4.0|$H"));
  g.AddTail(new C3dLine(Pt(7, 0), Pt(8, 0)));
  CNC_Goround op;
  CLinkList list;
  list.SetName("XYgeometry");
  ASSERT_EQ(LinkContour(op, &doc, &g, &list), 6);
  EXPECT_EQ(op.m_dThickness, 12.0);
  EXPECT_EQ(op.m_startPoint, Pt(0, 0));
  std::vector<const CSpan*> s;
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) s.push_back(n->pSpan);
  EXPECT_EQ(s[0]->m_dStartTaper, 1.5);
  EXPECT_EQ(s[0]->m_nFlags, 2);  // the default wire mode: sharp corners, conic arcs
  EXPECT_EQ(s[1]->m_nFlags, 2 | CSpan::kProgrammedRadiusArc);
  EXPECT_EQ(s[1]->m_dUVRadius, 2.5);
  EXPECT_EQ(s[2]->m_nFlags & CSpan::kProgrammedRadiusArc, 0);  // one span only
  const double ramp[][2] = {{0, 1}, {1, 3}, {3, 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s[2 + i]->m_dStartTaper, ramp[i][0], 1e-12) << i;
    EXPECT_NEAR(s[2 + i]->m_dEndTaper, ramp[i][1], 1e-12) << i;
  }
  EXPECT_EQ(s[4]->m_nStop, CSpan::kProgramStop);
  EXPECT_EQ(s[5]->m_dStartTaper, 4.0);
  EXPECT_EQ(s[5]->m_nFlags & CSpan::kWireAngleRamp, 0);
}

TEST_F(GoroundTest, SynchNotesMarkSpansAndTheEnds) {
  CGeometry g;
  g.AddTail(new C3dNote(Pt(0, 0), "$YB1"));
  g.AddTail(new C3dLine(Pt(0, 0), Pt(1, 0)));
  g.AddTail(new C3dLine(Pt(1, 0), Pt(2, 0)));
  g.AddTail(new C3dNote(Pt(2, 0), "$YB2"));
  CNC_Goround op;
  CLinkList list;
  list.SetName("XYgeometry");
  ASSERT_EQ(LinkContour(op, &doc, &g, &list), 4);
  const CLinkNode* n = list.GetHead();
  EXPECT_EQ(n->pSpan->GetLength(), 0.0);
  EXPECT_EQ(n->pSpan->m_nSynch1, 1);
  n = n->pNext->pNext;
  EXPECT_EQ(n->pSpan->m_nSynch1, 2);
  EXPECT_EQ(n->pNext->pSpan->m_nSynch1, 2);
  EXPECT_EQ(n->pNext->pSpan->m_ptStart, Pt(2, 0));
}

TEST_F(GoroundTest, TagsAreMeasuredBackFromTheEnd) {
  auto lines = [](CLinkList& list, std::vector<C3dPoint> p) {
    list.SetName("XYgeometry");
    for (size_t i = 0; i + 1 < p.size(); ++i) list.AddTail(CSpan(p[i], p[i + 1]));
  };
  CLinkList a;
  lines(a, {Pt(0, 0), Pt(10, 0), Pt(10, 10)});
  a.GetTailNode()->pSpan->m_dEndTaper = 4.0;
  ASSERT_EQ(SplitTagFromEnd(4.0, &a), 1);
  ASSERT_EQ(a.GetCount(), 3);
  const CSpan& tag = *a.GetTailNode()->pSpan;
  EXPECT_EQ(tag.m_ptStart, Pt(10, 6));
  EXPECT_NEAR(tag.m_dStartTaper, 2.4, 1e-12);
  EXPECT_TRUE(tag.m_nFlags & CSpan::kTagZone);
  EXPECT_FALSE(a.GetTailNode()->pPrev->pSpan->m_nFlags & CSpan::kTagZone);

  CLinkList b;  // ends on a span boundary: nothing split
  lines(b, {Pt(0, 0), Pt(10, 0), Pt(10, 10)});
  ASSERT_EQ(SplitTagFromEnd(10.0, &b), 1);
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_FALSE(b.GetHead()->pSpan->m_nFlags & CSpan::kTagZone);
  EXPECT_EQ(SplitTagFromEnd(25.0, &b), 0);  // longer than the contour

  CLinkList xy, uv;  // the UV tag in proportion to the contours' lengths
  lines(xy, {Pt(0, 0), Pt(100, 0)});
  lines(uv, {Pt(0, 0), Pt(50, 0)});
  uv.SetName("UVgeometry");
  uv.AddTail(CSpan(Pt(0, 0), Pt(50, 0)));
  ASSERT_EQ(MarkTags(4.0, &xy, &uv), 1);
  EXPECT_EQ(xy.GetTailNode()->pSpan->m_ptStart, Pt(96, 0));
  EXPECT_EQ(uv.GetTailNode()->pSpan->m_ptStart, Pt(48, 0));
}

TEST_F(GoroundTest, TaperlessCutFollowsTheOffsetSquare) {
  CNC_Goround* op = Cut(Square("Sq"), 5.0);
  op->m_strXYName = "SQ";  // names compare without regard to case
  op->m_dAllowance[CNC_Goround::kFinish] = 1.0;
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  const Lines records = Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0], "GUIDES 5 1.5 2.5");  // thickness, XY guide, UV guide
  const Lines moves(records.begin() + 1, records.end());
  // From the machine's home to the pilot, in along the lead, round the
  // square from its start corner and back out to the pilot.
  EXPECT_EQ(moves, (Lines{"RAPID 5.000,5.000 5.000,5.000", "MOVE 1.000,1.000 1.000,1.000",
                          "MOVE 9.000,1.000 9.000,1.000", "MOVE 9.000,9.000 9.000,9.000",
                          "MOVE 1.000,9.000 1.000,9.000", "MOVE 1.000,1.000 1.000,1.000",
                          "MOVE 5.000,5.000 5.000,5.000"}));
}

TEST_F(GoroundTest, ConstantTaperKeepsEveryUVPointBesideItsLine) {
  const double angle = 3.0, thickness = 20.0;
  CNC_Goround* op = Cut(Square("SQ", {"$S1 Z20.0 A3.0"}), 1.0);
  op->m_dAllowance[CNC_Goround::kFinish] = 1.0;
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  EXPECT_EQ(op->m_dThickness, thickness);  // taken from the start note
  // The carriers of the offset square, in the direction of travel.
  struct Carrier {
    C3dPoint a;
    double dx, dy;
  } carriers[] = {{Pt(1, 1), 1, 0}, {Pt(9, 1), 0, 1}, {Pt(9, 9), -1, 0}, {Pt(1, 9), 0, -1}};
  const double expected = thickness * std::tan(angle * 0.017453292519943);
  auto beside = [](const Carrier& c, const C3dPoint& p) { return (p.x - c.a.x) * c.dy - (p.y - c.a.y) * c.dx; };
  // Both ends of every move along a side: the UV points at either end of
  // a span lie beside its carrier.
  int checked = 0;
  const std::vector<const CCL_Linlin*> moves = Moves(true);
  for (size_t i = 1; i < moves.size(); ++i) {
    for (const Carrier& c : carriers) {
      if (std::abs(beside(c, moves[i - 1]->m_xyEnd)) > 1e-9 || std::abs(beside(c, moves[i]->m_xyEnd)) > 1e-9)
        continue;
      EXPECT_NEAR(beside(c, moves[i - 1]->m_uvEnd), expected, 1e-6) << i;
      EXPECT_NEAR(beside(c, moves[i]->m_uvEnd), expected, 1e-6) << i;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4);
}

TEST_F(GoroundTest, AlternatingPassesLeaveTheTagToTheLast) {
  CNC_Goround* op = Cut(Square("SQ"), 5.0);
  for (int pass = 0; pass < 3; ++pass) {
    op->m_nEnabledPass[pass] = 1;
    op->m_dAllowance[pass] = 3.0 - pass;
  }
  op->m_nAlternate = 1;
  op->m_dTagLength = 2.0;
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  // The tag is the last 2 mm of the contour, on its left side below
  // y = 2: the rough (inset 3) and middle (inset 2) passes pass it by, the
  // finish pass (inset 1) cuts it.
  std::map<int, int> tagCuts;
  const std::vector<const CCL_Linlin*> moves = Moves(false);
  for (size_t i = 1; i < moves.size(); ++i) {
    const C3dPoint &a = moves[i - 1]->m_xyEnd, &b = moves[i]->m_xyEnd;
    if (moves[i]->m_bRapid || std::abs(a.x - b.x) > 1e-9 || a.y > 2.0 + 1e-9 || b.y > 2.0 + 1e-9) continue;
    for (int inset : {1, 2, 3})
      if (std::abs(a.x - inset) < 1e-9) ++tagCuts[inset];
  }
  EXPECT_EQ(tagCuts, (std::map<int, int>{{1, 1}}));
}

// Memory running out at any span list insert of a three-pass cut with a
// tag, from the first on: the run stops with memory messages alone (the
// lists' own, or a lead's), having cut only what the whole cut cuts before
// that point, or it lost nothing and cut it all.
TEST_F(GoroundTest, MemoryRunningOutStopsTheCutBeforeAGap) {
  CNC_Goround* op = Cut(Square("SQ"), 5.0);
  // The finish pass, with no wire and no allowance, follows a copy of the
  // contour instead of an offset.
  for (int pass = 0; pass < 3; ++pass) {
    op->m_nEnabledPass[pass] = 1;
    op->m_dAllowance[pass] = 2.0 - pass;
  }
  op->m_dTagLength = 2.0;
  const CString memory = CMemoryException().GetErrorMessage();
  const auto isMemory = [&](const MessageBoxRequest& r) {
    return r.text == memory || r.id == WEDM_MSG_LEADIN_MEMORY || r.id == WEDM_MSG_LEADOUT_MEMORY;
  };
  struct Outcome {
    bool aborted = false;
    bool onlyMemory = true;
    size_t shown = 0;
    Lines records;
  };
  const auto run = [&](long inserts) {
    m.Reset(C3dPoint(0.0, 0.0, 0.0));
    m.ClearClList();
    GetWireRunFlags().clOutput = true;
    ui.Clear();
    g_AbortFlag = false;
    {
      const CInsertLimit limit(inserts);
      op->Execute(&view);
    }
    Outcome o;
    o.aborted = g_AbortFlag;
    o.records = Records();
    for (const MessageBoxRequest& r : ui.Calls()) o.onlyMemory = o.onlyMemory && isMemory(r);
    o.shown = ui.Calls().size();
    return o;
  };
  const Outcome whole = run(-1);
  ASSERT_FALSE(whole.aborted) << Shown();
  ASSERT_GT(whole.records.size(), 10u);
  const long lost = FailEachInsertInTurn(
      run,
      [&](const Outcome& o) {
        EXPECT_TRUE(o.aborted);
        EXPECT_GT(o.shown, 0u);
        EXPECT_TRUE(o.onlyMemory);
        EXPECT_LT(o.records.size(), whole.records.size());
        EXPECT_TRUE(std::equal(o.records.begin(), o.records.end(), whole.records.begin()));
      },
      [&](const Outcome& o) {
        EXPECT_FALSE(o.aborted);
        EXPECT_EQ(o.records, whole.records);
      });
  EXPECT_GT(lost, 0);
}

}  // namespace wedm

namespace wedm {

TEST_F(GoroundTest, PastingCopiesTheContoursUnderNewNames) {
  doc.contours.AddGeometry(Square("P"));
  doc.contours.AddGeometry(Square("Q"));
  CNC_Goround op(1, "P", "Q");
  std::unique_ptr<CNC_Data> pasted(op.Clone(&doc));
  ASSERT_TRUE(pasted);
  auto& c = dynamic_cast<CNC_Goround&>(*pasted);
  EXPECT_EQ(c.m_strXYName, CString("P1"));
  EXPECT_EQ(c.m_strUVName, CString("P2"));  // both named after the XY contour
  ASSERT_EQ(doc.contours.contours.size(), 4u);
  EXPECT_TRUE(doc.FindGeometry("P2")->m_nDisplayFlags & 0x40000);

  CNC_Goround lost(1, "P", "MISSING");
  EXPECT_EQ(lost.Clone(&doc), nullptr);
  EXPECT_EQ(doc.contours.contours.size(), 4u);  // the XY copy made first is not kept
}

TEST_F(GoroundTest, EditedValuesGoIntoTheContourNotes) {
  CGeometry* xy = Square("XY");
  doc.contours.AddGeometry(xy);
  CNC_Goround op(0, "XY", CString());
  op.m_nPilotMode = 1;
  op.m_dPilotDistance = 2.0;
  op.UpdateContourNotes(&doc, 12.0, 1.5);
  EXPECT_EQ(xy->m_dWorkSurface, 0.0);
  EXPECT_EQ(xy->m_dDepth, -12.0);
  CString text;
  ASSERT_EQ(xy->GetStartNoteText(text), CNoteDecoder::kStart);
  const CNoteDecoder note(text);
  EXPECT_EQ(note.m_dHeight, 12.0);
  EXPECT_EQ(note.m_dAngle, 1.5);
  // Left of the first side, which runs along +X from the origin.
  EXPECT_NEAR(op.m_startPoint.x, 0.0, 1e-9);
  EXPECT_NEAR(op.m_startPoint.y, 2.0, 1e-9);
}

TEST_F(GoroundTest, EditThroughTheSheet) {
  CGeometry* xy = Square("XY", {"$S1 Z8.0 A2.0"});
  doc.contours.AddGeometry(xy);
  CNC_Goround op(0, "XY", CString());
  op.m_dThickness = 3.0;
  op.m_xyPath.SetState(1);
  CUserHost host;
  CScopedNcEditHost hostScope(host);
  int pickMode = -1, promptId = 0;

  // The sheet shows the note's thickness and wire angle; a cancel keeps all.
  double shownThickness = 0.0, shownAngle = 0.0;
  host.user = [&](CNcDialogFields& f) {
    auto& g = dynamic_cast<CGoroundSheetFields&>(f);
    shownThickness = g.values.m_dThickness;
    shownAngle = g.initialWireAngle;
    g.values.m_nSide = 1;
    return static_cast<int>(NC_DIALOG_CANCEL);
  };
  EXPECT_EQ(op.Edit(&doc, pickMode, promptId, false), NC_DIALOG_CANCEL);
  EXPECT_EQ(shownThickness, 8.0);
  EXPECT_EQ(shownAngle, 2.0);
  EXPECT_EQ(op.m_nSide, -1);
  EXPECT_EQ(pickMode, 0);

  // Confirmed with a new thickness and a pick of the UV contour to follow.
  host.user = [&](CNcDialogFields& f) {
    auto& g = dynamic_cast<CGoroundSheetFields&>(f);
    g.values.m_dThickness = 15.0;
    g.initialWireAngle = 1.0;
    g.nPickCode = (kGoroundPickUV << 16) | kGoroundPickMode;
    return static_cast<int>(NC_DIALOG_PICK);
  };
  doc.calls.clear();
  EXPECT_EQ(op.Edit(&doc, pickMode, promptId, false), NC_DIALOG_PICK);
  EXPECT_EQ(op.m_dThickness, 15.0);
  EXPECT_EQ(op.m_xyPath.GetState(), 0);  // read again on the next run
  EXPECT_EQ(pickMode, (kGoroundPickUV << 16) | kGoroundPickMode);
  EXPECT_EQ(promptId, static_cast<int>(WEDM_TXT_PICK_CONTOUR));
  CString text;
  xy->GetStartNoteText(text);
  EXPECT_EQ(CNoteDecoder(text).m_dHeight, 15.0);
  EXPECT_EQ(CNoteDecoder(text).m_dAngle, 1.0);
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"UpdateContourHeights", "Update 0"}));

  // The picked contour comes back with the pick and is taken at once.
  doc.pickState = static_cast<DWORD>(kGoroundPickUV) << 16;
  doc.pickText = "TOP";
  host.user = [](CNcDialogFields&) { return static_cast<int>(NC_DIALOG_CANCEL); };
  op.Edit(&doc, pickMode, promptId, false);
  EXPECT_EQ(op.m_strUVName, CString("TOP"));
}

TEST_F(GoroundTest, UVTransformInForceOnlyWhenItMovesPoints) {
  CNC_Goround op;
  CAffine t;
  op.m_nUVScale = 1;  // a scale of 1: nothing to do
  EXPECT_FALSE(BuildUVTransform(op, t));
  op.m_nUVRotate = op.m_nUVTranslate = 1;
  op.m_dUVAngle = 90.0;
  op.m_uvRotateCentre = Pt(10, 0);
  op.m_uvShift = Pt(0, 5);
  ASSERT_TRUE(BuildUVTransform(op, t));
  C3dPoint p = Pt(20, 0);
  t.TransformPoint(p);
  EXPECT_NEAR(p.x, 10.0, 1e-9);
  EXPECT_NEAR(p.y, 15.0, 1e-9);
  op.m_nUVRotate = 0;  // the angle stays but its flag is off
  op.m_nUVTranslate = 0;
  op.m_nUVScale = 1;
  op.m_dUVScale = 2.0;
  op.m_uvScaleCentre = Pt(1, 1);
  ASSERT_TRUE(BuildUVTransform(op, t));
  p = Pt(2, 3);
  t.TransformPoint(p);
  EXPECT_NEAR(p.x, 3.0, 1e-9);
  EXPECT_NEAR(p.y, 5.0, 1e-9);
}

}  // namespace wedm
