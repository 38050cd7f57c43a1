// Tool, spindle, feed and coolant records: listing lines, archive and XML
// round trips, the post tool-type code table, the XML reader rules, and the
// variables, flags and macros each record posts.
#include <cmath>

#include "ClToolTestSupport.h"
#include "model/ClTool.h"

namespace {

// Runs tool, spindle, feed, coolant and stop records through listing, archive, XML and posting,
// comparing text, bytes and the state left in a recording context. Tool dimensions depend on the
// machine type flag in the context, so a test sets that flag before it lists or posts a tool.
// Posting can also change the record itself: spindle and feed records fill in a missing or
// dependent feed from other values, and the tests read those fields afterwards. Samples supplies
// the three format tests, and the two tool builders are shared with the posting test.
std::unique_ptr<CCL_Tool> MillingTool() {
  auto tool = std::make_unique<CCL_Tool>(1, 1, 2, "BALL 10");
  tool->SetMillData(1, 10.0, 2.5, 75.0);
  tool->SetTypeText("Ball");
  tool->SetCutDepth(1.5);
  tool->m_strName = "T1";
  tool->m_strDrawing = "DRW";
  return tool;
}

std::unique_ptr<CCL_Tool> TurningTool() {
  // Machine kind 2, tool type 6 and post code 10. The code agrees with ClPostToolType(6), which
  // the XML reader uses to derive it.
  auto tool = std::make_unique<CCL_Tool>(2, 6, 10, "TURN");
  // SetMillData is not called, so the milling dimensions stay zero. Other tests rely on this when
  // they list or post this tool for a milling machine.
  tool->SetTurningData(2, 0.5, 1.5, -2.5, 95.0, 55.0, 3.0);
  tool->SetTypeText("Turning");
  tool->SetCutDepth(2.0);
  tool->m_strName = "T2";
  return tool;
}

// One record of each class (two tools, both stops) with values that
// survive single precision.
ClRecords Samples() {
  ClRecords r;
  r.push_back(MillingTool());
  r.push_back(TurningTool());
  // No cut depth is set, so the kNoCutDepth start value remains. The listing prints it in full:
  // -1e32 has no exact binary form, which explains the odd digits after the long run of zeros.
  r.emplace_back(new CCL_Tool(3, 0, 1, "WIRE"));
  r.emplace_back(new CCL_SetTool(10, 20, 30, 5, 5, 2, 1));
  r.emplace_back(new CCL_SelectTool(5, 6, 7, 2, C3dPoint(100, 0, 50)));
  r.emplace_back(new CCL_Tload(C3dPoint(1, 2, 3), 1));
  r.emplace_back(new CCL_Spindle(1, 1200, 3000, 1, 0, 200, 0.25, 50, 150));
  r.emplace_back(new CCL_SpindleSpeed(0, 800));
  r.emplace_back(new CCL_Feedrate(5, 100, 0.25, 10));
  r.emplace_back(new CCL_Coolant(2));
  // One class covers both stops: 1 lists as STOP and 0 as OPSTOP.
  r.emplace_back(new CCL_Stop(1));
  r.emplace_back(new CCL_Stop(0));
  r.emplace_back(new CCL_Dwell(2.5));
  r.emplace_back(new CCL_Skip(1));
  return r;
}

TEST_F(ClFamilyTest, ToolListingLines) {
  // This has to come before the listing, because the flag decides which dimension set a tool line
  // shows. With 1 the turning tool prints zeros for the milling dimensions but keeps its cut depth
  // of 2.0000.
  pp.SetPostFlag(PPF_MACHINETYPE, 1);
  // The sixth number of the first tool is 5.0000, half of its diameter 10, although no 5 was
  // passed to SetMillData. The last number is 3 with the drawing "DRW" and 0 without a drawing.
  EXPECT_EQ(Listing(Samples()),
            (std::vector<std::string>{
                "      TOOL : T1 10.0000, 2.5000, 75.0000, 0.0000, 0.0000, 5.0000, 0.0000, 1.5000, 0.0000, \"DRW\", 3",
                "      TOOL : T2 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 2.0000, 0.0000, \"\", 0",
                "      TOOL :  0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, "
                "-100000000000000005366162204393472.0000, 0.0000, \"\", 0",
                "    SETOOL : 5 5 XS 10.0000 YS 20.0000 ZS 30.0000 Approach FRONT RIGHT Turret REAR ",
                "    SELCTL : 5 6 7 Front Turret X100.0000 Y0.0000 Z50.0000",
                "     TLOAD : REAR X1.0000 Y2.0000 Z3.0000",
                "   SPINDLE : 1200.0000 Spin ACLW   150.0000 ConstSurfSpeed",
                " SPINSPEED : 800.0000 CLW",
                "    FEDRAT : 100.0000 fpm",
                "   COOLANT : THRU TOOL",
                "      STOP :",
                "    OPSTOP :",
                "     DWELL : 2.5",
                "    OPSKIP : ON",
            }));
  // A turning post lists the turning set, milling dimensions as zeros; any
  // other machine an empty line.
  pp.SetPostFlag(PPF_MACHINETYPE, 2);
  ClRecords tools;
  tools.push_back(MillingTool());
  tools.push_back(TurningTool());
  // The cut depth, drawing and final number do not depend on the machine, so the milling tool
  // still shows 1.5000, "DRW" and 3 among its zeros.
  EXPECT_EQ(Listing(tools),
            (std::vector<std::string>{
                "      TOOL : T1 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 1.5000, 0.0000, \"DRW\", 3",
                "      TOOL : T2 0.5000, 1.5000, -2.5000, 95.0000, 55.0000, 3.0000, 0.0000, 2.0000, 0.0000, \"\", 0",
            }));
  pp.SetPostFlag(PPF_MACHINETYPE, 3);
  // An unsupported machine still gives one line per tool, though an empty one, so the number of
  // lines matches the number of records.
  EXPECT_EQ(Listing(tools), (std::vector<std::string>{"", ""}));
}

TEST_F(ClFamilyTest, ToolListingVariants) {
  ClRecords r;
  r.emplace_back(new CCL_SetTool(0, 0, 0, 1, 1, 1, 7));  // approach 1: no text
  // Approach 12 has no text either. The turrets of this pair differ: 7 lists as NONE and 2 as
  // FRONT, while SELCTL with turret 0 leaves the turret out altogether.
  r.emplace_back(new CCL_SetTool(0, 0, 0, 1, 1, 12, 2));
  r.emplace_back(new CCL_SelectTool(1, 0, 0, 0, C3dPoint()));
  r.emplace_back(new CCL_Tload(C3dPoint(), 2));
  r.emplace_back(new CCL_Spindle(0, 500, 0, 2, 1, 120, 0, 0, 0));
  // Direction 5 has no text, so the line ends in a blank after the speed.
  r.emplace_back(new CCL_SpindleSpeed(5, 100));
  r.emplace_back(new CCL_Feedrate(0, 0, 0.15, 0));
  r.emplace_back(new CCL_Coolant(0));
  r.emplace_back(new CCL_Coolant(1));
  r.emplace_back(new CCL_Skip(0));
  EXPECT_EQ(Listing(r), (std::vector<std::string>{
                            "    SETOOL : 1 1 XS 0.0000 YS 0.0000 ZS 0.0000 Approach  Turret NONE ",
                            "    SETOOL : 1 1 XS 0.0000 YS 0.0000 ZS 0.0000 Approach  Turret FRONT ",
                            "    SELCTL : 1 0 0  X0.0000 Y0.0000 Z0.0000",
                            "     TLOAD : FRONT X0.0000 Y0.0000 Z0.0000",
                            "   SPINDLE : 500.0000 Spin STOPPED",
                            " SPINSPEED : 100.0000 ",
                            "    FEDRAT : 0.1500 fpr",
                            "   COOLANT : OFF",
                            "   COOLANT : FLOOD",
                            "    OPSKIP : OFF",
                        }));
  // The feed line of a spindle record: per revolution for feed type 0,
  // per minute otherwise; the Z feed as stored.
  CCL_Spindle perRev(0, 500, 0, 0, 0, 120, 0.2, 30, 0);
  CCL_Spindle perMin(0, 500, 0, 0, 4, 120, 0.2, 30, 0);
  // Clearing first means the two calls below account for the whole of m_listing.
  pp.ClearRecord();
  perRev.ListFeedLine(pp);
  perMin.ListFeedLine(pp);
  EXPECT_EQ(pp.m_listing, (std::vector<std::string>{"    FEDRAT : XY 0.2000 FeedPerRev Z 30.0000",
                                                    "    FEDRAT : XY 120.0000 FeedPerMin Z 30.0000"}));
}

TEST_F(ClFamilyTest, ToolArchiveRoundTrip) {
  ExpectArchiveRoundTrip(Samples());
  // TLOAD: the turret before the point; SELCTL: the next tool after the
  // tool number.
  const std::vector<BYTE> tload = StoreRecord(*std::make_unique<CCL_Tload>(C3dPoint(1, 2, 3), 2));
  // The size is asserted because the iterators below would run past the end of a shorter vector.
  ASSERT_GE(tload.size(), 12u);
  EXPECT_EQ(std::vector<BYTE>(tload.begin() + 8, tload.begin() + 12), (std::vector<BYTE>{2, 0, 0, 0}));
  CCL_SelectTool select(5, 6, 7, 1, C3dPoint());
  // The next tool is not a constructor argument and has to be set separately. Its value 9 differs
  // from the other numbers, so two fields stored in the wrong order would show up.
  select.SetNextTool(9);
  const std::vector<BYTE> selctl = StoreRecord(select);
  ASSERT_GE(selctl.size(), 28u);
  // Five 4-byte integers fill bytes 8 to 27. The point comes after them and is not compared here
  // byte by byte.
  EXPECT_EQ(std::vector<BYTE>(selctl.begin() + 8, selctl.begin() + 28),
            (std::vector<BYTE>{5, 0, 0, 0,    // tool number
                               9, 0, 0, 0,    // next tool
                               6, 0, 0, 0,    // CRC
                               7, 0, 0, 0,    // TLC
                               1, 0, 0, 0}));  // turret
  EXPECT_EQ(LoadRecord(RUNTIME_CLASS(CCL_SelectTool), selctl)->IsSameRecord(select), true);
}

TEST_F(ClFamilyTest, ToolXmlRoundTrip) {
  // The wire tool is written without T0 to T9, so its unset cut depth never reaches the text. For
  // a machine kind without dimensions the reader leaves kNoCutDepth in place, as
  // ToolReaderByMachine checks with kind 7.
  ExpectXmlRoundTrip(Samples());
  const std::string text = WriteXmlText(Samples());
  // The second string starts at T0, so for the turning tool it pins the dimensions and not the
  // leading attributes.
  for (const char* element : {
           "<TOOL TYPE=\"1\" TYPESTR=\"Ball\" DESC=\"BALL 10\" MCN=\"1\" DRWG=\"DRW\" NAME=\"T1\" T0=\"10\" T1=\"2.5\" "
           "T2=\"75\" T3=\"0\" T4=\"0\" T5=\"5\" T6=\"0\" T7=\"1.5\" T8=\"0\" T9=\"3\" />",
           "T0=\"0.5\" T1=\"1.5\" T2=\"-2.5\" T3=\"95\" T4=\"55\" T5=\"3\" T6=\"0\" T7=\"2\" T8=\"0\" T9=\"0\" />",
           // Machine kind 3: only the six leading variables.
           "<TOOL TYPE=\"0\" TYPESTR=\"\" DESC=\"WIRE\" MCN=\"3\" DRWG=\"\" NAME=\"\" />",
           "<SETOOL XS=\"10\" YS=\"20\" ZS=\"30\" TOOLNO=\"5\" TURRET=\"1\" APPROACH=\"2\" INDEX=\"5\" />",
           "<SELCTL TOOLNO=\"5\" CRC=\"6\" TLC=\"7\" TURRET=\"2\" X=\"100\" Y=\"0\" Z=\"50\" />",
           "<TLOAD TURRET=\"1\" X=\"1\" Y=\"2\" Z=\"3\" TURRETNAME=\"REAR\" />",
           "<SPINDLE RPM=\"1200\" FPM=\"200\" FPR=\"0.25\" FZ=\"50\" MAXSPIN=\"3000\" SURFSPEED=\"150\" "
           "CONSTSPEED=\"1\" FLAG=\"0\" DIR=\"1\" />",
           "<SPINSPEED DIR=\"0\" RPM=\"800\" />",
           "<FEDRAT FPM=\"100\" FPR=\"0.25\" Z=\"10\" OPT=\"5\" />",
           "<COOLANT OPT=\"2\" Note=\"0 = OFF, 1 = FLOOD, 2 = THRU the TOOL\" />",
           "<STOP />",
           "<OPSTOP />",
           "<DWELL TIME=\"2.5\" />",
           "<OPSKIP OPT=\"1\" />",
       })
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
}

TEST_F(ClFamilyTest, PostToolTypeCodeTable) {
  // The index is the tool type and the value its post code. Types 0 to 5 are simply one higher,
  // but from 6 on the order is mixed, for example 10 gives 15 and 11 gives 14. Each code from 1 to
  // 16 occurs once, so no two types share one.
  const int expected[16] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 15, 14, 7, 9, 8, 16};
  for (int type = 0; type < 16; ++type) EXPECT_EQ(ClPostToolType(type), expected[type]) << type;
  // -1 and 16 lie just outside the table at either end. Code 0 does not occur inside it, so it
  // marks an unknown type.
  for (int type : {-1, 16, 1000}) EXPECT_EQ(ClPostToolType(type), 0) << type;
  // The reader takes the code from the type.
  ReadXmlText(R"(<T><ClData><TOOL TYPE="11" MCN="2"/><TOOL TYPE="13" MCN="1"/><TOOL/></ClData></T>)");
  EXPECT_EQ(Read<CCL_Tool>(0).m_nPostToolType, 14);
  EXPECT_EQ(Read<CCL_Tool>(1).m_nPostToolType, 9);
  // A missing TYPE gives 0 and not 1, the code of type 0, so the reader does not treat an absent
  // type as type 0.
  EXPECT_EQ(Read<CCL_Tool>(2).m_nPostToolType, 0);
}

