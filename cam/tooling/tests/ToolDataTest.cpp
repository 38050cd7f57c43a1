// Tool data: defaults and reset, the kind, hand and approach name tables,
// type texts and CL types, attribute text lines of tool drawings, the
// equality used when a tool number is defined again, the conversions of
// version-4 tool records, the listing lines, and the approach queries of a
// defined tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ToolTestSupport.h"
#include "core/CFile.h"
#include "core/StringTable.h"
#include "core/TempFile.h"
#include "display/ScreenStyle.h"
#include "model/UnitFormat.h"

namespace {

using namespace tooltest;

// The tests pin down how a tool's data behaves, mostly with tables whose rows each set up a tool,
// make one call and compare the result. Many expected values rest on the defaults of a new tool,
// such as diameter 10 and hand 2, so changing a default breaks tests far from the one that lists
// them. The fixture registers the module once for the suite. String table and unit settings are
// shared by the whole process, so a test that changes or depends on them restores or resets them
// itself.
class ToolData : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterOnce(); }
};

TEST_F(ToolData, DefaultsAndResetKeepNameDescriptionAndDrawings) {
  CTool tool;
  EXPECT_EQ(tool.m_nKind, -1);
  EXPECT_EQ(tool.m_dDiameter, 10.0);
  EXPECT_EQ(tool.m_dLength, 100.0);
  EXPECT_EQ(tool.m_dTipRadius, 0.8);
  EXPECT_EQ(tool.m_dZOffset, 0.8);
  EXPECT_EQ(tool.m_dXOffset, -0.8);
  EXPECT_EQ(tool.m_dPrimaryAngle, 275.0);
  EXPECT_EQ(tool.m_dIncludedAngle, 80.0);
  EXPECT_EQ(tool.m_nHand, 2);
  EXPECT_EQ(tool.m_dCutDepth, 5.0);
  EXPECT_EQ(tool.m_crColour, CScreenStyle::GetColor(SCREEN_FEED_MOVES));
  EXPECT_EQ(tool.m_TipDrawing.m_nType, CGeometry::kContour);
  EXPECT_TRUE(tool.m_TipDrawing.IsEmpty());

  tool.m_strName = "T1";
  tool.m_strDescription = "Frez";
  tool.m_nDrawingPresent = 1;
  tool.m_strDrawingName = "EM10";
  tool.m_crColour = RGB(1, 2, 3);
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0)));
  tool.Reset();
  EXPECT_EQ(tool.m_nKind, -1);
  // A reset tool is not a new one: the cut depth goes to 0 here, not to the constructor's 5, and
  // diameter and length go to 0 as well. The kind is -1 and the hand 2 in both cases.
  EXPECT_EQ(tool.m_dCutDepth, 0.0);
  EXPECT_EQ(tool.m_dDiameter, 0.0);
  EXPECT_EQ(tool.m_dLength, 0.0);
  EXPECT_EQ(tool.m_dPrimaryAngle, 0.0);
  EXPECT_EQ(tool.m_nHand, 2);
  EXPECT_EQ(tool.m_nDrawingPresent, 0);
  EXPECT_TRUE(tool.m_strDrawingName.IsEmpty());
  EXPECT_EQ(tool.m_crColour, CScreenStyle::GetColor(SCREEN_FEED_MOVES));
  EXPECT_EQ(tool.m_strName, "T1");
  EXPECT_EQ(tool.m_strDescription, "Frez");
  // The spans outlive the reset, although the drawing flag and the drawing name are cleared.
  EXPECT_EQ(tool.m_TipDrawing.GetCount(), 1);
}

