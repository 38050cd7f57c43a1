// Milling cycle records: the thread-milling helix (turns from the pitch, a
// pitch of 0, its macro choice, variables and limits), the pocket and
// face-mill variables with the square-pocket test, the name records, the
// listing lines, and the archive and XML round trips.
#include <cmath>
#include <numbers>

#include "ClCycleTestSupport.h"
#include "model/ClMillCycle.h"

namespace {

// Checks milling cycle records from construction to output: the values a helix derives, the choice
// between a cycle macro and the expansion, the posted variables, the listing, and storage as
// archive or XML. A mode in m_nCycleModes, at index 25 for the thread helix and 22 for the
// rectangular pocket, together with the defined macros steers how PostProcess puts a record out.
// Tests that loop over cases mostly use a new post context for each, because flags, variables and
// macro runs would otherwise carry over. MillingSamples supplies the records for both storage
// tests, where ownership passes from unique_ptr to lists that delete their contents.
constexpr double kQuarterTurn = 1.5707963267949;

// The helix shared by most thread-milling tests: compensation -1, centre (10, 20), radius 5 and a
// descent of 6, so that the number of turns is 6 / pitch.
CCL_Threadmill Helix(int direction, double pitch, double startAngle = 30.0) {
  return CCL_Threadmill(-1, direction, C3dPoint(10, 20, 0), C3dPoint(15, 20, -6), startAngle, 5.0, pitch);
}

TEST_F(ClCycleTest, ThreadmillTurnsFromThePitch) {
  struct Case {
    int direction;
    double pitch;
    double turns, sweep, endAngle;
  };
  // Turns are depth over pitch, the sweep is 360 degrees per turn, and the end angle adds the
  // sweep to the start angle of 30. For pitch 1.5 that is 6 / 1.5 = 4 turns, 1440 degrees and an
  // end at 1470, or at 30 - 1440 = -1410 the other way round. Pitch 4 gives a broken number of
  // turns, 1.5, which is not rounded.
  const Case cases[] = {
      {2, 1.5, 4, 1440, 1470},
      {1, 1.5, 4, -1440, -1410},
      {7, 1.5, 4, -1440, -1410},  // any direction but 2 sweeps negatively
      {2, 4.0, 1.5, 540, 570},
      // A pitch of 0 makes no turns instead of endless ones.
      {2, 0.0, 0, 0, 30},
  };
  for (const Case& c : cases) {
    const CCL_Threadmill helix = Helix(c.direction, c.pitch);
    EXPECT_DOUBLE_EQ(helix.m_dTurns, c.turns) << c.direction << " " << c.pitch;
    EXPECT_DOUBLE_EQ(helix.m_dSweep, c.sweep) << c.direction << " " << c.pitch;
    EXPECT_DOUBLE_EQ(helix.m_dEndAngle, c.endAngle) << c.direction << " " << c.pitch;
  }
  // The same from XML, where the derived values are not written.
  ReadXml(R"(<T><ClData><THREADMILL SA="30" DIR="2" ZC="0" ZE="-6" PITCH="1.5"/><THREADMILL ZE="-6"/>
             <THREADMILL ZE="0"/></ClData></T>)");
  // The count has to be right before the loop below walks the list and casts what it finds.
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 3);
  POSITION pos = exchange.m_RecordList.GetHeadPosition();
  // The end angle is worked out again on reading, from the start angle, depth and pitch: 30 + 4 *
  // 360 = 1470.
  EXPECT_DOUBLE_EQ(static_cast<CCL_Threadmill*>(exchange.m_RecordList.GetNext(pos))->m_dEndAngle, 1470.0);
  // The two elements without a pitch differ in depth. A plain division would give infinity for the
  // depth of 6 and no number at all for 0 / 0; both must come out as 0 turns.
  for (int i = 0; i < 2; ++i) {
    auto* noPitch = static_cast<CCL_Threadmill*>(exchange.m_RecordList.GetNext(pos));
    EXPECT_EQ(noPitch->m_dTurns, 0.0);
    EXPECT_EQ(noPitch->m_dSweep, 0.0);
  }
}