TEST_F(ClFamilyTest, ToolReaderByMachine) {
  // On machine 2 the type decides how T0 to T5 are read: type 6 takes them as turning data, type 0
  // as milling dimensions. On machine 1 even type 6 reads milling dimensions.
  ReadXmlText(R"(<T><ClData>
      <TOOL TYPE="6" MCN="2" DESC="a" T0="0.5" T1="1" T2="2" T3="90" T4="60" T5="4" T7="3"/>
      <TOOL TYPE="0" MCN="2" T0="12" T1="1" T2="80" T5="0.5" T7="2"/>
      <TOOL TYPE="6" MCN="1" T0="12" T7="2"/>
      <TOOL TYPE="0" MCN="7" T0="12" T7="2"/>
    </ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 4);
  const CCL_Tool& turning = Read<CCL_Tool>(0);
  EXPECT_EQ(turning.m_bTurningData, 1);
  EXPECT_EQ(turning.m_dTipRadius, 0.5);
  EXPECT_EQ(turning.m_dIncludedAngle, 60.0);
  // T5 is the width for turning data but the corner radius for the milling tool below, where 0.5
  // arrives in m_dCornerRadius.
  EXPECT_EQ(turning.m_dWidth, 4.0);
  EXPECT_EQ(turning.m_dCutDepth, 3.0);
  EXPECT_EQ(turning.m_dDiameter, 0.0);
  // Missing names stay empty; a missing type text reads as the default.
  EXPECT_TRUE(turning.m_strDrawing.IsEmpty());
  EXPECT_TRUE(turning.m_strName.IsEmpty());
  EXPECT_EQ(turning.m_strTypeText, CString("<Unknown>"));
  const CCL_Tool& lathMill = Read<CCL_Tool>(1);
  EXPECT_EQ(lathMill.m_bTurningData, 0);
  EXPECT_EQ(lathMill.m_dDiameter, 12.0);
  EXPECT_EQ(lathMill.m_dLength, 80.0);
  EXPECT_EQ(lathMill.m_dCornerRadius, 0.5);
  EXPECT_EQ(Read<CCL_Tool>(2).m_dDiameter, 12.0);  // a milling machine reads milling dimensions
  EXPECT_EQ(Read<CCL_Tool>(2).m_bTurningData, 0);
  EXPECT_EQ(Read<CCL_Tool>(3).m_dDiameter, 0.0);  // unknown machine: no dimensions
  // The element has T7="2", but with an unknown machine that is ignored together with the
  // diameter.
  EXPECT_EQ(Read<CCL_Tool>(3).m_dCutDepth, CCL_Tool::kNoCutDepth);
  // Written back without a drawing: T9 0.
  ClRecords again;
  again.emplace_back(new CCL_Tool(1, 0, 1, ""));
  EXPECT_NE(WriteXmlText(again).find("T9=\"0\""), std::string::npos);
}