TEST_F(ToolData, CopyIsDeepAndKeepsTheMachine) {
  CTool tool;
  CMachineTool* const machine = reinterpret_cast<CMachineTool*>(0x1000);
  tool.SetMachineTool(machine);
  tool.m_crColour = RGB(9, 8, 7);
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(3, 4)));
  CTool copy(tool);
  EXPECT_EQ(copy.GetMachineTool(), machine);
  EXPECT_EQ(copy.m_crColour, RGB(9, 8, 7));
  ASSERT_EQ(copy.m_HolderDrawing.GetCount(), 1);
  // The copy needs spans of its own. With a shared pointer both drawings would own one span and
  // free it twice.
  EXPECT_NE(copy.m_HolderDrawing.GetHead(), tool.m_HolderDrawing.GetHead());
  // The line from (0,0) to (3,4) has length 5, which shows that the coordinates came along.
  EXPECT_DOUBLE_EQ(copy.m_HolderDrawing.GetLength(), 5.0);
}

struct KindRowCase {
  int kind;
  const char* kindName;
  const char* typeName;
  bool turning;
  int clType;
};

// The CL type cannot be worked out from the kind: kinds 0 to 9 do not run on evenly, with 5 giving
// 6 but 6 giving 10, and kinds 10 and 11 give 15 and 14. Rows -1 and 16 lie just outside the table
// and must give an empty name, the unknown type text and CL type 0.
TEST_F(ToolData, KindTableNamesTypesAndClTypes) {
  const KindRowCase rows[] = {
      {0, "EndMill", "Frez trzpieniowy", false, 1},
      {1, "BallEndMill", "Ball Nosed End Mill", false, 2},
      {2, "SlotDrill", "Slot Drill", false, 3},
      {3, "Wiercenie", "Twist Drill / Center Drill", false, 4},
      {4, "Rozwiercanie", "Rozwiertak", false, 5},
      {5, "Gwintownik", "Gwintownik", false, 6},
      {6, "Toczenie", "Turning tool", true, 10},
      {7, "Wytaczanie", "Boring Bar", true, 11},
      {8, "Gwintowanie", "Thread cutting tool", true, 12},
      {9, "Toczenie rowków", "Grooving tool / Partoff blade", true, 13},
      {10, "Czołowe", "Axial grooving tool / Trepan", true, 15},
      {11, "Button", "Unknown tool type", true, 14},
      {12, "Frez do gwintu", "Unknown tool type", false, 7},
      {13, "Fazowanie", "Unknown tool type", false, 9},
      {14, "CentreDrill", "Unknown tool type", false, 8},
      {15, "SinglePoint ThreadMill", "Unknown tool type", false, 16},
      {-1, "", "Unknown tool type", false, 0},
      {16, "", "Unknown tool type", false, 0},
  };
  for (const KindRowCase& row : rows) {
    SCOPED_TRACE(row.kind);
    CTool tool;
    tool.m_nKind = row.kind;
    EXPECT_EQ(CTool::GetKindName(row.kind), row.kindName);
    EXPECT_EQ(CTool::GetTypeName(row.kind), row.typeName);
    EXPECT_EQ(tool.IsTurning(), row.turning);
    EXPECT_EQ(CTool::IsTurningType(row.kind), row.turning);
    EXPECT_EQ(tool.GetClToolType(), row.clType);
    // The rows outside the table have no name to look up, and an empty name gives -1, which would
    // not match row 16.
    if (*row.kindName) {
      EXPECT_EQ(CTool::KindFromName(row.kindName), row.kind);
    }
  }
}

// One word can mean different things in different groups: "Prawy" is hand 2 and approach 9 but no
// kind. Each lookup has its own answer for a word it does not know: -1 for a kind, 2 for a hand
// and 0 for an approach.
TEST_F(ToolData, NameLookupsIgnoreCaseAndStayInTheirGroup) {
  EXPECT_EQ(CTool::KindFromName("fazowanie"), 13);
  EXPECT_EQ(CTool::KindFromName("CZOŁOWE"), 10);  // Polish letters fold too
  EXPECT_EQ(CTool::KindFromName("Prawy"), -1);
  EXPECT_EQ(CTool::KindFromName(""), -1);
  EXPECT_EQ(CTool::HandFromName("Lewy"), 1);
  EXPECT_EQ(CTool::HandFromName("prawy"), 2);
  // A kind's name is unknown as a hand, so the result is the fallback 2, the same value that
  // "Prawy" gives.
  EXPECT_EQ(CTool::HandFromName("Fazowanie"), 2);
  EXPECT_EQ(CTool::ApproachFromName("Prawy"), 9);
  EXPECT_EQ(CTool::ApproachFromName("Lewy"), 5);
  EXPECT_EQ(CTool::ApproachFromName("rearright"), 8);
  EXPECT_EQ(CTool::ApproachFromName("EndMill"), 0);
}