TEST_F(ClCycleTest, ThreadmillMacroAndMode) {
  struct Case {
    int mode;
    bool threadmillDefined;
    std::vector<std::string> macros;
  };
  // Modes 2 and 4 ask for a macro. THREADMILL is taken when it is defined, and HELIX stands in
  // when it is not. With the other modes the two moves of the expansion are posted instead, even
  // though THREADMILL is defined.
  const Case cases[] = {
      {2, false, {"HELIX"}},
      {4, true, {"THREADMILL"}},
      {2, true, {"THREADMILL"}},
      // Otherwise the expansion, without ENDEXP.
      {8, true, {"GOTO", "GOTO"}},
      {0, true, {"GOTO", "GOTO"}},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.m_nCycleModes[25] = c.mode;
    // Entered in lower case on purpose of the lookup: the macro is found whatever its case.
    if (c.threadmillDefined) post.m_definedMacros.insert("threadmill");
    // The record is built anew for each case because the moves below are appended to its own
    // expansion list.
    CCL_Threadmill helix = Helix(2, 1.5);
    AddMove(helix.m_listExpansion, C3dPoint(10, 20, 5), C3dPoint(15, 20, 0), 1);
    AddMove(helix.m_listExpansion, C3dPoint(15, 20, 0), C3dPoint(15, 20, -6), 1);
    helix.PostProcess(post);
    EXPECT_EQ(post.MacroNames(), c.macros) << c.mode;
  }
}

TEST_F(ClCycleTest, ThreadmillVariablesAndLimits) {
  // The minimum and maximum variables checked further down are kept up only while this flag is 1.
  pp.SetPostFlag(PPF_LIMITS, 1);
  pp.SetPostFlag(PPF_ROTAXIS, 2);
  pp.SetPosition(C3dPoint(15, 20, 0));
  EXPECT_EQ(Helix(1, 1.5).PostSetVariables(pp), 62);
  // The compensation value -1 is posted as flag 2; the cases at the end of this test show 0 posted
  // as 1 and 4 as 3. Direction 1 likewise appears as 2 in PPF_XYARC, and direction 2 as 3.
  EXPECT_EQ(pp.GetPostFlag(PPF_TANGENT), 1);
  EXPECT_EQ(pp.GetPostFlag(PPF_XYARC), 2);
  EXPECT_EQ(pp.GetPostFlag(PPF_CUTCOM), 2);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XCEN), 10.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_YCEN), 20.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_Z), -6.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DELTAZ), -6.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_PITCH), 1.5);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ARCRAD), 5.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CANGLSTR), 30.0);
  // The angles go out as they are, neither brought into 0 to 360 nor made positive: 30 - 1440 =
  // -1410.
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CANGLEND), -1410.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_INCANG), -1440.0);
  // The rotary event is there because PPF_ROTAXIS was set to 2 above.
  EXPECT_EQ(pp.m_events, std::vector<std::string>{"ROTARY"});
  // Circles of radius 5 about the centre (10, 20) and the end (15, 20).
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMIN), 0.0);
  // The circle about the end point reaches furthest in X, 15 + 5 = 20. In Y both circles reach 20
  // + 5 = 25.
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMAX), 20.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_YMAX), 25.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZMIN), -6.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZMAX), 0.0);
  // Cutter compensation and the lathe's second turret.
  CClRecordingPostContext lathe;
  lathe.SetPostFlag(PPF_LIMITS, 1);
  lathe.SetPostFlag(PPF_MACHINETYPE, 2);
  lathe.SetPostFlag(PPF_TURRET, 2);
  // With the lathe's turret flag at 2 the X extent goes to the U limits: radius 2 about X = 0
  // gives UMAX = 2, and XMAX keeps its 0.
  CCL_Threadmill(0, 2, C3dPoint(), C3dPoint(0, 0, -3), 0, 2, 1).PostSetVariables(lathe);
  EXPECT_EQ(lathe.GetPostFlag(PPF_CUTCOM), 1);
  EXPECT_EQ(lathe.GetPostFlag(PPF_XYARC), 3);
  EXPECT_DOUBLE_EQ(lathe.GetPostVariable(PPV_UMAX), 2.0);
  EXPECT_DOUBLE_EQ(lathe.GetPostVariable(PPV_XMAX), 0.0);
  // Posted to the same context, so the compensation flag must change from the 1 of the record
  // before to 3.
  CCL_Threadmill(4, 2, C3dPoint(), C3dPoint(0, 0, -3), 0, 2, 1).PostSetVariables(lathe);
  EXPECT_EQ(lathe.GetPostFlag(PPF_CUTCOM), 3);
}

