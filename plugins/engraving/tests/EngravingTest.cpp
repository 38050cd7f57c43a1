// The engraving plug-in: its own copy of the stroke fonts (the file read
// and written byte for byte, damaged files, metrics and the preview's
// drawing), the packed flag word, the base lines and the circle checks; the
// dialog's font choice and preview; and the module run through the
// program's external-command host down to the posted NC text.
#include <gtest/gtest.h>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Folders.h"
#include "core/RecordingDC.h"
#include "engraving/EngraveDialog.h"
#include "engraving/EngraveFont.h"
#include "engraving/EngraveWorker.h"
#include "model/ClMotion.h"
#include "ncops/NcToolOps.h"
#include "operations/Engrave.h"
#include "testing/PluginHostTesting.h"

// The stroke-font library's registration of its own classes, as the
// program makes it at start-up; the plug-in's copy reads files all the same.
void RegisterStrokeFontClasses();

using namespace plugin_testing;
using tessaly_plugin::CTessalyChar;
using tessaly_plugin::CTessalyFont;
using tessaly_plugin::FONT_NOT_OPENED;
using tessaly_plugin::FONT_NOT_READABLE;
using tessaly_plugin::FONT_OK;
using tessaly_plugin::TESSALYCHARMETRICS;
using namespace tessaly_engraving;

