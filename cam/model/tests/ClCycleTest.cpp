// Cycle records and their expansion: the cycle-mode dispatch (call at each
// position, modal with CALLCYCLE, suppressed, expanded with ENDEXP), the
// drilling keywords, cycle indices and variables with the peck levels
// CD1..CD5, PECKMILL, the archive form with its bounds on counts and
// nesting, and the XML form with its expansion and depth children.
#include <cstring>

#include "ClCycleTestSupport.h"
#include "core/Exceptions.h"
#include "model/ClModal.h"

::testing::AssertionResult SameClRecords(const CCLdataList& a, const CCLdataList& b) {
  if (a.GetCount() != b.GetCount())
    return ::testing::AssertionFailure() << a.GetCount() << " records against " << b.GetCount();
  POSITION pa = a.GetHeadPosition();
  POSITION pb = b.GetHeadPosition();
  for (int i = 0; pa; ++i) {
    CCLdata* ra = a.GetNext(pa);
    CCLdata* rb = b.GetNext(pb);
    const char* name = ra->GetRuntimeClass()->m_lpszClassName;
    if (!ra->IsSameRecord(*rb)) return ::testing::AssertionFailure() << "record " << i << " " << name << " differs";
    auto* da = dynamic_cast<CCL_Drill*>(ra);
    auto* db = dynamic_cast<CCL_Drill*>(rb);
    if (da && da->m_aPeckDepths.vec() != db->m_aPeckDepths.vec())
      return ::testing::AssertionFailure() << "record " << i << " has other peck levels";
    CCLdataList* ea = GetClExpansion(*ra);
    CCLdataList* eb = GetClExpansion(*rb);
    if (ea) {
      ::testing::AssertionResult inner = SameClRecords(*ea, *eb);
      if (!inner) return ::testing::AssertionFailure() << "expansion of record " << i << " " << name << ": "
                                                       << inner.message();
    }
  }
  return ::testing::AssertionSuccess();
}

