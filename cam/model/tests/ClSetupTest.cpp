// Machine set-up records: listing lines, archive and XML round trips, the
// units record's reader and its listing and output factors, and the
// variables, flags and macros of the machine, billet, lathe accessory and
// wire-guide records.
#include "ClToolTestSupport.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"

namespace {

// Builds set-up records, runs them through listing, archive and XML helpers, and posts them into a
// recording context whose variables, flags and macro names are then read back. Samples feeds the
// three format tests, while wire-guide records come from Guides and are added by hand where they
// apply. Units and billet records also write program-wide values, the listing factors and
// g_BilletRect, so the order of building, posting and reading matters in the tests that look at
// them.
std::unique_ptr<CCL_WireGuides> Guides(double thickness, double xy, double uv, int flag) {
  auto guides = std::make_unique<CCL_WireGuides>();
  guides->m_dThickness = thickness;
  guides->m_dXYGuide = xy;
  guides->m_dUVGuide = uv;
  guides->m_nGuideFlag = flag;
  return guides;
}

// One record of each class with an XML form, with values that survive
// single precision.
ClRecords Samples() {
  // SetupListingLines expects its first nine lines in this order and appends its own records after
  // them, so a record added or moved here shifts that list.
  ClRecords r;
  r.emplace_back(new CCL_Units(0));
  r.emplace_back(new CCL_Units(1));
  r.emplace_back(new CCL_MachineType(3));
  // Constructing a billet also writes g_BilletRect, so building this list changes that global.
  r.emplace_back(new CCL_Billet(C3dPoint(0, 0, -50), C3dPoint(100, 80, 0)));
  r.emplace_back(new CCL_Chuck(1));
  r.emplace_back(new CCL_PartCatcher(0));
  r.emplace_back(new CCL_Tailstock(1, 2.5));
  r.emplace_back(new CCL_Tailstock(0, 0.0));
  r.emplace_back(new CCL_Barfeed(25.5));
  return r;
}

TEST_F(ClFamilyTest, SetupListingLines) {
  ClRecords r = Samples();
  // These records reach the texts that Samples leaves out: user-defined units, the other machine
  // kinds and the opposite chuck and catcher states. Machine 9 has no name and lists as Unknown.
  r.emplace_back(new CCL_Units(2));
  r.emplace_back(new CCL_MachineType(1));
  r.emplace_back(new CCL_MachineType(2));
  r.emplace_back(new CCL_MachineType(9));
  r.emplace_back(new CCL_Chuck(0));
  r.emplace_back(new CCL_PartCatcher(1));
  // The kUndefined guide prints as the word Undefined instead of a number. The last argument
  // differs between the two records but appears in neither line.
  r.push_back(Guides(20, CCL_WireGuides::kUndefined, 35, 0));
  r.push_back(Guides(0.5, 10, 12.25, 1));
  // The billet follows an inch units record yet keeps its stored numbers, X100.0000 rather than
  // 3.9370. Listing a units record does not change the length factor; posting one does.
  EXPECT_EQ(Listing(r), (std::vector<std::string>{
                            "     UNITS : MM",
                            "     UNITS : INCH",
                            "   MACHINE : 3 (Wire EDM machine)",
                            "    BILLET : X0.0000 Y0.0000 Z-50.0000, X100.0000 Y80.0000 Z0.0000",
                            "     CHUCK : Open",
                            "   CATCHER : Close",
                            " TAILSTOCK : Forward",
                            " TAILSTOCK : Retract",
                            "   BARFEED : 25.500",
                            "     UNITS : USER DEFINED",
                            "   MACHINE : 1 (Milling machine)",
                            "   MACHINE : 2 (Lathe or turning machine)",
                            "   MACHINE : 9 (Unknown)",
                            "     CHUCK : Close",
                            "   CATCHER : Open",
                            "  XYZUVZ : Thickness 20.0000, XY Guide Undefined UV, Guide 35.0000",
                            "  XYZUVZ : Thickness 0.5000, XY Guide 10.0000 UV, Guide 12.2500",
                        }));
}

TEST_F(ClFamilyTest, SetupArchiveRoundTrip) {
  ClRecords r = Samples();
  // Wire guides can be archived although they have no XML form, which is why they are added here
  // and not in Samples.
  r.push_back(Guides(20, CCL_WireGuides::kUndefined, 35, 1));
  ExpectArchiveRoundTrip(r);
  // TAILSTOCK: the flag, then the value.
  const std::vector<BYTE> tailstock = StoreRecord(*std::make_unique<CCL_Tailstock>(1, 1.0));
  // The comparison skips the first 8 bytes and runs to the end, so it also pins the length: a
  // 4-byte int and an 8-byte double, 20 bytes in all. Both are stored low byte first, so 1.0,
  // which is 0x3FF0000000000000, ends in F0 3F.
  EXPECT_EQ(std::vector<BYTE>(tailstock.begin() + 8, tailstock.end()),
            (std::vector<BYTE>{1, 0, 0, 0,                            // forward
                               0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));  // 1.0
}

TEST_F(ClFamilyTest, SetupXmlRoundTrip) {
  ExpectXmlRoundTrip(Samples());
  const std::string text = WriteXmlText(Samples());
  // Fragments are searched for one by one, so neither the order of the elements nor the text
  // around them is pinned.
  for (const char* element : {
           "<UNITS UNITS=\"MM\" />",
           "<UNITS UNITS=\"INCH\" />",
           "<MACHINE TYPE=\"3\" />",
           "<BILLET XS=\"0\" YS=\"0\" ZS=\"-50\" XE=\"100\" YE=\"80\" ZE=\"0\" />",
           "<CHUCK OPT=\"1\" />",
           "<CATCHER OPT=\"0\" />",
           "<TAILSTOCK OPT=\"Retract\" VALUE=\"0\" />",
           "<BARFEED D=\"25.5\" />",
       })
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
  EXPECT_NE(text.find("<TAILSTOCK OPT=\"Forward\""), std::string::npos) << text;
  // Wire guides have no XML form.
  XML* doc = XMLio::MakeXMLFromText("<T/>", 4);
  // The refusal has to leave the root without children as well as return false, otherwise the
  // document would keep a stray element.
  EXPECT_FALSE(Guides(1, 2, 3, 0)->WriteXml(doc, XMLio::GetRootElement(doc)));
  EXPECT_EQ(XMLio::GetGeometryChildrenNum(doc, XMLio::GetRootElement(doc)), 0);
  XMLio::DeleteXML(doc);
}

TEST_F(ClFamilyTest, UnitsReadBackWhatIsWritten) {
  struct Case {
    const char* attributes;
    int units;
  };
  // A number wins over a text: TXT "MM" with OPT 1 gives 1, and TXT "INCH" with UNITS 0 gives 0.
  // Texts match in upper or lower case. The unlisted numbers tried here, 5 and -3, read as 0,
  // whereas an unknown text or no attribute at all gives -1.
  const Case cases[] = {
      {R"(UNITS="INCH")", 1},         {R"(UNITS="mm")", 0},        {R"(UNITS="UNKNOWN")", -1},
      {R"(UNITS="1")", 1},            {R"(UNITS="0")", 0},         {R"(UNITS="5")", 0},
      {R"(TXT="inch")", 1},           {R"(TXT="MM" OPT="1")", 1},  {R"(TXT="INCH" UNITS="0")", 0},
      {R"(UNITS="INCH" OPT="-3")", 0}, {R"(TXT="feet")", -1},      {"", -1},
  };
  for (const Case& c : cases) {
    // The assertion ends the test before index 0 is read from a list without a record. Each pass
    // finds its own record at index 0, so records do not pile up between reads.
    ASSERT_EQ(ReadXmlText(std::string("<T><ClData><UNITS ") + c.attributes + "/></ClData></T>"), 1);
    EXPECT_EQ(Read<CCL_Units>(0).GetUnits(), c.units) << c.attributes;
  }
}

TEST_F(ClFamilyTest, BilletSetsTheBilletBox) {
  // The first corner is the larger one in each axis, so the box matches only if the constructor
  // sorts the coordinates into low and high.
  CCL_Billet made(C3dPoint(10, 20, 0), C3dPoint(-10, -20, -5));
  EXPECT_EQ(g_BilletRect.low, C3dPoint(-10, -20, -5));
  EXPECT_EQ(g_BilletRect.high, C3dPoint(10, 20, 0));
  ReadXmlText(R"(<T><ClData><BILLET XS="1" YS="2" ZS="3" XE="4" YE="5" ZE="6"/></ClData></T>)");
  EXPECT_EQ(g_BilletRect.low, C3dPoint(1, 2, 3));
  EXPECT_EQ(g_BilletRect.high, C3dPoint(4, 5, 6));
  // Posting uses the record's own two points in the order given, so the first three rows get 10,
  // 20, 0, even though g_BilletRect now holds the billet read from XML.
  made.PostProcess(pp);
  const int rows[] = {PPV_BILLETXMIN, PPV_BILLETYMIN, PPV_BILLETZMIN, PPV_BILLETXMAX, PPV_BILLETYMAX, PPV_BILLETZMAX};
  const double values[] = {10, 20, 0, -10, -20, -5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pp.GetPostVariable(rows[i]), values[i]) << i;
}

// The listing follows the program's units; the output follows the
// definition's units setting first.
TEST_F(ClFamilyTest, UnitsFactorsAndOutput) {
  struct Case {
    int units;
    int setting;
    double listFactor;
    double ucon;  // 7: untouched
    int unitsFlag;  // 9: untouched
    int format;     // -1: untouched
  };
  constexpr double kInch = CCL_Units::kInchPerMm;
  // With setting 0 the output follows the record's units. Setting 1 forces millimetres, so {1, 1}
  // lists in inches but posts factor 1.0; setting 2 forces inches. Setting 9 leaves the factor and
  // format alone, yet the units flag still follows the record. Units 5 touch nothing in the
  // context but still reset the listing factor to 1.0.
  const Case cases[] = {
      {1, 0, kInch, kInch, 2, 1}, {0, 0, 1.0, 1.0, 1, 0}, {2, 0, 1.0, 1.0, 1, 0},  {-1, 0, 1.0, 1.0, 1, 0},
      {5, 0, 1.0, 7.0, 9, -1},    {1, 1, kInch, 1.0, 1, 0}, {0, 2, 1.0, kInch, 2, 1}, {1, 9, kInch, 7.0, 2, -1},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.m_nOutputUnits = c.setting;
    post.SetPostVariable(PPV_UCONVERT, 7.0);
    post.SetPostFlag(PPF_UNITS, 9);
    post.m_nFormatSelector = -1;
    // Starting at 2.0 shows that posting writes both factors even where the result is 1.0; a start
    // of 1.0 would hide a missing write.
    g_ListLengthFactor = g_ListSpeedFactor = 2.0;
    CCL_Units(c.units).PostProcess(post);
    EXPECT_EQ(g_ListLengthFactor, c.listFactor) << c.units << " " << c.setting;
    EXPECT_EQ(g_ListSpeedFactor, c.listFactor == 1.0 ? 1.0 : CCL_Units::kFeetPerMetre);
    EXPECT_EQ(post.GetPostVariable(PPV_UCONVERT), c.ucon) << c.units << " " << c.setting;
    // PPV_SCONVERT is given no start value above, so it is compared only when the length factor
    // was written.
    if (c.ucon != 7.0) {
      EXPECT_EQ(post.GetPostVariable(PPV_SCONVERT), c.ucon == 1.0 ? 1.0 : CCL_Units::kFeetPerMetre);
    }
    EXPECT_EQ(post.GetPostFlag(PPF_UNITS), c.unitsFlag) << c.units << " " << c.setting;
    EXPECT_EQ(post.m_nFormatSelector, c.format) << c.units << " " << c.setting;
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{"UNITS"});
  }
  // Records after an inch units record list in inches.
  CCL_Units(1).PostProcess(pp);
  EXPECT_NEAR(CCLdata::ToListingUnits(25.4, 0), 1.0, 1e-12);
  // The second argument selects how a value is converted: kind 0 is a length and gives 1.0, kind 4
  // passes 25.4 through.
  EXPECT_EQ(CCLdata::ToListingUnits(25.4, 4), 25.4);
  ClRecords r;
  // Multiples of 25.4 give round inches: 254 / 25.4 = 10 and 50.8 / 25.4 = 2. The surface speed of
  // 100 in the spindle record uses the other factor, 100 * 3.28084 = 328.0840.
  r.emplace_back(new CCL_Billet(C3dPoint(0, 0, -25.4), C3dPoint(254, 50.8, 0)));
  r.emplace_back(new CCL_Spindle(1, 1000, 0, 0, 1, 254, 0, 0, 100));
  r.emplace_back(new CCL_Tload(C3dPoint(25.4, 0, 0), 1));
  std::vector<std::string> lines = Listing(r);
  // Earlier lines have to be cleared so that m_listing[0] is the feed line. The cast below relies
  // on the spindle being the second record in the list.
  pp.ClearRecord();
  static_cast<CCL_Spindle&>(*r[1]).ListFeedLine(pp);
  lines.push_back(pp.m_listing[0]);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "    BILLET : X0.0000 Y0.0000 Z-1.0000, X10.0000 Y2.0000 Z0.0000",
                       "   SPINDLE : 1000.0000 Spin CLW   328.0840 ConstSurfSpeed",
                       "     TLOAD : REAR X1.0000 Y0.0000 Z0.0000",
                       "    FEDRAT : XY 10.0000 FeedPerMin Z 0.0000",
                   }));
  CCL_Units(0).PostProcess(pp);
  EXPECT_EQ(CCLdata::ToListingUnits(25.4, 0), 25.4);
}