namespace {

// ---- Stroke fonts ----

constexpr BYTE M = 6, L = 2, B = 4;

// Appends without looking for an earlier character of the same code, which is how a test makes
// duplicates. The lookup table is not rebuilt here.
void AddChar(CTessalyFont& f, int code, std::vector<CTessalyChar::Point> points) {
  auto ch = std::make_unique<CTessalyChar>();
  ch->m_nChar = code;
  ch->m_points = std::move(points);
  f.m_charList.push_back(std::move(ch));
}

// "A": an L of ink 10 wide and 20 high; "B": one Bézier over a 10 by 10
// control polygon.
void FillSample(CTessalyFont& f) {
  f.m_dUnitScale = 1.0;
  f.m_dCharGap = 2;
  f.m_dSpaceAdvance = 6;
  f.m_dMissingAdvance = 8;
  f.m_dBoxHeight = 4;
  f.m_strComment = "sample";
  AddChar(f, 'A', {{M, 0, 0}, {L, 10, 0}, {L, 10, 20}});
  AddChar(f, 'B', {{M, 0, 0}, {B, 0, 10}, {B, 10, 10}, {B, 10, 0}});
  f.BuildCharTable();
}

// Writes the font through a real archive and returns the file's raw bytes, so tests can check the
// layout or damage it.
std::vector<unsigned char> StoreBytes(CTessalyFont& f, const CString& path) {
  {
    // The inner scope closes the file before it is opened again for reading; otherwise the last
    // bytes might not be on disk yet.
    CFile file;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    f.Serialize(ar);
    ar.Close();
  }
  std::ifstream in(path.GetString(), std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const CString& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path.GetString(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the bytes instead of casting the pointer, since the fields after the strings fall on odd
// offsets such as 147. There is no bounds check, so the offset must lie inside the vector.
template <class T>
T At(const std::vector<unsigned char>& b, size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// Checks the layout at fixed offsets first, then that a load followed by a store changes nothing.
// A matching error in reading and writing would pass the round trip alone, but not the offsets.
TEST(EngraveStrokeFont, StoredFileReadsBackByteForByte) {
  CTempFolder folder("engrave_font");
  CTessalyFont font;
  FillSample(font);
  font.m_strName = "sample.strk";
  const std::vector<unsigned char> bytes = StoreBytes(font, folder.Child("sample.strk"));
  // Header, the name and the comment, the count, then the first record's
  // class.
  ASSERT_GT(bytes.size(), 200u);
  EXPECT_EQ(At<int32_t>(bytes, 4), 224);
  EXPECT_EQ(At<double>(bytes, 64), 1.0);
  EXPECT_EQ(At<double>(bytes, 96), 2.0);
  // Each string is one length byte and then its characters: the name's length is at 128 and its 11
  // characters fill 129 to 139, the comment's length is at 140 and its 6 characters end at 146.
  // The character list therefore starts at 147.
  EXPECT_EQ(bytes[128], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[129]), 11), "sample.strk");
  EXPECT_EQ(bytes[140], 6);
  const size_t list = 141 + 6;
  EXPECT_EQ(At<uint16_t>(bytes, list), 2);
  // 0xFFFF announces a class not seen before in the archive; its schema number, the length of its
  // name and the name itself follow.
  EXPECT_EQ(At<uint16_t>(bytes, list + 2), 0xFFFF);
  EXPECT_EQ(At<uint16_t>(bytes, list + 4), 1);
  EXPECT_EQ(At<uint16_t>(bytes, list + 6), 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[list + 8]), 12), "CTessalyChar");
  // The first record's data follows 2 bytes each of count, tag, schema and name length and the 12
  // letters of the class name, 20 bytes in all.
  const size_t first = list + 20;
  EXPECT_EQ(At<int32_t>(bytes, first + 4), 'A');
  EXPECT_EQ(At<int32_t>(bytes, first + 28), 3);
  EXPECT_EQ(bytes[first + 32], M);
  // The three points of "A" take 9 bytes each, 27 together, after 32 bytes of fixed fields. The
  // next record then refers back to the class already stored, as 0x8000 plus its index 1, instead
  // of repeating its name.
  EXPECT_EQ(At<uint16_t>(bytes, first + 32 + 27), 0x8001);

  CTessalyFont back;
  ASSERT_EQ(back.LoadFont(folder.Child("sample.strk")), FONT_OK);
  EXPECT_EQ(back.m_strName, "sample.strk");
  EXPECT_EQ(back.m_strComment, "sample");
  EXPECT_EQ(back.m_nState, 8);
  ASSERT_NE(back.GetChar('B'), nullptr);
  EXPECT_EQ(back.GetChar('B')->EnumPoints(), 4);
  EXPECT_EQ(back.GetChar('C'), nullptr);
  // Stored again, the same bytes.
  EXPECT_EQ(StoreBytes(back, folder.Child("again.strk")), bytes);
}

// Every case starts from the same good file and damages one place in it. A failed load must leave
// an empty font, even where the damage lies in the second record and the first one could be read.
TEST(EngraveStrokeFont, DamagedFilesFailAndLeaveTheFont) {
  CTempFolder folder("engrave_damaged");
  CTessalyFont font;
  FillSample(font);
  const std::vector<unsigned char> good = StoreBytes(font, folder.Child("good.strk"));
  // This font has no name, so the name is a lone length byte at 128. The comment's length is at
  // 129 and its 6 characters end at 135, which puts the list at 136 instead of 147.
  const size_t list = 136, first = list + 20;
  struct Case {
    const char* what;
    size_t offset;  // a word put there, or the file cut there
    int value;      // -1: cut
  };
  const Case cases[] = {
      {"wrong class tag", list + 2, 0x7FFF},    {"schema 2", list + 4, 2},
      {"class name", list + 8, 'X'},            {"second tag", first + 32 + 27, 0x8002},
      {"code 31", first + 4, 31},               {"code 256", first + 4, 256},
      {"points beyond the file", first + 28, 5000}, {"count beyond the file", list, 900},
      {"cut in a record", first + 40, -1},      {"cut in the header", 60, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bad = good;
    if (c.value < 0) {
      bad.resize(c.offset);
    } else if (c.what == std::string("class name")) {
      // Only one byte is replaced here; writing a whole word would also overwrite the second
      // letter of the class name.
      bad[c.offset] = static_cast<unsigned char>(c.value);
    } else {
      const auto w = static_cast<uint16_t>(c.value);
      // Just the lower half of a four-byte field is replaced. The upper half is already zero for
      // the code and the point count, so the field takes exactly the value in the table.
      std::memcpy(&bad[c.offset], &w, 2);
    }
    WriteBytes(folder.Child("bad.strk"), bad);
    CTessalyFont loaded;
    EXPECT_EQ(loaded.LoadFont(folder.Child("bad.strk")), FONT_NOT_READABLE);
    EXPECT_EQ(loaded.m_nState, 0);
    EXPECT_TRUE(loaded.m_charList.empty());
  }
  CTessalyFont none;
  // An empty or missing path reports that nothing could be opened, distinct from a file that
  // opened but could not be read.
  EXPECT_EQ(none.LoadFont(""), FONT_NOT_OPENED);
  EXPECT_EQ(none.LoadFont(folder.Child("missing.strk")), FONT_NOT_OPENED);
}

TEST(EngraveStrokeFont, LaterDuplicateWinsAndTheLoadedNameIsNotReadAgain) {
  CTempFolder folder("engrave_dup");
  CTessalyFont font;
  FillSample(font);
  // The stored file now holds three records, "A", "B" and "A" again. The second "A" is 5 wide and
  // the first 10, so the width read back shows which one the lookup returns.
  AddChar(font, 'A', {{M, 0, 0}, {L, 5, 0}});
  std::filesystem::create_directories(folder.Child("one").GetString());
  std::filesystem::create_directories(folder.Child("two").GetString());
  StoreBytes(font, folder.Child("one/Test.strk"));
  CTessalyFont loaded;
  ASSERT_EQ(loaded.LoadFont(folder.Child("one/Test.strk")), FONT_OK);
  TESSALYCHARMETRICS m;
  loaded.GetChar('A')->GetMetrics(m);
  EXPECT_EQ(m.nWidth, 5);
  // A damaged file of the same name in another case: not read at all.
  WriteBytes(folder.Child("two/TEST.STRK"), {1, 2, 3});
  // The three bytes could not load as a font, so FONT_OK together with a "B" that is still there
  // proves the file was skipped. The comparison ignores both the folder and the case of the name.
  EXPECT_EQ(loaded.LoadFont(folder.Child("two/TEST.STRK")), FONT_OK);
  EXPECT_NE(loaded.GetChar('B'), nullptr);
  // The library's shipped fonts read in this copy too, with the library's
  // classes registered under the same names.
  ::RegisterStrokeFontClasses();
  CTessalyFont shipped;
  ASSERT_EQ(shipped.LoadFont(TESSALY_SHIPPED_FONTS "/futural.strk"), FONT_OK);
  EXPECT_NE(shipped.GetChar('W'), nullptr);
}

// Writes each recorded line as "x,y-x,y". Callers split at the hyphen, which works only while the
// coordinates are not negative.
std::vector<std::string> LinesOf(const CRecordingDC& dc) {
  std::vector<std::string> out;
  for (const CRecordingDC::Record& r : dc.Lines())
    out.push_back(std::to_string(r.from.x) + "," + std::to_string(r.from.y) + "-" + std::to_string(r.to.x) + "," +
                  std::to_string(r.to.y));
  return out;
}

TEST(EngraveStrokeFont, MetricsAndDrawingOnTheDeviceContext) {
  CTessalyFont font;
  FillSample(font);
  font.Attribute(1.0, 1.0, 0, RGB(0, 0, 0), 10, FALSE, FALSE);
  // Widths, a blank's advance, a gap between every two characters.
  EXPECT_DOUBLE_EQ(font.GetTextExtent("AB").x, 22);
  EXPECT_DOUBLE_EQ(font.GetTextExtent("A B").x, 30);
  EXPECT_DOUBLE_EQ(font.GetTextExtent("A~").x, 20);
  EXPECT_DOUBLE_EQ(font.GetTextExtent("AB").y, 1.0);

  const RECT rect{0, 0, 200, 100};
  struct Case {
    int align;
    int x;  // where the first line starts
  };
  // Left (10 and the default 7), centre (11), right (12), about extent 30.
  for (const Case& c : {Case{10, 0}, Case{7, 0}, Case{11, 85}, Case{12, 170}}) {
    font.m_nAlign = c.align;
    CRecordingDC dc;
    font.DrawText(&dc, "A B", rect);
    const std::vector<std::string> lines = LinesOf(dc);
    // "A" has two straight strokes and the one Bézier of "B" becomes twelve short lines. The check
    // must stop the test, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 2u + 12u) << c.align;
    const auto at = [&](int x, int y) { return std::to_string(c.x + x) + "," + std::to_string(y); };
    // The baseline lies on the bottom edge of the rectangle, and y shrinks upwards: the stroke 20
    // high runs from 100 to 80.
    EXPECT_EQ(lines[0], at(0, 100) + "-" + at(10, 100));
    EXPECT_EQ(lines[1], at(10, 100) + "-" + at(10, 80));
    // The blank advances by its width alone: "B" starts at 10 + 2 + 6.
    EXPECT_EQ(lines[2].substr(0, lines[2].find('-')), at(18, 100));
    // The ink ends at 28 although the extent is 30, since drawing adds no gap after the blank
    // while the extent counts one.
    EXPECT_EQ(lines.back().substr(lines.back().find('-') + 1), at(28, 100));
  }
  // A missing character: an open box below the baseline, 8 wide and 2 high.
  font.m_nAlign = 10;
  CRecordingDC box;
  font.DrawText(&box, "~", rect);
  EXPECT_EQ(LinesOf(box), (std::vector<std::string>{"0,100-8,100", "8,100-8,102", "8,102-0,102", "0,102-0,100"}));
  // Italic leans the strokes by the slant; bold draws two pixels wide; the
  // drawing mode and pen are put back.
  font.Attribute(1.0, 1.0, 0, RGB(0, 0, 0), 10, TRUE, TRUE);
  CRecordingDC leaning;
  // Starts from a mode other than the R2_COPYPEN used for drawing, so that a mode left unrestored
  // would show.
  leaning.SetROP2(R2_XORPEN);
  const DWORD pen = leaning.GetCurrentPenHandle();
  font.DrawText(&leaning, "A", rect);
  // The foot of the stroke stays at 10 and its top, 20 higher, moves 3 to the right.
  EXPECT_EQ(LinesOf(leaning)[1], "10,100-13,80");
  EXPECT_EQ(leaning.Lines()[0].pen.lopnWidth, 2);
  EXPECT_EQ(leaning.Lines()[0].rop, R2_COPYPEN);
  EXPECT_EQ(leaning.GetROP2(), R2_XORPEN);
  EXPECT_EQ(leaning.GetCurrentPenHandle(), pen);
  // Only blanks: nothing drawn.
  CRecordingDC blanks;
  font.DrawText(&blanks, "   ", rect);
  EXPECT_TRUE(blanks.Lines().empty());
}

// ---- Parameters, base lines and checks ----

TEST(EngraveRules, FlagWordPacksNineFlagsJustificationAndBaseLine) {
  EngraveParams all;
  all.bTraverseAtRplane = all.bSimpleFonts = all.bItalicText = all.bMirrorText = all.bInsideGlyph =
      all.bAreaClearGlyph = all.bVertical = all.bSelectOnly = all.bCoolant = TRUE;
  all.nJustify = 2;
  all.nBaseLine = 4;
  // A new EngraveParams has coolant on, so it must be switched off to reach a word of zero. The
  // next case leaves it alone and expects 0x100.
  EngraveParams none;
  none.bCoolant = FALSE;
  EngraveParams coolantCentre;
  coolantCentre.nJustify = 1;
  coolantCentre.nBaseLine = 1;
  struct Case {
    const EngraveParams& p;
    unsigned word;
  };
  // With everything set the word is 0x1FF + 0x20000 + 0x4000000 = 0x040201FF.
  for (const Case& c : {Case{all, 0x1FFu | (2u << 16) | (4u << 24)}, Case{none, 0u},
                        Case{coolantCentre, 0x100u | (1u << 16) | (1u << 24)}}) {
    const int word = PackEngraveFlags(c.p);
    EXPECT_EQ(static_cast<unsigned>(word), c.word);
    // The mask covers bits 9 to 15, which lie between the flags and the justification and must
    // stay clear.
    EXPECT_EQ(static_cast<unsigned>(word) & 0xFE00u, 0u);
    EngraveParams back;
    // Packing the unpacked values again compares all the packed fields at once, without listing
    // them.
    UnpackEngraveFlags(word, back);
    EXPECT_EQ(PackEngraveFlags(back), word);
  }
}

TEST(EngraveRules, BaseLinesAndCircleChecks) {
  struct Row {
    int usePCD, useContour;
    short offset;
    int vertical;
  };
  // Written out separately from the plug-in's own table, so that a change to a row there has to be
  // made here on purpose.
  const Row rows[] = {{-1, -1, 0, -1}, {TRUE, FALSE, -1, FALSE}, {TRUE, FALSE, 1, FALSE},
                      {FALSE, TRUE, -1, FALSE}, {FALSE, TRUE, 1, FALSE}};
  for (int i = 0; i < 5; ++i) {
    const BaseLineRow* row = BaseLine(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->usePCD, rows[i].usePCD) << i;
    EXPECT_EQ(row->useContour, rows[i].useContour) << i;
    EXPECT_EQ(row->offset, rows[i].offset) << i;
    EXPECT_EQ(row->vertical, rows[i].vertical) << i;
  }
  // One past the last row and one before the first: both must give nullptr and not read outside
  // the table.
  EXPECT_EQ(BaseLine(5), nullptr);
  EXPECT_EQ(BaseLine(-1), nullptr);

  struct Check {
    int baseLine;
    double diameter, height, width;
    UINT message;
  };
  const Check checks[] = {
      {1, 0, 10, 0, 17034},   {1, -5, 10, 0, 17034},  {1, 10, 10, 40, 17035},  {1, 10, 10, 31, 0},
      {1, 10, 10, 0, 0},      {2, 20, 10, 0, 17035},  {2, 20.1, 10, 0, 0},     {2, 20.1, 10, 64, 17035},
      {2, 5, 0, 0, 0},        {0, 0, 10, 100, 0},     {3, 0, 10, 100, 0},
  };
  for (const Check& c : checks)
    EXPECT_EQ(CheckBaseCircle(c.baseLine, c.diameter, c.height, c.width), c.message)
        << c.baseLine << " " << c.diameter << " " << c.height << " " << c.width;
}

// The plug-in addresses the program's objects by member id, so a mismatch between the two sides
// would set the wrong property without a compile error.
TEST(EngraveRules, DriverIdsMatchTheProgramsObjects) {
  ExpectDriverIds<COmbrixOleEngrave>(COmbrixOleEngraveDriver::kMembers);
  ExpectDriverIds<COmbrixOleSelectTool>(tessaly_plugin::COmbrixOleSelectToolDriver::kMembers);
}

}  // namespace

// ---- The module in the program ----

namespace {

// Casting to a reference throws if the dialog is of another type, so a wrong window cannot be used
// by mistake.
CDataDlg& Main(CModalDialogRun& d) { return dynamic_cast<CDataDlg&>(d.Items()); }
// Tabs count from 0 in the order RunDialog adds them: text, position, base line, tool.
CDialog& Page(CDataDlg& dlg, int tab) { return dynamic_cast<CDialog&>(*dlg.m_tabs.GetPageAt(tab)); }

// The qualified name is needed, because inside this function the plain one finds this two-argument
// version and hides the library's.
void Screenshot(CWnd& wnd, const char* name) { plugin_testing::Screenshot(wnd, TESSALY_SCREENSHOTS, name); }

class EngravingTest : public PluginHostTest {
 protected:
  EngravingTest() : PluginHostTest("engraving", TESSALY_EXTERNAL_COMMANDS_DIR) {}
};

// Follows one engraving all the way: the values typed in the dialog, the stored parameters, the
// routed commands, the tool path and the posted text.
TEST_F(EngravingTest, AbInArialMakesToolSelectionEngravingAndNc) {
  doc.m_MachineTool.dblClearPlane = 50;
  CNC_Macro macro("Engraving.dll");
  // The steps in the braces run while the modal dialog is open, and Run returns once it has
  // closed.
  const int result = Run(macro, TRUE, {[](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    // The stored "Arial" shows in the list, drawn with its metric stand-in.
    EXPECT_EQ(dlg.GetItemString(IDC_ENGRAVE_FONT, dlg.GetItemSelection(IDC_ENGRAVE_FONT)), "Arial");
    EXPECT_EQ(Captions(dlg.m_tabs),
              (std::vector<std::string>{"Engraved text", "Position", "Base line", "Engraving tool"}));
    dlg.SetItemText(1018, "10");
    dlg.SetItemText(1016, "0.5");
    // Control ids repeat between the dialog and its pages: 1014 is the text on this page but a
    // coordinate on the next. Each one has to be addressed through its own page.
    Page(dlg, 0).SetItemText(1014, "AB");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(1));
    Page(dlg, 1).SetItemText(1014, "10");
    Page(dlg, 1).SetItemText(1015, "10");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    Screenshot(dlg, "engraving_tool_page.png");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(0));
    Screenshot(dlg, "engraving_main.png");
    d.PressButton(IDOK);
  }});
  ASSERT_EQ(result, 1) << ::testing::PrintToString(MessageIds());
  EXPECT_EQ(macro.m_strDescription, "Engrave text");
  long flags = 0;
  ASSERT_TRUE(macro.GetInt(1, flags));
  // Bit 8 alone: coolant on, the first justification and the straight base line, which are the
  // defaults.
  EXPECT_EQ(flags, 0x100);
  CString font;
  ASSERT_TRUE(macro.GetString(7, font));
  EXPECT_EQ(font, "Arial");