TEST_F(ToolData, NameLookupsFollowTheLanguageModule) {
  // The loaded text replaces the name of kind 13 for display and lookup alike, so the built-in
  // "Fazowanie" stops matching while the module is loaded.
  ASSERT_TRUE(AppStringTable().LoadLanguageText("34606 \"Chamfer\"\n"));
  EXPECT_EQ(CTool::KindFromName("chamfer"), 13);
  EXPECT_EQ(CTool::KindFromName("Fazowanie"), -1);
  EXPECT_EQ(CTool::GetKindName(13), "Chamfer");
  // The table is shared, so leaving the module loaded would make later tests that expect
  // "Fazowanie" fail.
  AppStringTable().UnloadLanguageModule();
  EXPECT_EQ(CTool::GetKindName(13), "Fazowanie");
}

// The member pointer lets one loop check a different field of the tool in each row.
struct AttrCase {
  const char* line;
  double scale;
  double CTool::*field;
  double expected;
};

// Lengths are multiplied by the scale and angles are not: 12 at 25.4 gives 304.8, while a thread
// angle of 60 stays 60. THREADANGLE, BALLRAD and MINDIAMETER all set the radius field, but only
// the first goes in unscaled. A number may have text after it, as in "7.5mm", and a value with no
// number at all gives 0.
TEST_F(ToolData, AttributeTextSetsNumbersByNameWithLengthsScaled) {
  const AttrCase cases[] = {
      {"<DIAMETER=12>", 25.4, &CTool::m_dDiameter, 304.8},
      {"<TOOL_DIAMETER = 12>", 1.0, &CTool::m_dDiameter, 10.0},  // short name only
      {"  <THREADANGLE = 60>", 25.4, &CTool::m_dRadius, 60.0},
      {"<ballrad=2.5>", 2.0, &CTool::m_dRadius, 5.0},
      {"<MINDIAMETER=3>", 1.0, &CTool::m_dRadius, 3.0},
      {"<TOOL_TIPRAD = 0.5 >", 25.4, &CTool::m_dTipRadius, 12.7},
      {"<ZOFFSET=1>", 2.0, &CTool::m_dZOffset, 2.0},
      {"<TOOL_XOFFSET=-1>", 1.0, &CTool::m_dXOffset, -1.0},
      {"<PRIMARYANGLE=95>", 25.4, &CTool::m_dPrimaryAngle, 95.0},
      {"<TOOL_INCANG=35>", 25.4, &CTool::m_dIncludedAngle, 35.0},
      {"<TOOL_WIDTH=3>", 1.0, &CTool::m_dWidth, 3.0},
      {"<CUTDEPTH=7.5mm>", 1.0, &CTool::m_dCutDepth, 7.5},
      {"<LENGTH=abc>", 1.0, &CTool::m_dLength, 0.0},
      {"<LEAD=1.25>", 1.0, &CTool::m_dLead, 1.25},
      // Malformed lines change nothing.
      {"DIAMETER=12", 1.0, &CTool::m_dDiameter, 10.0},
      {"<DIAMETER 12>", 1.0, &CTool::m_dDiameter, 10.0},
      {"<DIAMETER=12", 1.0, &CTool::m_dDiameter, 10.0},
      {"<DIAMETER=  >", 1.0, &CTool::m_dDiameter, 10.0},
      {"<DIAMETER>=12", 1.0, &CTool::m_dDiameter, 10.0},
      {"< =12>", 1.0, &CTool::m_dDiameter, 10.0},
      {"", 1.0, &CTool::m_dDiameter, 10.0},
  };
  for (const AttrCase& c : cases) {
    // Each row gets a new tool, so an expected diameter of 10 means that the line was ignored.
    CTool tool;
    tool.ParseAttributeText(c.line, c.scale);
    EXPECT_DOUBLE_EQ(tool.*c.field, c.expected) << c.line;
  }
}