// "DIR" of a spindle element: texts, the codes the writer writes, the older
// -1, and the speed's sign when it is absent.
TEST_F(ClFamilyTest, SpindleDirectionReadsBackWhatIsWritten) {
  struct Case {
    const char* attributes;
    int direction;
    double rpm;
  };
  // With DIR present, the unrecognised 7 and "sideways" read as 0. Without it the speed decides:
  // -250 gives direction 1 and is stored as 250, and a speed of zero, or no speed at all, gives 2,
  // the stopped state.
  const Case cases[] = {
      {R"(DIR="clw" RPM="100")", 0, 100},   {R"(DIR="ACLW" RPM="100")", 1, 100},
      {R"(DIR="Stop" RPM="100")", 2, 100},  {R"(DIR="" RPM="100")", 0, 100},
      {R"(DIR="0" RPM="100")", 0, 100},     {R"(DIR="1" RPM="100")", 1, 100},
      {R"(DIR="2" RPM="100")", 2, 100},     {R"(DIR="-1" RPM="100")", 1, 100},
      {R"(DIR="7" RPM="100")", 0, 100},     {R"(DIR="sideways" RPM="100")", 0, 100},
      {R"(RPM="100")", 0, 100},             {R"(RPM="-250")", 1, 250},
      {R"(RPM="0")", 2, 0},                 {"", 2, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadXmlText(std::string("<T><ClData><SPINDLE ") + c.attributes + "/></ClData></T>"), 1);
    EXPECT_EQ(Read<CCL_Spindle>(0).m_nDirection, c.direction) << c.attributes;
    EXPECT_EQ(Read<CCL_Spindle>(0).m_dRpm, c.rpm) << c.attributes;
  }
  // The speed is a positive 100, for which the sign rule would give direction 0. Directions 1 and
  // 2 can therefore come back only through the DIR attribute.
  for (int direction : {0, 1, 2}) {
    ClRecords r;
    r.emplace_back(new CCL_Spindle(0, 100, 0, direction, 0, 0, 0, 0, 0));
    ReadXmlText(WriteXmlText(r));
    EXPECT_EQ(Read<CCL_Spindle>(0).m_nDirection, direction);
  }
}

