// Tool picture records: listing lines, archive and XML round trips, the
// count of picture fields, and the variables, texts and order of listing
// and variables each record posts.
#include "ClToolTestSupport.h"
#include "model/ClImage.h"

namespace {

// Builds tool picture records and checks them as listing lines, archive bytes, XML text and posted
// variables. Samples supplies one set of records to the listing, archive and XML tests, which
// append or write further records where they need odd values. The posting tests compare the
// macros, variables, texts and events gathered in a recording context. In the long posting test
// the records share that context, so what one leaves behind is visible to the next and their order
// matters.
std::unique_ptr<CCL_ImageExtent> Extent(const C3dPoint& a, const C3dPoint& b) {
  auto extent = std::make_unique<CCL_ImageExtent>();
  extent->m_rcExtent = C3dRect(a, b);
  return extent;
}

// One record of each class with values that survive single precision.
ClRecords Samples() {
  ClRecords r;
  r.emplace_back(new CCL_ImageName("END MILL", "EM10", 3, 4));
  // After the three offsets come station, turret and approach. The XML element writes these three
  // in the opposite order.
  r.emplace_back(new CCL_ImageTurret(1.5, 0, -2, 4, 2, 1));
  r.push_back(Extent(C3dPoint(0, 0, -10), C3dPoint(20, 5, 0)));
  // The second argument is the picture type: 0 lists as TIP and 1 as HOLDER.
  r.emplace_back(new CCL_ImageData("1,2,3,4", 0));
  r.emplace_back(new CCL_ImageData("5,6", 1));
  r.emplace_back(new CCL_ImageEnd());
  return r;
}

TEST_F(ClFamilyTest, ImageListingLines) {
  ClRecords r = Samples();
  // A two-digit tool number needs no leading zero, unlike the 03 of the sample. The drawing length
  // is 0 here and lists as TDIM10 = 0, while the sample's 4 lists as 1.
  r.emplace_back(new CCL_ImageName("X", "", 12, 0));
  r.emplace_back(new CCL_ImageTurret(0, 0, 0, 1, 1, 3));
  // Turret 0 and approach 12 have no proper names: the line shows NONE for the turret and an empty
  // text for the approach.
  r.emplace_back(new CCL_ImageTurret(0, 0, 0, 1, 0, 12));
  // A type other than 0 and 1 still gives a listing line, marked as unknown.
  r.emplace_back(new CCL_ImageData("", 5));
  EXPECT_EQ(Listing(r),
            (std::vector<std::string>{
                " IMAGENAME : Tool = 03; \"END MILL\", ToolDrawing = \"EM10\" TDIM10 = 1",
                "IMAGETURRET : Turret pos = 4, Tool Offset XYZ= 1.5000 0.0000 -2.0000 Tool Approach = \"CENTRE tool\" "
                "Turret = \"FRONT\" ",
                "IMAGEXTENT : XYZmin = 0.0000 0.0000 -10.0000 ; XYZmax = 20.0000 5.0000 0.0000",
                " IMAGEDATA : TIP \"1,2,3,4\" ",
                " IMAGEDATA : HOLDER \"5,6\" ",
                "   IMAGEND :",
                " IMAGENAME : Tool = 12; \"X\", ToolDrawing = \"\" TDIM10 = 0",
                "IMAGETURRET : Turret pos = 1, Tool Offset XYZ= 0.0000 0.0000 0.0000 Tool Approach = \"FRONT\" "
                "Turret = \"REAR\" ",
                "IMAGETURRET : Turret pos = 1, Tool Offset XYZ= 0.0000 0.0000 0.0000 Tool Approach = \"\" "
                "Turret = \"NONE\" ",
                " IMAGEDATA : Unknown type \"\" ",
            }));
}

TEST_F(ClFamilyTest, ImageArchiveKeepsFullPrecision) {
  ClRecords r = Samples();
  // 0.1, 0.2 and 0.3 change when squeezed into single precision, so this record would expose an
  // archive that stored floats. The sample values alone would not.
  r.emplace_back(new CCL_ImageTurret(0.1, 0.2, 0.3, 1, 1, 2));
  ExpectArchiveRoundTrip(r);
  // IMAGENAME: tool index and drawing length before the two texts.
  const std::vector<BYTE> name = StoreRecord(*std::make_unique<CCL_ImageName>("A", "B", 3, 1));
  // Skips the 8 bytes in front of the record's own fields. The numbers take four bytes each, low
  // byte first, and each text is a length byte followed by its characters.
  EXPECT_EQ(std::vector<BYTE>(name.begin() + 8, name.end()),
            (std::vector<BYTE>{3, 0, 0, 0,   // tool index
                               1, 0, 0, 0,   // drawing length
                               1, 'A',       // name
                               1, 'B'}));    // drawing
}

TEST_F(ClFamilyTest, ImageXmlRoundTrip) {
  ExpectXmlRoundTrip(Samples());
  const std::string text = WriteXmlText(Samples());
  for (const char* element : {
           "<IMAGENAME NAME=\"END MILL\" DWG=\"EM10\" NDX=\"3\" BTD=\"4\" />",
           "<IMAGETURRET APPROACH=\"1\" TURRET=\"2\" STATION=\"4\" X=\"1.5\" Y=\"0\" Z=\"-2\" />",
           "<IMAGEXTENT XS=\"0\" YS=\"0\" ZS=\"-10\" XE=\"20\" YE=\"5\" ZE=\"0\" />",
           "<IMAGEDATA TXT=\"1,2,3,4\" ID=\"0\" />",
           "<IMAGEND TXT=\"\" />",
       })
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
  // The offsets and the box reach the file with single precision.
  ClRecords fine;
  // 0.1 is not exact in single precision, so it comes back as about 0.1000000015. The sample
  // values survive the round trip only because floats hold them exactly.
  fine.emplace_back(new CCL_ImageTurret(0.1, 0, 0, 1, 1, 2));
  fine.push_back(Extent(C3dPoint(0.1, 0, 0), C3dPoint(1, 1, 1)));
  ReadXmlText(WriteXmlText(fine));
  // The comparison has to be with 0.1f widened to double; comparing with 0.1 itself would fail.
  EXPECT_EQ(Read<CCL_ImageTurret>(0).m_dOffsetX, static_cast<double>(0.1f));
  EXPECT_EQ(Read<CCL_ImageExtent>(1).m_rcExtent.low.x, static_cast<double>(0.1f));
  // Corners in any order make the box; the second keyword reads too; an
  // end record comes in empty.
  ReadXmlText(R"(<T><ClData><IMAGEEXTENT XS="5" YS="1" ZS="0" XE="-5" YE="-1" ZE="-3"/>
                 <IMAGEND TXT="left over"/></ClData></T>)");
  // Reading sorts each axis on its own: XS = 5 and XE = -5 give low -5 and high 5. The record
  // indices count from 0 again after each ReadXmlText.
  EXPECT_EQ(Read<CCL_ImageExtent>(0).m_rcExtent.low, C3dPoint(-5, -1, -3));
  EXPECT_EQ(Read<CCL_ImageExtent>(0).m_rcExtent.high, C3dPoint(5, 1, 0));
  EXPECT_TRUE(Read<CCL_ImageEnd>(1).m_strText.IsEmpty());
}

TEST_F(ClFamilyTest, ImageDataCountsItsFields) {
  struct Case {
    const char* text;
    int fields;
  };
  // A field ends at a comma or at the end of the text, and empty fields between commas count. A
  // trailing comma opens no further field, so "1,2,3,4," has 4 fields, "," has 1 and the empty
  // text has 0.
  const Case cases[] = {{"1,2,3,4", 4}, {"1,2,3", 3}, {"", 0},   {"1,2,3,4,", 4},
                        {",", 1},       {"7", 1},     {",,,,", 4}, {"a,,b", 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CCL_ImageData::CountFields(c.text), c.fields) << c.text;
    // A new context for each case keeps a value left by the case before from passing as a result.
    CClRecordingPostContext post;
    CCL_ImageData(c.text, 1).PostProcess(post);
    // The posted index is half the field count, rounded down: 4 fields give 2, 3 give 1, and a
    // single field gives 0.
    EXPECT_EQ(post.GetPostVariable(PPV_IMAGEINDEX), c.fields / 2) << c.text;
    EXPECT_EQ(post.GetPostVariable(PPV_IMAGETYPE), 1.0);
    EXPECT_EQ(post.m_strText, CString(c.text));
  }
}

TEST_F(ClFamilyTest, ImageRecordsPostTheirVariables) {
  CCL_ImageName("END MILL", "EM10", 3, 4).PostProcess(pp);
  EXPECT_EQ(pp.m_nToolIndex, 3);
  EXPECT_EQ(pp.m_strText, CString("END MILL"));
  EXPECT_EQ(pp.m_strRunTexts[CLTEXT_TOOLNAME], CString("END MILL"));
  EXPECT_EQ(pp.m_strRunTexts[CLTEXT_TOOLDRAWING], CString("EM10"));
  EXPECT_EQ(pp.GetPostVariable(PPV_TOOLNO), 3.0);
  // Only whether there is a drawing length gets through here: the length 4 posts as 1 and the
  // length 0 below as 0.
  EXPECT_EQ(pp.GetPostVariable(PPV_TDIM10), 1.0);
  CCL_ImageName("X", "", 4, 0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_TDIM10), 0.0);