TEST_F(ToolData, AttributeTextSetsKindHandAndDescription) {
  CTool tool;
  // The hand starts at 1 because the default 2 would hide the effect of the next line.
  tool.m_nHand = 1;
  tool.ParseAttributeText("<HAND=Fazowanie>", 1.0);
  EXPECT_EQ(tool.m_nHand, 2);
  tool.ParseAttributeText("<TOOL_HAND=Lewy>", 1.0);
  EXPECT_EQ(tool.m_nHand, 1);
  tool.ParseAttributeText("<hand = Prawy>", 1.0);
  EXPECT_EQ(tool.m_nHand, 2);

  tool.ParseAttributeText("<TYPE=Fazowanie>", 1.0);
  EXPECT_EQ(tool.m_nKind, 13);
  // An unknown kind leaves the old one in place, whereas an unknown hand falls back to 2.
  tool.ParseAttributeText("<TOOL_TYPE=Nieznany>", 1.0);
  EXPECT_EQ(tool.m_nKind, 13);
  tool.ParseAttributeText("<TOOL_TYPE=Toczenie rowków>", 1.0);
  EXPECT_EQ(tool.m_nKind, 9);

  // Spaces around the value are trimmed and the one inside is kept. The scale has no effect on
  // text, so the 35 stays.
  tool.ParseAttributeText("<TOOL_DESCRIBE =  Nóż 35° >", 25.4);
  EXPECT_EQ(tool.m_strDescription, "Nóż 35°");
}

TEST_F(ToolData, IsSameComparesTheFieldsOfTheKind) {
  CTool mill;
  mill.m_nKind = TOOL_EndMill;
  mill.m_strName = "T1";
  mill.m_strDescription = "Frez 10";
  mill.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(5, 0)));
  CTool turn;
  turn.m_nKind = TOOL_Turning;

  // The base is held by reference and the change by a plain function pointer, so the lambdas in
  // the table cannot capture anything.
  struct Change {
    const char* what;
    const CTool& base;
    void (*apply)(CTool&);
    bool same;
  };
  // Comparison is exact: a difference in letter case or 1e-12 on the diameter makes two tools
  // different. Fields of the other family do not count, so a mill may differ in tip radius or hand
  // and a turning tool in diameter. Colour and drawing name do not count for the mill either.
  const Change changes[] = {
      {"nothing", mill, [](CTool&) {}, true},
      {"description", mill, [](CTool& t) { t.m_strDescription = "frez 10"; }, false},
      {"name", mill, [](CTool& t) { t.m_strName = "T2"; }, false},
      {"kind", mill, [](CTool& t) { t.m_nKind = TOOL_SlotDrill; }, false},
      {"diameter", mill, [](CTool& t) { t.m_dDiameter += 1e-12; }, false},
      {"radius", mill, [](CTool& t) { t.m_dRadius = 1; }, false},
      {"lead", mill, [](CTool& t) { t.m_dLead = 1; }, false},
      {"length", mill, [](CTool& t) { t.m_dLength = 1; }, false},
      {"cut depth", mill, [](CTool& t) { t.m_dCutDepth = 1; }, false},
      {"tip drawing", mill, [](CTool& t) { t.m_TipDrawing.RemoveAllSpans(); }, false},
      {"holder drawing", mill,
       [](CTool& t) { t.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(0, 1))); }, false},
      {"turning field of a mill", mill, [](CTool& t) { t.m_dTipRadius = 3; }, true},
      {"hand of a mill", mill, [](CTool& t) { t.m_nHand = 1; }, true},
      {"colour", mill, [](CTool& t) { t.m_crColour = 1; }, true},
      {"drawing name", mill, [](CTool& t) { t.m_strDrawingName = "X"; }, true},
      {"hand of a turning tool", turn, [](CTool& t) { t.m_nHand = 1; }, false},
      {"width", turn, [](CTool& t) { t.m_dWidth = 2; }, false},
      {"included angle", turn, [](CTool& t) { t.m_dIncludedAngle = 35; }, false},
      {"X offset", turn, [](CTool& t) { t.m_dXOffset = 0.8; }, false},
      {"milling field of a turning tool", turn, [](CTool& t) { t.m_dDiameter = 3; }, true},
  };
  for (const Change& change : changes) {
    // The change is made to a copy, so the base is still unchanged for the rows that follow.
    CTool copy(change.base);
    change.apply(copy);
    EXPECT_EQ(copy.IsSame(change.base), change.same) << change.what;
  }
}