  std::vector<std::string> tools, commands;
  for (CNC_Data* op : macro.m_toolList)
    if (auto* t = dynamic_cast<CNC_DefineTool*>(op))
      tools.push_back(std::to_string(t->nToolNumber) + " " + t->m_Tool.m_strDescription.str());
  EXPECT_EQ(tools, (std::vector<std::string>{"1 End mill"}));
  // The commands are collected in list order, so the comparison also proves that the tool is
  // selected before it engraves.
  for (CNC_Data* op : macro.m_commandList) {
    if (auto* s = dynamic_cast<CNC_SelectTool*>(op)) {
      commands.push_back("T" + std::to_string(s->nTool) + " S" + Fixed(s->dSpeed) + " F" + Fixed(s->dFeed) +
                         (s->bCoolant ? " M8" : ""));
    } else if (auto* e = dynamic_cast<CNC_EngraveEx*>(op)) {
      commands.push_back("engrave " + e->m_strText.str() + " " + e->m_strFont.str() + " x" + Fixed(e->m_dX) + " y" +
                         Fixed(e->m_dY) + " h" + Fixed(e->m_dHeight) + " d" + Fixed(e->m_dDepth) + " j" +
                         std::to_string(e->m_nJustify) + (e->m_bTrueType ? " ttf" : ""));
    }
  }
  // The "j1" is the stored justification 0 after the worker adds 1, and "ttf" appears because
  // simple fonts are off.
  EXPECT_EQ(commands, (std::vector<std::string>{"T1 S1000 F50 M8", "engrave AB Arial x10 y10 h10 d0.5 j1 ttf"}));