  CCL_ImageTurret(1.5, 2.5, -2, 4, 2, 8).PostProcess(pp);
  EXPECT_EQ(pp.GetPostVariable(PPV_XSET), 1.5);
  EXPECT_EQ(pp.GetPostVariable(PPV_YSET), 2.5);
  EXPECT_EQ(pp.GetPostVariable(PPV_ZSET), -2.0);
  EXPECT_EQ(pp.GetPostVariable(PPV_STATION), 4.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_TURRET), 2);
  // Approach 8 sets the direction flag to 3 and the position flag to 1. The next turret record
  // relies on these values still being there.
  EXPECT_EQ(pp.GetPostFlag(PPF_SETDIR), 3);
  EXPECT_EQ(pp.GetPostFlag(PPF_SETPOS), 1);
  CCL_ImageTurret(0, 0, 0, 1, 1, 1).PostProcess(pp);  // approach 1 leaves both
  // The 3 was left by the turret record before, which shows that approach 1 does not reset the
  // flag.
  EXPECT_EQ(pp.GetPostFlag(PPF_SETDIR), 3);

  Extent(C3dPoint(-1, -2, -3), C3dPoint(4, 5, 6))->PostProcess(pp);
  const int rows[] = {PPV_XMIN, PPV_YMIN, PPV_ZMIN, PPV_XMAX, PPV_YMAX, PPV_ZMAX};
  const double values[] = {-1, -2, -3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pp.GetPostVariable(rows[i]), values[i]) << i;

  CCL_ImageEnd().PostProcess(pp);
  // The name records had set a text; the end record replaces it with an empty one.
  EXPECT_TRUE(pp.m_strText.IsEmpty());
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"IMAGENAME", "IMAGENAME", "IMAGETURRET", "IMAGETURRET",
                                                       "IMAGEXTENT", "IMAGEND"}));
  EXPECT_EQ(g_LastPostRecordType, CLT_ImageEnd);

  // The turret lists before it sets its variables; the others after.
  pp.ClearRecord();
  CCL_ImageTurret(0, 0, 0, 1, 1, 1).PostProcess(pp);
  CCL_ImageData("1,2", 0).PostProcess(pp);
  // Searching backwards from position 0 finds a match only at the very start, so this tests a
  // prefix.
  EXPECT_EQ(pp.m_events[0].rfind("LIST IMAGETURRET", 0), 0u);
  // For the data record the text event comes first and the listing line follows it. The second
  // blank in that line comes from the keyword being right-aligned to ten characters.
  EXPECT_EQ(pp.m_events[2], "TEXT 1,2");
  EXPECT_EQ(pp.m_events[3].rfind("LIST  IMAGEDATA", 0), 0u);
}

}  // namespace