TEST_F(ToolData, OffsetsAndAnglesOfMillingToolsAreFixed) {
  CTool tool;
  double a = 0, b = 0;
  tool.m_nKind = TOOL_Drill;
  tool.GetOffsets(a, b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  tool.GetAngles(a, b);
  // A drill reports 90 and -90 whatever its angle fields hold, just as its offsets are 0 despite
  // the defaults of 0.8 and -0.8.
  EXPECT_EQ(a, 90.0);
  EXPECT_EQ(b, -90.0);
  tool.m_nKind = TOOL_BoringBar;
  tool.GetOffsets(a, b);
  // The Z offset comes first and the X offset second.
  EXPECT_EQ(a, 0.8);
  EXPECT_EQ(b, -0.8);
  tool.GetAngles(a, b);
  EXPECT_EQ(a, 275.0);
  EXPECT_EQ(b, 80.0);
}

// At most one turn is added or taken off, so 725 becomes 365 and -400 becomes -40. Only angles
// from -360 up to just below 720 are sure to end within 0 to 360, and 360 itself becomes 0.
TEST_F(ToolData, NormaliseAngleTakesOneStep) {
  const double cases[][2] = {{-90, 270}, {360, 0}, {725, 365}, {0, 0}, {359.5, 359.5}, {-400, -40}};
  for (const auto& c : cases) {
    double angle = c[0];
    CTool::NormaliseAngle(angle);
    EXPECT_EQ(angle, c[1]) << c[0];
  }
}

// The first argument selects the code table, 1 for milling and 2 for turning, and other values
// give -1. The same word means different kinds in each: word 1 is kind 3 in the first and kind 7
// in the second. The last entry of each array lies past the end of its codes.
TEST_F(ToolData, KindFromLegacyCode) {
  const int mill[] = {0, 3, 4, 5, -1};
  const int lathe[] = {6, 7, 8, 9, 3, 4, 5, -1};
  for (int word = 0; word < 5; ++word) EXPECT_EQ(CTool::KindFromLegacyCode(1, word), mill[word]) << word;
  for (int word = 0; word < 8; ++word) EXPECT_EQ(CTool::KindFromLegacyCode(2, word), lathe[word]) << word;
  EXPECT_EQ(CTool::KindFromLegacyCode(1, -1), -1);
  EXPECT_EQ(CTool::KindFromLegacyCode(0, 0), -1);
  EXPECT_EQ(CTool::KindFromLegacyCode(3, 1), -1);
}

struct SideCase {
  int kind;
  double xOffset;
  int side;
  int mode;
  int approach;
  double xAfter;
};

TEST_F(ToolData, ConvertLegacySideByKind) {
  const SideCase cases[] = {
      {TOOL_Turning, 0.8, 2, 9, 8, -0.8},    {TOOL_Turning, 0.8, 1, 9, 2, -0.8},
      {TOOL_Turning, -0.8, 2, 9, 2, -0.8},   {TOOL_Turning, 0.0, 1, 9, 8, 0.0},
      {TOOL_BoringBar, -0.8, 2, 9, 8, 0.8},  {TOOL_BoringBar, 0.8, 2, 9, 2, 0.8},
      {TOOL_BoringBar, 0.8, 1, 9, 8, 0.8},   {TOOL_Threading, 0.8, 2, 9, 8, 0.8},
      {TOOL_Grooving, -0.8, 2, 9, 2, -0.8},  {TOOL_FaceGrooving, 0.0, 1, 9, 8, 0.0},
      {TOOL_Drill, 0.8, 1, 9, 8, 0.8},       {TOOL_Drill, 0.8, 2, 9, 2, 0.8},
      {TOOL_Turning, -0.8, 2, 5, 4, -0.8},   {TOOL_Turning, -0.8, 1, 5, 6, -0.8},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " x " << c.xOffset << " side " << c.side
                                    << " mode " << c.mode);
    CTool tool;
    tool.m_nKind = c.kind;
    tool.m_dXOffset = c.xOffset;
    // Hand 0 is neither of the expected results, so the check below proves that the conversion
    // sets the hand.
    tool.m_nHand = 0;
    EXPECT_EQ(tool.ConvertLegacySide(c.side, c.mode), c.approach);
    EXPECT_EQ(tool.m_dXOffset, c.xAfter);
    EXPECT_EQ(tool.m_nHand, c.mode == 5 ? 1 : 2);
    // A left-hand tool is mirrored in Z.
    EXPECT_EQ(tool.m_dPrimaryAngle, c.mode == 5 ? 265.0 : 275.0);
    // Mirroring turns the primary angle 275 into 180 - 275 = -95, which is 265 as a positive
    // angle. The included angle and the Z offset just change sign.
    EXPECT_EQ(tool.m_dIncludedAngle, c.mode == 5 ? -80.0 : 80.0);
    EXPECT_EQ(tool.m_dZOffset, c.mode == 5 ? -0.8 : 0.8);
  }
}

