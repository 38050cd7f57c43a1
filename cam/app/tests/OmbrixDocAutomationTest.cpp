// The document's automation members called by dispatch id, as plug-ins and
// other programs call them, and scripts run against documents through the
// script control: the walk over geometries and spans (one for the whole
// program), the file members, tools, units and math, the run protocol and
// its error report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "OleTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "camapp/ScriptControl.h"
#include "core/CFile.h"
#include "core/Folders.h"
#include "ncops/NcToolOps.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "script/ScriptEngine.h"

using namespace oletest;

namespace {

// The ids count up from kOpenFile = 1 in declaration order, so kGetNextSpan is 7 and kUnits is 45.
// A name inserted or moved in the middle shifts every id after it, and the calls below would then
// reach other members.
enum : DISPID {
  kOpenFile = 1, kCloseFile, kEnumContours, kGetNextContour, kGetFirstContour, kGetFirstSpan, kGetNextSpan,
  kIsProfile, kGetNCprogramName, kCreateContour, kCreateContourEx, kCreateProfile, kCreateProfileEx,
  kCreatePattern, kCreatePatternEx, kSelectMill, kSelectTurn, kDefineTool, kEnumSpans, kEditGeometryDefinition,
  kGetSetupData, kSetSetupData, kGetSetupExtra, kSetSetupExtra, kGetSetupPartno, kSetSetupPartno,
  kGetSetupTailstockDwg, kSetSetupTailstockDwg, kGetApplicationDataFolder, kRedraw, kGetPreviewString,
  kGetPreviewBitmap, kShowWindow, kSaveFile, kSaveFileAs, kHyp, kPyt, kDsin, kDcos, kDtan, kDasin, kDacos, kDatan,
  kPower, kUnits,
};

// Spans are put straight into m_Spans in the order given, which is the order the walk reports them
// in. They arrive as raw pointers, as does the geometry, and this helper deletes none of them; the
// returned pointer is for tests that want to look at the geometry later.
CGeometry* AddGeometry(COmbrixDoc& doc, const char* name, int kind, std::vector<C3dBase*> spans) {
  auto* g = new CGeometry;
  g->m_strName = name;
  g->m_nType = kind;
  for (C3dBase* span : spans) g->m_Spans.AddTail(span);
  doc.AddGeometry(g);
  return g;
}

class DocAutomationTest : public apptest::AppFixture {
 protected:
  // The shell is a program-wide setting, so the one in force before is kept in previousShell and
  // put back by the destructor. That happens before the members are destroyed, so doc goes while
  // the previous shell is installed again.
  DocAutomationTest() : previousShell(SetOmbrixShell(&shell)) {
    RegisterOmbrixAutomationClasses();
    doc.SetTitle("part.cnc");
  }
  ~DocAutomationTest() override { SetOmbrixShell(previousShell); }

  // One GetNextSpan record: "type dir x1 y1 x2 y2 x3 y3", or "end".
  std::string NextSpan(COmbrixDoc& target) {
    // The outputs start at -1, so a value the member leaves unwritten shows up as -1 in the
    // record.
    SHORT type = -1, dir = -1;
    double v[6] = {-1, -1, -1, -1, -1, -1};
    std::vector<COleVariant> args{COleVariant::ByRef(&type), COleVariant::ByRef(&dir)};
    // The loop variable has to be a reference: ByRef takes an address, and a copy would leave v
    // unchanged after the call.
    for (double& d : v) args.push_back(COleVariant::ByRef(&d));
    COleVariant result;
    // The end of the walk is no failure of the call. Invoke still gives S_OK, and the boolean
    // result tells whether a record was filled in.
    EXPECT_EQ(target.Invoke(kGetNextSpan, DISPATCH_METHOD, args, &result, nullptr), S_OK);
    if (!result.GetBool()) return "end";
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %g %g %g %g %g %g", type, dir, v[0], v[1], v[2], v[3], v[4], v[5]);
    return text;
  }

