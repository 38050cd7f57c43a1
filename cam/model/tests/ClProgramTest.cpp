// Program structure records: listing lines, archive and XML round trips
// (subroutine bodies included), the subroutine placements of a definition
// posted through the recording context, and the variables, flags and macros
// of the text, function, operation-number, index and repeat records.
#include "ClToolTestSupport.h"
#include "core/Exceptions.h"
#include "model/ClProgram.h"
#include "quadrel/C3dPoint.h"

namespace {

// A subroutine whose body is a remark and its end.
std::unique_ptr<CCL_Subroutine> Subroutine(const char* name, int id) {
  // The list stores plain pointers, so the body records are made with new and no second owner is
  // kept. For "SUB1" and 7 the body is a remark reading "in SUB1", then an end record with the
  // same name and number as the subroutine itself.
  auto sub = std::make_unique<CCL_Subroutine>(name, id);
  sub->m_lstRecords.AddTail(new CCL_Remark(CString("in ") + name));
  sub->m_lstRecords.AddTail(new CCL_Subend(name, id));
  return sub;
}

// One record of each class but the subroutine, with values that survive
// single precision.
ClRecords Samples() {
  // The order matters. The listing test compares line by line, and the XML test reads the
  // operation number back by its zero-based place, 8. A record inserted ahead of it would shift
  // both.
  ClRecords r;
  r.emplace_back(new CCL_Partno("P-100"));
  r.emplace_back(new CCL_Progno(12));
  r.emplace_back(new CCL_Comment("note"));
  r.emplace_back(new CCL_Remark("rem"));
  r.emplace_back(new CCL_Describe("desc"));
  r.emplace_back(new CCL_PPFun(3, 1.5));
  r.emplace_back(new CCL_Subcall("SUB1", 7, 2));
  r.emplace_back(new CCL_Subend("SUB1", 7));
  r.emplace_back(new CCL_OperationNumber(4, 2));
  // The third argument is the mode and the fourth the direction. Here 2 lists as Incremental and 1
  // as CLW, and in XML they become ABS="2" and DIR="1", with the axis letter written as its
  // character code, 66.
  r.emplace_back(new CCL_Index(90.0, 'B', 2, 1));
  // The arguments are the entry kind, the X, Y and C counts, and the direction. This one lists as
  // 3 in X, 2 in Y, 4 in C, with direction 2 shown as ACLW.
  r.emplace_back(new CCL_RepeatOp(1, 3, 2, 4, 2));
  // Seven doubles select the affine form of the same class, in the order XDX, YDX, XDY, YDY, XC,
  // YC, angle.
  r.emplace_back(new CCL_RepeatOp(1.0, 0.0, 0.0, 1.0, 25.5, -5.0, 0.5));
  r.emplace_back(new CCL_Insert("G90"));
  return r;
}

// The records of a list as class names, nested bodies in brackets.
std::string Shape(const CCLdataList& list) {
  // Every name and bracket is followed by a blank, so the result ends in one too and expected
  // strings must keep it. A subroutine holding a remark and its end gives "CCL_Subroutine [
  // CCL_Remark CCL_Subend ] ".
  std::string text;
  for (CCLdata* record : list) {
    text += record->GetRuntimeClass()->m_lpszClassName;
    text += ' ';
    if (auto* sub = dynamic_cast<CCL_Subroutine*>(record)) text += "[ " + Shape(sub->m_lstRecords) + "] ";
  }
  return text;
}

TEST_F(ClFamilyTest, ProgramListingLines) {
  ClRecords r = Samples();
  r.push_back(Subroutine("SUB1", 7));
  // These records exercise the fallback texts. Five zeros list as "No Repeat defined", while the
  // one-argument form given the same 0 lists as "End Repeat", because that constructor sets the
  // end entry. Entry 3 prints its zero counts as 1, and the unlisted entry 9 still yields a line,
  // an empty one.
  r.emplace_back(new CCL_RepeatOp(0, 0, 0, 0, 0));
  r.emplace_back(new CCL_RepeatOp(0));
  r.emplace_back(new CCL_RepeatOp(3, 0, 0, 0, 1));
  r.emplace_back(new CCL_RepeatOp(9, 0, 0, 0, 1));
  // Mode and direction 0 match no known value, so both are listed as "Unknown" and no default is
  // assumed.
  r.emplace_back(new CCL_Index(1.5, 'A', 0, 0));
  EXPECT_EQ(Listing(r),
            (std::vector<std::string>{
                "    PARTNO : P-100",
                "    PROGNO : 12",
                "   COMMENT : note",
                "    REMARK : rem",
                "  DESCRIBE : desc",
                "     PPFUN : Func 3 =     1.5000",
                "      WORK : SUB1",
                "       END : SUB1",
                "     OPNUM : 4, EXPANSION = 2",
                "     INDEX : Axis = \"B\" Angle = \"90.0000\" CLW Incremental",
                "    REPEAT : 3 in X, 2 in Y, 4 in C At ACLW direction",
                "    REPEAT : Affine data XDX:1.0000 YDX:0.0000 XDY:0.0000 YDY:1.0000 XC:25.5000 YC:-5.0000 "
                "Angle:0.5000",
                "    PPRINT : G90",
                "SUBROUTINE : SUB1",
                "    REPEAT : No Repeat defined",
                "    REPEAT : End Repeat",
                "    REPEAT : Copy No. X 1, Y 1, C 1 At CLW direction",
                "",
                "     INDEX : Axis = \"A\" Angle = \"1.5000\" Unknown Unknown",
            }));
  // The affine translation is a length; the angle is not.
  g_ListLengthFactor = 0.5;
  ClRecords affine;
  affine.emplace_back(new CCL_RepeatOp(2.0, 0.0, 0.0, 2.0, 10.0, 4.0, 3.0));
  EXPECT_EQ(Listing(affine), std::vector<std::string>{"    REPEAT : Affine data XDX:1.0000 YDX:0.0000 XDY:0.0000 "
                                                      "YDY:1.0000 XC:5.0000 YC:2.0000 Angle:3.0000"});
}

TEST_F(ClFamilyTest, ProgramArchiveRoundTrip) {
  ExpectArchiveRoundTrip(Samples());
  // END: the number before the name.
  const std::vector<BYTE> end = StoreRecord(*std::make_unique<CCL_Subend>("AB", 7));
  // The four 16-bit words of the record base fill bytes 0 to 7, so the number starts at byte 8 and
  // is stored as a little-endian 32-bit integer: 7 becomes 7, 0, 0, 0.
  EXPECT_EQ(std::vector<BYTE>(end.begin() + 8, end.begin() + 12), (std::vector<BYTE>{7, 0, 0, 0}));
  // OPNUM keeps how it was made.
  auto made = LoadRecord(RUNTIME_CLASS(CCL_OperationNumber), StoreRecord(*std::make_unique<CCL_OperationNumber>()));
  // A default-made record has 0 here and one made from values has 1. The archive must carry the
  // difference, since loading starts from an empty record that knows nothing of how the first was
  // built.
  EXPECT_EQ(static_cast<CCL_OperationNumber&>(*made).m_nBuiltFromValues, 0);

  // A subroutine archives its whole body, nested subroutines included.
  auto outer = Subroutine("OUTER", 1);
  // release() hands the inner subroutine to the outer list, which keeps the pointer. Adding it at
  // the head puts it before the outer remark, and that is the order the shape below expects.
  outer->m_lstRecords.AddHead(Subroutine("INNER", 2).release());
  auto loaded = LoadRecord(RUNTIME_CLASS(CCL_Subroutine), StoreRecord(*outer));
  EXPECT_TRUE(loaded->IsSameRecord(*outer));
  const auto& copy = static_cast<CCL_Subroutine&>(*loaded);
  EXPECT_EQ(Shape(copy.m_lstRecords), "CCL_Subroutine [ CCL_Remark CCL_Subend ] CCL_Remark CCL_Subend ");
}

// Subroutines nest no deeper in an archive than the machine tool nests
// record lists; a deeper archive is refused, not followed down the stack.
TEST_F(ClFamilyTest, SubroutineNestingInAnArchiveIsBounded) {
  // Builds a chain in which each subroutine holds the next one. Depth 1 is the top record alone,
  // so the loop starts at 1 and adds depth - 1 more. The unique_ptr holds just the top; the rest
  // are reached through the lists.
  auto nest = [](int depth) {
    auto top = std::make_unique<CCL_Subroutine>("S", 1);
    CCL_Subroutine* inner = top.get();
    for (int i = 1; i < depth; ++i) {
      auto* next = new CCL_Subroutine("S", i + 1);
      inner->m_lstRecords.AddTail(next);
      inner = next;
    }
    return top;
  };
  // The limit is inclusive: a chain of exactly kMaxListDepth loads, and one more level raises
  // CArchiveException. The full depth is then loaded again after the throw, because a depth count
  // left raised by the exception would make that chain look too deep.
  EXPECT_NO_THROW(LoadRecord(RUNTIME_CLASS(CCL_Subroutine), StoreRecord(*nest(CXmlExchange::kMaxListDepth))));
  EXPECT_THROW(LoadRecord(RUNTIME_CLASS(CCL_Subroutine), StoreRecord(*nest(CXmlExchange::kMaxListDepth + 1))),
               CArchiveException);
  // The refusal leaves nothing behind for the next load.
  EXPECT_NO_THROW(LoadRecord(RUNTIME_CLASS(CCL_Subroutine), StoreRecord(*nest(CXmlExchange::kMaxListDepth))));
}

TEST_F(ClFamilyTest, ProgramXmlRoundTrip) {
  ExpectXmlRoundTrip(Samples());
  // The OPNUM element holds OP and CMD and nothing about how the record was made, so the 1 has to
  // be set while the element is read.
  EXPECT_EQ(Read<CCL_OperationNumber>(8).m_nBuiltFromValues, 1);

  const std::string text = WriteXmlText(Samples());
  // Each entry is searched as a substring, so attribute order, number format and the closing " />"
  // are all part of what is checked. Whole numbers appear without decimals, as in DIST="90".
  for (const char* element : {
           "<PARTNO TXT=\"P-100\" />",
           "<PROGNO N=\"12\" />",
           "<PPFUN ID=\"3\" VALUE=\"1.5\" />",
           "<WORK ID=\"7\" NAME=\"SUB1\" REPEAT=\"2\" />",
           "<END ID=\"7\" NAME=\"SUB1\" />",
           "<OPNUM OP=\"4\" CMD=\"2\" />",
           "<INDEX ABS=\"2\" DIR=\"1\" AXIS=\"66\" DIST=\"90\" />",
           "<REPEAT XX=\"0\" YX=\"0\" XY=\"0\" YY=\"0\" XC=\"0\" YC=\"0\" DA=\"0\" NX=\"3\" NY=\"2\" NC=\"4\" DIR=\"2\" "
           "EN=\"1\" />",
           // Named by its keyword, so that the print line comes back.
           "<PPRINT TXT=\"G90\" />",
       })
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
  // "INSERT" is no keyword.
  ASSERT_EQ(ReadXmlText(R"(<T><ClData><PPRINT TXT="G91"/><INSERT TXT="x"/><COMMENT/></ClData></T>)"), 2);
  // Three elements yield two records, since the unknown INSERT is skipped without leaving a gap:
  // PPRINT becomes record 0 and COMMENT record 1. The COMMENT has no TXT attribute, so its text
  // falls back to "<Unknown>".
  EXPECT_EQ(Read<CCL_Insert>(0).m_strText, CString("G91"));
  EXPECT_EQ(Read<CCL_Comment>(1).m_strText, CString("<Unknown>"));
}

TEST_F(ClFamilyTest, SubroutineXmlCarriesItsBody) {
  ClRecords r;
  r.push_back(Subroutine("OUTER", 1));
  static_cast<CCL_Subroutine&>(*r[0]).m_lstRecords.AddHead(Subroutine("INNER", 2).release());
  r.emplace_back(new CCL_Subcall("OUTER", 1, 1));
  const std::string text = WriteXmlText(r);
  EXPECT_NE(text.find("<SUBROUTINE ID=\"1\" NAME=\"OUTER\">"), std::string::npos) << text;
  // The count covers the top level only. The text describes seven records, but five of them sit
  // inside OUTER, so the list holds the subroutine and its call.
  ASSERT_EQ(ReadXmlText(text), 2);
  EXPECT_EQ(Shape(exchange.m_RecordList),
            "CCL_Subroutine [ CCL_Subroutine [ CCL_Remark CCL_Subend ] CCL_Remark CCL_Subend ] CCL_Subcall ");
  // Reading a body raises the depth and leaving it must lower it again. A remainder here would eat
  // into the nesting allowed to whatever the same exchange reads next.
  EXPECT_EQ(exchange.GetDepth(), 0);
  EXPECT_TRUE(Read<CCL_Subroutine>(0).IsSameRecord(*r[0]));
  EXPECT_TRUE(messages.Calls().empty());
}

// How a subroutine and its call reach the output under each placement of
// the loaded definition, and with no definition at all.
TEST_F(ClFamilyTest, SubroutinePlacements) {
  // The two expected sequences differ in where the body goes. In line, its macros simply precede
  // WORK. With a file of its own, the same macros are enclosed by SUBFILE and RESUME, so WORK is
  // back in the main output.
  const std::vector<std::string> inLine = {"MACRO SUBROUTINE", "MACRO REMARK", "MACRO END", "MACRO WORK"};
  const std::vector<std::string> ownFile = {"SUBFILE SUB1 7", "MACRO SUBROUTINE", "MACRO REMARK", "MACRO END",
                                            "RESUME", "MACRO WORK"};
  struct Case {
    const char* what;
    bool definition;
    int placement;
    std::vector<std::string> output;
  };
  // Placements 0 and 7 behave like 1, and 2 and 3 give the same sequence as each other at this
  // level. Without a definition no macro runs at all, although the listing and the table entry are
  // still made.
  const Case cases[] = {
      {"no definition", false, 0, {}},
      {"default placement keeps the body in line", true, 0, inLine},
      {"in place", true, 1, inLine},
      {"before the program", true, 2, ownFile},
      {"after the program", true, 3, ownFile},
      {"unknown placement", true, 7, inLine},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.m_bDefinitionLoaded = c.definition;
    post.m_nSubroutinePlacement = c.placement;
    // Starting from 3 tells a restored flag from one that is merely reset: code that cleared INSUB
    // to 0 after the body would fail the check at the end of the loop.
    post.SetPostFlag(PPF_INSUB, 3);
    Subroutine("SUB1", 7)->PostProcess(post);
    CCL_Subcall("SUB1", 7, 2).PostProcess(post);
    std::vector<std::string> output;
    // The event log also holds listing lines and the table entry, so these are filtered out first.
    // rfind with position 0 is a prefix test; the plain "SUBROUTINE SUB1 7" entry does not start
    // with MACRO and is dropped.
    for (const std::string& e : post.m_events)
      if (e.rfind("MACRO", 0) == 0 || e.rfind("SUBFILE", 0) == 0 || e == "RESUME") output.push_back(e);
    EXPECT_EQ(output, c.output) << c.what;
    // Entered in the table and listed in every case; INSUB back where it was.
    EXPECT_EQ(post.m_events[0], "LIST SUBROUTINE : SUB1") << c.what;
    EXPECT_EQ(post.m_events[1], "SUBROUTINE SUB1 7") << c.what;
    EXPECT_EQ(post.m_listing.back(), "      WORK : SUB1") << c.what;
    EXPECT_EQ(post.GetPostFlag(PPF_INSUB), 3) << c.what;
    EXPECT_EQ(post.GetPostVariable(PPV_SUBID), 7.0) << c.what;
  }
}

TEST_F(ClFamilyTest, SubroutineBlocksAndNesting) {
  // A call before its subroutine finds no table entry.
  CCL_Subcall("OUTER", 1, 3).PostProcess(pp);
  // -1 stands for a block that is not known, which keeps a missing entry apart from a real block
  // number. The repeat count comes from the call itself and is set regardless.
  EXPECT_EQ(pp.GetPostVariable(PPV_SUBBLOCK), -1.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_ENDBLOCK), -1.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_REPEATS), 3.0);

  auto outer = Subroutine("OUTER", 1);
  outer->m_lstRecords.AddHead(Subroutine("INNER", 2).release());
  // The block variable is a double, but the table keeps whole numbers: 40.9 is stored as 40, cut
  // off and not rounded to 41.
  pp.SetPostVariable(PPV_BLOCK, 40.9);
  // Drops the WORK macro of the early call, so the indices into m_macros below start at the outer
  // SUBROUTINE: 2 and 3 are the inner remark and end, 4 the outer remark.
  pp.ClearRecord();
  outer->PostProcess(pp);
  // Depth-first: the inner body at depth 2, the outer one at depth 1.
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"SUBROUTINE", "SUBROUTINE", "REMARK", "END", "REMARK",
                                                       "END"}));
  EXPECT_EQ(pp.m_macros[2].flags[PPF_INSUB], 2);
  EXPECT_EQ(pp.m_macros[4].flags[PPF_INSUB], 1);
  // The end of a body runs before its end block is stored.
  EXPECT_EQ(pp.m_macros[3].variables[PPV_SUBBLOCK], 40.0);
  EXPECT_EQ(pp.m_macros[3].variables[PPV_ENDBLOCK], -1.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_INSUB), 0);
  // The same call now finds both blocks, because posting the subroutine has filled its table
  // entry.
  CCL_Subcall("OUTER", 1, 1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_SUBBLOCK), 40.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_ENDBLOCK), 40.0);
  EXPECT_EQ(pp.GetSubroutineEndBlock(2), 40);
  // A block number out of range is held at the end of the range.
  pp.SetPostVariable(PPV_BLOCK, 1e300);
  // Converting 1e300 straight to int is undefined in C++, so the value must be limited before the
  // cast. The result is the largest int, 2147483647.
  CCL_Subroutine("BIG", 9).PostProcess(pp);
  EXPECT_EQ(pp.GetSubroutineStartBlock(9), 2147483647);
}