TEST_F(ClFamilyTest, FeedrateReaderWithOneRate) {
  // The rate that is present decides the mode, whatever OPT says: FPM alone gives 6 despite OPT 0,
  // and FPR alone gives 5 despite OPT 6. With neither rate the mode is 6 and the feed zero.
  ReadXmlText(R"(<T><ClData><FEDRAT FPM="300" Z="5" OPT="0"/><FEDRAT FPR="0.2" OPT="6"/><FEDRAT OPT="5"/>
                 <DELAY TIME="1"/><Opstop/><stop/></ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 6);
  const CCL_Feedrate& perMinute = Read<CCL_Feedrate>(0);
  EXPECT_EQ(perMinute.m_nMode, 6);
  EXPECT_EQ(perMinute.m_dFeedPerMin, 300.0);
  // The element has Z="5", but the Z feed is dropped when just one rate is given.
  EXPECT_EQ(perMinute.m_dFeedZ, 0.0);
  const CCL_Feedrate& perRev = Read<CCL_Feedrate>(1);
  EXPECT_EQ(perRev.m_nMode, 5);
  // The reader goes through single precision, and 0.2f widened to double is about 0.200000003, so
  // a comparison with plain 0.2 would fail.
  EXPECT_EQ(perRev.m_dFeedPerRev, static_cast<double>(0.2f));
  EXPECT_EQ(perRev.m_dFeedPerMin, 0.0);
  EXPECT_EQ(Read<CCL_Feedrate>(2).m_nMode, 6);
  EXPECT_EQ(Read<CCL_Feedrate>(2).m_dFeedPerMin, 0.0);
  // Second keywords and any case of the element name.
  EXPECT_EQ(Read<CCL_Dwell>(3).m_dTime, 1.0);
  EXPECT_EQ(Read<CCL_Stop>(4).m_bStop, 0);
  EXPECT_EQ(Read<CCL_Stop>(5).m_bStop, 1);
}