TEST_F(ClCycleTest, PocketAndFaceMillVariables) {
  struct Case {
    std::unique_ptr<CCLdata> record;
    double cwsurf, cdepth, x, y, length, width, angle, diameter, cuts;
    int climb;
  };
  // For the pockets CWSURF is the retract plane less the clearance, 2.0 - 1.5 = 0.5, and the depth
  // is passed on as -8. The circular pocket gives its diameter, twice the radius of 5; the
  // rectangular one turns its angle from radians into 90 degrees. For the skim cut the point is
  // the middle of the area, (50, 25), the surface is the Z of 4, and the depth is 4 - 1.5 = 2.5.
  // The climb argument 1 posts as 1 and 0 as 2.
  Case cases[] = {
      {std::make_unique<CCL_Circpocket>(2.0, -8.0, 1.5, C3dPoint(30, 40, 0), 5.0, 3, 1), 0.5, -8, 30, 40, 0, 0, 0, 10,
       3, 1},
      {std::make_unique<CCL_Rectpocket>(2.0, -8.0, 1.5, C3dPoint(30, 40, 0), 40.0, 20.0, kQuarterTurn, 2, 0), 0.5, -8, 30,
       40, 40, 20, kQuarterTurn * 57.295779513082, 0, 2, 2},
      {std::make_unique<CCL_Skimcut>(C3dPoint(0, 0, 1.5), C3dPoint(100, 50, 4), 2.0, 0.75, 1, 0, 3), 4, 2.5, 50, 25, 100,
       50, 0, 0, 3, 1},
  };
  for (Case& c : cases) {
    CClRecordingPostContext post;
    // The variables are set even when the cycle is suppressed.
    for (int& mode : post.m_nCycleModes) mode = 8;
    c.record->PostProcess(post);
    const char* name = c.record->GetRuntimeClass()->m_lpszClassName;
    // No macro may run in this mode, so the values checked below come from the variables alone.
    EXPECT_TRUE(post.m_macros.empty()) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CWSURF), c.cwsurf) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CDEPTH), c.cdepth) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_GOSPRLX), c.x) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_GOSPRLY), c.y) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_LENGTH), c.length) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_WIDTH), c.width) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_ANGLE), c.angle) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DIAMETER), c.diameter) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_CNDEPTH), c.cuts) << name;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_NOCUTS), c.cuts) << name;
    EXPECT_EQ(post.GetPostFlag(PPF_CLIMB), c.climb) << name;
    // The type of the record is noted as the last one posted even though it ran no macro.
    EXPECT_EQ(g_LastPostRecordType, c.record->GetType()) << name;
  }
}

TEST_F(ClCycleTest, OnlySquarePocketsGoOutAsCycles) {
  struct Case {
    double angle;
    bool cycle;
  };
  // The angle is divided by a quarter turn and the remainder must be close to 0. An angle 0.0005
  // above a quarter turn leaves 0.0005 and passes, while one 0.0005 below leaves nearly the whole
  // divisor and does not. The exact pi / 2 lies slightly under kQuarterTurn, which is rounded up
  // in its last digit, so it is its own remainder; pi falls short of two quarter turns in the same
  // way.
  const Case cases[] = {
      {0.0, true},
      {kQuarterTurn + 0.0005, true},
      {0.5, false},
      {kQuarterTurn - 0.0005, false},
      {std::numbers::pi / 2, false},  // its remainder falls just short of the divisor
      {std::numbers::pi, false},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    // The mode asks for a cycle, so the angle alone decides between the two outcomes.
    post.m_nCycleModes[22] = 4;
    CCL_Rectpocket pocket(2, -8, 1, C3dPoint(), 40, 20, c.angle, 1, 1);
    // One move in the expansion makes the fallback visible: it posts as GOTO, and ENDEXP closes
    // the expansion. The thread helix posts its expansion without that closing macro.
    AddMove(pocket.m_listExpansion, C3dPoint(0, 0, -8), C3dPoint(0, 0, 2), 0);
    pocket.PostProcess(post);
    const std::vector<std::string> expected =
        c.cycle ? std::vector<std::string>{"GOSPRLP", "CALLCYCLE"} : std::vector<std::string>{"GOTO", "ENDEXP"};
    EXPECT_EQ(post.MacroNames(), expected) << c.angle;
  }
}

TEST_F(ClCycleTest, NameRecordsRunTheirMacroOnly) {
  // A marker value. Unlike the pocket records, the name records must leave the last record type as
  // they found it.
  g_LastPostRecordType = 24;
  CCL_AreaClear("Kontur1", "").PostProcess(pp);
  CCL_Goround("Kontur1", "Profil").PostProcess(pp);
  CCL_Engrave("Żółw").PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"ACLEAR", "GOROUND", "ENGRAVE"}));
  EXPECT_EQ(g_LastPostRecordType, 24);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_OLDX), 0.0);
}

