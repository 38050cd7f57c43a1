// The record base: the type and keyword table, the keyword registry, the
// archive prefix, the listing units and the helpers that frame every
// record's post-processor variables.
#include <cmath>

#include "ClTestSupport.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClXmlExchange.h"
#include "quadrel/C3dRect.h"

namespace {

TEST_F(ClRecordTest, TableHoldsEveryRecordKindOnceWithItsKeywords) {
  int kinds = 0;
  // Starting from 0 and demanding a strictly larger type each time proves in one pass that the
  // types are positive, sorted and free of duplicates.
  int previous = 0;
  for (const ClRecordRow& row : GetClRecordRows()) {
    ++kinds;
    EXPECT_GT(row.type, previous);
    previous = row.type;
    EXPECT_EQ(GetClRecordRow(row.type).type, row.type);
  }
  EXPECT_EQ(kinds, 79);
  // A type without a record, whether a gap in the numbering or a value outside the table such as
  // -1 or 98, yields a row whose type is 0. Callers test that field, as no error is raised.
  for (int unused : {14, 45, 57, 73, 80, 87}) EXPECT_EQ(GetClRecordRow(unused).type, 0) << unused;
  EXPECT_EQ(GetClRecordRow(-1).type, 0);
  EXPECT_EQ(GetClRecordRow(98).type, 0);
  EXPECT_STREQ(GetClRecordRow(CLT_Zsurf).className, "CCL_Zsurf");
  EXPECT_STREQ(GetClKeyword(CLT_Zsurf), "WSURF");
  EXPECT_STREQ(GetClKeyword(CLT_Gocirc), "GOCIRC");
  EXPECT_EQ(GetClRecordRow(CLT_Drill).keywordCount, 6);
  EXPECT_EQ(GetClRecordRow(CLT_WireGuides).keywordCount, 0);
  EXPECT_STREQ(GetClKeyword(CLT_WireGuides), "");
}

TEST_F(ClRecordTest, LookupIgnoresCaseAndKnowsEveryKeywordAtStartUp) {
  // Every keyword is known before any record was made, so XML reading does
  // not depend on what was constructed earlier.
  for (const char* name : {"goto", "GOTO", "GoTo", "rapid", "RETRACT"}) EXPECT_EQ(LookupClKeyword(name), 24) << name;
  EXPECT_EQ(LookupClKeyword("PECKMILL"), 31);
  EXPECT_EQ(LookupClKeyword("workshift"), 52);
  EXPECT_EQ(LookupClKeyword("IMAGEEXTENT"), 96);
  EXPECT_EQ(LookupClKeyword("NPECK"), 59);
  // 0 means not found. It is returned for the empty string, for a longer word that merely begins
  // with a keyword, and for a null pointer, which must not be read.
  EXPECT_EQ(LookupClKeyword(""), 0);
  EXPECT_EQ(LookupClKeyword("INSERT"), 0);
  EXPECT_EQ(LookupClKeyword("GOTOX"), 0);
  EXPECT_EQ(LookupClKeyword(nullptr), 0);
}

TEST_F(ClRecordTest, DefaultConstructionRegistersEachKeywordOnce) {
  // The table is filled at start-up, so it is emptied first; otherwise registrations made by the
  // constructors could not be told from those already there.
  ResetClKeywordTable();
  EXPECT_EQ(LookupClKeyword("GOTO"), 0);
  CCL_Goto first;
  CCL_Goto second;
  int rows = 0;
  for (INT_PTR i = 0; i < g_ClKeywordTable.GetSize(); ++i)
    if (g_ClKeywordTable[i].type == 24) ++rows;
  // GOTO, RAPID and RETRACT share type 24. Two default constructions would make six rows if
  // repeats were not refused, and the main keyword has to come first.
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(g_ClKeywordTable[0].keyword, CString("GOTO"));
  // Value constructors register nothing.
  CCL_Cldist value(2.0);
  EXPECT_EQ(LookupClKeyword("CLDIST"), 0);
  // A keyword keeps the type of its first registration.
  RegisterClKeyword("goto", 99);
  EXPECT_EQ(LookupClKeyword("GOTO"), 24);
  // The table is shared by the whole program, so it is filled again for the tests that look up
  // keywords later.
  ResetClKeywordTable();
  RegisterAllClKeywords();
}

TEST_F(ClRecordTest, FactoryMakesRegisteredClassesByType) {
  std::unique_ptr<CCLdata> record(CreateClRecord(CLT_Safpos));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetType(), CLT_Safpos);
  EXPECT_TRUE(record->IsKindOf(RUNTIME_CLASS(CCLdata)));
  // Both an unused type and 0 give a null pointer, so a caller has to test the result before using
  // it.
  EXPECT_EQ(CreateClRecord(14), nullptr);
  EXPECT_EQ(CreateClRecord(0), nullptr);
}

