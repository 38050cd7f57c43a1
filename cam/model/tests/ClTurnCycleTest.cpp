// Turning cycle records: the thread pitch types, the thread macro choice
// between SCRCUT and THREAD, the lathe cycle variables, the profile records
// of a roughing cycle in each mode, grooving that sets its variables only as
// a controller cycle, the listing lines, and the archive and XML forms.
#include "ClCycleTestSupport.h"
#include "model/ClTurnCycle.h"

namespace {

CCL_Threadcycle Thread(int external, int pitchType, double pitchValue, int starts) {
  return CCL_Threadcycle(C3dPoint(0, 10, 0), C3dPoint(-30, 10, 0), 1.2, 1.5, 29.5, 2.0, 6, 2, starts, pitchValue,
                         pitchType, external);
}

TEST_F(ClCycleTest, ThreadPitchTypes) {
  struct Case {
    int type;
    double value;
    int starts;
    int flag;
    double pitch, lead, tpi;
  };
  const Case cases[] = {
      {CLTHREAD_LEAD, 3.0, 2, 2, 1.5, 3.0, 25.4 / 1.5},
      {CLTHREAD_PITCH, 1.5, 2, 1, 1.5, 3.0, 25.4 / 1.5},
      {CLTHREAD_TPI, 8.0, 1, 3, 3.175, 3.175, 8.0},
      {CLTHREAD_TPI, 8.0, 2, 3, 3.175, 6.35, 8.0},
      // An unknown type keeps the flag and gives no pitch.
      {7, 2.0, 1, 99, 0, 0, 0},
      // Zero divisors give 0, not an infinite word.
      {CLTHREAD_LEAD, 3.0, 0, 2, 0, 3.0, 0},
      {CLTHREAD_TPI, 0.0, 1, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.SetPostFlag(PPF_PITCHTYPE, 99);
    post.SetPostVariable(PPV_SPINDLE, 500.0);
    g_LastPostRecordType = 0;
    Thread(1, c.type, c.value, c.starts).PostSetVariables(post);
    const std::string what = std::to_string(c.type) + " " + std::to_string(c.value);
    EXPECT_EQ(post.GetPostFlag(PPF_PITCHTYPE), c.flag) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_PITCH), c.pitch) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_LEAD), c.lead) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_TPI), c.tpi) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_FPR), c.lead) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_FPM), c.lead * 500.0) << what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_STARTS), c.starts) << what;
    EXPECT_EQ(g_LastPostRecordType, 70);
  }
  // The thread's own values.
  Thread(0, CLTHREAD_PITCH, 1.5, 1).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_EXTERNAL), 2);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CDEPTH), 1.2);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_FEEDANGLE), 29.5);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ROUGHCUTS), 6.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_FINISHCUTS), 2.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_PULOFF), 2.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DSTART), 20.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XEND), -30.0);
}

TEST_F(ClCycleTest, ThreadMacroFallsBackToTheOtherName) {
  struct Case {
    const char* what;
    int external;
    std::vector<std::string> defined;
    int modeIndex;  // the table entry set to 4
    std::vector<std::string> macros;
  };
  const Case cases[] = {
      {"internal, both defined", 0, {"SCRCUT", "THREAD"}, 16, {"THREAD", "CALLCYCLE"}},
      {"internal, only SCRCUT", 0, {"SCRCUT"}, 16, {"SCRCUT", "CALLCYCLE"}},
      {"internal, mode of the external index", 0, {"SCRCUT"}, 17, {"SCREWING", "SCREWING", "ENDEXP"}},
      {"external, only THREAD", 1, {"THREAD"}, 17, {"THREAD", "CALLCYCLE"}},
      {"neither", 1, {}, 17, {"SCREWING", "SCREWING", "ENDEXP"}},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    for (const std::string& m : c.defined) post.m_definedMacros.insert(m);
    post.m_nCycleModes[c.modeIndex] = 4;
    CCL_Threadcycle thread = Thread(c.external, CLTHREAD_PITCH, 1.5, 1);
    auto* pass = new CCL_Screwcut(C3dPoint(0, 9.5, 0), C3dPoint(-30, 9.5, 0));
    pass->m_wLevel = 1;
    thread.m_listExpansion.AddTail(pass);
    thread.m_listExpansion.AddTail(new CCL_Screwcut(C3dPoint(-30, 12, 0), C3dPoint(0, 12, 0)));
    thread.PostProcess(post);
    EXPECT_EQ(post.MacroNames(), c.macros) << c.what;
    // Listing line and variables come first in every case.
    EXPECT_EQ(post.m_listing.at(0).substr(0, 12), c.external ? "    SCRCUT :" : "    THREAD :") << c.what;
    EXPECT_EQ(post.GetPostFlag(PPF_EXTERNAL), c.external ? 1 : 2) << c.what;
  }
}

