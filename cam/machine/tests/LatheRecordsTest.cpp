// Checks the tailstock and chuck records: their stored form byte for byte
// (no outline behind an odd version with an empty name, always one behind
// version 0), damaged records refused with the record unchanged, reset and
// clear, choosing a drawing through the loader, and when each is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "machine/LatheRecords.h"
#include "model/MachineCodes.h"
#include "quadrel/C3dLine.h"
#include "testing/MachineTestSupport.h"

namespace {

using Bytes = std::vector<BYTE>;

template <class T>
Bytes Store(T& record) {
  // The inner scope ends the archive before Detach takes the bytes, so the result holds all that
  // the record wrote.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

// An exception from Serialize passes straight through to the caller; the damaged-record test
// depends on that.
template <class T>
void Load(T& record, Bytes bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  record.Serialize(ar);
  ar.Close();
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds three sides of a 40 by 20 rectangle and leaves the side along y = 0 open, which is why a
// full outline counts 3 in these tests and not 4.
void AddSquare(CGeometry& g) {
  g.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(0, 20)));
  g.AddTail(new C3dLine(C3dPoint(0, 20), C3dPoint(40, 20)));
  g.AddTail(new C3dLine(C3dPoint(40, 20), C3dPoint(40, 0)));
}

// The header of a record: version, state 1, Z 120.5, then the name.
Bytes Header(BYTE version, const char* name) {
  // The fixed part takes 4 + 4 + 8 = 16 bytes, low byte first. The name's length byte is at offset
  // 16 and its characters start at 17.
  Bytes b = {version, 0, 0, 0,                      // version
             1, 0, 0, 0,                            // state
             0, 0, 0, 0, 0, 0x20, 0x5E, 0x40};      // Z 120.5
  const size_t n = std::char_traits<char>::length(name);
  // One length byte is enough for the short names used here. "Konik" gives 5 and then five
  // characters, so its header is 22 bytes long.
  b.push_back(static_cast<BYTE>(n));                // name, short form
  b.insert(b.end(), name, name + n);
  return b;
}

class LatheRecordsTest : public MachineTest {
 protected:
  LatheRecordsTest() {
    RegisterLatheRecordClasses();
    view.m_pDC = &dc;
    // A viewport of 1000 units over a world window 1000 wide gives one unit per millimetre. The
    // drawing test compares pixel shifts with Z values and fails if either size changes alone.
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(-500, -500, 500, 500);
    view.SetClipRect(0, 0, 1000, 1000);
  }
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
};

// Stands in for the real drawing loader. It notes every name it is asked for, also when it is set
// to fail, and adds lines only on success, so a test can tell a failed load from a call that was
// never made.
class CFakeLoader : public ITailstockDrawingLoader {
 public:
  BOOL LoadTailstockDrawing(const CString& name, CGeometry& outline) override {
    names.push_back(name);
    if (succeed) AddSquare(outline);
    return succeed;
  }
  bool succeed = true;
  std::vector<CString> names;
};

}  // namespace

TEST_F(LatheRecordsTest, StoredFormByteForByte) {
  CTailstock tailstock;
  tailstock.m_nAdvanced = 1;
  tailstock.m_dZPosition = 120.5;
  // The outline is filled although the name is empty, so the bare header expected below shows that
  // the name decides and not the line count.
  AddSquare(tailstock.m_Outline);
  // Written as version 1: with an empty name the outline stays behind.
  EXPECT_EQ(Store(tailstock), Header(1, ""));

  tailstock.m_strDrawingName = "Konik";
  CGeometry outline;
  AddSquare(outline);
  EXPECT_EQ(Store(tailstock), Cat(Header(1, "Konik"), Store(outline)));

  CChuck chuck;
  chuck.m_nState = 1;
  chuck.m_dZPosition = 120.5;
  chuck.m_strDrawingName = "Konik";
  AddSquare(chuck.m_Outline);
  // Both records share one layout: the chuck's m_nState takes the place of the tailstock's
  // m_nAdvanced, and the remaining fields follow in the same order.
  EXPECT_EQ(Store(chuck), Store(tailstock));
}