  // The shell is declared before previousShell because members are constructed in this order and
  // the initialiser of previousShell installs it.
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

// ---------------------------------------------------------------------------
// The walk

TEST_F(DocAutomationTest, SpanWalkGivesEachKindAndBezierInTwoRecords) {
  // Expected records by kind: the line has type 1 with zeros as its middle pair, the arc type 2
  // with its centre there, and the point type 0 with its place in all three pairs. The Bézier does
  // not fit into three pairs, so its first type 4 record holds the start and both control points,
  // and its second holds 0 0, the second control point again and the end.
  AddGeometry(doc, "Outer", CGeometry::kContour,
              {new C3dLine(C3dPoint(0, 0), C3dPoint(10, 0)),
               new C3dArc(quadrel::kArcCW, C3dPoint(10, 0), C3dPoint(10, 5), C3dPoint(10, 10)),
               new C3dBezier(C3dPoint(10, 10), C3dPoint(8, 12), C3dPoint(2, 12), C3dPoint(0, 10)),
               new C3dPoint(0, 10)});
  // The name matches without regard to case. The count is of spans, not of records: 4 here, though
  // the walk gives five records.
  EXPECT_EQ(Describe(Call(doc, kEnumSpans, {COleVariant("outer"), Short(2)})), "I2 4");
  std::vector<std::string> records;
  // Seven calls are two more than there are records, which shows that a finished walk keeps
  // answering with the end and does not start over.
  for (int i = 0; i < 7; ++i) records.push_back(NextSpan(doc));
  EXPECT_EQ(records, (std::vector<std::string>{"1 0 0 0 0 0 10 0", "2 1 10 0 10 5 10 10", "4 0 10 10 8 12 2 12",
                                               "4 0 0 0 2 12 0 10", "0 0 0 10 0 10 0 10", "end", "end"}));
  // GetFirstSpan without a current geometry (the walk ended) has nothing.
  EXPECT_EQ(Describe(Call(doc, kGetFirstSpan)), "BOOL 0");
  // A name of another kind is not found.
  EXPECT_EQ(Describe(Call(doc, kEnumSpans, {COleVariant("Outer"), Short(4)})), "I2 0");
  // The failed EnumSpans leaves no walk to go on with, although the document does hold a geometry
  // of that name.
  EXPECT_EQ(NextSpan(doc), "end");
}

TEST_F(DocAutomationTest, ContourWalkIsOneForTheWholeProgram) {
  COmbrixDoc other;
  AddGeometry(doc, "A", CGeometry::kContour, {new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0))});
  AddGeometry(doc, "B", CGeometry::kProfile, {new C3dLine(C3dPoint(0, 0), C3dPoint(2, 0))});
  // Started on the empty document, the walk has nothing to give, even though doc already holds two
  // geometries.
  EXPECT_EQ(Describe(Call(other, kEnumContours)), "I2 0");
  EXPECT_EQ(Describe(Call(other, kGetFirstContour)), "BOOL 0");
  EXPECT_EQ(Describe(Call(other, kGetNextContour)), "BOOL 0");

  // Contours and profiles are counted together: A is a contour, B a profile.
  EXPECT_EQ(Describe(Call(doc, kEnumContours)), "I2 2");
  EXPECT_EQ(Describe(Call(doc, kGetFirstContour)), "BOOL 1");
  // The walk begun on one document goes on through the other's calls.
  EXPECT_EQ(Describe(Call(other, kGetNextContour)), "BOOL 1");
  // GetFirstContour only sets the walk to its beginning. The GetNextContour after it gives A, the
  // next one B, and the third reports the end, so a caller that skips the first GetNextContour has
  // no current geometry yet.
  EXPECT_EQ(Describe(Call(other, kIsProfile)), "BOOL 0");
  // Spans follow the same pattern: GetFirstSpan goes to the start, and the GetNextSpan after it
  // delivers the first span of A.
  EXPECT_EQ(Describe(Call(other, kGetFirstSpan)), "BOOL 1");
  EXPECT_EQ(NextSpan(other), "1 0 0 0 0 0 1 0");
  EXPECT_EQ(Describe(Call(doc, kGetNextContour)), "BOOL 1");
  EXPECT_EQ(Describe(Call(other, kIsProfile)), "BOOL 1");
  EXPECT_EQ(Describe(Call(doc, kGetNextContour)), "BOOL 0");
  // The last geometry was a profile, but with the walk over there is no current one, so the answer
  // is FALSE.
  EXPECT_EQ(Describe(Call(doc, kIsProfile)), "BOOL 0");
}