namespace {

// A drilling cycle of three holes.
std::unique_ptr<CCL_Drill> ThreeHoles(int options = 0) {
  auto drill = std::make_unique<CCL_Drill>(10.0, 2.0, -5.0, 1.0, 0.5, options, 1, nullptr);
  AddHole(drill->m_listExpansion, 0, 0);
  AddHole(drill->m_listExpansion, 20, 0);
  AddHole(drill->m_listExpansion, 20, 15);
  return drill;
}

std::vector<std::string> Repeat(std::vector<std::string> v, const std::string& name, int n) {
  for (int i = 0; i < n; ++i) v.push_back(name);
  return v;
}

TEST_F(ClCycleTest, CycleModeDecidesHowTheCycleGoesOut) {
  const std::vector<std::string> expanded = Repeat({}, "GOTO", 9);
  struct Case {
    int mode;
    std::vector<std::string> macros;
    std::vector<std::string> listing;
  };
  const Case cases[] = {
      // No definition: every table entry is 0.
      {0, Repeat(expanded, "ENDEXP", 1), {}},
      {3, Repeat(expanded, "ENDEXP", 1), {}},
      {2, {"DRILL", "DRILL", "DRILL", "CYCLEOFF"},
       {"     DRILL : X Y R2.0000 Z-5.0000", "      GOTO : X0.0000 Y0.0000 Z-5.0000",
        "      GOTO : X20.0000 Y0.0000 Z-5.0000", "      GOTO : X20.0000 Y15.0000 Z-5.0000", "  CYCLEOFF : "}},
      {4, {"DRILL", "CALLCYCLE", "CALLCYCLE", "CALLCYCLE"},
       {"     DRILL : X Y R2.0000 Z-5.0000", "      GOTO : X0.0000 Y0.0000 Z-5.0000",
        "      GOTO : X20.0000 Y0.0000 Z-5.0000", "      GOTO : X20.0000 Y15.0000 Z-5.0000"}},
      {8, {}, {"     DRILL : X Y R2.0000 Z-5.0000"}},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.m_nCycleModes[0] = c.mode;
    ThreeHoles()->PostProcess(post);
    EXPECT_EQ(post.MacroNames(), c.macros) << "mode " << c.mode;
    if (!c.listing.empty()) {
      EXPECT_EQ(post.m_listing, c.listing) << "mode " << c.mode;
    }
  }
  // Expanded: every record lists itself and the list closes with ENDEXP.
  CClRecordingPostContext post;
  ThreeHoles()->PostProcess(post);
  ASSERT_EQ(post.m_listing.size(), 11u);
  EXPECT_EQ(post.m_listing.front(), "     DRILL : X Y R2.0000 Z-5.0000");
  EXPECT_EQ(post.m_listing.back(), "    ENDEXP : ");
}

TEST_F(ClCycleTest, EachCallSeesItsHolePosition) {
  pp.m_nCycleModes[0] = 2;
  auto drill = ThreeHoles(CLDRILL_CLEAR_PLANE);
  drill->PostProcess(pp);
  ASSERT_EQ(pp.m_macros.size(), 4u);
  EXPECT_DOUBLE_EQ(pp.m_macros[1].variables[PPV_X], 20.0);
  EXPECT_DOUBLE_EQ(pp.m_macros[2].variables[PPV_Y], 15.0);
  EXPECT_DOUBLE_EQ(pp.m_macros[2].variables[PPV_DELTAY], 15.0);  // from the previous hole's bottom
  // The cycle's own variables were set before the first call.
  EXPECT_EQ(pp.m_macros[0].flags[PPF_CRETRACT], 2);
  EXPECT_DOUBLE_EQ(pp.m_macros[0].variables[PPV_CRETRACT], 10.0);
}

TEST_F(ClCycleTest, InactiveOrEmptyCycles) {
  auto drill = ThreeHoles();
  drill->m_wActive = 0;
  drill->PostProcess(pp);
  EXPECT_TRUE(pp.m_events.empty());
  // An empty expansion gives only the cycle's own output.
  for (int mode : {0, 2, 4}) {
    CClRecordingPostContext post;
    post.m_nCycleModes[6] = mode;
    CCL_Ream(1, 2, 3, 4, 5, 0, 1).PostProcess(post);
    const std::vector<std::string> expected = mode == 0 ? std::vector<std::string>{"ENDEXP"}
                                              : mode == 2 ? std::vector<std::string>{"CYCLEOFF"}
                                                          : std::vector<std::string>{"REAM"};
    EXPECT_EQ(post.MacroNames(), expected) << mode;
  }
}

TEST_F(ClCycleTest, DrillingKeywordFollowsTheCycleIndex) {
  struct Case {
    int options;
    int index;
    const char* keyword;
  };
  const Case cases[] = {
      {0, 0, "DRILL"},
      {CLDRILL_DWELL, 1, "DRILLDWELL"},
      {CLDRILL_DEEP, 3, "NDEEP"},
      {CLDRILL_DEEP | CLDRILL_DWELL, 3, "NDEEP"},
      {CLDRILL_CHIP_BREAK, 5, "NPECK"},
      {CLDRILL_CHIP_BREAK | CLDRILL_DWELL, 5, "NPECK"},  // chip breaking before dwell
      {CLDRILL_CHIP_BREAK | CLDRILL_DEEP, 5, "NPECK"},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    for (int& mode : post.m_nCycleModes) mode = 4;
    CCL_Drill drill(10, 2, -5, 1.5, 0, c.options, 3, nullptr);
    EXPECT_EQ(drill.GetPostVariant(post), c.index) << c.options;
    drill.PostProcess(post);
    EXPECT_STREQ(g_DrillKeyword, c.keyword) << c.options;
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{c.keyword}) << c.options;
    EXPECT_EQ(post.m_listing.at(0).substr(0, 10), CString::Formatted("%10s", c.keyword).GetString());
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CHIPBREAK), c.index == 5 ? 0.3 : 0.0) << c.options;
  }
  // The element name follows the last posted drilling cycle.
  OwnedClList list;
  list.AddTail(new CCL_Drill(1, 2, 3, 4, 5, 0, 1, nullptr));
  EXPECT_NE(XmlText(list).find("<NPECK WSURF="), std::string::npos);
}