TEST_F(ClFamilyTest, ToolPostsItsDimensionsByMachine) {
  auto milling = MillingTool();
  auto turning = TurningTool();
  struct Case {
    const char* what;
    CCL_Tool* tool;
    int machine;
    double tdim[10];
  };
  // Posting differs from listing for a milling tool on a turning post: it posts its milling
  // dimensions, where the listing shows zeros. Turning data on a milling post gives zeros, apart
  // from the cut depth of 2 in the eighth place.
  const Case cases[] = {
      {"milling", milling.get(), 1, {10, 2.5, 75, 0, 0, 5, 0, 1.5, 0, 0}},
      {"milling tool, turning post", milling.get(), 2, {10, 2.5, 75, 0, 0, 5, 0, 1.5, 0, 0}},
      {"turning", turning.get(), 2, {0.5, 1.5, -2.5, 95, 55, 3, 0, 2, 0, 0}},
      {"turning data, milling post", turning.get(), 1, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0}},
  };
  const int rows[10] = {PPV_TDIM1, PPV_TDIM2, PPV_TDIM3, PPV_TDIM4, PPV_TDIM5,
                        PPV_TDIM6, PPV_TDIM7, PPV_TDIM8, PPV_TDIM9, PPV_TDIM10};
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    // The start value -9 makes an expected zero meaningful, since it shows that the row was
    // written and not merely left at zero.
    for (int row : rows) post.SetPostVariable(row, -9);
    post.SetPostFlag(PPF_MACHINETYPE, c.machine);
    c.tool->PostProcess(post);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(post.GetPostVariable(rows[i]), c.tdim[i]) << c.what << " TDIM" << i + 1;
    EXPECT_EQ(post.GetPostFlag(PPF_TOOLTYPE), c.tool->m_nPostToolType) << c.what;
    EXPECT_EQ(post.m_strText, c.tool->m_strDescription) << c.what;
    EXPECT_EQ(post.m_strRunTexts[CLTEXT_MACRONAME], c.tool->m_strDescription) << c.what;
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{"TOOL"}) << c.what;
  }
  // Another machine sets no dimension.
  CClRecordingPostContext post;
  post.SetPostVariable(PPV_TDIM1, -9);
  post.SetPostFlag(PPF_MACHINETYPE, 3);
  // Setting the variables without the listing and macro is enough here. The dimension stays at -9,
  // but the record type is still noted as the last one posted.
  milling->PostSetVariables(post);
  EXPECT_EQ(post.GetPostVariable(PPV_TDIM1), -9);
  EXPECT_EQ(g_LastPostRecordType, CLT_Tool);
}