TEST_F(DocAutomationTest, WalkForgetsADocumentThatGoes) {
  {
    COmbrixDoc gone;
    AddGeometry(gone, "A", CGeometry::kContour, {new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0))});
    // The walk is left open on a geometry of a document that is destroyed at the closing brace.
    // Since the walk is shared by the program, it would otherwise keep pointing into freed spans
    // when another document carries on with it.
    Call(gone, kEnumSpans, {COleVariant("A"), Short(2)});
  }
  EXPECT_EQ(NextSpan(doc), "end");
  EXPECT_EQ(Describe(Call(doc, kGetNextContour)), "BOOL 0");
}

// ---------------------------------------------------------------------------
// Files

TEST_F(DocAutomationTest, FileMembersAddTheExtensionAndKeepThePathName) {
  // The path has no extension. SaveFileAs and OpenFile are both called with it as it is, and both
  // have to arrive at first.cnc.
  const CString base = folders::JoinPath(folder.GetPath(), "first");
  // No file yet: SaveFile sets 1105.
  EXPECT_EQ(Describe(Call(doc, kSaveFile)), "BOOL 0");
  EXPECT_EQ(doc.m_nAutomationError, 1105);
  // An empty name is refused as well.
  EXPECT_EQ(Describe(Call(doc, kSaveFileAs, {COleVariant("")})), "BOOL 0");

  AddGeometry(doc, "A", CGeometry::kContour, {new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0))});
  EXPECT_EQ(Describe(Call(doc, kSaveFileAs, {COleVariant(base)})), "BOOL 1");
  EXPECT_EQ(folders::PathKind((base + ".cnc").GetString()), 3);
  // Saving under a name through automation does not make that file the document's own: the path
  // name stays empty.
  EXPECT_TRUE(doc.GetPathName().IsEmpty());

  COmbrixDoc reader;
  // This geometry is a marker. Had the failed open emptied the document first, the count below
  // would be 0.
  AddGeometry(reader, "Kept", CGeometry::kProfile, {});
  // A missing file leaves the document as it was.
  EXPECT_EQ(Describe(Call(reader, kOpenFile, {COleVariant(base + "-missing")})), "BOOL 0");
  ASSERT_EQ(reader.GetGeometryCount(), 1);
  EXPECT_EQ(reader.GetGeometryAt(0)->m_strName, CString("Kept"));
  EXPECT_EQ(Describe(Call(reader, kOpenFile, {COleVariant(base)})), "BOOL 1");
  // A successful open replaces the content and does not add to it: one geometry, now A instead of
  // Kept.
  ASSERT_EQ(reader.GetGeometryCount(), 1);
  EXPECT_EQ(reader.GetGeometryAt(0)->m_strName, CString("A"));

  // The name is set directly here and comes back through the by-reference argument; the member's
  // own result only says that there was one to give.
  reader.m_strNcFile = "/nc/first.nc";
  CString name;
  EXPECT_EQ(Describe(Call(reader, kGetNCprogramName, {COleVariant::ByRef(&name)})), "BOOL 1");
  EXPECT_EQ(name, CString("/nc/first.nc"));
}

// ---------------------------------------------------------------------------
// Tools, units, set-up texts, math

