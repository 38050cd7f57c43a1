// The external-command host: the parameter store's conversions through the
// callback, the table of known plug-ins, edits through a test plug-in
// (accepted, cancelled, thrown, missing, refused names), a cancelled edit
// that puts back what the plug-in deleted, routing by object class, the
// archive round trip that replays without the module, explode, and span
// enumeration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "OleTestSupport.h"
#include "camapp/NcMacro.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/ClassRegistry.h"
#include "core/HandleTable.h"
#include "model/ClProgram.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "operations/AreaClear.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/Slot.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "toolpath/Geometry.h"

using namespace oletest;

namespace {

// Runs commands against a headless shell and a document of machine type 1, with the plug-in folder
// set in the store before any edit can look for a module. The tests drive the host in two ways: a
// whole edit through the test plug-in, or single calls on a callback or on RouteCommand without
// loading a module.
class MacroTest : public apptest::AppFixture {
 protected:
  MacroTest() : previousShell(SetOmbrixShell(&shell)) {
    Store("CAM", "Folders", "ExternalCmds", TESSALY_MACRO_PLUGIN_DIR);
    RegisterOmbrixAutomationClasses();
    doc.m_MachineTool.SetMachineType(1);
  }
  ~MacroTest() override { SetOmbrixShell(previousShell); }