TEST_F(ClCycleTest, LatheCycleVariables) {
  CCL_Turncycle(C3dPoint(10, 25, 0), C3dPoint(-40, 15, 0), 1).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_EXTERNAL), 1);
  const std::pair<int, double> expected[] = {{PPV_CXSTART, 10}, {PPV_CYSTART, 25}, {PPV_CXEND, -40},
                                             {PPV_CYEND, 15},   {PPV_XSTART, 10},  {PPV_DSTART, 50},
                                             {PPV_XEND, -40},   {PPV_DEND, 30}};
  for (auto [variable, value] : expected) EXPECT_DOUBLE_EQ(pp.GetPostVariable(variable), value) << variable;
  EXPECT_EQ(g_LastPostRecordType, 67);
  CCL_Trepancycle(C3dPoint(0, 5, 0), C3dPoint(-3, 8, 0), 0, 1).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_EXTERNAL), 2);
  EXPECT_EQ(pp.GetPostFlag(PPF_PLUNGE), 1);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DEND), 16.0);
  CCL_Groovecycle(C3dPoint(), C3dPoint(), 1, 0).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_PLUNGE), 2);
  EXPECT_EQ(g_LastPostRecordType, 72);
  const std::pair<int, int> indices[] = {{CCL_Turncycle().GetPostVariant(pp), 18},
                                         {CCL_Facecycle().GetPostVariant(pp), 19},
                                         {CCL_BoxTurncycle().GetPostVariant(pp), 20},
                                         {CCL_BoxFacecycle().GetPostVariant(pp), 21},
                                         {CCL_Groovecycle().GetPostVariant(pp), 14},
                                         {CCL_Trepancycle().GetPostVariant(pp), 15},
                                         {Thread(0, 3, 1, 1).GetPostVariant(pp), 16},
                                         {Thread(1, 3, 1, 1).GetPostVariant(pp), 17},
                                         {CCL_Proturn().GetPostVariant(pp), -1}};
  for (auto [index, expectedIndex] : indices) EXPECT_EQ(index, expectedIndex);
}

// A TURN cycle whose expansion carries its profile and two passes.
std::unique_ptr<CCL_Turncycle> TurnWithProfile() {
  auto turn = std::make_unique<CCL_Turncycle>(C3dPoint(10, 25, 0), C3dPoint(-40, 15, 0), 1);
  turn->m_listExpansion.AddTail(new CCL_Point(C3dPoint(10, 15, 0)));
  turn->m_listExpansion.AddTail(new CCL_Line(C3dLine(C3dPoint(10, 15, 0), C3dPoint(-40, 15, 0))));
  AddMove(turn->m_listExpansion, C3dPoint(10, 20, 0), C3dPoint(-40, 20, 0), 1);
  AddMove(turn->m_listExpansion, C3dPoint(-40, 20, 0), C3dPoint(10, 25, 0), 0);
  return turn;
}

TEST_F(ClCycleTest, ProfileRecordsOfARoughingCycle) {
  struct Case {
    int mode;
    std::vector<std::string> macros;
  };
  const Case cases[] = {
      {0, {"GOTO", "GOTO", "ENDEXP"}},  // the profile produces nothing
      {4, {"TURN", "POINT", "LINE", "CALLCYCLE"}},
      {2, {"POINT", "LINE", "TURN", "CYCLEOFF"}},
      {8, {}},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.m_nCycleModes[18] = c.mode;
    TurnWithProfile()->PostProcess(post);
    EXPECT_EQ(post.MacroNames(), c.macros) << c.mode;
    // The cycle's variables are set before the mode is read.
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DSTART), 50.0) << c.mode;
  }
}