  CCLdataList& cl = Regenerate(macro, doc);
  EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
  int moves = 0;
  for (CCLdata* record : cl) moves += dynamic_cast<CCL_Goto*>(record) != nullptr;
  // A loose lower limit that catches an empty or broken path early; the exact moves are compared
  // through the posted text.
  EXPECT_GT(moves, 20);
  const std::string nc = PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child("ab.nc"), "ENGRAVE");
  // The golden text: the tool change, spindle and coolant, then "A" and "B"
  // cut 0.5 deep from the R plane.
  std::ifstream golden(TESSALY_TEST_DATA "/engraving_ab.nc");
  // The extra parentheses around the first iterator matter: without them this would declare a
  // function and not a string.
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  // A golden file that cannot be opened reads as an empty string, and this check reports that
  // plainly before the texts are compared.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(nc, expected);
  EXPECT_EQ(nc.substr(0, nc.find("N7")),
            "(Engrave text)\nN2G17G21G40G49G80G90\nN3T1M06\nN4G00G43Z150.0H1\nN5S1000M03\nN6M08\n");
  // The plunge goes to the depth of 0.5 typed in the dialog, at the default Z feed of 12.5.
  EXPECT_NE(nc.find("G01Z-0.5F12.5"), std::string::npos);
  DeleteClList(cl);
}