  // Parameter 99 tells the test plug-in how to behave: 0 accepts, 1 cancels, 2 throws, and 3
  // deletes the commands, routes a new one and cancels. Edit returns 1 for an accepted edit and 2
  // for one that was cancelled, failed or refused. The plug-in answers through parameters too,
  // with 97 for the block entries it received and 98 for its Execute calls.
  int EditWith(CNC_Macro& macro, long mode, BOOL isNew) {
    macro.SetInt(99, mode);
    int pick = 0, option = 0;
    return macro.Edit(&doc, pick, option, isNew);
  }
  std::vector<CString> MessageTexts() const {
    std::vector<CString> out;
    for (const auto& m : messageService.Calls()) out.push_back(m.text);
    return out;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

// The first write to an index fixes its type, and later writes of another type are converted to
// it. Members 6, 7 and 8 of the callback write a whole number, a real and a text; 3, 4 and 5 read
// them in the same order.
TEST_F(MacroTest, ParameterStoreConvertsByStoredType) {
  struct Case {
    const char* set;  // how the index was first stored, then what writes it again
    std::function<void(CExternalCmd&)> write;
    LONG asInt;
    double asReal;
    const char* asText;
  };
  const Case cases[] = {
      {"real 2.7", [](CExternalCmd& c) { Call(c, 7, {SHORT{1}, 2.7}); }, 2, 2.7, "2.700000"},
      {"real -2.7", [](CExternalCmd& c) { Call(c, 7, {SHORT{1}, -2.7}); }, -2, -2.7, "-2.700000"},
      {"real 1.5", [](CExternalCmd& c) { Call(c, 7, {SHORT{1}, 1.5}); }, 1, 1.5, "1.500000"},
      {"long 7, real 2.7 truncates",
       [](CExternalCmd& c) {
         // The index is a whole number from here on, so 2.7 is cut to 2 when written. Reading it
         // as a real then gives 2.0, not 2.7.
         Call(c, 6, {SHORT{1}, LONG{7}});
         Call(c, 7, {SHORT{1}, 2.7});
       },
       2, 2.0, "2"},
      {"text, long writes %d",
       [](CExternalCmd& c) {
         // The index stays text, and 42 is kept as "42" and parsed again when a number is read.
         Call(c, 8, {SHORT{1}, CString("x")});
         Call(c, 6, {SHORT{1}, LONG{42}});
       },
       42, 42.0, "42"},
      {"real, text writes atof",
       [](CExternalCmd& c) {
         // The text is parsed into a real, so 3.9 survives. Only the whole-number read cuts it, to
         // 3.
         Call(c, 7, {SHORT{1}, 0.0});
         Call(c, 8, {SHORT{1}, CString("3.9")});
       },
       3, 3.9, "3.900000"},
      {"long, text writes atoi",
       [](CExternalCmd& c) {
         // Parsing stops at the point: "12.8" is stored as 12, and the fraction is lost for real
         // reads as well.
         Call(c, 6, {SHORT{1}, LONG{1}});
         Call(c, 8, {SHORT{1}, CString("12.8")});
       },
       12, 12.0, "12"},
      {"real, long writes",
       [](CExternalCmd& c) {
         // A real is printed with six decimals even when it was written as a whole number, hence
         // "5.000000".
         Call(c, 7, {SHORT{1}, 0.0});
         Call(c, 6, {SHORT{1}, LONG{5}});
       },
       5, 5.0, "5.000000"},
      {"text, real writes %f",
       [](CExternalCmd& c) {
         // The text becomes "2.500000", and the whole-number read of that text gives 2.
         Call(c, 8, {SHORT{1}, CString("x")});
         Call(c, 7, {SHORT{1}, 2.5});
       },
       2, 2.5, "2.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CNC_Macro macro("Kerfline1.dll");
    // The parameter calls need only the macro; no document is attached here.
    CExternalCmd callback;
    callback.m_pMacro = &macro;
    c.write(callback);
    EXPECT_EQ(Call(callback, 3, {SHORT{1}}).GetLong(), c.asInt);
    EXPECT_DOUBLE_EQ(Call(callback, 4, {SHORT{1}}).GetDouble(), c.asReal);
    EXPECT_EQ(Call(callback, 5, {SHORT{1}}).GetStringRef(), c.asText);
    // Writing an index again changes its one record and adds no second.
    EXPECT_EQ(macro.m_aParameters.size(), 1u);
  }
  CNC_Macro macro("Kerfline1.dll");
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  // An index that was never written is no error: it reads as the largest 32-bit whole number, 1e30
  // or an empty text, according to the type asked for. A plug-in must compare with these values to
  // learn that nothing is stored.
  EXPECT_EQ(Call(callback, 3, {SHORT{5}}).GetLong(), 2147483647);
  EXPECT_EQ(Call(callback, 4, {SHORT{5}}).GetDouble(), 1e30);
  EXPECT_EQ(Call(callback, 5, {SHORT{5}}).GetStringRef(), "");
  EXPECT_EQ(Call(callback, 25).GetShort(), 262);
  EXPECT_EQ(Call(callback, 28, {SHORT{1000}, SHORT{1015}}).GetStringRef(), "");
  EXPECT_EQ(Call(callback, 28, {SHORT{1002}, SHORT{1010}}).GetStringRef(), "");
  EXPECT_EQ(Call(callback, 13, {SHORT{3}}).GetStringRef(), "UnknownType");
}

// The lookup gives the position in the table, or -1. It ignores letter case but compares the whole
// text, so a name with a folder in front does not match.
TEST_F(MacroTest, KnownNamesAndTheirObjects) {
  EXPECT_EQ(CNC_Macro::FindPluginName("Rigprep.dll"), 0);
  EXPECT_EQ(CNC_Macro::FindPluginName("KERFLINE1.DLL"), 4);
  EXPECT_EQ(CNC_Macro::FindPluginName("SundryHalt.dll"), 31);
  EXPECT_EQ(CNC_Macro::FindPluginName("sub/Kerfline1.dll"), -1);
  EXPECT_EQ(CNC_Macro::FindPluginName("Other.dll"), -1);

  struct Case {
    const char* name;
    size_t records;
    int filled;  // block entries 6 to 8
  };
  for (const Case& c : {Case{"Rigprep.dll", 1, 0}, Case{"Kerfbend2.dll", 1, 1}, Case{"PointboreRing.dll", 3, 3}}) {
    SCOPED_TRACE(c.name);
    CNC_Macro macro(c.name);
    // Must start out as null pointers, because the count below takes any non-null entry as filled.
    IDispatch* block[kMacroBlockSize] = {};
    ASSERT_TRUE(macro.CreateCommandObjects(block));
    EXPECT_EQ(macro.m_aOleOperations.size(), c.records);
    // Adds up three true-or-false results, giving 0 to 3.
    EXPECT_EQ((block[6] != nullptr) + (block[7] != nullptr) + (block[8] != nullptr), c.filled);
  }
  CNC_Macro unknown("Other.dll");
  // The null block shows that an unknown name is turned away before any entry would be written.
  EXPECT_FALSE(unknown.CreateCommandObjects(nullptr));
}

TEST_F(MacroTest, AcceptedEditCopiesTheCallbackAndKeepsTheRoutedOperations) {
  CNC_Macro macro("kerfline1.DLL");
  // On failure the texts of the reported messages are printed, which tells why the module was not
  // loaded or run.
  ASSERT_EQ(EditWith(macro, 0, TRUE), 1) << ::testing::PrintToString(MessageTexts());
  EXPECT_EQ(macro.m_strDescription, "Rowek prosty");
  EXPECT_EQ(macro.m_nDataVersion, 3);
  EXPECT_TRUE(macro.m_bExecute);
  // Both operations were routed by the plug-in during the edit, and the first one is a slot.
  EXPECT_EQ(macro.m_commandList.GetCount(), 2);
  EXPECT_NE(dynamic_cast<CNC_Slot*>(macro.m_commandList.GetHead()), nullptr);
  long blockEntries = 0;
  ASSERT_TRUE(macro.GetInt(97, blockEntries));
  // Six common entries and one for the command itself. In the loop below Rigprep has no entry of
  // its own and gets 6, while PointboreArray has three and gets 9.
  EXPECT_EQ(blockEntries, 7);
  // The module is gone and the document takes script lengths by its units again.
  EXPECT_EQ(macro.m_hPlugin, nullptr);
  EXPECT_FALSE(doc.m_bExternalCommandUsed);
  // The two commands bracket the edit: one goes to the main window before anything else and its
  // partner after everything else.
  EXPECT_EQ(shell.m_calls.front(), "SendMainCommand 32944");
  EXPECT_EQ(shell.m_calls.back(), "SendMainCommand 32945");

  for (const char* name : {"Rigprep.dll", "PointboreArray.dll"}) {
    CNC_Macro other(name);
    ASSERT_EQ(EditWith(other, 0, TRUE), 1);
    ASSERT_TRUE(other.GetInt(97, blockEntries));
    EXPECT_EQ(blockEntries, name[0] == 'R' ? 6 : 9) << name;
  }
}

TEST_F(MacroTest, CancelAndExceptionLeaveTheOperationAsItWas) {
  CNC_Macro macro("Kerfline1.dll");
  ASSERT_EQ(EditWith(macro, 0, TRUE), 1);

  // A cancel keeps the operation's own description, version and flag.
  CNC_Macro cancelled("Kerfline1.dll");
  EXPECT_EQ(EditWith(cancelled, 1, TRUE), 2);
  EXPECT_EQ(cancelled.m_strDescription, "Unknown");
  EXPECT_EQ(cancelled.m_nDataVersion, 0);
  EXPECT_FALSE(cancelled.m_bExecute);

  // A cancelled edit that deleted the commands and routed a new one gets
  // the earlier ones back, and only them.
  CNC_Data* first = macro.m_commandList.GetHead();
  EXPECT_EQ(EditWith(macro, 3, FALSE), 2);
  ASSERT_EQ(macro.m_commandList.GetCount(), 2);
  EXPECT_EQ(macro.m_commandList.GetHead(), first);

  // The refused edit did not take the callback's description, version or
  // execute flag either.
  EXPECT_EQ(macro.m_strDescription, "Rowek prosty");
  EXPECT_EQ(macro.m_nDataVersion, 3);
  EXPECT_TRUE(macro.m_bExecute);
  // A throw is reported and copies nothing.
  macro.m_strDescription = "Rowek";
  // Messages add up over the test, so the throw is measured as two more than before.
  const size_t before = messageService.Calls().size();
  EXPECT_EQ(EditWith(macro, 2, FALSE), 2);
  EXPECT_EQ(macro.m_strDescription, "Rowek");
  EXPECT_EQ(macro.m_commandList.GetCount(), 2);
  const std::vector<CString> texts = MessageTexts();
  ASSERT_EQ(texts.size(), before + 2);
  EXPECT_EQ(texts.back(), "An unexpected unknown error occured in \"Untitled\"");
  // The flag must be cleared on the failing path as well, or the document would go on treating
  // script lengths as those of a running command.
  EXPECT_FALSE(doc.m_bExternalCommandUsed);
}

TEST_F(MacroTest, RefusedAndMissingModules) {
  // A name outside the table or with a folder in it is never loaded.
  for (const char* name : {"Other.dll", "../Kerfline1.dll", "/tmp/Kerfline1.dll"}) {
    CNC_Macro macro(name);
    EXPECT_EQ(EditWith(macro, 0, TRUE), 2) << name;
  }
  // These names are refused silently. The check has to come before the next two cases, which do
  // report something.
  EXPECT_TRUE(messageService.Calls().empty());

  CNC_Macro script("Makro.vbs");
  EXPECT_EQ(EditWith(script, 0, TRUE), 2);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts().back(), "Unable to invokescript");

  // This name gets past the table and fails only at the file, so it adds two messages to the one
  // from the script: the missing file and the unrecognised command.
  CNC_Macro missing("Kerfline2.dll");
  EXPECT_EQ(EditWith(missing, 0, TRUE), 2);
  const std::vector<CString> texts = MessageTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].Left(16), "Cannot find file");
  EXPECT_EQ(texts[2], "The external command \"Kerfline2.dll\" is not recognised");
}

// RouteCommand looks at the class of the object behind the interface. It returns 0 when it has
// appended a matching operation and 1 when it takes nothing, as for a tool, a CL record or a null
// pointer.
TEST_F(MacroTest, RoutingByObjectClass) {
  CNC_Macro macro("Kerfline1.dll");
  macro.m_pDoc = &doc;
  COmbrixOleGoto go;
  go.X = 1;
  go.Y = 2;
  go.Z = 3;
  go.Rapid = TRUE;
  COmbrixOleGoCirc circ;
  COmbrixOleSlot slot;
  slot.dblWidth = 6;
  COmbrixOleCldata cldata;
  COmbrixOleTool tool;
  COmbrixOleCannedCycle plain, rapid;
  // This cycle differs from the plain one in two properties. Together they turn the options from 0
  // into 96.
  rapid.Reverse = FALSE;
  rapid.RapidInFeed = TRUE;
  struct Case {
    const char* what;
    CCmdTarget* object;
    short result;
  };
  const Case cases[] = {
      {"goto", &go, 0}, {"circular move", &circ, 0}, {"slot", &slot, 0}, {"cycle", &plain, 0},
      {"rapid cycle", &rapid, 0}, {"CL record", &cldata, 1}, {"tool", &tool, 1},
  };
  // False asks for the interface without adding a reference, which suits objects on the stack that
  // nobody releases.
  for (const Case& c : cases) EXPECT_EQ(macro.RouteCommand(c.object->GetIDispatch(false)), c.result) << c.what;
  EXPECT_EQ(macro.RouteCommand(nullptr), 1);
  // Seven objects and a null were offered; the five accepted ones are in the list in the order
  // they were routed.
  ASSERT_EQ(macro.m_commandList.GetCount(), 5);
  POSITION pos = macro.m_commandList.GetHeadPosition();
  // GetNext moves the position on, so the order of the casts below must follow the order of the
  // table above.
  auto* move = dynamic_cast<CNC_Goto*>(macro.m_commandList.GetNext(pos));
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->ptTarget, C3dPoint(1, 2, 3));
  EXPECT_EQ(move->bRapid, 1);
  EXPECT_NE(dynamic_cast<CNC_GoCirc*>(macro.m_commandList.GetNext(pos)), nullptr);
  EXPECT_EQ(dynamic_cast<CNC_Slot*>(macro.m_commandList.GetNext(pos))->m_dWidth, 6);
  EXPECT_EQ(dynamic_cast<CNC_DrillCycle*>(macro.m_commandList.GetNext(pos))->m_nOptions, 0);
  EXPECT_EQ(dynamic_cast<CNC_DrillCycle*>(macro.m_commandList.GetNext(pos))->m_nOptions, 96);
}