TEST_F(ClCycleTest, GrooveSetsItsVariablesOnlyAsACycle) {
  for (int mode : {0, 8, 4}) {
    CClRecordingPostContext post;
    post.m_nCycleModes[14] = mode;
    CCL_Groovecycle groove(C3dPoint(-10, 20, 0), C3dPoint(-14, 16, 0), 1, 1);
    AddMove(groove.m_listExpansion, C3dPoint(-10, 22, 0), C3dPoint(-10, 16, 0), 0);
    groove.PostProcess(post);
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DSTART), mode == 4 ? 40.0 : 0.0) << mode;
    EXPECT_EQ(post.m_listing.at(0), "    GROOVE : X-10.0000 Y20.0000 To X-14.0000 Y16.0000");
  }
  // Trepanning sets them first in every mode.
  CCL_Trepancycle trepan(C3dPoint(-10, 20, 0), C3dPoint(-14, 16, 0), 1, 1);
  trepan.PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DSTART), 40.0);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"ENDEXP"});
}

TEST_F(ClCycleTest, TurningListingLines) {
  CCL_Turncycle(C3dPoint(10, 25, 0), C3dPoint(-40, 15, 0), 1).ListLine(pp);
  CCL_Facecycle(C3dPoint(2, 30, 0), C3dPoint(0, 0, 0), 1).ListLine(pp);
  CCL_BoxTurncycle(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0), 0).ListLine(pp);
  CCL_BoxFacecycle(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0), 1).ListLine(pp);
  CCL_Trepancycle(C3dPoint(0, 5, 0), C3dPoint(-3, 8, 0), 0, 1).ListLine(pp);
  Thread(1, 3, 1.5, 1).ListLine(pp);
  Thread(0, 3, 1.5, 1).ListLine(pp);
  CCL_Proturn("Profil toczenia").ListLine(pp);
  g_ListLengthFactor = 1.0 / 25.4;
  CCL_Turncycle(C3dPoint(25.4, 12.7, 0), C3dPoint(0, 0, 0), 1).ListLine(pp);
  EXPECT_EQ(pp.m_listing, (std::vector<std::string>{
                              "      TURN : X10.0000 Y25.0000 To X-40.0000 Y15.0000",
                              "      FACE : X2.0000 Y30.0000 To X0.0000 Y0.0000",
                              "   BOXTURN : X1.0000 Y2.0000 To X3.0000 Y4.0000",
                              "   BOXFACE : X1.0000 Y2.0000 To X3.0000 Y4.0000",
                              "    TREPAN : X0.0000 Y5.0000 To X-3.0000 Y8.0000",
                              "    SCRCUT : External, X0.0000 Y10.0000 To X-30.0000 Y10.0000",
                              "    THREAD : Internal, X0.0000 Y10.0000 To X-30.0000 Y10.0000",
                              "   PROTURN : Profil toczenia",
                              "      TURN : X1.0000 Y0.5000 To X0.0000 Y0.0000",
                          }));
  pp.ClearRecord();
  g_LastPostRecordType = 5;
  CCL_Proturn("P1").PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"PROTURN"});
  EXPECT_EQ(g_LastPostRecordType, 5);
}

std::vector<std::unique_ptr<CCLdata>> TurningSamples() {
  std::vector<std::unique_ptr<CCLdata>> r;
  r.emplace_back(TurnWithProfile());
  r.emplace_back(new CCL_Facecycle(C3dPoint(2, 30, 0), C3dPoint(0, 0, 0), 1));
  r.emplace_back(new CCL_BoxTurncycle(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0), 0));
  r.emplace_back(new CCL_BoxFacecycle(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0), 1));
  r.emplace_back(new CCL_Groovecycle(C3dPoint(-10, 20, 0), C3dPoint(-14, 16, 0), 1, 1));
  r.emplace_back(new CCL_Trepancycle(C3dPoint(0, 5, 0), C3dPoint(-3, 8, 0), 0, 1));
  auto* thread = new CCL_Threadcycle(C3dPoint(0, 10, 0), C3dPoint(-30, 10, 0), 1.25, 1.5, 29.5, 2, 6, 2, 1, 1.5, 3, 1);
  thread->m_listExpansion.AddTail(new CCL_Screwcut(C3dPoint(0, 9.5, 0), C3dPoint(-30, 9.5, 0)));
  r.emplace_back(thread);
  r.emplace_back(new CCL_Threadcycle(C3dPoint(0, 10, 0), C3dPoint(-30, 10, 0), 1, 1, 30, 2, 6, 2, 2, 8, 4, 0));
  r.emplace_back(new CCL_Proturn("Profil toczenia"));
  return r;
}

