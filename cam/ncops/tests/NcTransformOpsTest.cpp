// Checks the merge, mirror and fixture offset operations: their archive
// bytes with the merge option word, the older merge record, the checks a
// merge runs before it cuts (each stops the run before anything is posted),
// the retract after the merge path and the abort for a missing contour,
// the mirror transform and its refusal inside a repeat, and the origin
// record with a work group's point.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "NcOpsTestSupport.h"
#include "ncops/NcMotion.h"
#include "ncops/NcTransformOps.h"
#include "ncops/NcToolOps.h"
#include "offset/OffsetEngine.h"
#include "testing/FailingInserts.h"
#include "testing/MachineToolTestSupport.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

namespace {

#define D_0 0, 0, 0, 0, 0, 0, 0, 0
#define D_1 0, 0, 0, 0, 0, 0, 0xF0, 0x3F
#define D_2 0, 0, 0, 0, 0, 0, 0x00, 0x40
#define D_MINUS_5 0, 0, 0, 0, 0, 0, 0x14, 0xC0
#define D_10 0, 0, 0, 0, 0, 0, 0x24, 0x40

// Loads an end mill of that diameter without keeping its records.
void LoadEndMill(CMachineTool& m, double diameter) {
  g_ClOutputOn = 0;
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  tool.m_dDiameter = diameter;
  tool.m_dCutDepth = 30;
  m.DefineTool(1, tool, 0, 0, 0, 0, 0);
  m.SelectTool(1, 0, 0, FALSE);
  DeleteClList(m.clList);
  g_ClOutputOn = 1;
}

class NcTransformOpsTest : public NcOpsTest {
 protected:
  NcTransformOpsTest() {
    StartMachine(MACHINE_MILL);
    LoadEndMill(mt, 10);
  }
  ~NcTransformOpsTest() override {
    SetNcMergePath(nullptr);
    g_RetractToClearPlane = 0;
  }
};

// The merge path of the tests: counts its calls and posts one marker.
int g_pathCalls = 0;
void MarkerPath(CNC_Merge& op, CNcDocument*) {
  ++g_pathCalls;
  op.pMcn->Insert("path");
}

TEST_F(NcTransformOpsTest, ArchiveLayoutsByteForByte) {
  CNC_Merge merge("GORA", "DOL", 2.0, 10.0, -5.0);
  merge.nSide = 1;
  merge.bRetract = 0;
  merge.bOneToOne = 1;
  merge.nDirectionMode = 2;
  merge.bNoOpenRetract = 1;
  merge.nIntermediate = 3;
  const Bytes mergeBytes = {
      4, 'G', 'O', 'R', 'A', 3, 'D', 'O', 'L',  // top and bottom names
      0x01, 0, 0, 0,                            // side right
      0x00, 0, 0, 0,                            // forward
      D_10, D_MINUS_5, D_0, D_0, D_2, D_1,      // top Z, bottom Z, allowances, feed plane, span
      0x00, 0, 0, 0,                            // part-surface coordinates
      0x01, 0, 0, 0,                            // constant Z
      0x0A, 0, 0x01, 0,                         // one to one | downwards | no open retract
      0x03, 0, 0, 0,                            // intermediate contours
  };
  EXPECT_EQ(Store(merge), mergeBytes);
  CNC_Merge back;
  ASSERT_TRUE(Load(back, mergeBytes));
  EXPECT_EQ(back.strTop, "GORA");
  EXPECT_EQ(back.bRetract, 0);
  EXPECT_EQ(back.bOneToOne, 1);
  EXPECT_EQ(back.bNoOpenRetract, 1);
  EXPECT_EQ(back.nDirectionMode, 2);
  EXPECT_EQ(back.nIntermediate, 3);

  // Upwards alone; downwards wins when both bits came.
  Bytes bits = mergeBytes;
  bits[bits.size() - 8] = 0x05;
  ASSERT_TRUE(Load(back, bits));
  EXPECT_EQ(back.nDirectionMode, 1);
  EXPECT_EQ(back.bRetract, 1);
  bits[bits.size() - 8] = 0x0C;
  ASSERT_TRUE(Load(back, bits));
  EXPECT_EQ(back.nDirectionMode, 2);

  // A short read leaves the operation as it was.
  CNC_Merge kept("A", "B", 1.0, 2.0, 1.0);
  EXPECT_FALSE(Load(kept, Bytes(mergeBytes.begin(), mergeBytes.end() - 1)));
  EXPECT_EQ(kept.strTop, "A");
  EXPECT_EQ(kept.dTopZ, 2.0);

  CNC_MirrorOp mirror;
  mirror.nFlags = MIRROR_X | MIRROR_Y;
  mirror.ptCentre = C3dPoint(1, 2, 0);
  EXPECT_EQ(Store(mirror), (Bytes{0, 0, 0, 0, 0x30, 0, 0, 0, D_0, D_1, D_2, D_0}));

  CNC_Origin origin;
  origin.nRegister = 54;
  origin.bUseWorkGroup = 1;
  origin.ptOrigin = C3dPoint(10, -5, 1);
  const Bytes originBytes = {54, 0, 1, 0, D_10, D_MINUS_5, D_1};
  EXPECT_EQ(Store(origin), originBytes);
  CNC_Origin originBack;
  ASSERT_TRUE(Load(originBack, originBytes));
  EXPECT_EQ(originBack.nRegister, 54);
  EXPECT_EQ(originBack.bUseWorkGroup, 1);
  EXPECT_EQ(originBack.ptOrigin.y, -5.0);
}

void PutFloat(std::vector<WORD>& words, int index, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  words[2 * index] = static_cast<WORD>(bits & 0xFFFF);
  words[2 * index + 1] = static_cast<WORD>(bits >> 16);
}

TEST_F(NcTransformOpsTest, OlderMergeRecords) {
  std::vector<WORD> words(28, 0);
  PutFloat(words, 3, 1.0f);   // top Z
  PutFloat(words, 4, -0.5f);  // bottom Z
  PutFloat(words, 5, 7.9f);   // intermediate contours
  PutFloat(words, 6, 0.25f);  // span
  PutFloat(words, 7, 0.5f);   // feed plane
  words[20] = 0;              // backward
  words[23] = 1;              // left
  words[25] = 1;
  words[26] = 0;
  words[27] = 0xFFFF;
  const char names[] = "TOP     BOTTOM  ";
  const CNC_Merge older(CNcLegacyRecord{14, words.data(), static_cast<int>(words.size()), names}, 25.4);
  EXPECT_EQ(older.strTop, "TOP");
  EXPECT_EQ(older.strBottom, "BOTTOM");
  EXPECT_DOUBLE_EQ(older.dTopZ, 25.4);
  EXPECT_DOUBLE_EQ(older.dBottomZ, -12.7);
  EXPECT_EQ(older.nIntermediate, 7);
  EXPECT_DOUBLE_EQ(older.dMaxSpan, 6.35);
  EXPECT_DOUBLE_EQ(older.dFeedPlane, 12.7);
  EXPECT_EQ(older.nSide, -1);
  EXPECT_EQ(older.nDirection, 1);
  EXPECT_EQ(older.bPartsurf, 1);
  EXPECT_EQ(older.bConstantZ, 0);
  EXPECT_EQ(older.bRetract, -1);

  const CNC_Merge kind13(CNcLegacyRecord{13, words.data(), static_cast<int>(words.size()), names}, 1.0);
  EXPECT_EQ(kind13.bConstantZ, 1);
  EXPECT_EQ(kind13.bRetract, 1);
  EXPECT_EQ(kind13.nIntermediate, 7);

  // A damaged count and no name area read as nothing.
  PutFloat(words, 5, 1e30f);
  const CNC_Merge damaged(CNcLegacyRecord{14, words.data(), static_cast<int>(words.size()), nullptr}, 1.0);
  EXPECT_EQ(damaged.nIntermediate, 0);
  EXPECT_TRUE(damaged.strTop.IsEmpty());
}

TEST_F(NcTransformOpsTest, MergeChecksStopBeforeAnythingIsPosted) {
  SetNcMergePath(&MarkerPath);
  struct Case {
    const char* what;
    void (*change)(CNC_Merge&, CMachineTool&);
    UINT message;
  };
  const Case cases[] = {
      {"negative feed change plane", [](CNC_Merge& op, CMachineTool&) { op.dFeedPlane = -0.1; }, 33631},
      {"bottom at top", [](CNC_Merge& op, CMachineTool&) { op.dBottomZ = op.dTopZ; }, 33636},
      {"top at the clear plane", [](CNC_Merge& op, CMachineTool& mt) { op.dTopZ = mt.dblClearPlane; }, 33656},
      {"no feed", [](CNC_Merge&, CMachineTool& mt) { mt.dblFeed = 0; }, 33658},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double feed = mt.dblFeed;
    CNC_Merge op("A", "B", 2.0, 10.0, 0.0);
    c.change(op, mt);
    g_pathCalls = 0;
    messages.Clear();
    g_AbortFlag = false;
    Run(op);
    mt.dblFeed = feed;
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(MessageIds(), std::vector<UINT>{c.message});
    EXPECT_EQ(g_pathCalls, 0);
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(NcTransformOpsTest, MergeRunsThePathInPartSurfaceCoordinatesAndRetracts) {
  SetNcMergePath(&MarkerPath);
  CNC_Merge op("A", "B", 2.0, 10.0, 0.0);
  op.dFeedPlane = 0.0;  // zero is allowed
  op.bPartsurf = 1;
  Run(op);
  EXPECT_FALSE(g_AbortFlag);
  // Part-surface on, the path, off, and the retract to top Z + feed plane.
  EXPECT_EQ(Records(), (Strings{"PSPROG", "PPRINT 'path'", "PSPROG", "GOTO rapid 0 0 10"}));
  const auto* on = dynamic_cast<const CCL_Partsurf*>(mt.clList.GetHead());
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->m_bOn, 1);
  EXPECT_EQ(dynamic_cast<const CCL_Partsurf*>(mt.clList.GetAt(mt.clList.FindIndex(2)))->m_bOn, 0);

  g_RetractToClearPlane = 1;
  DeleteClList(mt.clList);
  Run(op);
  EXPECT_EQ(Records().back(), "GOTO rapid 0 0 100");
}

TEST_F(NcTransformOpsTest, MergeWithAMissingContourStopsTheRunAfterItsMessage) {
  CNC_Merge op("KONTUR", "B", 2.0, 10.0, 0.0);
  Run(op);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_MERGE_CONTOUR_MISSING});
}