TEST_F(ClCycleTest, OtherDrillingRecordsKeepTheirMacro) {
  struct Case {
    int spin;
    int options;
    int index;
  };
  for (const Case& c : {Case{1, 0, 8}, Case{1, CLDRILL_NO_REVERSAL, 9}, Case{3, 0, 10},
                        Case{3, CLDRILL_NO_REVERSAL, 11}}) {
    CClRecordingPostContext post;
    for (int& mode : post.m_nCycleModes) mode = 4;
    post.SetPostFlag(PPF_SPIN, c.spin);
    CCL_Tap tap(0, 0, -10, 2, 0, c.options, 1);
    EXPECT_EQ(tap.GetPostVariant(post), c.index);
    tap.PostProcess(post);
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{"TAP"});
  }
  EXPECT_EQ(CCL_Ream().GetPostVariant(pp), 6);
  EXPECT_EQ(CCL_Bore().GetPostVariant(pp), 7);
  pp.m_nCycleModes[7] = 4;
  CCL_Bore(0, 0, 0, 0, 0, 0, 1).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"BORE"});
  EXPECT_EQ(pp.m_listing.at(0), "      BORE : X Y R0.0000 Z0.0000");
}

TEST_F(ClCycleTest, DrillingVariablesByOptions) {
  struct Case {
    int options;
    int retract, delay, norev, rapid;  // flags CRETRACT, CDELAY, CNOREV, CRAPID
  };
  const Case cases[] = {
      {0, 1, 1, 1, 1},
      {CLDRILL_CLEAR_PLANE | CLDRILL_DWELL, 2, 2, 1, 1},
      {CLDRILL_NO_REVERSAL, 1, 1, 2, 1},
      {CLDRILL_DEEP, 1, 1, 1, 2},
      {CLDRILL_RAPID_BACK, 1, 1, 1, 2},
      {-1, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    g_LastPostRecordType = 0;
    EXPECT_EQ(CCL_Tap(30, 5, -12, 1.5, 0.75, c.options, 4).PostSetVariables(post), 61);
    EXPECT_EQ(post.GetPostFlag(PPF_CRETRACT), c.retract) << c.options;
    EXPECT_EQ(post.GetPostFlag(PPF_CDELAY), c.delay) << c.options;
    EXPECT_EQ(post.GetPostFlag(PPF_CNOREV), c.norev) << c.options;
    EXPECT_EQ(post.GetPostFlag(PPF_CRAPID), c.rapid) << c.options;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CRETRACT), c.retract == 2 ? 30.0 : 0.0);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CDELAY), c.delay == 2 ? 0.75 : 0.0);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CWSURF), 3.5);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CDEPTH), -12.0);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CCLDIST), 5.0);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CNDEPTH), 4.0);
    EXPECT_EQ(g_LastPostRecordType, 61);
  }
}

TEST_F(ClCycleTest, PeckLevelsFillCD1ToCD5) {
  const int cd[] = {PPV_CD1, PPV_CD2, PPV_CD3, PPV_CD4, PPV_CD5};
  struct Case {
    std::vector<double> levels;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {{-1, -2, -3, -4, -5, -6}, {-1, -2, -3, -4, -5}},  // 7 pecks: the first five levels
      {{-4}, {-4, -9, -9, -9, -9}},                      // 2 pecks
      {{}, {-9, -9, -9, -9, -9}},
  };
  for (const Case& c : cases) {
    CArray<double> levels;
    for (double v : c.levels) levels.Add(v);
    CClRecordingPostContext post;
    CCL_Drill(5, 2, -9, 1, 0, CLDRILL_DEEP, static_cast<int>(c.levels.size()) + 1, &levels).PostSetVariables(post);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(post.GetPostVariable(cd[i]), c.expected[i]) << c.levels.size();
  }
  // The record keeps its own copy of the levels.
  CArray<double> levels;
  levels.Add(-1.0);
  CCL_Drill drill(0, 0, 0, 0, 0, 0, 2, &levels);
  levels[0] = 7.0;
  EXPECT_EQ(drill.m_aPeckDepths[0], -1.0);
}