TEST_F(DocAutomationTest, DefineToolRemovesTheOldOneAndChoosesTheTurret) {
  COmbrixOleTool tool;
  ASSERT_EQ(tool.CreateTurn("Toczenie", 0.8, 0.0, 0.0, 95.0, 55.0, 3.0), 0);
  // Looks the definition up afresh at each call, since DefineTool replaces the entry and an
  // earlier pointer would be stale. It gives null both when the number has no definition and when
  // the entry is of another class.
  auto defined = [&](int number) -> CNC_DefineTool* {
    const POSITION pos = doc.FindToolDefinition(number);
    return pos ? dynamic_cast<CNC_DefineTool*>(doc.m_SetupList.GetAt(pos)) : nullptr;
  };
  // No machine type yet.
  EXPECT_EQ(Describe(Call(doc, kDefineTool, {Short(3), COleVariant(tool.GetIDispatch(false))})), "BOOL 1");
  // DefineTool answers the other way round from the file members: 1 means it failed and
  // m_nAutomationError holds the reason, 0 means the tool was defined.
  EXPECT_EQ(doc.m_nAutomationError, 999);

  Call(doc, kSelectTurn);
  struct Case {
    int code;
    int turret;
  };
  // The tool's turret code is translated and not copied: code 3 ends as turret 2 and code 7 as
  // turret 1.
  for (const Case c : {Case{3, 2}, Case{7, 1}}) {
    tool.m_nTurret = c.code;
    EXPECT_EQ(Describe(Call(doc, kDefineTool, {Short(3), COleVariant(tool.GetIDispatch(false))})), "BOOL 0");
    ASSERT_NE(defined(3), nullptr);
    EXPECT_EQ(defined(3)->nTurret, c.turret) << "turret code " << c.code;
    // Both rounds define tool 3, so the second has to replace the first; a plain append would give
    // 2.
    EXPECT_EQ(doc.GetSetupCount(), 1);
  }
  // Not a tool object: 1001, and the old definition is gone.
  EXPECT_EQ(Describe(Call(doc, kDefineTool, {Short(3), COleVariant(doc.GetIDispatch(false))})), "BOOL 1");
  EXPECT_EQ(doc.m_nAutomationError, 1001);
  EXPECT_EQ(defined(3), nullptr);

  // A turning tool on a milling machine: 999, the set-up list untouched.
  Call(doc, kDefineTool, {Short(4), COleVariant(tool.GetIDispatch(false))});
  Call(doc, kSelectMill);
  // Counted after SelectMill, so that whatever the change of machine does to the list does not
  // enter into the comparison. Tool 5 has no earlier definition that could be removed.
  const int before = doc.GetSetupCount();
  EXPECT_EQ(Describe(Call(doc, kDefineTool, {Short(5), COleVariant(tool.GetIDispatch(false))})), "BOOL 1");
  EXPECT_EQ(doc.m_nAutomationError, 999);
  EXPECT_EQ(doc.GetSetupCount(), before);
}

TEST_F(DocAutomationTest, MathUnitsAndTextsByPosition) {
  struct Case {
    DISPID id;
    std::vector<double> args;
    double result;
  };
  // Angles are in degrees. Pyt gives the missing side whichever way round its arguments come: 3, 5
  // and 5, 3 both give the root of 25 - 9, which is 4. Arguments outside the range of the inverse
  // functions are brought to its edge: 2 counts as 1 and gives 90, -7 counts as -1 and gives 180.
  const Case cases[] = {
      {kHyp, {3, 4}, 5},   {kPyt, {3, 5}, 4},    {kPyt, {5, 3}, 4},      {kDsin, {30}, 0.5},
      {kDcos, {60}, 0.5},  {kDtan, {45}, 1},     {kDasin, {2}, 90},      {kDacos, {-7}, 180},
      {kDatan, {1}, 45},   {kPower, {2, 10}, 1024},
  };
  for (const Case& c : cases) {
    std::vector<COleVariant> args;
    for (double a : c.args) args.emplace_back(a);
    // Compared with a tolerance because the conversion from degrees to radians rounds, so the sine
    // of 30 need not be exactly 0.5.
    EXPECT_NEAR(Call(doc, c.id, args).GetDouble(), c.result, 1e-9) << "member " << c.id;
  }
  // The rounds share one document, so each starts from the units the one before left. The word x
  // is tried while the units are 1 and must not turn them to 0; Metric then shows that capitals do
  // not matter.
  for (const auto& [text, units] : std::vector<std::pair<const char*, int>>{{"inch", 1}, {"x", 1}, {"Metric", 0}}) {
    Call(doc, kUnits, {COleVariant(text)});
    EXPECT_EQ(doc.m_nUnits, units) << text;
  }
  Call(doc, kSetSetupPartno, {COleVariant("P-17")});
  EXPECT_EQ(Describe(Call(doc, kGetSetupPartno)), "BSTR P-17");
  Call(doc, kSetSetupExtra, {COleVariant("extra")});
  EXPECT_EQ(Describe(Call(doc, kGetSetupExtra)), "BSTR extra");
  EXPECT_EQ(Describe(Call(doc, kGetApplicationDataFolder)),
            "BSTR " + std::string(COmbrixDoc::GetApplicationDataFolder().GetString()));
  Call(doc, kRedraw);
  // Redraw does no drawing itself but sends a message through the shell, which the headless shell
  // records as text.
  EXPECT_EQ(shell.m_calls.back(), CString("SendToDescendants 0x111 33229"));
  EXPECT_EQ(Describe(Call(doc, kGetSetupData, {COleVariant(static_cast<LONG>(0))})), "I2 168");

  // The preview text is the summary; a window is shown only for a view.
  CString summary;
  CString preview;
  doc.GetSummaryText(summary);
  EXPECT_EQ(Describe(Call(doc, kGetPreviewString, {COleVariant::ByRef(&preview)})), "BOOL 1");
  EXPECT_EQ(preview, summary);
  // Without a view the call must not reach the shell, so the number of recorded calls stays the
  // same.
  const size_t calls = shell.m_calls.size();
  Call(doc, kShowWindow);
  EXPECT_EQ(shell.m_calls.size(), calls);
  CView view;
  doc.AddView(&view);
  Call(doc, kShowWindow);
  EXPECT_EQ(shell.m_calls.back(), CString("ShowViewFrame"));
  // The view lives on the stack and doc outlives it, so it has to be taken out of the document
  // before the test ends.
  doc.RemoveView(&view);
}