// Every property a plug-in sets reaches the operation's member of the same
// meaning: each row writes a distinct value and reads the member back.
TEST_F(MacroTest, RoutedOperationsTakeEveryField) {
  CNC_Macro macro("Kerfline1.dll");
  macro.m_pDoc = &doc;

  // Names differ between the two sides, so the rows below are the map: nApproach arrives as the
  // lead-in type and nRunoff as the lead-out type, and dblRplane as the feed plane.
  COmbrixOleGoround go;
  go.strContourName = "G";
  go.dblRplane = 5;
  go.dblWorkSurface = -1;
  go.dblDepth = 7;
  go.dblXYfinish = 0.25;
  go.dblZfinish = 0.5;
  go.nOffset = 1;
  go.nDirection = 2;
  go.dblLeadinDist = 3;
  go.dblLeadinWidth = 4;
  go.dblLeadinRad = 6;
  go.dblLeadoutDist = 8;
  go.dblLeadoutWidth = 9;
  go.dblLeadoutRad = 11;
  go.nApproach = 2;
  go.nRunoff = 3;
  go.dblCutDepth = 1.5;
  go.nStartSpan = 2;
  go.nEndSpan = 4;
  go.dblStartPos = 0.3;
  go.dblStartDist = 12;
  go.dblEndPos = 0.7;
  go.dblEndDist = 13;
  go.bFinishCut = TRUE;
  go.bFinishReverse = TRUE;
  go.bFinishIgnoreCutdepth = TRUE;
  go.nPeck = 9;
  // The one value here that is not passed on; its row expects 0 in the operation.
  go.dblTaperAngle = 33;

  // Some pairs are easy to mix up: bMachineOut arrives as the centre-out flag, bIgnoreCutdepth as
  // the ignore-flute flag, nZoption as the profile mode, and bFinishIgnoreCutdepth as the
  // full-depth finish.
  COmbrixOleAreaClear clear;
  clear.strContourName = "P";
  clear.strIslandName = "I1,I2";
  clear.dblWorkSurface = -2;
  clear.dblDepth = 8;
  clear.dblRplane = 4;
  clear.dblXYfinish = 0.2;
  clear.dblZfinish = 0.1;
  clear.dblRampAngle = 15;
  clear.dblTaperAngle = 5;
  clear.dblSpiralRadius = 3;
  clear.dblSpiralPitch = 1.25;
  clear.dblCutAngle = 45;
  clear.dblCutDepth = 2;
  clear.nSwathe = 55;
  clear.bRetract = FALSE;
  clear.bMachineOut = TRUE;
  clear.bInitialGoround = TRUE;
  clear.bRoll = FALSE;
  clear.bIgnoreCutdepth = TRUE;
  clear.bFinishOnly = TRUE;
  clear.bUse3Axis = FALSE;
  clear.bFinishCut = TRUE;
  clear.bFinishReverse = TRUE;
  clear.bFinishIgnoreCutdepth = FALSE;
  clear.nAclearStyle = 2;
  clear.nRampStyle = 4;
  clear.nZoption = 2;
  // Climb milling is a flag in the plug-in's object but a number in the operation: FALSE becomes
  // cut direction 0.
  clear.bClimbMill = FALSE;

  COmbrixOleEngrave engrave;
  engrave.dRplane = 3;
  engrave.dZsurf = -0.5;
  engrave.dDepth = 0.2;
  engrave.nCharset = 238;
  engrave.nJustify = 12;
  engrave.nOffset = 4;
  engrave.bUseContour = TRUE;
  engrave.bVertical = TRUE;
  engrave.bUseTTF = FALSE;
  engrave.bEngraveInsideGlyph = TRUE;
  engrave.bAreaClearGlyph = TRUE;
  engrave.bTraverseAtRplane = FALSE;
  // Arrives as the on-arc flag, beside the arc diameter and start angle set further down.
  engrave.bUsePCD = TRUE;
  engrave.bItalic = TRUE;
  engrave.bMirror = TRUE;
  engrave.dXposition = 10;
  engrave.dYposition = 20;
  engrave.dDiameter = 50;
  engrave.dStartAngle = 90;
  engrave.dTextHeight = 6;
  engrave.dTextWidth = 4;
  engrave.dAngle = 30;
  // Letters outside ASCII must come through unchanged, as the comparison at the end checks.
  engrave.strText = "Żółć";
  engrave.strFont = "simplex";
  engrave.strContourName = "C";

  // The order fixes which cast below finds which operation.
  for (CCmdTarget* object : std::initializer_list<CCmdTarget*>{&go, &clear, &engrave})
    ASSERT_EQ(macro.RouteCommand(object->GetIDispatch(false)), 0);
  ASSERT_EQ(macro.m_commandList.GetCount(), 3);
  POSITION pos = macro.m_commandList.GetHeadPosition();
  auto* g = dynamic_cast<CNC_Goround*>(macro.m_commandList.GetNext(pos));
  auto* a = dynamic_cast<CNC_AreaClear*>(macro.m_commandList.GetNext(pos));
  auto* e = dynamic_cast<CNC_EngraveEx*>(macro.m_commandList.GetNext(pos));
  // Has to stand before the table, which reads through all three pointers as soon as it is built.
  ASSERT_TRUE(g && a && e);

  struct Row {
    const char* member;
    // Flags and numbers are widened to double so that one table serves for all. Small whole
    // numbers convert exactly.
    double got, want;
  };
  const Row rows[] = {
      {"goround feed plane", g->m_dFeedPlane, 5},         {"goround surface", g->m_dWorkSurface, -1},
      {"goround depth", g->m_dDepth, 7},                  {"goround XY finish", g->m_dFinishXY, 0.25},
      {"goround Z finish", g->m_dFinishZ, 0.5},           {"goround side", double(g->m_nSide), 1},
      {"goround direction", double(g->m_nDirection), 2},  {"lead-in distance", g->m_dLeadInDist, 3},
      {"lead-in width", g->m_dLeadInWidth, 4},            {"lead-in radius", g->m_dLeadInRadius, 6},
      {"lead-out distance", g->m_dLeadOutDist, 8},        {"lead-out width", g->m_dLeadOutWidth, 9},
      {"lead-out radius", g->m_dLeadOutRadius, 11},       {"lead-in type", double(g->m_nLeadInType), 2},
      {"lead-out type", double(g->m_nLeadOutType), 3},    {"goround cut depth", g->m_dCutDepth, 1.5},
      {"start span", double(g->m_nStartSpan), 2},         {"end span", double(g->m_nEndSpan), 4},
      {"start position", g->m_dStartPos, 0.3},            {"start distance", g->m_dStartDist, 12},
      {"end position", g->m_dEndPos, 0.7},                {"end distance", g->m_dEndDist, 13},
      {"finish passes", double(g->m_bFinishPasses), 1},   {"finish reverse", double(g->m_bFinishReverse), 1},
      {"finish full depth", double(g->m_bFinishFullDepth), 1},
      {"goround taper (not used)", g->m_dTaperAngle, 0},
      {"clear feed plane", a->m_dFeedPlane, 4},           {"clear surface", a->m_dWorkSurface, -2},
      {"clear depth", a->m_dDepth, 8},                    {"clear XY finish", a->m_dFinishXY, 0.2},
      {"clear Z finish", a->m_dFinishZ, 0.1},             {"ramp angle", a->m_dRampAngle, 15},
      {"clear taper", a->m_dTaperAngle, 5},               {"helix radius", a->m_dHelixRadius, 3},
      {"helix pitch", a->m_dHelixPitch, 1.25},            {"clear angle", a->m_dClearAngle, 45},
      {"clear cut depth", a->m_dCutDepth, 2},             {"swathe", double(a->m_nSwathe), 55},
      {"retract", double(a->m_bRetract), 0},              {"centre out", double(a->m_bCentreOut), 1},
      {"initial goround", double(a->m_bInitialGoround), 1}, {"roll corners", double(a->m_bRollCorners), 0},
      {"ignore flute", double(a->m_bIgnoreFlute), 1},     {"finish only", double(a->m_bFinishOnly), 1},
      {"3-axis finish", double(a->m_b3AxisFinish), 0},    {"clear finish passes", double(a->m_bFinishPasses), 1},
      {"clear finish reverse", double(a->m_bFinishReverse), 1},
      {"clear finish full depth", double(a->m_bFinishFullDepth), 0},
      {"style", double(a->m_nStyle), 2},                  {"ramp mode", double(a->m_nRampMode), 4},
      {"profile mode", double(a->m_nProfileMode), 2},     {"cut direction", double(a->m_nCutDirection), 0},
      {"engrave feed plane", e->m_dFeedChangePlane, 3},   {"engrave surface", e->m_dWorkSurface, -0.5},
      {"engrave depth", e->m_dDepth, 0.2},                {"character set", double(e->m_nCharSet), 238},
      {"justify", double(e->m_nJustify), 12},             {"engrave side", double(e->m_nSide), 4},
      {"on contour", double(e->m_bOnContour), 1},         {"vertical", double(e->m_bVertical), 1},
      {"TrueType", double(e->m_bTrueType), 0},            {"inside outline", double(e->m_bInsideOutline), 1},
      {"area clear each", double(e->m_bAreaClearEach), 1},
      {"traverse at feed plane", double(e->m_bTraverseAtFeedPlane), 0},
      {"on arc", double(e->m_bOnArc), 1},                 {"italic", double(e->m_bItalic), 1},
      {"mirror", double(e->m_bMirror), 1},                {"X", e->m_dX, 10},
      {"Y", e->m_dY, 20},                                 {"arc diameter", e->m_dArcDiameter, 50},
      {"start angle", e->m_dStartAngle, 90},              {"height", e->m_dHeight, 6},
      {"width", e->m_dWidth, 4},                          {"angle", e->m_dAngle, 30},
  };
  // An exact comparison is right even for values such as 0.2, since they are only copied and not
  // calculated.
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.member;
  EXPECT_EQ(g->m_strContour, "G");
  EXPECT_EQ(a->m_strContour, "P");
  EXPECT_EQ(a->m_strIslands, "I1,I2");
  EXPECT_EQ(e->m_strText, "Żółć");
  EXPECT_EQ(e->m_strFont, "simplex");
  EXPECT_EQ(e->m_strContour, "C");
}