// What Describe writes, read back from a temporary file.
std::string Listing(const CTool& tool, int indent, BOOL brief) {
  CTempFile temp("tooltest", "txt");
  {
    // Binary mode here and in the stream below keeps line ends as written, so the expected texts
    // can use a plain "\n" on every platform.
    CStdioFile file(temp.GetPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    tool.Describe(file, indent, brief);
    // The file has to be closed before it is opened again for reading, or text still in its buffer
    // could be missing.
    file.Close();
  }
  std::ifstream in(temp.GetPath().GetString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ToolData, DescribeWritesNameTurningValuesAndDrawings) {
  // Lengths depend on the unit settings, so these are put into a known state first. The expected
  // text uses FormatLength too, which leaves the number of decimals out of this test, while the
  // angles are fixed at four.
  ResetUnitSettings();
  CTool tool;
  tool.m_nKind = TOOL_Turning;
  tool.m_strName = "T3";
  tool.m_strDescription = "Nóż";
  tool.m_dWidth = 2.0;
  EXPECT_EQ(Listing(tool, 2, TRUE),
            "  T3:Nóż\n"
            "  TipRad=" + std::string(FormatLength(0.8)) + ", Zoff=" + std::string(FormatLength(0.8)) +
                ", Xoff=" + std::string(FormatLength(-0.8)) + ", pa=275.0000, ia=80.0000, Wid=" +
                std::string(FormatLength(2.0)) + ", Cut=" + std::string(FormatLength(5.0)) + "\n");

  tool.m_nKind = TOOL_EndMill;
  tool.m_strDrawingName = "EM10";
  const std::string full = Listing(tool, 0, FALSE);
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // listing begins. The drawing name has its own line right after the name.
  EXPECT_EQ(full.rfind("T3:Nóż\nTool Dwg : EM10\n", 0), 0u) << full;
  EXPECT_NE(full.find("\n    Contour : "), std::string::npos) << full;
}

TEST_F(ToolData, DrawingTextHasOneElementPerDrawingWithSpans) {
  CTool tool;
  CStringArray lines;
  tool.GetDrawingText(lines, 0.01, 0, 3);
  // Both drawings are empty, so no line is added.
  EXPECT_EQ(lines.GetSize(), 0);
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 2)));
  tool.GetDrawingText(lines, 0.01, 0, 3);
  ASSERT_EQ(lines.GetSize(), 1);
  // The tip is still empty, so the single line comes from the holder; the text looked for is the
  // end point (1,2) with three decimals.
  EXPECT_NE(std::string(lines[0]).find("1.000 2.000"), std::string::npos) << lines[0].GetString();
}

