// Profile turning: the pass along a profile, the part-surface double pass
// (the profile between PSPROG records, then the drawn pass writing
// nothing), the refusals, the older file layouts and the older program
// format's lead kinds, and the extended form's expansion.
#include <cstring>
#include <memory>

#include "LatheOpsTestSupport.h"
#include "model/FieldTable.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "operations/LatheOperationSupport.h"
#include "operations/Proturn.h"

namespace {

class ProturnTest : public LatheOpsTest {
 protected:
  ProturnTest() { RegisterLatheOperationMessages(); }

  CNC_Proturn Op(const char* profile = "PART", int partSurface = 0) {
    CNC_Proturn op(1, &mt);
    op.m_strProfile = profile;
    op.m_nEndSpan = 3;
    op.m_dEndPos = 1.0;
    op.m_nLeadInType = op.m_nLeadOutType = 0;
    op.m_bPartSurface = partSurface;
    op.SetMachineTool(&mt);
    return op;
  }
};

TEST_F(ProturnTest, PassFollowsTheProfile) {
  AddSteppedProfile();
  StartLathe();
  CNC_Proturn op = Op();
  op.Execute(&doc);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<std::string> k = Keywords();
  ASSERT_FALSE(k.empty());
  EXPECT_EQ(k.front(), "PROTURN");
  EXPECT_GT(Count("GOTO"), 2);
  EXPECT_EQ(Count("PSPROG"), 0);
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(ProturnTest, PartSurfaceWritesTheProfileOnceBetweenItsSwitches) {
  AddSteppedProfile();
  StartLathe();
  CNC_Proturn op = Op("PART", 1);
  op.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<std::string> k = Keywords();
  const auto switches = Records<CCL_Partsurf>();
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0]->m_bOn, 1);
  EXPECT_EQ(switches[1]->m_bOn, 0);
  // The profile's moves lie between the switches; the drawn second pass
  // adds no record.
  EXPECT_EQ(k.front(), "PROTURN");
  EXPECT_EQ(mt.clList.GetTail(), switches[1]);
  EXPECT_GT(Count("GOTO"), 2);
  // Uncompensated: the profile's own radii.
  bool onProfile = false;
  for (const CCL_Goto* go : Records<CCL_Goto>())
    if (std::fabs(go->m_ptEnd.y - 30.0) < 1e-6 || std::fabs(go->m_ptEnd.y - 20.0) < 1e-6) onProfile = true;
  EXPECT_TRUE(onProfile);
  EXPECT_EQ(mt.bOutput, 1);
  EXPECT_EQ(g_DrawMoves, 1);
}

TEST_F(ProturnTest, Refusals) {
  AddSteppedProfile();
  doc.AddContour("CONT", {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)});
  struct Case {
    const char* what;
    int tool;
    double feed;
    const char* profile;
    UINT id;
  } cases[] = {
      {"threading tool", TOOL_Threading, 200, "PART", 33611},
      {"no feed", TOOL_Turning, 0, "PART", 33658},
      {"no profile", TOOL_Turning, 200, "NOPE", 33505},
      {"a contour", TOOL_FaceGrooving, 200, "CONT", 33505},
  };
  for (const Case& c : cases) {
    StartLathe(c.tool);
    mt.dblFeed = c.feed;
    messages.Clear();
    g_AbortFlag = false;
    CNC_Proturn op = Op(c.profile);
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    EXPECT_TRUE(Keywords().empty()) << c.what;
  }
}

TEST_F(ProturnTest, FilesBeforeVersion10AvoidUndercuts) {
  doc.fileVersion = 9;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << int32_t{-1} << int32_t{1} << int32_t{2} << int32_t{3} << int32_t{0};
    CString name("PART");
    SerializeFieldValue(ar, FieldKind::Text, &name, nullptr);
    for (int i = 0; i < 8; ++i) ar << 0.5 * i;
    ar << int32_t{1} << int32_t{0} << int32_t{1} << int32_t{99} << int32_t{0};
    ar << int32_t{2} << int32_t{0} << int32_t{4} << int32_t{100};
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  CNC_Proturn op;
  LoadRecord(op, bytes, &doc);
  EXPECT_EQ(op.m_bAvoidUndercuts, 1);
  EXPECT_EQ(op.m_bPartSurface, 1);
  EXPECT_EQ(op.m_bRollCorners, 0);
  EXPECT_EQ(op.m_nSide, 0);
  EXPECT_EQ(op.m_nDirection, -1);
  EXPECT_EQ(op.m_nLeadOutType, 3);
  EXPECT_DOUBLE_EQ(op.m_dEndDist, 3.5);
  EXPECT_EQ(op.m_nEndSpan, 4);
  doc.fileVersion = 12;

  // Written now: the flag word, read back whole.
  op.m_nFaceAndSide = 1;
  const std::vector<unsigned char> current = StoreRecord(op, &doc);
  CNC_Proturn back;
  LoadRecord(back, current, &doc);
  EXPECT_EQ(StoreRecord(back, &doc), current);
  EXPECT_EQ(back.m_nFaceAndSide, 1);
}

TEST_F(ProturnTest, OlderProgramLeadKindsOutsideTheirRangeAreNone) {
  std::vector<WORD> words(32, 0);
  words[0] = 0;   // backward
  words[2] = 1;   // outside
  words[4] = 2;   // start span
  words[6] = 4;   // end span
  words[7] = 25;  // end percent
  words[8] = 7;   // lead-in kind out of range
  words[9] = 2;   // lead-out: arc
  words[24] = 0;
  std::string names(96, ' ');
  names.replace(72, 4, "PART");
  CNcLegacyRecord record;
  record.nKind = 10;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pText = names.c_str();
  CNC_Proturn op(&doc, record, 1.0);
  EXPECT_EQ(op.m_strProfile, CString("PART"));
  EXPECT_EQ(op.m_nLeadInType, 0);
  EXPECT_EQ(op.m_nLeadOutType, 2);
  EXPECT_EQ(op.m_bBackward, 1);
  EXPECT_EQ(op.m_nSide, 1);
  EXPECT_EQ(op.m_nStartSpan, 2);
  EXPECT_DOUBLE_EQ(op.m_dEndPos, 0.25);
  EXPECT_EQ(op.m_bRollCorners, 0);
}

TEST_F(ProturnTest, ExtendedFormExpandsAroundAPlainPass) {
  CNC_ProturnExpr op(1, &mt);
  op.m_strProfile = "PART";
  op.m_bUseGotoPoint = 1;
  op.m_exGotoZ = CExprString(90.0, 0);
  op.m_exGotoX = CExprString(60.0, 1);
  int state = 0;
  EXPECT_EQ(op.CreateExecutable(&doc, state), nullptr);
  std::unique_ptr<CNC_Data> pass(op.CreateExecutable(&doc, state));
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->GetRuntimeClass(), RUNTIME_CLASS(CNC_Proturn));
  std::unique_ptr<CNC_Data> to(op.CreateExecutable(&doc, state));
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(static_cast<const CNC_Goto&>(*to).ptTarget, C3dPoint(90, 60, 0));
  EXPECT_EQ(state, 0);

  const std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  CNC_ProturnExpr back;
  LoadRecord(back, bytes, &doc);
  EXPECT_EQ(StoreRecord(back, &doc), bytes);
  EXPECT_EQ(back.m_bUseGotoPoint, 1);
}

}  // namespace