// Names are "<kind>_<n>" for n from 0 to 998; once all are taken a fresh
// identifier text serves.
TEST_F(MacroTest, UniqueNamesByKindThenAnIdentifier) {
  CNC_Macro macro("RimwayFree.dll");
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  callback.m_pDoc = &doc;
  // Member 13 of the callback returns a free name. Kinds 0 and 2 share the prefix "Kontur" and so
  // the same numbering.
  auto unique = [&](SHORT kind) { return Call(callback, 13, {kind}).GetStringRef(); };
  EXPECT_EQ(unique(0), "Kontur_0");
  EXPECT_EQ(unique(2), "Kontur_0");
  EXPECT_EQ(unique(1), "Szyk_0");
  EXPECT_EQ(unique(4), "Profil_0");
  EXPECT_EQ(unique(8), "Siatka_0");
  EXPECT_EQ(unique(3), "UnknownType");
  // Takes all 999 numbers, from Kontur_0 to Kontur_998. After the first one the next free name is
  // Kontur_1.
  for (int n = 0; n < 999; ++n) {
    auto* contour = new CGeometry;
    contour->m_strName = CString::Formatted("Kontur_%d", n);
    contour->m_nType = CGeometry::kContour;
    doc.m_GeometryList.AddTail(contour);
    if (n == 0) {
      EXPECT_EQ(unique(2), "Kontur_1");
    }
  }
  // The contours use up only their own prefix; "Profil_0" is still free.
  EXPECT_EQ(unique(4), "Profil_0");
  // Two calls in a row, neither name being used: the texts must still differ, and the first must
  // parse as a class identifier.
  const CString first = unique(0), second = unique(0);
  CLSID id;
  EXPECT_TRUE(CLSIDFromString(first.GetString(), id)) << first.GetString();
  EXPECT_NE(first, second);
}