TEST_F(EngravingTest, StrokeFontsChosenByTheFontNameAndPreviewed) {
  const CString fonts = folders::AppDataFolder("Fonts");
  std::filesystem::create_directories(fonts.GetString());
  // The mixed case is deliberate. With case ignored "arial1" sorts before "Arial2", while a plain
  // byte comparison would put the capital first and choose the other file.
  for (const char* name : {"rowmans.strk", "Arial2.strk", "arial1.strk"})
    std::filesystem::copy_file(TESSALY_SHIPPED_FONTS "/futural.strk", (fonts + "/" + name).GetString(),
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories((fonts + "/arial0.strk").GetString());  // a folder is no font
  CNC_Macro macro("Engraving.dll");
  const int result = Run(macro, TRUE, {[](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    Screenshot(dlg, "engraving_truetype_preview.png");
    // The clicks are sent as WM_COMMAND, so the dialog's own handlers run. These two boxes exclude
    // each other: checking the second clears the first.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1012, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetItemCheck(1012), 1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1013, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetItemCheck(1012), 0);
    EXPECT_EQ(dlg.GetItemCheck(1013), 1);
    // Stroke fonts: the first sorted file that begins with "Arial".
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
    EXPECT_EQ(dlg.m_params.strFont, "arial1.strk");
    // Three files and not four: the folder "arial0.strk" would sort first if it were taken for a
    // font.
    EXPECT_EQ(dlg.GetItemStringCount(IDC_ENGRAVE_FONT), 3);
    EXPECT_EQ(dlg.GetItemCheck(1013), 0);
    EXPECT_FALSE(dlg.IsItemEnabled(1012));
    EXPECT_FALSE(dlg.IsItemEnabled(1013));
    // The preview draws the sample's strokes inside the white box.
    CRecordingDC dc;
    // Drawing on a recorder lets the strokes be checked by coordinates. They must keep 3 pixels
    // clear of both sides, so x runs from 3 to 597 in a box 600 wide.
    dlg.DrawPreview(&dc, RECT{0, 0, 600, 60});
    EXPECT_GT(dc.Lines().size(), 40u);
    for (const CRecordingDC::Record& r : dc.Lines()) {
      EXPECT_GE(std::min(r.from.x, r.to.x), 3);
      EXPECT_LE(std::max(r.from.x, r.to.x), 597);
    }
    Screenshot(dlg, "engraving_stroke_preview.png");
    // Back to TrueType and a font with no stroke file: the name goes empty
    // and only the box is drawn.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.IsItemEnabled(1012));
    // None of the three file names begins with "Times", so the next switch to stroke fonts finds
    // no match.
    dlg.m_params.strFont = "Times";
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
    EXPECT_EQ(dlg.m_params.strFont, "");
    CRecordingDC empty;
    dlg.DrawPreview(&empty, RECT{0, 0, 300, 80});
    EXPECT_EQ(empty.Lines().size(), 0u);
    EXPECT_EQ(empty.CountOf(CRecordingDC::Op::rectangle), 1);
    d.PressButton(IDOK);
  }});
  ASSERT_EQ(result, 1) << ::testing::PrintToString(MessageIds());
  long flags = 0;
  ASSERT_TRUE(macro.GetInt(1, flags));
  // The mask keeps the six lowest flags. Only bit 1, simple fonts, remains: the box checked
  // earlier was cleared by the switch to stroke fonts and must not reach the stored word.
  EXPECT_EQ(flags & 0x3F, 0x02);
  CString font;
  ASSERT_TRUE(macro.GetString(7, font));
  EXPECT_EQ(font, "");
}

// Each refused value must show its message once and keep the dialog usable, so that a corrected
// value then goes through.
TEST_F(EngravingTest, CircleBaseLineAndToolChecksKeepTheDialogOpen) {
  CNC_Macro macro("Engraving.dll");
  const int result = Run(macro, TRUE, {[this](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    // Inside a circle of 15 with text 10 high: too small, the page stays.
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(2));
    CDialog& base = Page(dlg, 2);
    base.SendMessage(WM_COMMAND, MAKEWPARAM(1057, BN_CLICKED), 0);
    EXPECT_TRUE(base.IsItemEnabled(1015));
    EXPECT_FALSE(base.IsItemEnabled(1014));
    // No contours in the document: the contour base lines are off.
    EXPECT_FALSE(base.IsItemEnabled(1058));
    // Off, its text stays readable on the page's grey.
    EXPECT_EQ(base.GetDlgItem(1058)->GetSafeHwnd()->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(128, 128, 128));
    Screenshot(dlg, "engraving_base_line.png");
    base.SetItemText(1015, "15");
    // The text is 10 high by default and needs a diameter above 20. With 15 the page refuses to be
    // left; 25 is accepted just below.
    EXPECT_FALSE(dlg.m_tabs.ChooseTab(3));
    base.SetItemText(1015, "25");
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
    Page(dlg, 3).SetItemText(1017, "0");
    d.PressButton(IDOK);
    // The zero on the tool page stops OK, so the window must still exist for the second attempt.
    EXPECT_TRUE(dlg.IsWindow());
    Page(dlg, 3).SetItemText(1017, "2");
    d.PressButton(IDOK);
  }});
  ASSERT_EQ(result, 1);
  // Comparing the whole list shows the order of the two messages and that the accepted values
  // raised none.
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{17035, 17036}));
  long flags = 0;
  ASSERT_TRUE(macro.GetInt(1, flags));
  // The top byte holds the base line, and 2 is the row for text inside the circle.
  EXPECT_EQ((flags >> 24) & 0xFF, 2);
}