TEST_F(ClFamilyTest, TextRecordsSetTheTextsAndChooseTheirMacros) {
  CCL_Partno("P-100").PostProcess(pp);
  EXPECT_EQ(pp.m_strText, CString("P-100"));
  EXPECT_EQ(pp.m_strRunTexts[CLTEXT_PARTNUMBER], CString("P-100"));
  CCL_Describe("D10").PostProcess(pp);
  CCL_Remark("R").PostProcess(pp);
  EXPECT_EQ(pp.m_strText, CString("R"));
  // With no print macro defined the record runs INSERT. Once "pprint" is in the set the same class
  // runs PPRINT instead. The set holds names in lower case, while the recorded macros are in upper
  // case.
  CCL_Insert("G90").PostProcess(pp);
  pp.m_definedMacros.insert("pprint");
  CCL_Insert("G91").PostProcess(pp);
  // Zeroed so that a comment record that registered itself as the last posted one would show. It
  // must also leave the current text at "G91" and run no macro; its one effect is the listing
  // line.
  g_LastPostRecordType = 0;
  CCL_Comment("only listed").PostProcess(pp);
  EXPECT_EQ(g_LastPostRecordType, 0);
  EXPECT_EQ(pp.m_strText, CString("G91"));
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"PARTNO", "DESCRIBE", "REMARK", "INSERT", "PPRINT"}));
  EXPECT_EQ(pp.m_listing.back(), "   COMMENT : only listed");
  CCL_Progno(12).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_PROGNO), 12.0);
}