// Every record class that is registered with the framework has the shape
// its row promises: its type, its keywords, an archive form that reads back
// and an XML element that the exchange reads back as the same class.
TEST_F(ClRecordTest, EveryRegisteredClassMatchesItsRow) {
  int built = 0;
  for (const ClRecordRow& row : GetClRecordRows()) {
    std::unique_ptr<CCLdata> record(CreateClRecord(row.type));
    // A row may have no class registered for it, and such a row is skipped. The lower bound of 22
    // after the loop keeps the test from passing with nothing built.
    if (!record) continue;
    ++built;
    EXPECT_EQ(record->GetType(), row.type) << row.className;
    EXPECT_STREQ(record->GetRuntimeClass()->m_lpszClassName, row.className);
    EXPECT_EQ(record->GetRuntimeClass()->m_wSchema, 1u) << row.className;
    EXPECT_EQ(record->IsGeometry(), (row.flags & CLF_GEOMETRY) != 0) << row.className;
    for (int i = 0; i < row.keywordCount; ++i) EXPECT_EQ(LookupClKeyword(row.keywords[i]), row.type) << row.keywords[i];
    auto loaded = LoadRecord(record->GetRuntimeClass(), StoreRecord(*record));
    EXPECT_TRUE(loaded->IsSameRecord(*record)) << row.className;
    // A record without a keyword has no element name, so the XML part does not apply to it.
    if (row.keywordCount == 0) continue;
    XML* doc = XMLio::MakeXMLFromText("<T/>", 4);
    EXPECT_TRUE(record->WriteXml(doc, XMLio::GetRootElement(doc))) << row.className;
    CXmlExchange exchange;
    exchange.ProcessClDataXml(doc, XMLio::GetRootElement(doc), exchange.m_RecordList);
    // The document is released before the records are examined, so they must not depend on it any
    // longer.
    XMLio::DeleteXML(doc);
    ASSERT_EQ(exchange.m_RecordList.GetCount(), 1) << row.className;
    EXPECT_EQ(exchange.m_RecordList.GetHead()->GetRuntimeClass(), record->GetRuntimeClass());
  }
  EXPECT_GE(built, 22);
}

TEST_F(ClRecordTest, ArchivePrefixPacksTheFourWords) {
  CCL_Cldist record(1.5);
  record.m_wLevel = 1;
  record.m_wActive = 1;
  record.m_wExtra = 0;
  record.m_wReserved = 0;
  std::vector<BYTE> bytes = StoreRecord(record);
  // Four 16-bit words and one double make 8 + 8 = 16 bytes. With level and active set to 1 and the
  // other two at 0, the positions of the ones show the order reserved, level, active, extra.
  ASSERT_EQ(bytes.size(), 16u);
  const std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + 8);
  EXPECT_EQ(prefix, (std::vector<BYTE>{0x00, 0x00, 0x01, 0x00,     // reserved, level
                                       0x01, 0x00, 0x00, 0x00}));  // active, extra

  CCL_Cldist words(0.0);
  // All eight bytes differ, so two swapped words or swapped bytes within a word would be seen.
  words.m_wLevel = 0x0102;
  words.m_wReserved = 0x0304;
  words.m_wActive = 0x0506;
  words.m_wExtra = 0x0708;
  auto loaded = LoadRecord(RUNTIME_CLASS(CCL_Cldist), StoreRecord(words));
  EXPECT_EQ(loaded->m_wLevel, 0x0102);
  EXPECT_EQ(loaded->m_wReserved, 0x0304);
  EXPECT_EQ(loaded->m_wActive, 0x0506);
  EXPECT_EQ(loaded->m_wExtra, 0x0708);
}