struct ApproachCase {
  int approach;
  int xSign;
  int zSign;
  BOOL front;
  BOOL frontOrRear;
};

// Approaches 2 to 9 run round the tool in eighths of a turn, so 2 has signs (1,-1) and its
// opposite, 6, has (-1,1). Numbers outside that range give no direction. IsFrontApproach holds for
// 2, 3 and 4 and IsFrontOrRearApproach for 2, 3, 7 and 8, so the first does not imply the second.
TEST_F(ToolData, DefinedToolApproachSignsAndSides) {
  const ApproachCase cases[] = {
      {0, 0, 0, FALSE, FALSE},  {1, 0, 0, FALSE, FALSE},   {2, 1, -1, TRUE, TRUE},
      {3, 0, -1, TRUE, TRUE},   {4, -1, -1, TRUE, FALSE},  {5, -1, 0, FALSE, FALSE},
      {6, -1, 1, FALSE, FALSE}, {7, 0, 1, FALSE, TRUE},    {8, 1, 1, FALSE, TRUE},
      {9, 1, 0, FALSE, FALSE},  {10, 0, 0, FALSE, FALSE},  {-1, 0, 0, FALSE, FALSE},
  };
  CTool turning;
  turning.m_nKind = TOOL_Grooving;
  CTool milling;
  milling.m_nKind = TOOL_EndMill;
  for (const ApproachCase& c : cases) {
    SCOPED_TRACE(c.approach);
    CDefinedTool defined(3, turning, 0, 0, 0, c.approach, 1);
    // Starting at 7 shows that the call writes both signs even when they are 0.
    int x = 7, z = 7;
    defined.GetApproachSigns(x, z);
    EXPECT_EQ(x, c.xSign);
    EXPECT_EQ(z, c.zSign);
    EXPECT_EQ(defined.IsFrontApproach(), c.front);
    EXPECT_EQ(defined.IsFrontOrRearApproach(), c.frontOrRear);
    // For a milling tool the signs are 1 and 1 whatever the approach, including numbers outside
    // the table.
    CDefinedTool mill(3, milling, 0, 0, 0, c.approach, 0);
    mill.GetApproachSigns(x, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 1);
  }
}

TEST_F(ToolData, DefinedToolConstructors) {
  CDefinedTool empty;
  EXPECT_EQ(empty.m_Tool.m_nKind, -1);
  // The tool inside an empty entry has diameter 0, as after Reset, not the 10 of a new tool.
  EXPECT_EQ(empty.m_Tool.m_dDiameter, 0.0);
  EXPECT_EQ(empty.m_nToolNumber, 0);
  EXPECT_EQ(empty.m_nApproach, 0);
  EXPECT_EQ(empty.m_dSetZ, 0.0);

  CTool tool;
  tool.m_nKind = TOOL_Turning;
  tool.m_strDescription = "Nóż";
  // The three numbers after the tool are the set position in X, Y and Z, followed by the approach
  // and the turret. They differ from one another so that a mix-up would show.
  CDefinedTool defined(12, tool, 1.5, 2.5, 3.5, 8, 2);
  EXPECT_TRUE(defined.m_Tool.IsSame(tool));
  EXPECT_EQ(defined.m_nToolNumber, 12);
  EXPECT_EQ(defined.m_dSetX, 1.5);
  EXPECT_EQ(defined.m_dSetY, 2.5);
  EXPECT_EQ(defined.m_dSetZ, 3.5);
  EXPECT_EQ(defined.m_nApproach, 8);
  EXPECT_EQ(defined.m_nTurret, 2);
  double z = 0, x = 0;
  defined.GetOffsets(z, x);
  EXPECT_EQ(z, 0.8);
  EXPECT_EQ(x, -0.8);

  // The machine tool deletes its entries through CObject.
  CObject* object = new CDefinedTool(defined);
  // The runtime class must be CDefinedTool itself even through a base pointer; the delete below
  // relies on CObject's virtual destructor to free the tool's data as well.
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDefinedTool)));
  delete object;
}

}  // namespace