TEST_F(MacroTest, GoroundEndSpanIsClampedToTheContour) {
  COmbrixOleSpanData spans;
  spans.MoveToEx(0, 0);
  // Twelve lines from one starting point make twelve spans, with Y going 5, 0, 5 and so on.
  for (int i = 1; i <= 12; ++i) spans.LineToEx(i, (i % 2) * 5.0);
  ASSERT_TRUE(doc.BuildGeometry(C3dPoint(0, 0, 0), spans.GetIDispatch(false), "K1", 0.0, -2.0, 2));
  CNC_Macro macro("RimwayFree.dll");
  macro.m_pDoc = &doc;
  COmbrixOleGoround go;
  // Written in lower case although the contour is "K1", so the lookup ignores case.
  go.strContourName = "k1";
  // Beyond the last span. The start falls back to 1, not to 12, and the end span, left at its
  // default, comes back as 12.
  go.nStartSpan = 20;
  ASSERT_EQ(macro.RouteCommand(go.GetIDispatch(false)), 0);
  // The corrected numbers are written back to the plug-in's own object, not only into the
  // operation.
  EXPECT_EQ(go.nEndSpan, 12);
  EXPECT_EQ(go.nStartSpan, 1);
  auto* op = dynamic_cast<CNC_Goround*>(macro.m_commandList.GetHead());
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->m_nEndSpan, 12);
}