// A document with a top and a bottom square contour.
class ContourDocument : public NcOpsTestDocument, public CNcToolDocument {
 public:
  CGeometry top, bottom;
  ContourDocument() {
    Square(top, "GORA", 20);
    Square(bottom, "DOL", 10);
  }
  int GetMachineKind() const override { return machine.nMachineType; }
  void SetUnits(int) override {}
  const CGeometry* FindGeometry(const char* name, int typeMask) override {
    for (const CGeometry* g : {&top, &bottom})
      if ((g->m_nType & typeMask) && g->m_strName.CompareNoCase(name) == 0) return g;
    return nullptr;
  }
  static void Square(CGeometry& g, const char* name, double h) {
    g.m_strName = name;
    const C3dPoint corners[] = {C3dPoint(-h, -h, 0), C3dPoint(h, -h, 0), C3dPoint(h, h, 0), C3dPoint(-h, h, 0)};
    for (int i = 0; i < 4; ++i) g.AddSpan(CSpan(corners[i], corners[(i + 1) % 4]));
  }
  // The document's mill made ready, and a merge of the two contours on it:
  // one to one, three levels between them.
  CNC_Merge Merge() {
    CMachineTool& m = machine;
    m.Reset(FALSE, TRUE);
    m.SetMachineType(MACHINE_MILL);
    m.SetSpindleAndFeed(1000.0, 0, 1000.0, 0, 200, 100, 1, 0.0);
    m.ptCurrent = m.ptTurret[0] = C3dPoint(0, 0, 50);
    m.dblClearPlane = 100.0;
    LoadEndMill(m, 4);
    CNC_Merge op("GORA", "DOL", 2.0, 0.0, -20.0);
    op.nSide = 0;  // on the contours
    op.bOneToOne = 1;
    op.nIntermediate = 3;
    op.SetMachineTool(&m);
    return op;
  }
};