TEST_F(ClFamilyTest, SetToolApproachFlagsAndStation) {
  struct Case {
    int approach;
    int setDir, setPos;  // -1: unchanged
  };
  // Approaches 2 to 9 each give a different pair of direction and position flags, and 0 clears
  // both. Approach 1 and the values outside the range, 10 and -1, leave the flags at their start
  // value 7.
  const Case cases[] = {{0, 0, 0}, {1, -1, -1}, {2, 3, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 0},
                        {6, 2, 1}, {7, 1, 1},   {8, 3, 1}, {9, 3, 0}, {10, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.SetPostFlag(PPF_SETDIR, 7);
    post.SetPostFlag(PPF_SETPOS, 7);
    // The old station has to move to PPV_LASTAT before the new one is stored. With 3 here and 12
    // in the record, the reverse order would leave 12 in both.
    post.SetPostVariable(PPV_STATION, 3);
    CCL_SetTool(1, 2, 3, 4, 12, c.approach, 2).PostProcess(post);
    EXPECT_EQ(post.GetPostFlag(PPF_SETDIR), c.setDir < 0 ? 7 : c.setDir) << c.approach;
    EXPECT_EQ(post.GetPostFlag(PPF_SETPOS), c.setPos < 0 ? 7 : c.setPos) << c.approach;
    EXPECT_EQ(post.GetPostVariable(PPV_LASTAT), 3.0);
    EXPECT_EQ(post.GetPostVariable(PPV_STATION), 12.0);
    EXPECT_EQ(post.GetPostVariable(PPV_ZSET), 3.0);
    EXPECT_EQ(post.GetPostFlag(PPF_TURRET), 2);
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{"SETOOL"});
  }
}