TEST_F(LatheRecordsTest, VersionAndNameDecideWhetherAnOutlineFollows) {
  CGeometry outline;
  AddSquare(outline);
  const Bytes geometry = Store(outline);
  struct Case {
    BYTE version;
    const char* name;
    bool outlineFollows;
  };
  // The outline is absent only when the version is odd and the name is empty. Versions 0 and 2
  // carry one even without a name, and a name brings one with either version used here.
  const Case cases[] = {{1, "", false}, {3, "", false}, {0, "", true}, {2, "", true}, {1, "K", true}, {0, "K", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " name '" << c.name << "'");
    CTailstock t;
    AddSquare(t.m_Outline);  // what a record held before is replaced
    Load(t, c.outlineFollows ? Cat(Header(c.version, c.name), geometry) : Header(c.version, c.name));
    EXPECT_EQ(t.m_nAdvanced, 1);
    EXPECT_DOUBLE_EQ(t.m_dZPosition, 120.5);
    EXPECT_EQ(t.m_strDrawingName, c.name);
    // The record held three lines before loading. A count of 3 and not 6 shows replacement instead
    // of appending, and 0 shows that the old outline goes even when none is stored.
    EXPECT_EQ(t.m_Outline.GetCount(), c.outlineFollows ? 3 : 0);
  }
}

TEST_F(LatheRecordsTest, ADamagedRecordLeavesTheRecordAsItWas) {
  CTailstock source;
  source.m_nAdvanced = 1;
  source.m_dZPosition = 120.5;
  source.m_strDrawingName = "Konik";
  AddSquare(source.m_Outline);
  const Bytes good = Store(source);
  // Each cut falls in a different part: 2 inside the version, 10 inside Z, 17 after the name's
  // length byte, 22 between the name and the outline, and the last one byte short of the end.
  // Loading must therefore read everything before it changes the record.
  for (size_t cut : {size_t{2}, size_t{10}, size_t{17}, size_t{22}, good.size() - 1}) {
    SCOPED_TRACE(cut);
    CTailstock t;
    // The old name and the single line differ from the stored data, and the state and Z keep their
    // initial values, so a field taken over too early shows up in the checks below.
    t.m_strDrawingName = "Stary";
    t.m_Outline.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 1)));
    EXPECT_THROW(Load(t, Bytes(good.begin(), good.begin() + static_cast<long>(cut))), CArchiveException);
    EXPECT_EQ(t.m_strDrawingName, "Stary");
    EXPECT_EQ(t.m_nAdvanced, 0);
    EXPECT_DOUBLE_EQ(t.m_dZPosition, CTailstock::kRetractedZ);
    EXPECT_EQ(t.m_Outline.GetCount(), 1);
  }
}

TEST_F(LatheRecordsTest, ResetKeepsTheDrawingClearEmptiesIt) {
  CTailstock t;
  EXPECT_EQ(t.m_nAdvanced, 0);
  EXPECT_DOUBLE_EQ(t.m_dZPosition, 10000.0);
  t.SetTailstockState(1, 50);
  t.m_strDrawingName = "Konik";
  AddSquare(t.m_Outline);
  // Reset puts back only the state and the retracted Z. Clear, further down, does the same and
  // also drops the name and the outline.
  t.Reset();
  EXPECT_EQ(t.m_nAdvanced, 0);
  EXPECT_DOUBLE_EQ(t.m_dZPosition, 10000.0);
  EXPECT_EQ(t.GetDrawingName(), "Konik");
  EXPECT_EQ(t.m_Outline.GetCount(), 3);
  t.SetTailstockState(1, 50);
  t.Clear();
  EXPECT_EQ(t.m_nAdvanced, 0);
  EXPECT_DOUBLE_EQ(t.m_dZPosition, 10000.0);
  EXPECT_TRUE(t.GetDrawingName().IsEmpty());
  EXPECT_EQ(t.m_Outline.GetCount(), 0);

  CChuck chuck;
  chuck.m_nState = 1;
  chuck.m_dZPosition = -30;
  chuck.m_strDrawingName = "Uchwyt";
  AddSquare(chuck.m_Outline);
  // Clear means less for a chuck than for a tailstock: only the outline goes, while state, Z and
  // name stay.
  chuck.Clear();
  EXPECT_EQ(chuck.m_nState, 1);
  EXPECT_DOUBLE_EQ(chuck.m_dZPosition, -30);
  EXPECT_EQ(chuck.GetDrawingName(), "Uchwyt");
  EXPECT_EQ(chuck.m_Outline.GetCount(), 0);
}