TEST_F(EngravingTest, CancelRoutesNothingAndAnEditReplacesTheCommands) {
  CNC_Macro macro("Engraving.dll");
  // With no steps given the dialog ends without OK, and the worker returns 2 before it defines or
  // routes anything.
  EXPECT_EQ(Run(macro, TRUE, {}), 2);
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
  EXPECT_TRUE(macro.m_toolList.IsEmpty());
  const auto ok = [](CModalDialogRun& d) { d.PressButton(IDOK); };
  ASSERT_EQ(Run(macro, TRUE, {ok}), 1);
  // Edited with "Select only": the tool goes, one selection and one
  // engraving remain, the stored text comes back.
  ASSERT_EQ(Run(macro, FALSE, {[](CModalDialogRun& d) {
              CDataDlg& dlg = Main(d);
              EXPECT_EQ(Page(dlg, 0).GetItemText(1014), "TODO : Define My Text");
              ASSERT_TRUE(dlg.m_tabs.ChooseTab(3));
              Page(dlg, 3).SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
              EXPECT_FALSE(Page(dlg, 3).IsItemEnabled(1017));
              d.PressButton(IDOK);
            }}),
            1);
  // One selection and one engraving, not four commands: the edit clears the old pair before it
  // routes the new one.
  EXPECT_EQ(macro.m_commandList.GetCount(), 2);
  EXPECT_TRUE(macro.m_toolList.IsEmpty());
}

}  // namespace