TEST_F(ClFamilyTest, SelectToolMakesItsTurretsSetsCurrent) {
  // Points are kept per turret, and set 0 is the current one. Filling set 2 beforehand gives the
  // tool selection below something to copy.
  pp.SetOldPoint(C3dPoint(1, 1, 1), 2);
  pp.SetSafePosition(C3dPoint(2, 2, 2), 2);
  pp.SetPostVariable(PPV_TOOLNO, 4);
  // A load point is written to the turret's own set and to set 0, so both reads return 3, 3, 3.
  CCL_Tload(C3dPoint(3, 3, 3), 2).PostProcess(pp);
  C3dPoint p;
  pp.GetToolLoadPoint(p, 0);
  EXPECT_EQ(p, C3dPoint(3, 3, 3));
  pp.GetToolLoadPoint(p, 2);
  EXPECT_EQ(p, C3dPoint(3, 3, 3));
  // Overwriting set 0 removes what TLOAD left there, so finding 3, 3, 3 in it later proves that
  // selecting the tool copied set 2.
  pp.SetToolLoadPoint(C3dPoint(9, 9, 9), 0);

  CCL_SelectTool(5, 6, 7, 2, C3dPoint(100, 0, 50)).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"TLOAD", "SELCTL", "PRESEL"}));
  // The previous number 4 moves to PPV_LASTOOL before 5 replaces it, in the same way as the
  // station in SETOOL.
  EXPECT_EQ(pp.GetPostVariable(PPV_LASTOOL), 4.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_TOOLNO), 5.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_NEXTOOL), 0.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_CRCNO), 6.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_TLCNO), 7.0);
  EXPECT_EQ(pp.GetPosition(), C3dPoint(100, 0, 50));
  EXPECT_EQ(g_PostTurret, 2);
  pp.GetOldPoint(p, 0);
  EXPECT_EQ(p, C3dPoint(1, 1, 1));
  pp.GetSafePosition(p, 0);
  EXPECT_EQ(p, C3dPoint(2, 2, 2));
  pp.GetToolLoadPoint(p, 0);
  EXPECT_EQ(p, C3dPoint(3, 3, 3));
  // A turret without sets of its own leaves set 0 as it is.
  pp.SetSafePosition(C3dPoint(8, 8, 8), 0);
  // Turret 7 has had no points stored, so the 8, 8, 8 just put into set 0 must survive.
  CCL_SelectTool(5, 0, 0, 7, C3dPoint()).PostSetVariables(pp);
  pp.GetSafePosition(p, 0);
  EXPECT_EQ(p, C3dPoint(8, 8, 8));
}

TEST_F(ClFamilyTest, SpindleFlagsFeedsAndMacros) {
  struct Case {
    int constSpeed, direction, feedType;
    int spinType, spin, feedKind;  // expected flags (start values 9)
  };
  // The posted codes differ from the record's: directions 0, 1 and 2 become 2, 3 and 1, so stopped
  // posts as 1. The last row has values without a code, and they leave the start value 9 in each
  // flag.
  const Case cases[] = {
      {0, 0, 0, 1, 2, 2}, {1, 1, 1, 2, 3, 1}, {0, 2, 4, 1, 1, 2}, {5, 5, 3, 9, 9, 9},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.SetPostFlag(PPF_SPINTYPE, 9);
    post.SetPostFlag(PPF_SPIN, 9);
    post.SetPostFlag(PPF_FEEDTYPE, 9);
    CCL_Spindle(c.constSpeed, 1000, 4000, c.direction, c.feedType, 200, 0.2, 50, 120).PostProcess(post);
    EXPECT_EQ(post.GetPostFlag(PPF_SPINTYPE), c.spinType);
    EXPECT_EQ(post.GetPostFlag(PPF_SPIN), c.spin);
    EXPECT_EQ(post.GetPostFlag(PPF_FEEDTYPE), c.feedKind);
  }
  CCL_Spindle spindle(0, 1000, 4000, 0, 1, 200, 0.2, 0, 120);
  spindle.PostProcess(pp);
  // The record's own Z feed takes the feed per minute.
  EXPECT_EQ(spindle.m_dFeedZ, 200.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_FZ), 200.0);
  // The ratio is the Z feed over the feed per minute. Here both are 200, giving 1.0; in the record
  // further down, 50 / 200 gives 0.25.
  EXPECT_EQ(pp.GetPostVariable(PPV_FZMOD), 1.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_SPINDLE), 1000.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_MAXSPIN), 4000.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_SURF), 120.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_FPR), 0.2);
  // One spindle record posts two listing and macro pairs, the spindle's first. The feed line shows
  // Z 200.0000, so the missing Z feed is filled in before that line is listed.
  EXPECT_EQ(pp.m_events, (std::vector<std::string>{"LIST    SPINDLE : 1000.0000 Spin CLW", "MACRO SPINDLE",
                                                   "LIST     FEDRAT : XY 200.0000 FeedPerMin Z 200.0000",
                                                   "MACRO FEDRAT"}));
  CClRecordingPostContext half;
  CCL_Spindle(0, 1000, 0, 0, 1, 200, 0, 50, 0).PostSetVariables(half);
  EXPECT_EQ(half.GetPostVariable(PPV_FZMOD), 0.25);
  CClRecordingPostContext still;
  // With a feed per minute of zero the negative Z feed is replaced by that zero, and the ratio is
  // set to 1.0 because 0 / 0 has no usable result.
  CCL_Spindle stopped(0, 0, 0, 2, 1, 0, 0, -1, 0);
  stopped.PostSetVariables(still);
  EXPECT_EQ(stopped.m_dFeedZ, 0.0);
  EXPECT_EQ(still.GetPostVariable(PPV_FZMOD), 1.0);
}