TEST_F(ClFamilyTest, MachineAndAccessoriesSetTheirFlags) {
  CCL_MachineType(2).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_MACHINETYPE), 2);
  CCL_Chuck(1).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_CHUCK), 2);
  CCL_Chuck(0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_CHUCK), 1);
  // On/off options post as 1 for zero and 2 for non-zero, so 5 posts the same flag as 1 would.
  CCL_PartCatcher(5).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_CATCHER), 2);
  // The value is posted in the retracted state too, next to flag 1.
  CCL_Tailstock(0, 3.5).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_TAILSTOCK), 1);
  EXPECT_EQ(pp.GetPostVariable(PPV_TAILSTOCK), 3.5);
  CCL_Tailstock(1, 0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_TAILSTOCK), 2);
  CCL_Barfeed(40).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_BARFEED), 2);
  EXPECT_EQ(pp.GetPostVariable(PPV_BARFEED), 40.0);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"MACHINE", "CHUCK", "CHUCK", "CATCHER", "TAILSTOCK",
                                                       "TAILSTOCK", "BARFEED"}));
  EXPECT_EQ(g_LastPostRecordType, CLT_Barfeed);
}

TEST_F(ClFamilyTest, WireGuidesPostWithoutSavingThePosition) {
  pp.SetPosition(C3dPoint(5, 0, 0));
  // The start value 3 tells the two moments apart: the macro's snapshot still holds 3, while the
  // flag reads 0 after posting. The reset therefore comes after the macro call.
  pp.SetPostFlag(PPF_NXTSPN, 3);
  auto guides = Guides(20, 10, 30, 4);
  guides->PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_XYGUIDE), 10.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_UVGUIDE), 30.0);
  // The record's flag 4 posts as 1, and the zero written through GetFlagAddress below posts as 0.
  EXPECT_EQ(pp.GetPostFlag(PPF_WIREGUIDE), 1);
  EXPECT_EQ(pp.GetPostFlag(PPF_NXTSPN), 0);
  EXPECT_EQ(pp.m_macros[0].flags[PPF_NXTSPN], 3);
  // No saved position, but the distances of the frame.
  EXPECT_EQ(pp.GetPostVariable(PPV_OLDX), 0.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_DELTAX), 5.0);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"XYZUVZ"});
  EXPECT_EQ(g_LastPostRecordType, CLT_WireGuides);
  EXPECT_TRUE(guides->IsGeometry());

  double t = 0, xy = 0, uv = 0;
  EXPECT_TRUE(guides->GetGuides(t, xy, uv));
  EXPECT_EQ(t, 20.0);
  EXPECT_EQ(uv, 30.0);
  // One undefined guide is enough for a false result, and a default-constructed record fails as
  // well.
  EXPECT_FALSE(Guides(1, CCL_WireGuides::kUndefined, 2, 0)->GetGuides(t, xy, uv));
  EXPECT_FALSE(CCL_WireGuides().GetGuides(t, xy, uv));
  // These two values bracket the limit: -1e32 counts as undefined, while the slightly larger
  // -9.9e31 is an ordinary distance.
  EXPECT_FALSE(CCL_WireGuides::IsDefined(-1e32));
  EXPECT_TRUE(CCL_WireGuides::IsDefined(-9.9e31));
  *guides->GetFlagAddress() = 0;
  guides->PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_WIREGUIDE), 0);
}

}  // namespace