TEST_F(NcTransformOpsTest, MergeCutsBetweenTheDocumentsContours) {
  ContourDocument contours;
  CMachineTool& m = contours.machine;
  CNC_Merge op = contours.Merge();
  g_Running = 1;
  op.Execute(&contours);
  g_Running = 0;
  EXPECT_FALSE(g_AbortFlag) << (MessageIds().empty() ? 0u : MessageIds().front());
  std::set<double> levels;
  for (CCLdata* record : m.clList)
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record); go && !go->m_bRapid) levels.insert(go->m_ptEnd.z);
  EXPECT_EQ(levels, (std::set<double>{-20, -15, -10, -5, 0}));

  // A bottom contour that the document does not hold stops the run.
  DeleteClList(m.clList);
  op.strBottom = "BRAK";
  messages.Clear();
  op.Execute(&contours);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_MERGE_CONTOUR_MISSING});
}

// Memory running out at any one insert of a merge, first to last (the
// contours loaded, both offsets, the merged strokes): the run is the one
// made with no limit, record for record, or stops with the memory message,
// said once, having cut nothing.
TEST_F(NcTransformOpsTest, MergeStopsWhereMemoryRunsOut) {
  ContourDocument contours;
  CMachineTool& m = contours.machine;
  ExpectEachLostInsertToStopTheOperation(
      [&](long inserts) {
        DeleteClList(m.clList);
        CNC_Merge op = contours.Merge();
        messages.Clear();
        g_AbortFlag = false;
        g_Running = 1;
        {
          const CInsertLimit limit(inserts);
          op.Execute(&contours);
        }
        g_Running = 0;
        return LimitedOperation{g_AbortFlag, MessageIds(), DescribeCuts(m.clList)};
      },
      IDS_OFFSET_NO_MEMORY, true);
  g_AbortFlag = false;
}