TEST_F(ClFamilyTest, FunctionAndOperationNumbersSetOnlyTheirOwn) {
  pp.SetPosition(C3dPoint(4, 5, 6));
  // The function number goes to PPFUN and the value to PPVAL, and a number in the user range is
  // also stored in the variable of that number, here USR15. The two calls further down are outside
  // the range: they change PPVAL but must not write a USR variable.
  CCL_PPFun(15, 2.5).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_PPFUN), 15.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_PPVAL), 2.5);
  EXPECT_EQ(pp.GetPostVariable(PPV_USR15), 2.5);
  CCL_PPFun(CCL_PPFun::kFirstCallParameter, 7.0).PostProcess(pp);
  CCL_PPFun(-1, 8.0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_USR15), 2.5);
  EXPECT_EQ(pp.GetPostVariable(PPV_USR0), 0.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_PPVAL), 8.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_OLDX), 0.0);  // no saved position
  EXPECT_EQ(g_LastPostRecordType, CLT_PPFun);

  // Operation numbers posted ahead of a move count the expansion on.
  pp.SetPostFlag(PPF_OPNUM, 4);
  pp.SetPostFlag(PPF_EXPANSION, 1);
  // The switch decides whether the call does anything. While it is on, expansion 1 becomes 2 and
  // an OPNUM macro runs. The second call, with it off, changes nothing, so the total stays at four
  // macros: three PPFUN and one OPNUM.
  g_OpNumberRecords = 1;
  PostOperationNumber(pp);
  g_OpNumberRecords = 0;
  PostOperationNumber(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_EXPANSION), 2);
  EXPECT_EQ(pp.m_listing.back(), "     OPNUM : 4, EXPANSION = 2");
  EXPECT_EQ(pp.MacroNames().back(), "OPNUM");
  EXPECT_EQ(pp.MacroNames().size(), 4u);
  EXPECT_EQ(pp.GetPostVariable(PPV_OLDX), 0.0);
}