TEST_F(ClCycleTest, MillingListingLines) {
  // Returns new records on each call, owned by the vector.
  auto records = [] {
    std::vector<std::unique_ptr<CCLdata>> r;
    r.emplace_back(new CCL_Threadmill(Helix(2, 1.5)));
    r.emplace_back(new CCL_Threadmill(Helix(1, 1.5)));
    r.emplace_back(new CCL_Circpocket(2, -8, 1, C3dPoint(30, 40, 0), 5, 3, 1));
    r.emplace_back(new CCL_Rectpocket(2, -8, 1, C3dPoint(30, 40, 0), 40, 20, kQuarterTurn, 3, 1));
    r.emplace_back(new CCL_Skimcut(C3dPoint(0, 0, 1.5), C3dPoint(100, 50, 4), 2, 0.75, 1, 0, 3));
    r.emplace_back(new CCL_AreaClear("Kontur1", "Wyspa1,Wyspa2"));
    r.emplace_back(new CCL_AreaClear("Kontur1", ""));
    r.emplace_back(new CCL_Goround("Kontur1", "Profil"));
    r.emplace_back(new CCL_Goround("Kontur1", ""));
    r.emplace_back(new CCL_Engrave("Żółw"));
    return r;
  };
  // The vector returned by the call lives until the loop ends, so the records stay valid while
  // they are listed.
  for (auto& r : records()) r->ListLine(pp);
  // Direction 2 lists as Aclw and 1 as Clw. The end angle is written without decimals while the
  // start and included angles have four. The pocket angle is shown in degrees, and an empty second
  // name drops its label too, as in the second ACLEAR and GOROUND lines.
  EXPECT_EQ(pp.m_listing,
            (std::vector<std::string>{
                "THREADMILL : Aclw Center X10.0000 Y20.0000 Z 0.0000, To  X15.0000 Y20.0000 Z -6.0000, SA 30.0000 "
                "EA 1470 IA 1440.0000, Pitch 1.5000",
                "THREADMILL : Clw Center X10.0000 Y20.0000 Z 0.0000, To  X15.0000 Y20.0000 Z -6.0000, SA 30.0000 "
                "EA -1410 IA -1440.0000, Pitch 1.5000",
                "   GOSPRLC : X30.0000 Y40.0000 Rad 5.0000",
                "   GOSPRLP : X30.0000 Y40.0000 Width 40.0000 Height 20.0000 Angle 90.0000",
                "   SKIMCUT : X0.0000 Y0.0000 Z 1.5000 to  X100.0000 Y50.0000 Z 4.0000",
                "    ACLEAR : Kontur1 Islands = Wyspa1,Wyspa2",
                "    ACLEAR : Kontur1",
                "   GOROUND : Kontur1 PROFILE = Profil",
                "   GOROUND : Kontur1",
                "   ENGRAVE : \"Żółw\"",
            }));
  // Inch listing: lengths converted, angles as they are.
  pp.m_listing.clear();
  g_ListLengthFactor = 1.0 / 25.4;
  // Lengths shrink by 25.4, so 50.8 lists as 2 and the pitch of 2.54 as 0.1. The angles come from
  // the unconverted values: 25.4 / 2.54 = 10 turns, 3600 degrees, ending at 45 + 3600 = 3645.
  CCL_Threadmill(0, 2, C3dPoint(25.4, 0, 0), C3dPoint(50.8, 0, -25.4), 45, 12.7, 2.54).ListLine(pp);
  EXPECT_EQ(pp.m_listing.at(0),
            "THREADMILL : Aclw Center X1.0000 Y0.0000 Z 0.0000, To  X2.0000 Y0.0000 Z -1.0000, SA 45.0000 EA 3645 "
            "IA 3600.0000, Pitch 0.1000");
}

std::vector<std::unique_ptr<CCLdata>> MillingSamples() {
  std::vector<std::unique_ptr<CCLdata>> r;
  // The helix is held by a plain pointer until its expansion is filled, and then handed to the
  // vector, which deletes it.
  auto* helix = new CCL_Threadmill(-1, 2, C3dPoint(10, 20, 0), C3dPoint(15, 20, -6), 30, 5, 1.5);
  AddMove(helix->m_listExpansion, C3dPoint(10, 20, 5), C3dPoint(15, 20, 0), 1);
  r.emplace_back(helix);
  auto* circle = new CCL_Circpocket(2, -8, 1.5, C3dPoint(30, 40, 0.5), 5, 3, 1);
  // Gives the pocket a nested list of three moves with levels 1, 0 and 1, so the storage tests
  // also cover expansions with differing levels.
  AddHole(circle->m_listExpansion, 30, 40);
  r.emplace_back(circle);
  r.emplace_back(new CCL_Rectpocket(2, -8, 1.5, C3dPoint(30, 40, 0), 40, 20, 0.25, 2, 0));
  r.emplace_back(new CCL_Skimcut(C3dPoint(0, 0, 1.5), C3dPoint(100, 50, 4), 2, 0.75, 1, 0, 3));
  r.emplace_back(new CCL_AreaClear("Kontur1", "Wyspa1"));
  // Empty names are part of the samples because the records write them differently: ACLEAR keeps
  // an empty attribute, whereas GOROUND leaves it out.
  r.emplace_back(new CCL_AreaClear("", ""));
  r.emplace_back(new CCL_Goround("Kontur1", ""));
  r.emplace_back(new CCL_Goround("", "Profil"));
  r.emplace_back(new CCL_Engrave("Żółw"));
  return r;
}

