// Step-and-repeat and subroutines, run through a program run.
#include <functional>

#include "OperationsFixture.h"
#include "wedm/operations/RepeatOperations.h"
#include "wedm/operations/TextOperations.h"

namespace wedm {

namespace {

// Builds small programs in a document, runs them with RunWireProgram and compares the CL records
// as text. The helpers allocate operations that are mostly handed to the document's Add, which
// returns the pointer so that a test can set further fields. A pattern is a Grid start, the
// stretch to repeat and a CNC_RepeatOp(false) that closes it. Tests with several cases use a new
// document for each one, clear the CL list first, and point the view at that document and back
// again.
CNC_Ppfun* Fn(int number, double value = 0.0) {
  auto* op = new CNC_Ppfun;
  op->m_nFunction[0] = number;
  op->m_dValue[0] = value;
  return op;
}

CNC_Remark* Text(const char* text) {
  auto* op = new CNC_Remark;
  op->m_strText = text;
  return op;
}

// Steps, angles and flags keep the constructor's values, so a test that looks at positions sets
// them afterwards.
CNC_RepeatOp* Grid(int c1, int c2, int c3 = 1) {
  auto* op = new CNC_RepeatOp(true);
  op->m_nFirstCount = c1;
  op->m_nSecondCount = c2;
  op->m_nArcCount = c3;
  return op;
}

CNC_Subroutine* Sub(int kind, const char* name, int number = 0) {
  auto* op = new CNC_Subroutine;
  op->m_nKind = kind;
  op->m_strName = name;
  op->m_nNumber = number;
  // This is the "x2" in the expected CALL lines and the "Repeat 2 times" in the texts.
  op->m_nRepeats = 2;
  return op;
}

// The lines that start with the prefix.
Lines Only(const Lines& lines, const std::string& prefix) {
  // rfind from position 0 can match at the start of a line and nowhere else, so operations listed
  // inside a SUB line are not picked up. The order of the lines is kept.
  Lines out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

TEST_F(OperationsTest, RepeatRunsTheStretchOncePerCopyWithTheSecondDirectionOutermost) {
  // Two by three by one gives six copies of the single function, while the text behind the end
  // marker is executed once.
  doc.Add(Grid(2, 3, 1));
  doc.Add(Fn(1));
  doc.Add(new CNC_RepeatOp(false));
  doc.Add(Text("after"));
  testing::RunWireProgram(doc, &view);
  // The first number of a REPEAT line is the kind: 1 opens the pattern with its three counts, 3
  // starts a copy with its indexes from 0, and 2 closes it. The first index changes fastest.
  EXPECT_EQ(Records(false), (Lines{"REPEAT 1 2 3 1 0",
                                 "REPEAT 3 0 0 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 3 1 0 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 3 0 1 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 3 1 1 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 3 0 2 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 3 1 2 0 0", "XFORM 0.000,0.000 0.000,0.000 0.000,0.000 0.0000", "PPFUN 1 0",
                                 "REPEAT 2 0 0 0 0", "PPRINT after"}));
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(OperationsTest, RepeatPlacesEachCopyOnTheGrid) {
  struct Case {
    const char* name;
    double angle;
    Lines moves;
  } cases[] = {
      {"rectangular", 0.0,
       {"RAPID 100.000,0.000", "RAPID 110.000,0.000", "RAPID 100.000,20.000", "RAPID 110.000,20.000"}},
      {"turned by 30 degrees",
       30.0,
       {"RAPID 100.000,0.000", "RAPID 108.660,5.000", "RAPID 90.000,17.321", "RAPID 98.660,22.321"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.ClearClList();
    testing::CProgramRunDocument run;
    view.document = &run;
    // Lies away from the four copies. The run ends with a rapid back to this point, which is taken
    // off the list below.
    run.startPoint = C3dPoint(-50, -50, 0);
    CNC_RepeatOp* grid = run.Add(Grid(2, 2));
    // Shifted so that no copy lands where the Goto's own point is: a Goto
    // compares its untransformed point with the wire's position.
    grid->m_nFlags |= CNC_RepeatOp::kShift;
    grid->m_shift = C3dPoint(100, 0, 0);
    grid->m_dFirstStep = 10;
    grid->m_dSecondStep = 20;
    // At 30 degrees the first step of 10 becomes (8.660, 5.000) and the second of 20 becomes
    // (-10.000, 17.321). The last copy adds both to the shift: 100 + 8.660 - 10 = 98.660 and 5 +
    // 17.321 = 22.321. The shift itself is not turned.
    grid->m_dDirectionAngle = c.angle;
    run.Add(new CNC_Goto(C3dPoint(0, 0, 0), 1));
    run.Add(new CNC_RepeatOp(false));
    testing::RunWireProgram(run, &view);
    Lines moves;
    // Cuts the line at its last blank, which drops the UV pair and leaves the XY position.
    for (const std::string& l : Only(Records(), "RAPID")) moves.push_back(l.substr(0, l.rfind(' ')));
    // An ASSERT, because pop_back on an empty list would be undefined.
    ASSERT_EQ(moves.size(), 5u);
    moves.pop_back();  // the way back to the start point
    EXPECT_EQ(moves, c.moves);
    // run ends with this pass of the loop, so the view must not keep pointing at it.
    view.document = &doc;
  }
}

TEST_F(OperationsTest, ArcCopiesKeepTheirOrientationUnlessEachCopyTurns) {
  struct Case {
    bool turnEach;
    const char* second;  // where the copy at -90 degrees goes
  } cases[] = {{false, "RAPID 60.000,150.000"}, {true, "RAPID 150.000,40.000"}};
  // The shift takes the Goto point (10, 0) to (10, 100) for the first copy. Turning that about
  // (50, 0) by -90 degrees gives (150, 40), the second position when each copy turns. Otherwise
  // the copy is just displaced: the origin turned about the centre lands on (50, 50), and adding
  // that to (10, 100) gives (60, 150).
  for (const Case& c : cases) {
    m.ClearClList();
    testing::CProgramRunDocument run;
    view.document = &run;
    CNC_RepeatOp* arc = run.Add(Grid(1, 1, 2));
    arc->m_nFlags |= CNC_RepeatOp::kShift;
    arc->m_shift = C3dPoint(0, 100, 0);
    arc->m_dArcStep = -90;
    arc->m_arcCentre = C3dPoint(50, 0, 0);
    if (c.turnEach) arc->m_nFlags |= CNC_RepeatOp::kRotateEachCopy;
    run.Add(new CNC_Goto(C3dPoint(10, 0, 0), 1));
    run.Add(new CNC_RepeatOp(false));
    testing::RunWireProgram(run, &view);
    const Lines lines = Records();
    // A negative arc step: direction 1 in every pattern record.
    EXPECT_EQ(Only(lines, "REPEAT"), (Lines{"REPEAT 1 1 1 2 1", "REPEAT 3 0 0 0 1", "REPEAT 3 0 0 1 1", "REPEAT 2 0 0 0 0"}));
    // Index 1 is the second copy. Its record carries the centre and the angle in radians, -90
    // degrees being -1.5708, and is the same whether or not the copies turn.
    EXPECT_EQ(Only(lines, "XFORM")[1], "XFORM 0.000,0.000 0.000,0.000 50.000,0.000 -1.5708");
    const Lines moves = Only(lines, "RAPID");
    // Two copies and the way back to the start point.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].substr(0, moves[0].rfind(' ')), "RAPID 10.000,100.000");
    EXPECT_EQ(moves[1].substr(0, moves[1].rfind(' ')), c.second);
    view.document = &doc;
  }
}

TEST_F(OperationsTest, RepeatNumbersTheOperationsOfEveryCopy) {
  doc.Add(Text("a"));
  CNC_RepeatOp* arc = doc.Add(Grid(2, 1, 2));
  arc->m_dArcStep = 45;
  doc.Add(Text("b"));
  doc.Add(new CNC_RepeatOp(false));
  // After 1 and 2 the four copies read 2 3, 3 4, 2 3 and 3 4. The count goes on over a pair of arc
  // copies and falls back for the next first-direction copy, so the arc copies run inside the
  // first direction.
  testing::RunWireProgram(doc, &view);
  // The count restarts at each first-direction copy, not between arc copies.
  EXPECT_EQ(Only(Records(false, true), "OPNUM"),
            (Lines{"OPNUM 1", "OPNUM 2", "OPNUM 2", "OPNUM 3", "OPNUM 3", "OPNUM 4", "OPNUM 2", "OPNUM 3", "OPNUM 3",
                   "OPNUM 4", "OPNUM 5", "OPNUM 2"}));
}

TEST_F(OperationsTest, RepeatEdgeCases) {
  struct Case {
    const char* name;
    std::function<void(testing::CProgramRunDocument&)> build;
    Lines expected;
    // 0 stands for a run that ends without a message and without an abort.
    UINT message;
  } cases[] = {
      {"counts below 1 run one copy",
       [](auto& d) {
         // Each of the counts 0, -3 and 0 is raised to 1, which shows in the opening record as
         // well.
         d.Add(Grid(0, -3, 0));
         d.Add(Fn(1));
         d.Add(new CNC_RepeatOp(false));
       },
       {"REPEAT 1 1 1 1 0", "REPEAT 3 0 0 0 0", "PPFUN 1 0", "REPEAT 2 0 0 0 0"},
       0},
      {"no end marker: the last operation closes the pattern unexecuted",
       [](auto& d) {
         // Fn(2) stands where the end marker should be and is missing from both copies.
         d.Add(Grid(2, 1));
         d.Add(Fn(1));
         d.Add(Fn(2));
       },
       {"REPEAT 1 2 1 1 0", "REPEAT 3 0 0 0 0", "PPFUN 1 0", "REPEAT 3 1 0 0 0", "PPFUN 1 0", "REPEAT 2 0 0 0 0"},
       0},
      {"a start as the last operation does nothing",
       [](auto& d) {
         d.Add(Fn(1));
         // With nothing behind the start there is no stretch to repeat, so not even an opening
         // record is written.
         d.Add(Grid(2, 1));
       },
       {"PPFUN 1 0"},
       0},
      {"an end marker reached first",
       [](auto& d) {
         // The run stops at the marker, so the function behind it leaves no record.
         d.Add(new CNC_RepeatOp(false));
         d.Add(Fn(1));
       },
       {},
       WEDM_MSG_REPEAT_END_FIRST},
      {"two starts",
       [](auto& d) {
         // The second start is found before the first copy runs: neither an opening record nor
         // Fn(1) appears.
         d.Add(Grid(2, 1));
         d.Add(Fn(1));
         d.Add(Grid(2, 1));
         d.Add(new CNC_RepeatOp(false));
       },
       {},
       WEDM_MSG_REPEAT_TWO_STARTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages and the CL list belong to the fixture and are shared by the cases, so both are
    // emptied before each run.
    ui.Clear();
    m.ClearClList();
    testing::CProgramRunDocument run;
    view.document = &run;
    c.build(run);
    testing::RunWireProgram(run, &view);
    Lines lines = Records();
    // These cases are about which copies run and in what order; the placement records would just
    // lengthen the lists.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("XFORM", 0) == 0; });
    EXPECT_EQ(lines, c.expected);
    EXPECT_EQ(g_AbortFlag, c.message != 0);
    if (c.message) {
      ASSERT_EQ(ui.Ids(), std::vector<UINT>{c.message});
    } else {
      EXPECT_TRUE(ui.Calls().empty());
    }
    view.document = &doc;
  }
  ui.Clear();
  testing::CProgramRunDocument run;
  view.document = &run;
  // A lone end marker gives the same message; here its wording is compared exactly, double blanks
  // included.
  run.Add(new CNC_RepeatOp(false));
  testing::RunWireProgram(run, &view);
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].text,
            "Rellic has found a \"Repeat End\" operation before  a \"Repeat Start\"\n"
            "The repeat operation should have the \"Start sequence\" button checked.");
  view.document = &doc;
}

TEST_F(OperationsTest, AnAbortInsideAPatternStopsTheCopiesAndStillEndsThePattern) {
  // Eighteen copies are asked for and the failure comes in the first. Fn(1) appears once and Fn(2)
  // not at all, yet the closing record is still written.
  doc.Add(Grid(3, 3, 2));
  doc.Add(Fn(1));
  doc.Add(Sub(CNC_Subroutine::kStart, ""));  // fails: no name
  doc.Add(Fn(2));
  doc.Add(new CNC_RepeatOp(false));
  testing::RunWireProgram(doc, &view);
  Lines lines = Records();
  std::erase_if(lines, [](const std::string& l) { return l.rfind("XFORM", 0) == 0; });
  EXPECT_EQ(lines, (Lines{"REPEAT 1 3 3 2 0", "REPEAT 3 0 0 0 0", "PPFUN 1 0", "REPEAT 2 0 0 0 0"}));
  EXPECT_EQ(ui.Ids(), std::vector<UINT>{WEDM_MSG_SUB_NO_NAME});
  EXPECT_TRUE(g_AbortFlag);
  // The copy placement must be taken back on an abort too, or later moves would still be displaced
  // by it.
  EXPECT_FALSE(RepeatCopyTransform().HasEffect());
}

TEST_F(OperationsTest, RepeatFlagsAreRebuiltOnEdit) {
  CUserHost host;
  CScopedNcEditHost scoped(host);
  struct Case {
    std::function<void(CRepeatSheetFields&)> set;
    int32_t flags;
  } cases[] = {
      {[](auto& f) { f.startMarker = 0; }, 0x1},
      {[](auto&) {}, 0x9},
      {[](auto& f) { f.mirrorX = true; }, 0x1B},
      {[](auto& f) { f.mirrorX = f.mirrorY = true; }, 0x3B},
      {[](auto& f) { f.scale = true; }, 0x9},  // factor 1: no scaling
      {[](auto& f) { f.scale = true, f.scaleFactor = 2; }, 0x49},
      {[](auto& f) { f.rotate = true, f.rotateEachCopy = true; }, 0x8D},
      {[](auto& f) { f.shift = true; }, 0x109},
  };
  // The expected values add up from single switches: 0x1 is there in each case and a start marker
  // adds 0x8, giving 0x9. On top of that, mirror X adds 0x12, mirror Y a further 0x20, scaling
  // 0x40, turning with each copy turned 0x84, and a shift 0x100.
  for (const Case& c : cases) {
    CNC_RepeatOp op;
    op.m_nFlags = 0x1FF;  // nothing of it survives
    host.user = [&](CNcDialogFields& f) {
      auto& sheet = dynamic_cast<CRepeatSheetFields&>(f);
      // Puts the switches into a known state first, so that c.set has to name just what its case
      // changes.
      sheet.startMarker = 1;
      sheet.mirrorX = sheet.mirrorY = sheet.scale = sheet.rotate = sheet.rotateEachCopy = sheet.shift = false;
      sheet.scaleFactor = 1.0;
      c.set(sheet);
      return NC_DIALOG_OK;
    };
    int pickMode = 5, prompt = 5;
    EXPECT_EQ(op.Edit(&doc, pickMode, prompt, false), NC_DIALOG_OK);
    EXPECT_EQ(op.m_nFlags, c.flags);
    EXPECT_EQ(pickMode, 0);
  }
}

TEST_F(OperationsTest, SubroutineFailuresStopTheRun) {
  struct Case {
    const char* name;
    std::function<void(testing::CProgramRunDocument&)> build;
    UINT message;
    // Null where the wording is not compared, just the message number.
    const char* text;
  } cases[] = {
      {"empty name", [](auto& d) { d.Add(Sub(CNC_Subroutine::kCall, "")); }, WEDM_MSG_SUB_NO_NAME, nullptr},
      {"nested definition",
       [](auto& d) {
         d.Add(Sub(CNC_Subroutine::kStart, "OUTER"));
         // The second name differs from the first, so the message can be seen to put the new one
         // first and the open one second.
         d.Add(Sub(CNC_Subroutine::kStart, "inner"));
       },
       WEDM_MSG_SUB_NESTED,
       "Subroutine \"inner\"  cannot be opened because \"OUTER\" is already  open.\nYou cannot nest subroutine "
       "definitions."},
      {"end with none open", [](auto& d) { d.Add(Sub(CNC_Subroutine::kEnd, "S")); }, WEDM_MSG_SUB_NONE_OPEN,
       nullptr},
      {"call of an undefined name", [](auto& d) { d.Add(Sub(CNC_Subroutine::kCall, "Nowhere")); },
       WEDM_MSG_SUB_UNDEFINED, "Subroutine \"Nowhere\" has not been defined"},
      {"call of the open definition",
       [](auto& d) {
         d.Add(Sub(CNC_Subroutine::kStart, "Loop"));
         // Written in other case than the open definition, yet reported as calling itself and not
         // as undefined: names are matched without regard to case.
         d.Add(Sub(CNC_Subroutine::kCall, "LOOP"));
       },
       WEDM_MSG_SUB_CALLS_ITSELF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    m.ClearClList();
    testing::CProgramRunDocument run;
    view.document = &run;
    c.build(run);
    // Stands behind the failing operation; its absence from the records shows that the run stopped
    // there.
    run.Add(Fn(1));
    testing::RunWireProgram(run, &view);
    EXPECT_TRUE(g_AbortFlag);
    ASSERT_EQ(ui.Ids(), std::vector<UINT>{c.message});
    if (c.text) {
      EXPECT_EQ(ui.Calls()[0].text, c.text);
    }
    EXPECT_TRUE(Only(Records(), "PPFUN").empty());
    view.document = &doc;
  }
}

TEST_F(OperationsTest, SubroutineDefinitionAndACallBeforeIt) {
  // The call comes first and spells the name in lower case, so it has to find its definition
  // further on in the program and ignore case.
  doc.Add(Sub(CNC_Subroutine::kCall, "s1"));
  doc.Add(Sub(CNC_Subroutine::kStart, "S1", 7));
  doc.Add(Text("body"));
  doc.Add(Sub(CNC_Subroutine::kEnd, "S1", 7));
  testing::RunWireProgram(doc, &view);
  EXPECT_FALSE(g_AbortFlag);
  // The six arguments go out as functions 144 to 149 ahead of the call, here with their value 0.
  // The CALL line keeps the name as the call spells it but has the number 7 of the definition.
  EXPECT_EQ(Records(), (Lines{"PPFUN 144 0", "PPFUN 145 0", "PPFUN 146 0", "PPFUN 147 0", "PPFUN 148 0",
                            "PPFUN 149 0", "CALL s1 7 x2", "SUB S1 7 { PPRINT body; SUBEND S1; }"}));
  // The call was made with number 0, so running it has stored the definition's number in the
  // operation itself.
  EXPECT_EQ(dynamic_cast<CNC_Subroutine*>(doc.operations.GetHead())->m_nNumber, 7);
  EXPECT_EQ(doc.subroutineState, 0);
}

TEST_F(OperationsTest, ACallWithADatumShiftRestoresTheOrigin) {
  doc.Add(new CNC_Origin(C3dPoint(5, 5, 0), 53));
  CNC_Subroutine* call = doc.Add(Sub(CNC_Subroutine::kCall, "S"));
  call->m_nGoTo = 1;
  // With the shift on, the call first moves to its position and then sets a temporary origin there
  // with register -1, before the arguments are written.
  call->m_nDatumShift = 1;
  call->m_position = C3dPoint(10, 0, 0);
  // Different values for each argument, 1 to 6, tie each one to its function: 144 gets 1 and 149
  // gets 6.
  for (int i = 0; i < CNC_Subroutine::kArguments; ++i) call->m_dArguments[i] = i + 1;
  doc.Add(Sub(CNC_Subroutine::kStart, "S", 3));
  doc.Add(Sub(CNC_Subroutine::kEnd, "S", 3));
  testing::RunWireProgram(doc, &view);
  Lines lines = Records();
  // Keeps the part up to the call. A shorter list would be filled with empty lines and fail the
  // comparison.
  lines.resize(10);
  EXPECT_EQ(lines, (Lines{"ORIGIN 5,5 53", "RAPID 10.000,0.000 10.000,0.000", "ORIGIN 10,0 -1", "PPFUN 144 1",
                          "PPFUN 145 2", "PPFUN 146 3", "PPFUN 147 4", "PPFUN 148 5", "PPFUN 149 6", "CALL S 3 x2"}));
  // The line right after the call: the earlier origin is back with its own point and register, so
  // what follows the call is not affected by the shift.
  EXPECT_EQ(Records()[10], "ORIGIN 5,5 53");
  EXPECT_EQ(m.m_nOriginRegister, 53);

  // The position goes through the current copy's placement.
  m.ClearClList();
  call->m_nDatumShift = 0;
  // The position (10, 0) moved by (1, 2) gives (11, 2) for both guides. The datum shift is off, so
  // the move is the first record.
  RepeatCopyTransform().Translate(1, 2);
  call->Execute(&view);
  EXPECT_EQ(Records()[0], "RAPID 11.000,2.000 11.000,2.000");
}

TEST_F(OperationsTest, SubroutineTextsAndEdit) {
  struct Case {
    int kind;
    const char* text;
  } cases[] = {
      {CNC_Subroutine::kStart, "Start Subroutine \"Pin\" definition"},
      {CNC_Subroutine::kEnd, "End Subroutine \"Pin\" definition"},
      {CNC_Subroutine::kCall, "Call Subroutine \"Pin\", Repeat 2 times"},
      {9, ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CNC_Subroutine> op(Sub(c.kind, "Pin"));
    // The old text tells a cleared string from an untouched one: for the unknown kind 9 the
    // parameters are emptied while the description is left alone.
    CString parameters = "old", description = "old";
    op->GetOpParameters(parameters);
    op->GetOpDescription(description);
    EXPECT_EQ(parameters, c.text);
    EXPECT_EQ(description, c.kind == 9 ? "old" : c.text);
  }

  CUserHost host;
  CScopedNcEditHost scoped(host);
  CNC_Subroutine op;
  host.user = [](CNcDialogFields& f) {
    auto& sheet = dynamic_cast<CSubroutineSheetFields&>(f);
    sheet.kind = CNC_Subroutine::kCall;
    sheet.name = "typed";
    // A call takes the name chosen from the defined subroutines, so the one typed into the other
    // field must be ignored.
    sheet.calledName = "Chosen";
    sheet.arguments[5] = 6;
    return NC_DIALOG_OK;
  };
  int pickMode = 1, prompt = 1;
  EXPECT_EQ(op.Edit(&doc, pickMode, prompt, true), NC_DIALOG_OK);
  EXPECT_EQ(op.m_strName, "Chosen");
  EXPECT_EQ(op.m_nKind, CNC_Subroutine::kCall);
  EXPECT_EQ(op.m_dArguments[5], 6.0);
  EXPECT_EQ(pickMode, 0);
}

}  // namespace wedm