TEST_F(ClRecordTest, ConstructionTakesTheProgramWideWords) {
  // The constructor copies these program-wide values, so they have to be set before the record is
  // made. Active and reserved do not come from them: they start at 1 and 0.
  g_RecordLevel = 1;
  g_PendingRapid = 1;
  g_RecordExtra = 3;
  CCL_Depth record(2.0);
  EXPECT_EQ(record.m_wLevel, 1);
  EXPECT_EQ(record.m_wRapidMark, 1);
  EXPECT_EQ(record.m_wExtra, 3);
  EXPECT_EQ(record.m_wActive, 1);
  EXPECT_EQ(record.m_wReserved, 0);
}

TEST_F(ClRecordTest, InactiveRecordPostsNothing) {
  // 7 is a marker. An inactive record must leave even the last posted type alone, in addition to
  // posting no event and moving nothing.
  g_LastPostRecordType = 7;
  CCL_Goto move(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), 1);
  move.m_wActive = 0;
  move.PostProcess(pp);
  CCL_Clearp clearp(5.0);
  clearp.m_wActive = 0;
  clearp.PostProcess(pp);
  EXPECT_TRUE(pp.m_events.empty());
  EXPECT_EQ(g_LastPostRecordType, 7);
  EXPECT_EQ(pp.GetPostVariable(PPV_X), 0.0);
}

TEST_F(ClRecordTest, ListingUnitsFollowTheFactors) {
  EXPECT_DOUBLE_EQ(CCLdata::ToListingUnits(25.4, 0), 25.4);
  g_ListLengthFactor = 0.03937007874015748;
  g_ListSpeedFactor = 3.280839895013124;
  // The second argument is the kind of value. Kinds 0 and 2 use the length factor, so 25.4 becomes
  // 1.0, kind 5 uses the speed factor, and 1 and 4 pass through unchanged.
  EXPECT_NEAR(CCLdata::ToListingUnits(25.4, 0), 1.0, 1e-12);
  EXPECT_NEAR(CCLdata::ToListingUnits(25.4, 2), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(CCLdata::ToListingUnits(25.4, 4), 25.4);
  EXPECT_DOUBLE_EQ(CCLdata::ToListingUnits(25.4, 1), 25.4);
  EXPECT_NEAR(CCLdata::ToListingUnits(1.0, 5), 3.280839895013124, 1e-12);
}

// FinishPostVariables: feed blend by the descent angle.
TEST_F(ClRecordTest, FinishBlendsTheFeedByDescent) {
  struct Case {
    const char* what;
    C3dPoint to;
    double fxyz;  // with FPM 100, FZ 20
    int feedAxis;
  };
  // The feed runs from FPM for level or rising moves to FZ for a vertical plunge. The 45 degree
  // ramp gives 100 - 80 * 0.866, about 30.7. The feed axis is 2 for the pure plunge alone.
  const Case cases[] = {
      {"vertical plunge", {0, 0, -5}, 20.0, 2},
      {"horizontal move", {5, 0, 0}, 100.0, 1},
      {"move up", {0, 0, 5}, 100.0, 1},
      {"45 degree ramp", {5, 0, -5}, 100.0 - 80.0 * std::sqrt(0.75), 1},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.SetPostVariable(PPV_FPM, 100.0);
    post.SetPostVariable(PPV_FZ, 20.0);
    // The order is essential. Begin saves the present position as the old one, the position is
    // then moved, and Finish works out the deltas from the two. Moving first would make every
    // delta 0.
    CCLdata::BeginPostVariables(post);
    post.SetPosition(c.to);
    CCLdata::FinishPostVariables(post);
    EXPECT_NEAR(post.GetPostVariable(PPV_FXYZ), c.fxyz, 1e-9) << c.what;
    EXPECT_EQ(post.GetPostFlag(PPF_FEEDAX), c.feedAxis) << c.what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DELTAX), c.to.x) << c.what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DELTAZ), c.to.z) << c.what;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_DISTANCE), std::sqrt(c.to.x * c.to.x + c.to.z * c.to.z)) << c.what;
  }
}

TEST_F(ClRecordTest, FinishGivesPolarValuesOfThePositionOrTheMove) {
  pp.SetPosition(C3dPoint(1, 1, 0));
  CCLdata::BeginPostVariables(pp);
  // The position is (1, 4), so its radius is the root of 17. The move from (1, 1) is (0, 3), which
  // gives radius 3 at 90 degrees once the polar flag is off.
  pp.SetPosition(C3dPoint(1, 4, 0));
  CCLdata::FinishPostVariables(pp);  // POLAR 1: the position itself
  EXPECT_NEAR(pp.GetPostVariable(PPV_POLARRAD), std::sqrt(17.0), 1e-12);
  pp.SetPostFlag(PPF_POLAR, 0);
  CCLdata::FinishPostVariables(pp);  // otherwise the move
  EXPECT_NEAR(pp.GetPostVariable(PPV_POLARRAD), 3.0, 1e-12);
  EXPECT_NEAR(pp.GetPostVariable(PPV_POLARANG), 90.0, 1e-9);
}