TEST_F(NcTransformOpsTest, MergeEditTakesThePickAndStartsAnother) {
  ScriptedEditHost host;
  CScopedNcEditHost scope(host);
  doc.pickState = 2u << 16;
  doc.pickText = "DNO";
  host.result = NC_DIALOG_PICK;
  host.user = [](CNcDialogFields& f) {
    auto& fields = static_cast<CMergeFields&>(f);
    EXPECT_EQ(fields.strBottom, "DNO");
    fields.nIntermediate = 5;
    fields.nPickCode = CMergeFields::kPickTop;
  };
  CNC_Merge op("A", "B", 2.0, 10.0, 0.0);
  int pick = -1, option = -1;
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(op.strBottom, "DNO");
  EXPECT_EQ(op.nIntermediate, 5);
  EXPECT_EQ(pick, 0x10020);
  EXPECT_EQ(option, 33875);
  EXPECT_EQ(doc.snapMode, 16);

  host.result = NC_DIALOG_CANCEL;
  host.user = [](CNcDialogFields& f) { static_cast<CMergeFields&>(f).nIntermediate = 9; };
  EXPECT_EQ(op.Edit(&doc, pick, option, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.nIntermediate, 5);

  CMergeFields fields;
  CString bad;
  fields.strTop = "A,B";
  EXPECT_EQ(fields.CheckNames(&doc, bad), IDS_MERGE_MULTIPLE_NAMES);
  // The top name is checked fully before the bottom one.
  fields.strTop = "NIEMA";
  fields.strBottom = "A,B";
  EXPECT_EQ(fields.CheckNames(&doc, bad), IDS_MERGE_CONTOUR_INVALID);
  EXPECT_EQ(bad, "NIEMA");
}

TEST_F(NcTransformOpsTest, MirrorSetsTheOperationTransform) {
  struct Case {
    int flags;
    const char* parameters;
    double x, y;  // where (3, 4) goes about the centre (1, 1)
  };
  const Case cases[] = {
      {MIRROR_X, "X", -1, 4}, {MIRROR_Y, "Y", 3, -2}, {MIRROR_X | MIRROR_Y, "XY", -1, -2}, {0, "OFF", 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    ResetAffineTransforms();
    g_OperationTransform->Translate(7, 7);  // an earlier transform is replaced
    CNC_MirrorOp op;
    op.nFlags = c.flags;
    op.ptCentre = C3dPoint(1, 1, 0);
    CString text;
    op.GetOpParameters(text);
    EXPECT_EQ(text, c.parameters);
    Run(op);
    C3dPoint p(3, 4, 0);
    g_OperationTransform->TransformPoint(p);
    EXPECT_NEAR(p.x, c.x, 1e-12);
    EXPECT_NEAR(p.y, c.y, 1e-12);
  }
  EXPECT_TRUE(Records().empty());
}

class RepeatingDocument : public NcOpsTestDocument, public CNcTransformDocument {
 public:
  int GetRepeatMarker() const override { return 1; }
};

TEST_F(NcTransformOpsTest, MirrorIsRefusedInsideARepeat) {
  RepeatingDocument repeating;
  repeating.machine.SetMachineType(MACHINE_MILL);
  CNC_MirrorOp op;
  op.nFlags = MIRROR_X;
  op.SetMachineTool(&repeating.machine);
  op.Execute(&repeating);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_MIRROR_IN_REPEAT});
  EXPECT_EQ(g_OperationTransform->MirrorFlags, 0);
}