TEST_F(ClFamilyTest, SpindleSpeedAndFeedrateFollowTheSpindle) {
  // A new spindle speed recomputes the feed per revolution from this value: 300 / 1500 = 0.2. At
  // speed zero the result is 0.0 instead of a division by zero.
  pp.SetPostVariable(PPV_FPM, 300);
  CCL_SpindleSpeed(1, 1500).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_FPR), 0.2);
  EXPECT_EQ(pp.GetPostFlag(PPF_SPIN), 3);
  EXPECT_EQ(pp.GetPostFlag(PPF_SPINTYPE), 1);
  CCL_SpindleSpeed(0, 0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_FPR), 0.0);
  // SPINSPEED is called only once a macro of that name is defined; before that the record falls
  // back to SPINDLE. The lower-case entry shows that the lookup ignores case.
  pp.m_definedMacros.insert("spinspeed");
  CCL_SpindleSpeed(0, 100).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"SPINDLE", "SPINDLE", "SPINSPEED"}));

  // Mode 5: per minute from per revolution; mode 6: per revolution from
  // per minute, kept when the spindle stands; both clear the Z feed.
  pp.ClearRecord();
  // The feed records read this speed: 0.15 * 1000 = 150 per minute for mode 5, and 250 / 1000 =
  // 0.25 per revolution for mode 6, which replaces the 0.5 passed in.
  pp.SetPostVariable(PPV_SPINDLE, 1000);
  CCL_Feedrate perRev(5, 0, 0.15, 40);
  perRev.PostProcess(pp);
  EXPECT_EQ(perRev.m_dFeedPerMin, 150.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_FZ), 0.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_FZMOD), 0.0);
  CCL_Feedrate perMin(6, 250, 0.5, 40);
  perMin.PostProcess(pp);
  EXPECT_EQ(perMin.m_dFeedPerRev, 0.25);
  // With no speed to divide by, mode 6 leaves the record's 0.5 as it was.
  pp.SetPostVariable(PPV_SPINDLE, 0);
  CCL_Feedrate standing(6, 250, 0.5, 40);
  standing.PostProcess(pp);
  EXPECT_EQ(standing.m_dFeedPerRev, 0.5);
  EXPECT_EQ(pp.GetPostVariable(PPV_FZ), 0.0);
  // The listing shows the computed rate: variables before the listing.
  EXPECT_EQ(pp.m_events[0], "LIST     FEDRAT : 150.0000 fpm");
  // The macro's snapshot already holds 150, so the computed rate is stored before the macro runs
  // as well as before the listing.
  EXPECT_EQ(pp.m_macros[0].variables[PPV_FPM], 150.0);
}

TEST_F(ClFamilyTest, CoolantStopDwellAndSkip) {
  struct Case {
    int coolant, flag;
  };
  // The flag is the option plus one for 0 to 2. The unlisted option 7 posts 2, the same as option
  // 1.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{7, 2}}) {
    CCL_Coolant(c.coolant).PostProcess(pp);
    EXPECT_EQ(pp.GetPostFlag(PPF_COOLANT), c.flag) << c.coolant;
  }
  CCL_Skip(1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_OPSKIP), 2);
  CCL_Skip(0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_OPSKIP), 1);
  CCL_Dwell(1.5).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_DELAY), 1.5);
  // Until DWELL is defined the record calls DELAY, so the two identical records here give
  // different macro names.
  pp.m_definedMacros.insert("DWELL");
  CCL_Dwell(1.5).PostProcess(pp);

  // A stop sets no variable: the saved positions and distances stay those
  // of the record before it.
  pp.SetPosition(C3dPoint(5, 5, 5));
  pp.SetPostVariable(PPV_DISTANCE, 42);
  CCL_Stop(1).PostProcess(pp);
  CCL_Stop(0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_OLDX), 0.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_DISTANCE), 42.0);
  // Both kinds of stop report the same record type, although their macros are STOP and OPSTOP.
  EXPECT_EQ(g_LastPostRecordType, CLT_Stop);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"COOLANT", "COOLANT", "COOLANT", "COOLANT", "OPSKIP",
                                                       "OPSKIP", "DELAY", "DWELL", "STOP", "OPSTOP"}));
}

}  // namespace