TEST_F(ClCycleTest, TurningArchiveRoundTrip) {
  for (auto& record : TurningSamples()) {
    const std::vector<BYTE> bytes = StoreRecord(*record);
    OwnedClList a, b;
    b.AddTail(LoadRecord(record->GetRuntimeClass(), bytes).release());
    a.AddTail(record.release());
    EXPECT_TRUE(SameClRecords(a, b));
  }
  // SCRCUT: EX, NR, NF, NS, FT as ints before the doubles.
  CCL_Threadcycle thread = Thread(1, 4, 8, 2);
  const std::vector<BYTE> bytes = StoreRecord(thread);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 8, bytes.begin() + 28),
            (std::vector<BYTE>{1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0}));
  // GROOVE: external and plunge before the points.
  CCL_Groovecycle groove(C3dPoint(), C3dPoint(), 1, 0);
  const std::vector<BYTE> g = StoreRecord(groove);
  EXPECT_EQ(std::vector<BYTE>(g.begin() + 8, g.begin() + 16), (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ClCycleTest, TurningXmlRoundTrip) {
  OwnedClList list;
  for (auto& record : TurningSamples()) list.AddTail(record.release());
  const std::string text = XmlText(list);
  for (const char* form : {
           "<TURN EX=\"1\" XS=\"10\" YS=\"25\" ZS=\"0\" XE=\"-40\" YE=\"15\" ZE=\"0\">",
           "<FACE EX=\"1\" XS=\"2\" YS=\"30\" XE=\"0\" YE=\"0\">",
           "<GROOVE EX=\"1\" PC=\"1\" XS=\"-10\" YS=\"20\" XE=\"-14\" YE=\"16\">",
           "<TREPAN XS=\"0\" YS=\"5\" XE=\"-3\" YE=\"8\" EX=\"0\" PC=\"1\">",
           "<SCRCUT D=\"1.25\" W=\"1.5\" FA=\"29.5\" RD=\"2\" FR=\"1.5\" NR=\"6\" NF=\"2\" NS=\"1\" FT=\"3\" EX=\"1\" "
           "XS=\"0\" YS=\"10\" XE=\"-30\" YE=\"10\">",
           "<THREAD D=\"1\" W=\"1\" FA=\"30\"",
           "<PROTURN PROFILE=\"Profil toczenia\" />",
       })
    EXPECT_NE(text.find(form), std::string::npos) << form << "\n" << text;
  ReadXml(text);
  EXPECT_TRUE(SameClRecords(list, exchange.m_RecordList));
  EXPECT_TRUE(messages.Calls().empty());
  // Points of the lathe cycles are read without Z.
  exchange.Reset();
  ReadXml(R"(<T><ClData><TURN EX="1" XS="1" ZS="5" ZE="6"/><FACE XS="2" ZS="3"/><PROTURN/></ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 3);
  auto& turn = static_cast<CCL_Turncycle&>(*exchange.m_RecordList.GetHead());
  EXPECT_EQ(turn.m_ptStart, C3dPoint(1, 0, 0));
  EXPECT_EQ(turn.m_ptEnd.z, 0.0);
  EXPECT_EQ(static_cast<CCL_Facecycle*>(exchange.m_RecordList.GetAt(exchange.m_RecordList.FindIndex(1)))->m_nExternal,
            -1);
  EXPECT_EQ(static_cast<CCL_Proturn*>(exchange.m_RecordList.GetTail())->m_strProfile, CString("<Unknown>"));
}

}  // namespace