TEST_F(NcTransformOpsTest, OriginPostsTheRegisterAndTakesAWorkGroupsPoint) {
  CNC_Origin origin;
  origin.nRegister = 55;
  origin.ptOrigin = C3dPoint(1, 2, 3);
  Run(origin);
  ASSERT_EQ(mt.clList.GetCount(), 1);
  const auto* record = dynamic_cast<const CCL_Origin*>(mt.clList.GetHead());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_nRegister, 55);
  EXPECT_EQ(record->m_Point.z, 3.0);

  doc.workGroups.push_back({56, "G56", C3dPoint(-4, 5, 6)});
  origin.nRegister = 56;
  origin.bUseWorkGroup = 1;
  Run(origin);
  EXPECT_EQ(origin.ptOrigin.x, -4.0);  // kept with the operation
  ASSERT_EQ(mt.clList.GetCount(), 2);
  EXPECT_EQ(dynamic_cast<const CCL_Origin*>(mt.clList.GetTail())->m_Point.y, 5.0);

  origin.nRegister = 57;
  Run(origin);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{IDS_ORIGIN_NO_GROUP});
  EXPECT_EQ(mt.clList.GetCount(), 2);
}

TEST_F(NcTransformOpsTest, Descriptions) {
  CNC_Merge merge("A", "B", 2.0, 10.0, -1.5);
  CNC_Origin origin;
  origin.nRegister = 3;
  CNC_MirrorOp mirror;
  CString text;
  merge.GetOpDescription(text);
  EXPECT_EQ(text, CString::Formatted("Połącz \"A\" at Z %s and \"B\" at Z %s", FormatLength(10.0).GetString(),
                                     FormatLength(-1.5).GetString()));
  mirror.GetOpDescription(text);
  EXPECT_EQ(text, "Lustrzane odbicie OFF");
  origin.GetOpDescription(text);
  const CString zero = FormatLength(0.0);
  EXPECT_EQ(text, CString::Formatted("Początek X%s Y%s Z%s, Register 3", zero.GetString(), zero.GetString(),
                                     zero.GetString()));
}

}  // namespace