TEST_F(DocAutomationTest, InchScriptPlacesContourAndPatternDatumsAlike) {
  doc.m_nUnits = 1;
  COmbrixOleSpanData spans;
  spans.MoveToEx(0, 0);
  spans.LineToEx(1, 0);
  for (DISPID id : {kCreateContourEx, kCreatePatternEx}) {
    // The arguments are datum x and y, the span data, the name, the work surface and the depth.
    // Both rounds use the name G, yet two geometries result, because a name is looked up together
    // with its kind.
    EXPECT_EQ(Describe(Call(doc, id, {COleVariant(1.0), COleVariant(2.0), COleVariant(spans.GetIDispatch(false)),
                                      COleVariant("G"), COleVariant(0.0), COleVariant(-1.0)})),
              "BOOL 1");
  }
  ASSERT_EQ(doc.GetGeometryCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const CGeometry* g = doc.GetGeometryAt(i);
    const C3dPoint start = g->GetHead()->GetStartPoint();
    // The spans begin at 0, 0, so the start point is the datum alone: 1 and 2 inches become 25.4
    // and 50.8 mm. A factor applied twice would give 645.16 for x.
    EXPECT_NEAR(start.x, 25.4, 1e-9);
    EXPECT_NEAR(start.y, 50.8, 1e-9);
    EXPECT_NEAR(g->m_dDepth, -25.4, 1e-9);
  }
  // A point argument that is no point object.
  EXPECT_EQ(Describe(Call(doc, kCreateProfile, {COleVariant(spans.GetIDispatch(false)),
                                                COleVariant(spans.GetIDispatch(false)), COleVariant("P")})),
            "BOOL 0");
  EXPECT_EQ(doc.m_nAutomationError, 1001);
}

// ---------------------------------------------------------------------------
// Scripts through the script control