TEST_F(LatheRecordsTest, ChoosingADrawingGoesThroughTheLoader) {
  CTailstock t;
  // The tailstock is advanced first so that the checks below can show that choosing a drawing also
  // retracts it, even when no loader is set.
  t.SetTailstockState(1, 80);
  t.SetDrawing("Konik");  // no loader: the name stays, no outline
  EXPECT_EQ(t.GetDrawingName(), "Konik");
  EXPECT_EQ(t.m_Outline.GetCount(), 0);
  EXPECT_EQ(t.m_nAdvanced, 0);
  EXPECT_DOUBLE_EQ(t.m_dZPosition, 10000.0);

  CFakeLoader loader;
  // The loader is registered globally by pointer and this one lives on the stack, so the previous
  // one must be put back before the test returns.
  ITailstockDrawingLoader* previous = SetTailstockDrawingLoader(&loader);
  t.SetDrawing("Konik2");
  EXPECT_EQ(t.m_Outline.GetCount(), 3);
  EXPECT_EQ(t.m_Outline.m_strName, "Konik2");
  // After a failed load the new name is kept but the three lines of the former drawing are gone,
  // so an outline never stays under another drawing's name.
  loader.succeed = false;
  t.SetDrawing("Profile");
  EXPECT_EQ(t.GetDrawingName(), "Profile");
  EXPECT_EQ(t.m_Outline.GetCount(), 0);
  // A null name empties the record without asking the loader; the list checked below holds only
  // the two real names.
  t.SetDrawing(nullptr);
  EXPECT_TRUE(t.GetDrawingName().IsEmpty());
  EXPECT_EQ(loader.names, (std::vector<CString>{"Konik2", "Profile"}));
  SetTailstockDrawingLoader(previous);
}

TEST_F(LatheRecordsTest, DrawnOnlyOnALatheTheTailstockOnlyWhileAdvanced) {
  CTailstock t;
  AddSquare(t.m_Outline);
  CChuck chuck;
  struct Case {
    int machine;
    int advanced;
    bool chuckSpans;
    size_t tailstockLines;
    size_t chuckLines;
  };
  const Case cases[] = {
      {MACHINE_LATHE, 1, true, 3, 3}, {MACHINE_LATHE, 0, true, 0, 3},
      {MACHINE_LATHE, 1, false, 3, 0}, {MACHINE_MILL, 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " " << c.advanced << " " << c.chuckSpans);
    mt.SetMachineType(c.machine);
    t.SetTailstockState(c.advanced, 100);
    // The chuck is shared by all cases, so its outline is dropped first; otherwise lines would
    // pile up from one case to the next.
    chuck.Clear();
    if (c.chuckSpans) AddSquare(chuck.m_Outline);
    dc.Clear();
    t.Draw(mt, &view, FALSE);
    EXPECT_EQ(dc.Lines().size(), c.tailstockLines);
    dc.Clear();
    chuck.Draw(mt, &view, FALSE);
    EXPECT_EQ(dc.Lines().size(), c.chuckLines);
  }
  // Placed at (Z, 0, 0) in the contour colour; erasing in the background's.
  mt.SetMachineType(MACHINE_LATHE);
  t.SetTailstockState(1, 100);
  dc.Clear();
  t.Draw(mt, &view, FALSE);
  // auto makes a copy of the list here, which is needed because the recording is cleared before
  // the next drawing.
  const auto drawn = dc.Lines();
  dc.Clear();
  t.Draw(mt, &view, TRUE);
  const auto erased = dc.Lines();
  ASSERT_EQ(drawn.size(), 3u);
  ASSERT_EQ(erased.size(), 3u);
  EXPECT_EQ(drawn[0].pen.lopnColor, CScreenStyle::GetColor(SCREEN_CONTOURS));
  EXPECT_EQ(erased[0].pen.lopnColor, CScreenStyle::GetColor(SCREEN_BACKGROUND));
  EXPECT_EQ(drawn[0].rop, R2_COPYPEN);
  dc.Clear();
  // Moving Z from 100 to 0 must shift the first line's start by exactly -100, which shows that the
  // outline is placed by Z when drawn and that its stored points stay as they are.
  t.SetTailstockState(1, 0);
  t.Draw(mt, &view, FALSE);
  EXPECT_EQ(dc.Lines()[0].from.x - drawn[0].from.x, -100);  // one logical unit a millimetre
  t.Draw(mt, nullptr, FALSE);  // no view: nothing
}