TEST_F(ClCycleTest, Peckmill) {
  CCL_Peckmill off;
  off.m_wExtra = 0;
  off.m_dMaxPeck = 2.0;
  off.m_dBackoff = 0.5;
  off.PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_PECKMILL), 1);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_MAXPECK), 2.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_BACKOFF), 0.5);
  CCL_Peckmill on;
  on.m_wExtra = 1;
  on.PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_PECKMILL), 2);
  EXPECT_EQ(pp.m_listing, (std::vector<std::string>{"  PECKMILL : OFF", "  PECKMILL : ON"}));
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"PECKMILL", "PECKMILL"}));
  EXPECT_EQ(g_LastPostRecordType, 31);
  EXPECT_EQ(on.GetPostVariant(pp), -1);
  // The switch is archived twice: in the base words and as a word of its own.
  EXPECT_EQ(StoreRecord(on), (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 1, 0,  // base words
                                                1, 0,                    // the switch
                                                0, 0, 0, 0, 0, 0, 0, 0,  // maximum peck
                                                0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ClCycleTest, PeckmillFromXmlSwitchesTheRecordsAfterIt) {
  ReadXml(R"(<T><ClData><CLEARP Z="1"/><PECKMILL OPT="1" MAXFEED="2.5" BACKOFF="0.25"/><CLEARP Z="2"/>
             </ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 3);
  auto* peck = static_cast<CCL_Peckmill*>(exchange.m_RecordList.GetAt(exchange.m_RecordList.FindIndex(1)));
  EXPECT_EQ(peck->m_wExtra, 1);
  EXPECT_EQ(peck->m_dMaxPeck, 2.5);
  EXPECT_EQ(peck->m_dBackoff, 0.25);
  EXPECT_EQ(g_RecordExtra, 1);
  EXPECT_EQ(exchange.m_RecordList.GetHead()->m_wExtra, 0);
  EXPECT_EQ(exchange.m_RecordList.GetTail()->m_wExtra, 1);
  OwnedClList list;
  list.AddTail(new CCL_Peckmill());
  EXPECT_NE(XmlText(list).find("<PECKMILL OPT=\"1\" MAXFEED=\"0\" BACKOFF=\"0\" />"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Archive

TEST_F(ClCycleTest, ArchiveFormOfADrillingRecord) {
  CArray<double> levels;
  levels.Add(1.0);
  CCL_Drill drill(0, 0, 0, 0, 0, 2, 3, &levels);
  std::vector<BYTE> expected = {0, 0, 0, 0, 1, 0, 0, 0};  // base words
  expected.resize(expected.size() + 40, 0);               // retract, R plane, depth, clearance, dwell
  const BYTE tail[] = {2, 0, 0, 0,                        // options
                       3, 0, 0, 0,                        // pecks
                       1, 0, 0, 0,                        // levels
                       0, 0, 0, 0, 0, 0, 0xF0, 0x3F,      // 1.0
                       0, 0};                             // empty expansion
  expected.insert(expected.end(), std::begin(tail), std::end(tail));
  EXPECT_EQ(StoreRecord(drill), expected);
  // Without levels: a count of 0 and no doubles; loading appends nothing.
  CCL_Ream ream(0, 0, 0, 0, 0, 2, 3);
  std::vector<BYTE> noLevels = StoreRecord(ream);
  EXPECT_EQ(noLevels.size(), 8u + 40 + 8 + 2);
  CCL_Drill none(0, 0, 0, 0, 0, 2, 3, nullptr);
  std::vector<BYTE> zero = StoreRecord(none);
  EXPECT_EQ(std::vector<BYTE>(zero.end() - 6, zero.end()), (std::vector<BYTE>{0, 0, 0, 0, 0, 0}));
  auto loaded = LoadRecord(RUNTIME_CLASS(CCL_Drill), zero);
  EXPECT_EQ(static_cast<CCL_Drill&>(*loaded).m_aPeckDepths.GetSize(), 0);
}

TEST_F(ClCycleTest, ArchiveRoundTripKeepsTheExpansion) {
  CArray<double> levels;
  levels.Add(-1.5);
  levels.Add(-3.0);
  auto drill = std::make_unique<CCL_Drill>(10, 2, -5, 1, 0.5, 8, 3, &levels);
  AddHole(drill->m_listExpansion, 4, 5);
  drill->m_listExpansion.AddTail(new CCL_Clearp(7.0));
  auto* tap = new CCL_Tap(1, 2, 3, 4, 5, 6, 7);
  AddHole(tap->m_listExpansion, 1, 1);
  drill->m_listExpansion.AddTail(tap);
  OwnedClList list;
  list.AddTail(drill.release());
  list.AddTail(new CCL_Bore(1, 1, 1, 1, 1, 1, 1));
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    ar.Close();
  }
  file.SeekToBegin();
  OwnedClList loaded;
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
  }
  EXPECT_TRUE(SameClRecords(list, loaded));
}

TEST_F(ClCycleTest, DamagedPeckCountsAreRefused) {
  CArray<double> levels;
  levels.Add(1.0);
  const std::vector<BYTE> good = StoreRecord(*std::make_unique<CCL_Drill>(0, 0, 0, 0, 0, 0, 2, &levels));
  constexpr size_t kCount = 8 + 40 + 8;
  struct Case {
    const char* what;
    std::vector<BYTE> count;
  };
  const Case cases[] = {
      {"more levels than the file holds", {2, 0, 0, 0}},
      {"a huge count", {0xFF, 0xFF, 0xFF, 0x7F}},
      {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    std::copy(c.count.begin(), c.count.end(), bytes.begin() + kCount);
    EXPECT_THROW(LoadRecord(RUNTIME_CLASS(CCL_Drill), bytes), CArchiveException) << c.what;
  }
}

// Cycles nested n deep, each inside the expansion of the one before.
std::unique_ptr<CCL_Ream> NestedCycles(int n) {
  auto outer = std::make_unique<CCL_Ream>(0, 0, 0, 0, 0, 0, 1);
  CCL_Ream* inner = outer.get();
  for (int i = 1; i < n; ++i) {
    auto* next = new CCL_Ream(0, 0, 0, 0, 0, 0, 1);
    inner->m_listExpansion.AddTail(next);
    inner = next;
  }
  AddHole(inner->m_listExpansion, 1, 2);
  return outer;
}

TEST_F(ClCycleTest, ArchiveNestsCyclesOnlyAsDeepAsTheListStack) {
  auto deepest = NestedCycles(kMaxClListDepth);
  auto loaded = LoadRecord(RUNTIME_CLASS(CCL_Ream), StoreRecord(*deepest));
  OwnedClList a, b;
  a.AddTail(deepest.release());
  b.AddTail(loaded.release());
  EXPECT_TRUE(SameClRecords(a, b));

  try {
    LoadRecord(RUNTIME_CLASS(CCL_Ream), StoreRecord(*NestedCycles(kMaxClListDepth + 1)));
    ADD_FAILURE() << "too deep a nesting was loaded";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  // The refused load leaves the next one unaffected.
  EXPECT_NO_THROW(LoadRecord(RUNTIME_CLASS(CCL_Ream), StoreRecord(*NestedCycles(kMaxClListDepth))));
}

// ---------------------------------------------------------------------------
// XML

TEST_F(ClCycleTest, XmlFormWithDepthsAndExpansion) {
  CArray<double> levels;
  levels.Add(-1.5);
  levels.Add(-3.0);
  OwnedClList list;
  auto* drill = new CCL_Drill(10, 2, -5, 1, 0.5, 18, 3, &levels);
  AddMove(drill->m_listExpansion, C3dPoint(4, 5, 2), C3dPoint(4, 5, -5), 0);
  auto* tap = new CCL_Tap(1, 2, 3, 4, 5, 6, 7);
  AddHole(tap->m_listExpansion, 1, 1);
  drill->m_listExpansion.AddTail(tap);
  list.AddTail(drill);
  list.AddTail(new CCL_Bore(0.25, 1, 1, 1, 1, 1, 1));
  const std::string text = XmlText(list);
  EXPECT_NE(text.find("<DRILL WSURF=\"10\" RPLANE=\"2\" DEPTH=\"-5\" CLDIST=\"1\" DWELL=\"0.5\" OPS=\"18\" "
                      "NPECK=\"3\">\n      <Depths Z0=\"-1.5\" Z1=\"-3\" />\n      <EXPANSION>\n        <GOTO "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<TAP WSURF=\"1\""), std::string::npos);
  EXPECT_NE(text.find("<EXPANSION />"), std::string::npos);  // the BORE's empty one
  ReadXml(text);
  EXPECT_TRUE(SameClRecords(list, exchange.m_RecordList));
  EXPECT_EQ(exchange.GetDepth(), 0);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(ClCycleTest, XmlReaderDefaultsAndOtherKeywords) {
  ReadXml(R"(<T><ClData><DRILL RPLANE="2"><EXPANSION><CLEARP Z="1"/></EXPANSION></DRILL>
             <peckdrill OPS="16"><Depths Z0="-2" Q="1"/></peckdrill><LHTAP OPS="32"/></ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 3);
  auto& drill = static_cast<CCL_Drill&>(*exchange.m_RecordList.GetHead());
  EXPECT_EQ(drill.m_nOptions, -1);  // no "OPS": every option bit set
  EXPECT_EQ(drill.m_nPecks, -1);
  EXPECT_EQ(drill.m_dRPlane, 2.0);
  EXPECT_EQ(drill.m_listExpansion.GetCount(), 1);
  auto& peck = static_cast<CCL_Drill&>(*exchange.m_RecordList.GetAt(exchange.m_RecordList.FindIndex(1)));
  EXPECT_EQ(peck.m_nOptions, 16);
  EXPECT_EQ(peck.m_aPeckDepths.vec(), std::vector<double>{-2.0});
  EXPECT_NE(dynamic_cast<CCL_Tap*>(exchange.m_RecordList.GetTail()), nullptr);
}

TEST_F(ClCycleTest, ExpansionChildrenNeverUnbalanceTheListStack) {
  // No expansion child, two of them, and records after the cycle.
  ReadXml(R"(<T><ClData>
      <REAM OPS="0"/>
      <BORE OPS="0"><EXPANSION><CLEARP Z="1"/></EXPANSION><EXPANSION><CLEARP Z="2"/></EXPANSION></BORE>
      <CLEARP Z="3"/>
    </ClData></T>)");
  EXPECT_EQ(exchange.GetDepth(), 0);
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 3);
  POSITION pos = exchange.m_RecordList.GetHeadPosition();
  EXPECT_EQ(GetClExpansion(*exchange.m_RecordList.GetNext(pos))->GetCount(), 0);
  EXPECT_EQ(GetClExpansion(*exchange.m_RecordList.GetNext(pos))->GetCount(), 2);
  EXPECT_EQ(static_cast<CCL_Clearp*>(exchange.m_RecordList.GetNext(pos))->m_dValue, 3.0);
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(ClCycleTest, XmlNestsCyclesOnlyAsDeepAsTheListStack) {
  OwnedClList fits;
  fits.AddTail(NestedCycles(kMaxClListDepth).release());
  ReadXml(XmlText(fits));
  EXPECT_TRUE(SameClRecords(fits, exchange.m_RecordList));
  EXPECT_TRUE(messages.Calls().empty());

  exchange.Reset();
  OwnedClList deep;
  deep.AddTail(NestedCycles(kMaxClListDepth + 1).release());
  deep.AddTail(new CCL_Clearp(4.0));
  ReadXml(XmlText(deep));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33580});
  EXPECT_TRUE(g_AbortFlag);
  // The stack is even again and the record after the cycle is in the main list.
  EXPECT_EQ(exchange.GetDepth(), 0);
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 2);
  EXPECT_NE(dynamic_cast<CCL_Clearp*>(exchange.m_RecordList.GetTail()), nullptr);
}

}  // namespace