TEST_F(ClRecordTest, BeginSavesThePositionAsOldSets) {
  pp.SetPosition(C3dPoint(1, 2, 3));
  // A marker in set 1 shows whether it is written. With no turret chosen it survives; with
  // g_PostTurret at 1 the next call overwrites it with the position.
  pp.SetOldPoint(C3dPoint(9, 9, 9), 1);
  CCLdata::BeginPostVariables(pp);  // turret -1: set 0 only
  C3dPoint old;
  pp.GetOldPoint(old, 0);
  EXPECT_EQ(old, C3dPoint(1, 2, 3));
  pp.GetOldPoint(old, 1);
  EXPECT_EQ(old, C3dPoint(9, 9, 9));
  EXPECT_EQ(pp.GetPostFlag(PPF_TANGENT), 2);
  g_PostTurret = 1;
  CCLdata::BeginPostVariables(pp);
  pp.GetOldPoint(old, 1);
  EXPECT_EQ(old, C3dPoint(1, 2, 3));
}

TEST_F(ClRecordTest, RecordAfterGohomeReturnsToThePreviousTurret) {
  g_PostTurret = 1;
  pp.SetPosition(C3dPoint(10, 20, 30));  // turret 1 works here
  CCL_Gohome home(C3dPoint(100, 200, 0), 2);
  // Going home with turret 2 makes it current and remembers turret 1 as the one to return to. The
  // switch back is left to the next record.
  home.PostProcess(pp);
  EXPECT_EQ(g_PostTurret, 2);
  EXPECT_EQ(g_PostNextTurret, 1);
  EXPECT_EQ(pp.GetPostFlag(PPF_TURRET), 2);

  CCL_Goto next(C3dPoint(10, 20, 30), C3dPoint(11, 20, 30), 0);
  next.PostProcess(pp);
  C3dPoint saved;
  pp.GetOldPoint(saved, 2);
  EXPECT_EQ(saved, C3dPoint(100, 200, 0));  // the home position kept for turret 2
  EXPECT_EQ(g_PostTurret, 1);
  EXPECT_EQ(pp.GetPostFlag(PPF_TURRET), 1);
  // The move continues from turret 1's saved position.
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_OLDX), 10.0);
  // 11 - 10 = 1. Measured from the home position of turret 2 the move would come out as 11 - 100 =
  // -89.
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DELTAX), 1.0);
}

TEST_F(ClRecordTest, ExtendZRangeWidensAndSnapsNearZero) {
  C3dRect rect(C3dPoint(0, 0, -2), C3dPoint(1, 1, 3));
  CCLdata::ExtendZRange(rect, C3dPoint(0, 0, -5));
  EXPECT_DOUBLE_EQ(rect.low.z, -5.0);
  EXPECT_DOUBLE_EQ(rect.high.z, 3.0);
  // All three heights are a few millionths, and after widening both ends are snapped to exactly 0,
  // which is why they are compared with EXPECT_EQ and no tolerance.
  C3dRect flat(C3dPoint(0, 0, 0.000001), C3dPoint(1, 1, 0.000002));
  CCLdata::ExtendZRange(flat, C3dPoint(0, 0, 0.000003));
  EXPECT_EQ(flat.low.z, 0.0);
  EXPECT_EQ(flat.high.z, 0.0);
}

// Ignores its arguments and returns a clearance record, whose CLEARP macro is easy to spot among
// those of the move.
CCLdata* MakeOpNumber(int, int) { return new CCL_Clearp(1.0); }

TEST_F(ClRecordTest, OperationNumberIsPostedOnlyWhenSwitchedOn) {
  // The factory is program-wide. It is installed before the first post to show that its presence
  // alone is not enough, and it is set back to null at the end so that later tests do not call it.
  SetClOperationNumberFactory(&MakeOpNumber);
  CCL_Goto move(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), 0);
  move.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"GOTO"}));
  pp.ClearRecord();
  g_OpNumberRecords = 1;
  move.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"CLEARP", "GOTO"}));
  SetClOperationNumberFactory(nullptr);
}

}  // namespace