TEST_F(ClFamilyTest, IndexTurnsItsAxis) {
  pp.SetPostVariable(PPV_B, 30.0);
  // Mode 2 adds to the axis value, so 30 + 15 gives 45, and direction 2 does not turn the sum into
  // a subtraction. The next record uses mode 1, which replaces the value and leaves 15.
  CCL_Index(15.0, 'B', 2, 2).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_B), 45.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_AXIS), 'B');
  EXPECT_EQ(pp.GetPostFlag(PPF_AXISDIR), 2);
  EXPECT_EQ(pp.GetPostFlag(PPF_ABSOLUTE), 2);
  CCL_Index(15.0, 'B', 1, 1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_B), 15.0);
  CCL_Index(10.0, 'A', 1, 1).PostProcess(pp);
  CCL_Index(20.0, 'C', 2, 1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_A), 10.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_C), 20.0);
  // Another axis sets the flags only.
  CCL_Index(99.0, 'X', 1, 1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_AXIS), 'X');
  EXPECT_EQ(pp.GetPostVariable(PPV_A), 10.0);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>(5, "INDEX"));
}

TEST_F(ClFamilyTest, RepeatSetsTheCopyVariables) {
  CCL_RepeatOp(0.5, -0.5, 0.25, 1.0, 10.0, 20.0, 0.75).PostProcess(pp);
  // The variables are named in the order of the constructor arguments. The seven values all
  // differ, so two swapped assignments could not cancel out.
  const int rows[] = {PPV_XDX, PPV_YDX, PPV_XDY, PPV_YDY, PPV_XC, PPV_YC, PPV_ANG};
  const double values[] = {0.5, -0.5, 0.25, 1.0, 10.0, 20.0, 0.75};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pp.GetPostVariable(rows[i]), values[i]) << i;
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATEN), CCL_RepeatOp::kTransform);
  // A record made from counts still writes the affine variables, as zeros. That is why XC falls
  // from the 10 of the previous record to 0 and no stale transform remains.
  CCL_RepeatOp(3, 1, 2, 3, 2).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATEN), 3);
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATX), 1);
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATY), 2);
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATC), 3);
  EXPECT_EQ(pp.GetPostFlag(PPF_REPEATDIR), 2);
  EXPECT_EQ(pp.GetPostVariable(PPV_XC), 0.0);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"REPEAT", "REPEAT"}));
  // The argument 0 is not the entry that results: this constructor makes an end record. Reset then
  // clears the entry to 0, the value that lists as no repeat.
  CCL_RepeatOp end(0);
  EXPECT_EQ(end.m_nEntry, CCL_RepeatOp::kEnd);
  EXPECT_EQ(end.Reset(), 0);
  EXPECT_EQ(end.m_nEntry, 0);
}

}  // namespace