class ScriptRunTest : public DocAutomationTest {
 protected:
  // The texts of the message boxes so far, oldest first. Nothing clears them within a test, so the
  // expected count grows with each failing run.
  std::vector<CString> Texts() const {
    std::vector<CString> out;
    for (const MessageBoxRequest& r : messageService.Calls()) out.push_back(r.text);
    return out;
  }
  // The macro export of a program: its geometry, or all of it.
  CString ExportMacro(COmbrixDoc& source, const char* name, BOOL all, const std::string& extra = {}) {
    // The extra text lands behind the exported statements and runs after them. The file is closed
    // when the function returns, before a test hands its path to RunFile.
    const CString path = folders::JoinPath(folder.GetPath(), name);
    CStdioFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    ExportVbScript(source, file, TRUE, all, all);
    file.WriteString(extra.c_str());
    return path;
  }
  CString WriteScript(const char* name, const std::string& text) {
    const CString path = folders::JoinPath(folder.GetPath(), name);
    // Opened without typeText, so that the bytes arrive as given and the line numbers in error
    // reports can be counted from the text.
    CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite);
    file.Write(text.data(), static_cast<UINT>(text.size()));
    return path;
  }
  CScriptEngine engine;
};

TEST_F(ScriptRunTest, ExportedMacroBuildsItsContourWithoutTheDocumentName) {
  COmbrixDoc source;
  AddGeometry(source, "Outer", CGeometry::kContour,
              {new C3dLine(C3dPoint(0, 0), C3dPoint(10, 0)), new C3dLine(C3dPoint(10, 0), C3dPoint(10, 5))});
  // The added statement calls a document member with no object in front of it. It works only if
  // the run makes the document's members known to the script by their bare names.
  const CString macro = ExportMacro(source, "outer.vbs", FALSE, "SetSetupPartno \"by script\"\n");

  // As in MFC, false asks for the interface without an added reference, so there is nothing to
  // release here.
  CScriptControl control(engine.GetIDispatch(false));
  EXPECT_EQ(control.RunFile(&doc, macro.GetString()), CScriptControl::kRan);
  EXPECT_TRUE(Texts().empty());
  ASSERT_EQ(doc.GetGeometryCount(), 1);
  EXPECT_EQ(doc.GetGeometryAt(0)->m_strName, CString("Outer"));
  EXPECT_EQ(doc.GetGeometryAt(0)->GetCount(), 2);
  EXPECT_EQ(doc.m_strPartNumber, CString("by script"));
  // The run ends with a reset: the document is no longer known.
  EXPECT_TRUE(engine.ProcedureNames().empty());
}

TEST_F(ScriptRunTest, ErrorsReportLineAndTheFileAndResetTheEngine) {
  // The first two lines are valid and the fault is in the third, which tells a real line number
  // from one that is merely the first.
  const CString bad = WriteScript("bad.vbs", "x = 1\ny = 2\nIf Then\n");
  CScriptControl control(engine.GetIDispatch(false));
  EXPECT_EQ(control.RunFile(&doc, bad.GetString()), CScriptControl::kScriptFailed);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].Find("Line : 3\n"), -1) << Texts()[0].GetString();
  EXPECT_EQ(Texts()[0].Find("Error : "), 0);
  // Reset: the document's members are gone from the engine, and the error
  // object was cleared.
  CScriptError error(control.GetError());
  EXPECT_EQ(error.GetNumber(), 0);

  // The whole-program macro of a milling program stops at its first call
  // that is no member of the document.
  COmbrixDoc mill;
  mill.SetMachineType(1);
  const CString unknown = ExportMacro(mill, "mill.vbs", TRUE);
  // The same control and engine run again after the failure, so this also depends on the reset
  // having left them usable.
  EXPECT_EQ(control.RunFile(&doc, unknown.GetString()), CScriptControl::kScriptFailed);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1].Find("Error : 438\n"), 0) << Texts()[1].GetString();
  EXPECT_NE(Texts()[1].Find("Description : Object doesn't support this property or method: 'Toolchange'"), -1)
      << Texts()[1].GetString();
  // A failed run is not rolled back: the macro had already set the machine type when it stopped at
  // Toolchange.
  EXPECT_EQ(doc.m_nMachineType, 1);

  const CString missing = folders::JoinPath(folder.GetPath(), "missing.vbs");
  // A script that cannot be read has a result of its own, distinct from a faulty script, but the
  // user still gets a message, and it names the file.
  EXPECT_EQ(control.RunFile(&doc, missing.GetString()), CScriptControl::kFileFailed);
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_NE(Texts()[2].Find("missing.vbs"), -1) << Texts()[2].GetString();
}

}  // namespace