TEST_F(MacroTest, MiscellaneousRecordsThroughTheHandleTable) {
  CNC_Macro macro("SundryTurn.dll");
  macro.m_pDoc = &doc;
  doc.m_MachineTool.SetSpindleAndFeed(1500.0, 1, 3000.0, 0, 200.0, 100.0, 1, 0.0);
  // The first two numbers are the record's code and its length. The tests accept code 1010 with 24
  // and code 1000 with 6.
  MiscCommandRecord query{1010, 24, -1, 0, 0.0, 0.0};
  MiscCommandRecord coolant{1000, 6, 1, 0, 0.0, 0.0};
  // Code 1000 with the length that belongs to code 1010: refused, although the other fields match
  // the coolant record.
  MiscCommandRecord badLength{1000, 24, 1, 0, 0.0, 0.0};
  COmbrixOleMiscCommand command;
  auto route = [&](MiscCommandRecord& record) {
    // The record travels as a handle number in a LONG, not as an address. The handle lives until
    // the lambda returns, so it is valid during RouteCommand and gone before the next record.
    CScopedHandle handle(&record, sizeof record, kMiscCommandRecordKind);
    Put(command, 1, COleVariant(static_cast<LONG>(handle.Get())));
    return macro.RouteCommand(command.GetIDispatch(false));
  };
  EXPECT_EQ(route(query), 0);
  // With -1 the record is a question: the spindle speed set above comes back in it, and no
  // operation is appended.
  EXPECT_EQ(query.second, 1500.0);
  EXPECT_EQ(query.value, 1);
  EXPECT_EQ(macro.m_commandList.GetCount(), 0);
  EXPECT_EQ(route(coolant), 0);
  EXPECT_EQ(route(badLength), 1);
  // Only the coolant record was added; the query and the wrong length left no operation.
  EXPECT_EQ(macro.m_commandList.GetCount(), 1);
  // The spindle code that type 1 answered is refused once the machine is of type 2.
  doc.m_MachineTool.SetMachineType(2);
  MiscCommandRecord spindle{1010, 24, 1, 0, 0.0, 800.0};
  EXPECT_EQ(route(spindle), 1);
}