TEST_F(ClCycleTest, MillingArchiveRoundTrip) {
  for (auto& record : MillingSamples()) {
    record->m_wLevel = 1;
    // The bytes are taken while the unique_ptr still owns the record, since it is empty once the
    // record has moved to the list.
    const std::vector<BYTE> bytes = StoreRecord(*record);
    OwnedClList a, b;
    // The runtime class tells the loader which class to create. This line has to come before the
    // release below, because it still reaches the record through the unique_ptr.
    b.AddTail(LoadRecord(record->GetRuntimeClass(), bytes).release());
    a.AddTail(record.release());
    EXPECT_TRUE(SameClRecords(a, b));
    // Storing the loaded record must give the same bytes again, which also catches a stored field
    // that the list comparison might not look at.
    EXPECT_EQ(StoreRecord(*b.GetHead()), bytes);
  }
  // THREADMILL: direction and compensation, then the six doubles.
  CCL_Threadmill turns = Helix(2, 1.5);
  const std::vector<BYTE> helix = StoreRecord(turns);
  // After the 8 leading bytes comes the direction 2, then the compensation -1 as four bytes of
  // 0xFF, low byte first. The constructor takes these two in the opposite order.
  EXPECT_EQ(std::vector<BYTE>(helix.begin() + 8, helix.begin() + 16), (std::vector<BYTE>{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(ClCycleTest, MillingXmlRoundTrip) {
  OwnedClList list;
  // The list takes the records over and deletes them at the end of the test; the vector is left
  // with empty pointers.
  for (auto& record : MillingSamples()) list.AddTail(record.release());
  const std::string text = XmlText(list);
  // The THREADMILL element carries only the given values, not turns, sweep or end angle, which are
  // derived on reading. Numbers appear in their shortest form, and the pocket angle stays in
  // radians, unlike in the listing.
  for (const char* form : {
           "<THREADMILL SA=\"30\" RAD=\"5\" PITCH=\"1.5\" DIR=\"2\" CRC=\"-1\" XC=\"10\" YC=\"20\" ZC=\"0\" XE=\"15\" "
           "YE=\"20\" ZE=\"-6\">",
           "<GOSPRLC RPLANE=\"2\" DPLANE=\"-8\" CLDIST=\"1.5\" NPECK=\"3\" CLIMB=\"1\" X=\"30\" Y=\"40\" Z=\"0.5\" "
           "RAD=\"5\">",
           "<GOSPRLP RPLANE=\"2\" DPLANE=\"-8\" CLDIST=\"1.5\" WIDTH=\"40\" HEIGHT=\"20\" ANGLE=\"0.25\" NPECK=\"2\" "
           "CLIMB=\"0\" X=\"30\" Y=\"40\" Z=\"0\">",
           "<SKIMCUT CLDIST=\"2\" SWATHE=\"0.75\" NPASS=\"3\" BAXIS=\"1\" BIDIR=\"0\" XS=\"0\" YS=\"0\" ZS=\"1.5\" "
           "XE=\"100\" YE=\"50\" ZE=\"4\">",
           "<ACLEAR XYCONTOUR=\"Kontur1\" ISLANDS=\"Wyspa1\" />",
           "<ACLEAR XYCONTOUR=\"\" ISLANDS=\"\" />",
           "<GOROUND XYCONTOUR=\"Kontur1\" />",
           "<GOROUND ZPROFILE=\"Profil\" />",
           "<ENGRAVE TXT=\"Żółw\" />",
       })
    EXPECT_NE(text.find(form), std::string::npos) << form << "\n" << text;
  ReadXml(text);
  // The written records stay in the list, so they can be compared with those read back, nested
  // moves included.
  EXPECT_TRUE(SameClRecords(list, exchange.m_RecordList));
  // Neither writing nor reading may have raised a message; the scoped service of the fixture would
  // have recorded it.
  EXPECT_TRUE(messages.Calls().empty());
}

}  // namespace