TEST_F(MacroTest, SavedCommandReplaysWithoutItsModule) {
  // Loading creates the operations from the class names in the archive, so the classes must be
  // registered first.
  RegisterMacroClasses();
  CRuntimeClass::Register(RUNTIME_CLASS(CNC_Slot));
  CNC_Macro macro("Kerfline1.dll");
  ASSERT_EQ(EditWith(macro, 0, TRUE), 1);
  // Adds a text and a geometry record to what the plug-in stored, so that the round trip covers
  // these kinds of data too.
  macro.SetString(5, "tekst");
  macro.AddGeometryRecord("Kontur_0", 2);
  CMemFile file;
  {
    // The block ends the archive, which writes out its buffer, before the file is rewound for
    // reading.
    CArchive ar(&file, CArchive::store);
    macro.Serialize(ar);
  }
  file.SeekToBegin();
  CNC_Macro loaded;
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.m_strFileName, "Kerfline1.dll");
  EXPECT_EQ(loaded.m_strDescription, "Rowek prosty");
  EXPECT_EQ(loaded.m_nDataVersion, 3);
  // The execute flag was set when the macro was saved but is off after loading, which keeps the
  // replay away from the module.
  EXPECT_FALSE(loaded.m_bExecute);
  EXPECT_TRUE(loaded.m_bPrivateGeometry);
  CString text;
  ASSERT_TRUE(loaded.GetString(5, text));
  EXPECT_EQ(text, "tekst");
  double real = 0;
  ASSERT_TRUE(loaded.GetReal(1, real));
  // The test never writes index 1; the plug-in did so during the edit.
  EXPECT_EQ(real, 2.5);
  ASSERT_EQ(loaded.m_commandList.GetCount(), 2);

  // The edited one calls the module's Execute; the loaded one never does,
  // and both replay their operations between the two remarks.
  for (CNC_Macro* m : {&macro, &loaded}) {
    // Empties the records of the previous run, so the first and last remarks belong to this one.
    DeleteClList(doc.m_MachineTool.clList);
    // A global switch, turned on for the replay and off again at the end of the test so that later
    // tests do not inherit it.
    g_ClOutputOn = 1;
    m->Execute(&doc);
    std::vector<CString> remarks;
    for (CCLdata* record : doc.m_MachineTool.clList)
      if (auto* remark = dynamic_cast<CCL_Remark*>(record)) remarks.push_back(remark->m_strText);
    ASSERT_GE(remarks.size(), 2u);
    EXPECT_EQ(remarks.front(), "Rowek prosty");
    EXPECT_EQ(remarks.back(), "Rowek prosty : Ends");
  }
  // The plug-in counts its Execute calls in parameter 98. The edited macro has 1; in the loaded
  // one the index does not exist at all, so no call ever reached a module.
  long calls = 0;
  EXPECT_TRUE(macro.GetInt(98, calls));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(loaded.GetInt(98, calls));
  DeleteClList(doc.m_MachineTool.clList);
  g_ClOutputOn = 0;
}

TEST_F(MacroTest, ExplodeHandsTheOperationsToTheDocument) {
  CNC_Macro empty("Kerfline1.dll");
  // Without operations there is nothing to hand over: the call reports FALSE and the program stays
  // empty.
  EXPECT_FALSE(empty.ExplodeIntoProgram(&doc));
  EXPECT_EQ(doc.m_ProgramList.GetCount(), 0);

  CNC_Macro macro("Kerfline1.dll");
  ASSERT_EQ(EditWith(macro, 0, TRUE), 1);
  // Clone returns an object the caller must delete. It is taken before the explode, which empties
  // the original.
  std::unique_ptr<CNC_Data> copy(macro.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<CNC_Macro*>(copy.get())->m_commandList.GetCount(), 2);
  ASSERT_TRUE(macro.ExplodeIntoProgram(&doc));
  EXPECT_EQ(doc.m_ProgramList.GetCount(), 2);
  // The operations are moved and not copied, so the macro's list is empty afterwards and only the
  // document's program holds them.
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
  EXPECT_TRUE(macro.m_aParameters.empty());
}

TEST_F(MacroTest, PrivateContourOutlivesCopiesAndGoesWithTheOperation) {
  CNC_Macro macro("RimwayFree.dll");
  macro.m_pDoc = &doc;
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  callback.m_pDoc = &doc;
  COmbrixOlePoint origin;
  COmbrixOleSpanData spans;
  spans.MoveToEx(0, 0);
  spans.LineToEx(10, 0);
  spans.LineToEx(10, 10);
  // The same name twice: both calls succeed, but the macro keeps one geometry record and not two.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Call(callback, 9, {origin.GetIDispatch(false), spans.GetIDispatch(false), CString("K9"), 0.0, -3.0})
                  .GetShort(),
              0);
  ASSERT_EQ(macro.m_aGeometries.size(), 1u);
  EXPECT_TRUE(macro.m_bPrivateGeometry);
  // The first argument must be a point. Span data in its place gives 1001.
  EXPECT_EQ(Call(callback, 9, {spans.GetIDispatch(false), spans.GetIDispatch(false), CString("K8"), 0.0, 0.0})
                .GetShort(),
            1001);

  // Deleting a copy must not take the private contour along, because the original still refers to
  // it.
  delete macro.Clone();
  ASSERT_NE(doc.FindGeometry("K9", 2), nullptr);
  // Only this explicit call removes the contour from the document.
  macro.DeleteGeometryFrom(doc);
  EXPECT_EQ(doc.FindGeometry("K9", 2), nullptr);
}

TEST_F(MacroTest, SpanEnumerationGivesBezierInTwoHalves) {
  COmbrixOleSpanData spans;
  spans.MoveToEx(0, 0);
  spans.LineToEx(10, 0);
  ASSERT_TRUE(doc.BuildGeometry(C3dPoint(0, 0, 0), spans.GetIDispatch(false), "S", 0.0, -1.0, 2));
  CGeometry* contour = doc.FindGeometry("S", 2);
  // Direction, start, centre and end: both ends lie 10 from (10, 10). It starts where the line
  // stops, so the contour is continuous.
  contour->AddTail(new C3dArc(2, C3dPoint(10, 0, 0), C3dPoint(10, 10, 0), C3dPoint(20, 10, 0)));
  contour->AddTail(new C3dBezier(C3dPoint(20, 10, 0), C3dPoint(20, 15, 0), C3dPoint(15, 20, 0),
                                                  C3dPoint(10, 20, 0)));
  CNC_Macro macro("RimwayFree.dll");
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  callback.m_pDoc = &doc;
  // Member 23 starts the enumeration and returns the number of spans. It is 3 here, for line, arc
  // and Bezier curve, though four rows will follow.
  ASSERT_EQ(Call(callback, 23, {CString("s"), SHORT{2}}).GetShort(), 3);
  std::vector<std::string> seen;
  for (;;) {
    // Set anew in every round, so values from the row before cannot pass for new ones.
    SHORT type = -1, dir = -1;
    double v[6] = {};
    // The arguments are references that the call fills in: the type, three X and Y pairs, and the
    // direction.
    std::vector<COleVariant> args{COleVariant::ByRef(&type), COleVariant::ByRef(&v[0]), COleVariant::ByRef(&v[1]),
                                  COleVariant::ByRef(&v[2]), COleVariant::ByRef(&v[3]), COleVariant::ByRef(&v[4]),
                                  COleVariant::ByRef(&v[5]), COleVariant::ByRef(&dir)};
    COleVariant more;
    ASSERT_EQ(callback.Invoke(24, DISPATCH_METHOD, args, &more, nullptr), S_OK);
    // A zero result means that the spans are used up; the values of that call are not recorded.
    if (!more.GetLong()) break;
    char text[96];
    std::snprintf(text, sizeof text, "%d %g,%g %g,%g %g,%g %d", type, v[0], v[1], v[2], v[3], v[4], v[5], dir);
    seen.push_back(text);
  }
  // A Bezier curve has four points but a row holds three, so it takes two rows: start and both
  // control points, then 0,0, the second control point again and the end. A reader has to join the
  // two rows of type 4.
  const std::vector<std::string> expected = {
      "1 0,0 0,0 10,0 0", "2 10,0 10,10 20,10 2", "4 20,10 20,15 15,20 0", "4 0,0 15,20 10,20 0"};
  EXPECT_EQ(seen, expected);
  // An unknown contour gives a count of 0, not an error.
  EXPECT_EQ(Call(callback, 23, {CString("none"), SHORT{2}}).GetShort(), 0);
}

}  // namespace
