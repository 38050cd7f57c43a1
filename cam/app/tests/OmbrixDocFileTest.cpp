// The program file: its header bytes, a golden file, round trips, damaged
// and altered copies that must leave the open document as it was, the old
// reader, and the conversions after a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "model/DocPropertiesFields.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "operations/Engrave.h"
#include "norvat/Folder.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Span.h"

namespace {

using apptest::FileBytes;
using apptest::WriteBytes;

// The saved time (bytes 8-15) is the moment of the save: two saves of the
// same program differ there only.
std::vector<BYTE> WithoutSavedTime(std::vector<BYTE> bytes) {
  // The offsets hold for the layout with a flags word: version in bytes 0-3, flags in 4-7, time in
  // 8-15. The size test keeps the fill inside the vector when the file is shorter than that.
  if (bytes.size() >= 16) std::fill(bytes.begin() + 8, bytes.begin() + 16, BYTE{0});
  return bytes;
}

// Where two files first differ (the size of the shorter when one is the
// beginning of the other), for the failure message.
size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  // The first range is cut to the shorter length, so mismatch cannot run past the end of b. With
  // sizes 10 and 8 and the same first 8 bytes the result is 8.
  return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin()).first - a.begin());
}

// Runs the document's own Serialize into memory, with no file and no dialog. The document is not
// const because a store changes it: the saved time becomes the current time and a pending V9
// export is cleared. The modified flag stays as it was.
std::vector<BYTE> StoredProgram(COmbrixDoc& doc) {
  CMemFile memory;
  {
    CArchive ar(&memory, CArchive::store);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    // Close pushes what the archive still buffers into the memory file. Detach before it could
    // hand out a program with its end missing.
    ar.Close();
  }
  return memory.Detach();
}

// The file dialog answers with the path it is given (empty: cancel).
class SaveDialogShell : public CHeadlessOmbrixShell {
 public:
  BOOL ShowFileDialog(COmbrixFileRequest& request) override {
    if (answer.IsEmpty()) return FALSE;
    request.file = answer;
    return TRUE;
  }
  // Starts empty, so a test that has not set it behaves as if the user had cancelled.
  CString answer;
};

// An operation whose record cannot be written: a save fails midway.
class CFailingOperation : public CNC_Data {
 public:
  // Throws from inside the document's Serialize, when the save is already under way. Loading does
  // nothing.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) throw CArchiveException(CArchiveException::genericException);
  }
};

// Each test runs with its own shell, its own data folder and its own values of two globals that
// loading a program overwrites. The constructor remembers the earlier state and the destructor
// puts it back, so the tests do not depend on their order. The folder, app and messageService
// members come from the base fixture.
class ProgramFileTest : public apptest::AppFixture {
 protected:
  // SetOmbrixShell returns the shell it replaces, which is kept for the destructor. The
  // initialisers follow the order of the member declarations, and folder belongs to the base
  // class, so it is ready when data is built from it.
  ProgramFileTest()
      : previousShell(SetOmbrixShell(&shell)),
        savedTolerance(g_dArcTolerance),
        savedOptions(g_ToolChangeOptions),
        data(folder.Child("data")) {
    // The archive stores operations under their class names, and a load has to find the class for
    // each name. So this comes before any test opens a file.
    RegisterProgramFileClasses();
    std::filesystem::create_directories(data.GetString());
    // The text is copied into a CString before setenv runs, since the pointer from getenv may no
    // longer be valid after the environment changes.
    if (const char* root = std::getenv("TESSALY_DATA_DIR")) previousRoot = root;
    ::setenv("TESSALY_DATA_DIR", data.GetString(), 1);
  }
  ~ProgramFileTest() override {
    if (previousRoot.IsEmpty())
      ::unsetenv("TESSALY_DATA_DIR");
    else
      ::setenv("TESSALY_DATA_DIR", previousRoot.GetString(), 1);
    // Must happen in the destructor body: the shell member is destroyed right after it, and the
    // global pointer would then point to a dead object.
    SetOmbrixShell(previousShell);
    g_dArcTolerance = savedTolerance;
    g_ToolChangeOptions = savedOptions;
  }

  // A milling program with something in every part of the file.
  static void FillProgram(COmbrixDoc& d) {
    // Starts as a milling program; tests that need a lathe change the type afterwards. The objects
    // made with new below go into the document's lists and the tests never delete them.
    d.SetMachineType(1);
    d.m_CreatedTime = CTime(2020, 3, 4, 5, 6, 7);
    d.m_strDrawingName = "wspornik.dra";
    d.m_strDescription = "Wspornik";
    d.m_strPartNumber = "P-17";
    d.m_strProgrammer = "Jan";
    d.m_strCompany = "Corvane";
    d.m_strNotes = "";
    d.m_strPostProcessor = "Fanuc-M.pst";
    d.m_strNcFile = "/nc/wspornik.nc";
    d.m_strToolFileName = "tools.tlf";
    d.m_strSetupFileName = "setup.mcn";
    d.m_nUnits = 0;
    d.m_nProgramNumber = 1234;
    d.m_dScale = 1.0;
    d.m_dDrawingScale = 2.0;
    d.m_dFeedPlane = 2.5;
    d.m_dClearPlane = 40.0;
    d.m_nNcFileCount = 2;
    d.m_ProgramOrigin = C3dPoint(1, 2, 3);
    // The positions differ by index (100, 101, 102 and 50, 51, 52), so a reader or writer that
    // mixes up the entries or the two arrays changes the bytes.
    for (int i = 0; i < 3; ++i) {
      d.m_ToolChangePos[i] = C3dPoint(100.0 + i, 0.0, 200.0);
      d.m_SafePos[i] = C3dPoint(50.0 + i, 0.0, 150.0);
    }
    d.m_ViewExtents = C3dRect(C3dPoint(-10, -10, 0), C3dPoint(60, 40, 0));
    d.m_BilletBox = C3dRect(C3dPoint(0, 0, -10), C3dPoint(50, 30, 0));
    // The tool definition goes into the setup list, not the program list. That is why the golden
    // file is expected to have one setup entry and two program entries.
    auto* define = new CNC_DefineTool;
    define->nToolNumber = 3;
    define->m_Tool.m_dDiameter = 10.0;
    define->m_Tool.m_strName = "Frez 10";
    d.m_SetupList.AddTail(define);
    d.m_ProgramList.AddTail(new CNC_Remark(CString("Zgrubnie")));
    d.m_ProgramList.AddTail(new CNC_Goto(C3dPoint(10, 20, 5), 1));
    auto* g = new CGeometry;
    g->m_strName = "Kontur_0";
    g->m_nType = CGeometry::kContour;
    g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(50, 0, 0)));
    g->AddSpan(CSpan(C3dPoint(50, 0, 0), C3dPoint(50, 30, 0)));
    d.m_GeometryList.AddTail(g);
    d.m_WorkGroupList.AddTail(new CWorkGroup(54, CString("G54"), C3dPoint(5, 5, 0)));
    d.SetVariable("Depth", 4.5);
    // Kept last, after the geometry is in. Otherwise the bytes of a filled document and of its
    // loaded copy could differ in the extents, and the round trips compare bytes.
    d.GetViewExtents(TRUE);  // as an open computes them
  }

  // Declared before previousShell so that it is already constructed when its address is passed to
  // SetOmbrixShell.
  SaveDialogShell shell;
  COmbrixShell* previousShell;
  double savedTolerance;
  int savedOptions;
  CString data;
  // Empty means that the variable was not set; the destructor then removes it instead of setting
  // it to an empty text.
  CString previousRoot;
};

// Reads the stored bytes field by field with a bare archive instead of the document's loader. A
// layout change made in both writer and loader would pass a round trip, but fails here.
TEST_F(ProgramFileTest, HeaderOfMillingAndLatheProgramsFollowsTheFlags) {
  struct Case {
    int machineType;
    BOOL rotate;
    BOOL shift;
    BOOL v9;
    // All cases share 0x110. Rotation adds 0x02 and shift adds 0x04, and either one also adds
    // 0x08, which tells that an angle follows: 0x110 + 0x0A = 0x11A, 0x110 + 0x0C = 0x11C. The
    // lathe adds 0x20, giving 0x130. The V9 case is a rotated lathe program and yet keeps just
    // 0x02, giving 0x112.
    int32_t flags;
    const char* billet;
  };
  // A V9 export writes neither the rotation nor the billet fields.
  const Case cases[] = {
      {1, FALSE, FALSE, FALSE, 0x110, "Billet"},
      {1, TRUE, FALSE, FALSE, 0x11A, "Billet"},
      {1, FALSE, TRUE, FALSE, 0x11C, "Billet"},
      {2, FALSE, FALSE, FALSE, 0x130, "Billet|40|80|0|10||"},
      {2, TRUE, FALSE, TRUE, 0x112, "Billet"},
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: the rotated lathe V9 case gives
    // 2*100 + 10 + 0 + 1 = 211.
    SCOPED_TRACE(c.machineType * 100 + c.rotate * 10 + c.shift * 2 + c.v9);
    COmbrixDoc doc;
    FillProgram(doc);
    doc.SetMachineType(c.machineType);
    doc.m_bRotateGeometry = c.rotate;
    doc.m_bShiftGeometry = c.shift;
    doc.m_bV9Export = c.v9;
    // Set in all cases, but it reaches the file only with flag 0x08.
    doc.m_dRotationAngle = 30.0;
    doc.m_strBilletProfile = "Billet";
    const char* texts[] = {"40", "80", "0", "10"};
    // The lathe case joins these four texts to the profile name with bars, giving
    // "Billet|40|80|0|10||". Milling and V9 write the name alone although the fields are filled
    // here too.
    for (int i = 0; i < 4; ++i) doc.m_BilletExpr[i] = CExprString(texts[i], 0);
    // These two are globals, not members of the document, yet the file carries them: the tolerance
    // in the setup block and the options in the options block. They must be set before the store.
    g_dArcTolerance = 0.0025;
    g_ToolChangeOptions = 0x13;

    CMemFile memory(StoredProgram(doc));
    CArchive ar(&memory, CArchive::load);
    // The width of each variable decides how many bytes >> takes, so these must stay 32 bits wide
    // to match the file.
    int32_t version = 0, flags = 0, units = 0, type = 0, fixture = 0, program = 0, display = 0, sub = 0;
    CTime saved, created;
    CString text, fileNames, billet;
    double scales[4] = {};
    ar >> version >> flags >> saved >> created;
    // Each pass overwrites the last text, so after the loop only the eleventh is left to check.
    for (int i = 0; i < 11; ++i) ar >> text;
    EXPECT_EQ(text, "");  // the subroutine name, last of the eleven
    ar >> fileNames >> units >> type >> fixture >> program;
    for (double& s : scales) ar >> s;
    ar >> display >> sub >> billet;
    EXPECT_EQ(version, 15);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(created, CTime(2020, 3, 4, 5, 6, 7));
    EXPECT_EQ(fileNames, "tools.tlf|setup.mcn");
    EXPECT_EQ(type, c.machineType);
    EXPECT_EQ(program, 1234);
    // The first of the four numbers is m_dDrawingScale (2.0) and the last is m_dClearPlane (40.0).
    EXPECT_EQ(scales[0], 2.0);
    EXPECT_EQ(scales[3], 40.0);
    EXPECT_EQ(billet, c.billet);
    // The angle is in the file only under this flag. Reading it without the flag, or leaving it
    // out with the flag, would shift the two blocks below by 8 bytes.
    if (flags & 0x08) {
      double angle = 0.0;
      ar >> angle;
      EXPECT_EQ(angle, 30.0);
    }
    // Two raw blocks of fixed size, 192 bytes and 24 * 4 = 96 bytes, with no length in front of
    // them.
    BYTE setup[192];
    int32_t options[24];
    ar.ReadExact(setup, sizeof setup);
    ar.ReadExact(options, sizeof options);
    double tolerance = 0.0;
    // Copied out with memcpy because a position inside a byte array need not be aligned for a
    // double.
    std::memcpy(&tolerance, setup + 8, sizeof tolerance);
    EXPECT_EQ(tolerance, 0.0025);
    // Entry 11 is g_ToolChangeOptions as set above and entry 12 is the document's m_nNcFileCount,
    // which FillProgram sets to 2.
    EXPECT_EQ(options[11], 0x13);
    EXPECT_EQ(options[12], 2);
    // The store clears the V9 request, so it holds for one save and the next one is written in the
    // normal format.
    EXPECT_FALSE(doc.m_bV9Export);
  }
}

// Ties both directions to a fixed file: first the loaded values are checked, then the loaded
// document is stored and compared with the original bytes. Any change of the format shows here
// even when loader and writer still agree with each other.
TEST_F(ProgramFileTest, GoldenFileLoadsAndIsWrittenAgainByteForByte) {
  const CString golden = CString(TESSALY_TEST_DATA) + "/milling-program.cnc";
  const std::vector<BYTE> bytes = FileBytes(golden);
  // Stops the test here, because without the file's bytes the comparison at the end would mean
  // nothing.
  ASSERT_FALSE(bytes.empty());
  COmbrixDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(golden.GetString()));
  EXPECT_EQ(doc.m_strDescription, "Wspornik");
  EXPECT_EQ(doc.m_strToolFileName, "tools.tlf");
  EXPECT_EQ(doc.m_strSetupFileName, "setup.mcn");
  EXPECT_EQ(doc.m_nNcFileCount, 2);
  EXPECT_EQ(doc.m_nNcFileIndex, 1);
  ASSERT_EQ(doc.m_ProgramList.GetCount(), 2);
  ASSERT_EQ(doc.m_SetupList.GetCount(), 1);
  ASSERT_EQ(doc.m_GeometryList.GetCount(), 1);
  EXPECT_EQ(doc.m_GeometryList.GetHead()->GetCount(), 2);
  double depth = 0.0;
  EXPECT_TRUE(doc.GetVariable("Depth", depth));
  EXPECT_EQ(depth, 4.5);
  const std::vector<BYTE> again = WithoutSavedTime(StoredProgram(doc));
  // On failure the message names the first differing offset, which is easier to use than two long
  // byte dumps.
  EXPECT_EQ(again, WithoutSavedTime(bytes)) << FirstDifference(again, WithoutSavedTime(bytes)) << " of " << bytes.size();
}

TEST_F(ProgramFileTest, RoundTripKeepsEveryPartAndNoVariableBlockWithoutVariables) {
  for (bool variables : {true, false}) {
    SCOPED_TRACE(variables);
    COmbrixDoc source;
    FillProgram(source);
    // With no variables left the file ends before the variable block. The load must accept that
    // and report a count of 0.
    if (!variables) source.DeleteVariables();
    // Names the contour that FillProgram adds, so the billet refers to a geometry that really is
    // in the file.
    source.m_strBilletProfile = "Kontur_0";
    source.m_bBilletFromProfile = TRUE;
    const CString path = folder.Child("round.cnc");
    ASSERT_TRUE(source.OnSaveDocument(path.GetString()));
    const std::vector<BYTE> first = FileBytes(path);

    COmbrixDoc target;
    ASSERT_TRUE(target.OnOpenDocument(path.GetString()));
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.GetVariableCount(), variables ? 1 : 0);
    EXPECT_EQ(target.m_strBilletProfile, "Kontur_0");
    EXPECT_TRUE(target.m_bBilletFromProfile);
    EXPECT_EQ(target.m_WorkGroupList.GetCount(), 1);
    // A loaded operation must point to the machine tool of the document that loaded it; a pointer
    // to the source's would dangle once the source is gone.
    EXPECT_EQ(target.m_ProgramList.GetHead()->pMcn, &target.m_MachineTool);
    // One side is the file from OnSaveDocument, the other a store into memory, so this also shows
    // that both ways of writing give the same bytes.
    EXPECT_EQ(WithoutSavedTime(StoredProgram(target)), WithoutSavedTime(first));
  }
}

// One open document goes through all the failing loads. It differs from the file in its
// description and is marked as modified, so even a partly applied load would show up in the text,
// the flag or the stored bytes.
TEST_F(ProgramFileTest, DamagedOrAlteredFilesLeaveTheDocumentAsItWas) {
  COmbrixDoc source;
  FillProgram(source);
  const std::vector<BYTE> good = StoredProgram(source);

  COmbrixDoc open;
  FillProgram(open);
  open.m_strDescription = "Otwarty";
  open.SetModifiedFlag(TRUE);
  const std::vector<BYTE> before = WithoutSavedTime(StoredProgram(open));
  const CString path = folder.Child("bad.cnc");

  // Checks one failed load and then clears the messages, so the next call sees its own at the
  // front. A message of 0 means that just the text is checked, since the reason differs with the
  // place of the cut. A failing ASSERT leaves the lambda, not the test.
  auto expectUnchanged = [&](UINT message) {
    const auto& calls = messageService.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(calls.front().text.Find("File open error, serializing data"), -1) << calls.front().text.GetString();
    if (message) {
      EXPECT_EQ(messageService.Ids().front(), message);
    }
    EXPECT_EQ(open.m_strDescription, "Otwarty");
    EXPECT_TRUE(open.IsModified());
    EXPECT_EQ(WithoutSavedTime(StoredProgram(open)), before);
    messageService.Clear();
  };

  // A file cut at every length. Cut exactly before the variable block it
  // is a file of a program without variables, which loads.
  COmbrixDoc withoutVariables;
  FillProgram(withoutVariables);
  withoutVariables.DeleteVariables();
  // The variable block is the last part of the file, so the size of the same program without
  // variables is the offset at which that block starts.
  const size_t cleanEnd = StoredProgram(withoutVariables).size();
  // Runs from the empty file up to one byte less than the whole.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes(path, good, length);
    if (length == cleanEnd) {
      // This length loads, so it goes into a separate document; loading it into the shared one
      // would spoil the comparison for the lengths that follow.
      COmbrixDoc other;
      EXPECT_TRUE(other.OnOpenDocument(path.GetString()));
      EXPECT_EQ(other.GetVariableCount(), 0);
      continue;
    }
    EXPECT_FALSE(open.OnOpenDocument(path.GetString()));
    expectUnchanged(0);
  }

  // A newer version, and an unknown class.
  std::vector<BYTE> newer = good;
  // The version is the first 32-bit number, lowest byte first, so changing byte 0 turns 15 into
  // 16.
  newer[0] = 16;
  WriteBytes(path, newer, newer.size());
  EXPECT_FALSE(open.OnOpenDocument(path.GetString()));
  expectUnchanged(33610);

  std::vector<BYTE> unknown = good;
  const std::string name = "CNC_Remark";
  auto at = std::search(unknown.begin(), unknown.end(), name.begin(), name.end());
  ASSERT_NE(at, unknown.end());
  // Index 9 is the last letter, so the name becomes "CNC_Remarx". The length stays the same and
  // the rest of the file keeps its place; only the class lookup can fail.
  at[9] = 'x';
  WriteBytes(path, unknown, unknown.size());
  EXPECT_FALSE(open.OnOpenDocument(path.GetString()));
  expectUnchanged(33609);
}

// A version-11 file as the old program wrote it: one operation list.
std::vector<BYTE> OldStyleFile(int version, CTime saved) {
  // Writes the old layout by hand, because the document no longer writes it. Unlike the present
  // format it has no flags word, so the saved time follows the version directly, and the tool
  // definitions stand in the same list as the other operations.
  CMemFile memory;
  CArchive ar(&memory, CArchive::store);
  ar << int32_t{version} << saved << CTime(1999, 1, 2, 3, 4, 5);
  // Eleven texts in a fixed order. The test finds the fourth again as the description and the
  // tenth as the NC file.
  const char* texts[] = {"stary.dra", "/rys", "Notatka", "Opis", "P-1", "Ewa", "Firma", "", "Fanuc.pst", "stary.nc", ""};
  for (const char* t : texts) ar << CString(t);
  // The tool file name is a separate text that is in the file from version 4 on, as the work
  // groups at the end are from version 6. Both versions used by the tests, 10 and 11, have them.
  if (version >= 4) ar << CString("old.tlf");
  ar << int32_t{0} << int32_t{1} << int32_t{0} << int32_t{77};
  ar << 1.0 << 1.0 << 3.0 << 50.0 << int32_t{7} << int32_t{0};
  BYTE setup[192] = {};
  const double tolerance = 0.004;
  std::memcpy(setup + 8, &tolerance, sizeof tolerance);
  int32_t options[24] = {};
  // The same places as in the present format: entry 11 for the tool change options, entry 12 for
  // the number of NC files.
  options[11] = 1;
  options[12] = 3;
  ar.Write(setup, sizeof setup);
  ar.Write(options, sizeof options);
  C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0)).Serialize(ar);
  C3dPoint origin;
  origin.Serialize(ar);
  // The three tool change positions are (0,0,100), (10,0,100) and (20,0,100). They differ so that
  // the test can tell which of them the reader took.
  for (int i = 0; i < 3; ++i) C3dPoint(10.0 * i, 0, 100).Serialize(ar);
  for (int i = 0; i < 3; ++i) C3dPoint(0, 0, 90).Serialize(ar);
  // A plain list does not delete its elements, so the loop before the return does it once they are
  // written.
  CObList operations;
  auto* remark = new CNC_Remark(CString("Stary"));
  // Stored as disabled; the test expects the old reader to switch the operation on.
  remark->bEnabled = 0;
  auto* define = new CNC_DefineTool;
  define->nToolNumber = 5;
  operations.AddTail(remark);
  // Placed between two other operations, so the reader has to pick it out of the middle: one entry
  // goes to the setup list and two stay in the program list.
  operations.AddTail(define);
  operations.AddTail(new CNC_Engrave);
  operations.Serialize(ar);
  CObList geometry;
  geometry.Serialize(ar);
  CMachineTool machine;
  machine.Serialize(ar);
  CObList groups;
  if (version >= 6) groups.Serialize(ar);
  ar.Close();
  while (!operations.IsEmpty()) delete operations.RemoveHead();
  return memory.Detach();
}

TEST_F(ProgramFileTest, OldStyleFileIsReadByTheOldReader) {
  const CString path = folder.Child("old.cnc");
  const std::vector<BYTE> bytes = OldStyleFile(11, CTime(2003, 1, 1, 0, 0, 0));
  WriteBytes(path, bytes, bytes.size());
  COmbrixDoc doc;
  // The old format has no setup file name. This value shows that the reader empties the field
  // instead of leaving what was there before.
  doc.m_strSetupFileName = "before.mcn";
  // Cleared so that the 1 expected below can only come from the file.
  g_ToolChangeOptions = 0;
  ASSERT_TRUE(doc.OnOpenDocument(path.GetString()));
  EXPECT_EQ(doc.m_nFileVersion, 11);
  EXPECT_EQ(doc.m_strDescription, "Opis");
  EXPECT_EQ(doc.m_strNcFile, "stary.nc");
  EXPECT_EQ(doc.m_strToolFileName, "old.tlf");
  EXPECT_EQ(doc.m_strSetupFileName, "");
  EXPECT_EQ(doc.m_nProgramNumber, 77);
  EXPECT_EQ(g_dArcTolerance, 0.004);
  EXPECT_EQ(g_ToolChangeOptions, 1);  // version 11: no bit added
  EXPECT_EQ(doc.m_nNcFileCount, 3);
  ASSERT_EQ(doc.m_SetupList.GetCount(), 1);
  ASSERT_EQ(doc.m_ProgramList.GetCount(), 2);
  EXPECT_EQ(doc.m_ProgramList.GetHead()->bEnabled, 1);
  // The old engraving record is replaced by a CNC_EngraveEx, in the same place at the end of the
  // list.
  EXPECT_EQ(doc.m_ProgramList.GetTail()->GetRuntimeClass(), RUNTIME_CLASS(CNC_EngraveEx));
  EXPECT_EQ(doc.m_ToolChangePos[0], C3dPoint(0, 0, 100));
  EXPECT_TRUE(messageService.Calls().empty());

  // Before mid-2001 the tolerance stays and the positions follow the
  // second; older versions add the tool-change bit.
  const std::vector<BYTE> older = OldStyleFile(10, CTime(2000, 1, 1, 0, 0, 0));
  WriteBytes(path, older, older.size());
  // Differs from the 0.004 in the file, so the check below can tell whether the file's value was
  // taken.
  g_dArcTolerance = 0.001;
  COmbrixDoc early;
  ASSERT_TRUE(early.OnOpenDocument(path.GetString()));
  EXPECT_EQ(g_dArcTolerance, 0.001);
  // The file's 1 together with the added bit 0x10.
  EXPECT_EQ(g_ToolChangeOptions, 0x11);
  // All of them get the file's second position: (0,0,100) and (20,0,100) are not used.
  EXPECT_EQ(early.m_ToolChangePos[0], C3dPoint(10, 0, 100));
  EXPECT_EQ(early.m_ToolChangePos[2], C3dPoint(10, 0, 100));

  // Cut short: the old reader's own message, and what it read is kept.
  WriteBytes(path, bytes, 300);
  COmbrixDoc cut;
  // The open succeeds although the data ends early. This is the opposite of the present format,
  // where a cut file makes the open fail and changes nothing.
  ASSERT_TRUE(cut.OnOpenDocument(path.GetString()));
  ASSERT_FALSE(messageService.Calls().empty());
  EXPECT_NE(messageService.Calls().front().text.Find("Old Style file data"), -1);
  EXPECT_EQ(cut.m_strDescription, "Opis");
}

TEST_F(ProgramFileTest, LoadConvertsEngravingsAndMendsAZeroScale) {
  COmbrixDoc source;
  FillProgram(source);
  source.m_ProgramList.AddTail(new CNC_Engrave);
  // The load replaces this 0 with 1.0, tells the user once and marks the document as modified,
  // since it no longer matches its file.
  source.m_dScale = 0.0;
  source.SetMachineType(2);
  source.m_SavedTime = CTime(2006, 1, 1, 0, 0, 0);
  const std::vector<BYTE> bytes = StoredProgram(source);
  // The store set the saved time to now: put an old one back in the file.
  std::vector<BYTE> old = bytes;
  const int64_t when = CTime(2006, 1, 1, 0, 0, 0).GetTime();
  // The time takes 8 bytes from offset 8, after the version and the flags, so the rest of the file
  // stays as stored.
  std::memcpy(old.data() + 8, &when, sizeof when);
  const CString path = folder.Child("engrave.cnc");
  WriteBytes(path, old, old.size());

  COmbrixDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.GetString()));
  EXPECT_EQ(doc.m_ProgramList.GetTail()->GetRuntimeClass(), RUNTIME_CLASS(CNC_EngraveEx));
  EXPECT_EQ(doc.m_dScale, 1.0);
  EXPECT_TRUE(doc.IsModified());
  // Exactly one message, the one about the scale: the engraving is converted without telling the
  // user.
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_NE(messageService.Calls().front().text.Find("invalid Scale (0.0)"), -1);
  EXPECT_NE(std::find(shell.m_calls.begin(), shell.m_calls.end(), CString("SendToMainWindow 0x7821")),
            shell.m_calls.end());
}

TEST_F(ProgramFileTest, FailedSaveKeepsTheOldFileAndDoSaveRemovesNothing) {
  // A folder of its own, so that the count of files below sees nothing but what the saves put
  // there.
  const CString programs = folder.Child("programs");
  std::filesystem::create_directories(programs.GetString());
  const CString path = programs + "/keep.cnc";
  COmbrixDoc doc;
  FillProgram(doc);
  ASSERT_TRUE(doc.DoSave(path.GetString()));
  const std::vector<BYTE> old = FileBytes(path);
  // From here on a store of this document throws, while the good file from the first save is
  // already on disk.
  doc.m_ProgramList.AddTail(new CFailingOperation);
  EXPECT_FALSE(doc.DoSave(path.GetString()));
  EXPECT_EQ(FileBytes(path), old);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(programs.GetString())) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";

  // Asked for a name, a failed save removes nothing either.
  shell.answer = path;
  // With no path the name comes from the shell's dialog, which answers with the existing file. The
  // failed save must still leave that file as it was.
  EXPECT_FALSE(doc.DoSave(nullptr));
  EXPECT_EQ(FileBytes(path), old);
}

TEST_F(ProgramFileTest, AutoSaveWritesTheBackupOnlyWhenModifiedAndTheRealSaveRemovesIt) {
  const CString path = folder.Child("auto.cnc");
  // The backup lies beside the program, with "~$" in front of the file name.
  const CString backup = folder.Child("~$auto.cnc");
  COmbrixDoc doc;
  FillProgram(doc);
  ASSERT_TRUE(doc.DoSave(path.GetString()));
  EXPECT_FALSE(doc.IsModified());
  // With nothing to save AutoSave still returns TRUE; success does not mean that a backup was
  // written.
  EXPECT_TRUE(doc.AutoSave());
  EXPECT_FALSE(std::filesystem::exists(backup.GetString()));

  doc.SetModifiedFlag(TRUE);
  EXPECT_TRUE(doc.AutoSave());
  EXPECT_TRUE(std::filesystem::exists(backup.GetString()));
  // The backup does not count as a save: the document stays modified, so its changes still have to
  // go to the real file.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.m_bSavingBackup);
  COmbrixDoc copy;
  // The backup is an ordinary program file that opens like any other.
  ASSERT_TRUE(copy.OnOpenDocument(backup.GetString()));
  EXPECT_EQ(copy.m_strDescription, "Wspornik");

  ASSERT_TRUE(doc.DoSave(path.GetString()));
  EXPECT_FALSE(std::filesystem::exists(backup.GetString()));
}

TEST_F(ProgramFileTest, SaveAsToANewPathForgetsTheNcFiles) {
  COmbrixDoc doc;
  FillProgram(doc);
  ASSERT_TRUE(doc.DoSave(folder.Child("first.cnc").GetString()));
  // The same path as the current one: the NC file name is kept.
  shell.answer = folder.Child("first.cnc");
  ASSERT_TRUE(doc.SaveAsKeepingNcFiles());
  EXPECT_EQ(doc.m_strNcFile, "/nc/wspornik.nc");
  // A different path makes a new program, and the NC files belong to the old one, so both the name
  // and the count are dropped.
  shell.answer = folder.Child("second.cnc");
  ASSERT_TRUE(doc.SaveAsKeepingNcFiles());
  EXPECT_EQ(doc.GetPathName(), folder.Child("second.cnc"));
  EXPECT_EQ(doc.m_strNcFile, "");
  EXPECT_EQ(doc.m_nNcFileCount, 0);

  // The framework's Save As command comes here too.
  doc.m_strNcFile = "/nc/third.nc";
  shell.answer = folder.Child("third.cnc");
  // The name was set again above, so finding it empty afterwards shows that the menu command takes
  // the same route as SaveAsKeepingNcFiles.
  EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr));
  EXPECT_EQ(doc.GetPathName(), folder.Child("third.cnc"));
  EXPECT_EQ(doc.m_strNcFile, "");
}

TEST_F(ProgramFileTest, SaveWritesTheDefaultFilesTheOptionsAskFor) {
  // Bit 0x01 asks for the tool file and 0x04 for the setup file, so 0x05 asks for both. Machine
  // type 3 gets no tool file even with 0x01 set, and its setup file carries the milling name.
  struct Case {
    int machineType;
    int options;
    const char* tool;   // nullptr: none written
    const char* setup;
  };
  const Case cases[] = {
      {1, 0x01, "MyToolFile-Milling.tlf", nullptr},
      {2, 0x05, "MyToolFile-Turning.tlf", "MySetupFile-Turning.mcn"},
      {3, 0x05, nullptr, "MySetupFile-Milling.mcn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machineType);
    // Removes what the previous case wrote. The data folder itself goes too, so the save has to
    // create it and its Setup folder.
    std::filesystem::remove_all(data.GetString());
    app.SetSetupFileOption(c.options);
    COmbrixDoc doc;
    FillProgram(doc);
    doc.SetMachineType(c.machineType);
    ASSERT_TRUE(doc.OnSaveDocument(folder.Child("defaults.cnc").GetString()));
    const std::filesystem::path setupFolder = std::filesystem::path(data.GetString()) / "Setup";
    for (const char* name : {"MyToolFile-Milling.tlf", "MyToolFile-Turning.tlf", "MySetupFile-Milling.mcn",
                             "MySetupFile-Turning.mcn"}) {
      // All four names are checked in each case, so a file written for the wrong machine type
      // fails as well as a missing one.
      const bool wanted = (c.tool && std::strcmp(c.tool, name) == 0) || (c.setup && std::strcmp(c.setup, name) == 0);
      EXPECT_EQ(std::filesystem::exists(setupFolder / name), wanted) << name;
    }
    if (c.tool) {
      // The application remembers the tool file without its extension, so the test adds it before
      // comparing.
      EXPECT_EQ(app.GetToolFile(c.machineType) + ".tlf", c.tool);
    }
  }
}

TEST_F(ProgramFileTest, NewDocumentTakesTheTemplateAndThenNoDefaultSetup) {
  COmbrixDoc templateDoc;
  FillProgram(templateDoc);
  const CString templatePath = folder.Child("szablon.cnc");
  ASSERT_TRUE(templateDoc.OnSaveDocument(templatePath.GetString()));
  // Stays on for the whole test. The default setup file is therefore available to the template
  // document too, which shows that the template has precedence over it.
  app.SetSetupFileOption(0x08);
  COmbrixDoc withSetup;
  FillProgram(withSetup);
  app.SetSetupFile(1, "MySetupFile-Milling.mcn");
  std::filesystem::create_directories((std::filesystem::path(data.GetString()) / "Setup").string());
  // TRUE means store: this writes the default setup file that the document without a template
  // picks up later.
  ASSERT_TRUE(withSetup.SerializeSetupFile(TRUE, (CString(data) + "/Setup/MySetupFile-Milling.mcn").GetString()));

  app.m_strTemplateFile = templatePath;
  COmbrixDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(doc.m_bFromTemplate);
  EXPECT_EQ(doc.m_strDescription, "Wspornik");
  EXPECT_EQ(doc.m_strSetupFileName, "setup.mcn");  // the template's, not the default file's

  app.m_strTemplateFile.Empty();
  COmbrixDoc plain;
  ASSERT_TRUE(plain.OnNewDocument());
  EXPECT_FALSE(plain.m_bFromTemplate);
  // Taken from the default setup file, with the name kept without its extension.
  EXPECT_EQ(plain.m_strSetupFileName, "MySetupFile-Milling");

  // A template that cannot be read leaves the new document's defaults.
  app.m_strTemplateFile = folder.Child("missing.cnc");
  COmbrixDoc missing;
  // A missing template does not make the new document fail; it is simply not marked as coming from
  // one.
  ASSERT_TRUE(missing.OnNewDocument());
  EXPECT_FALSE(missing.m_bFromTemplate);
}

// Positions are set for types 1 and 2 only. Type 3 is expected to use those of type 1, and the
// lathe keeps the type 1 values in entry 0 while entries 1 and 2 come from its own.
TEST_F(ProgramFileTest, NewDocumentTakesToolChangePositionsByMachineType) {
  app.SetSetupFileOption(0);
  app.SetToolChangePositions(1, C3dPoint(1, 2, 3), C3dPoint(4, 5, 6), 60.0, 4.0);
  // For the lathe the two points are read as the two turrets, not as a tool change and a safe
  // position: (7,8,0) goes to entry 1 and (9,10,0) to entry 2.
  app.SetToolChangePositions(2, C3dPoint(7, 8, 0), C3dPoint(9, 10, 0), 70.0, 2.0);
  for (int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    app.SetMachineId(type);
    COmbrixDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const bool lathe = type == 2;
    EXPECT_EQ(doc.m_ToolChangePos[0], C3dPoint(1, 2, 3));
    EXPECT_EQ(doc.m_SafePos[0], C3dPoint(4, 5, 6));
    EXPECT_EQ(doc.m_ToolChangePos[1], lathe ? C3dPoint(7, 8, 0) : C3dPoint(1, 2, 3));  // the rear turret
    EXPECT_EQ(doc.m_ToolChangePos[2], lathe ? C3dPoint(9, 10, 0) : C3dPoint(1, 2, 3));  // the front turret
    EXPECT_EQ(doc.m_SafePos[2], lathe ? C3dPoint(9, 10, 0) : C3dPoint(4, 5, 6));
    EXPECT_EQ(doc.m_dClearPlane, lathe ? 70.0 : 60.0);
  }
}

TEST_F(ProgramFileTest, NcFileNamesAndSummary) {
  COmbrixDoc doc;
  FillProgram(doc);
  doc.m_strNcFile = "/nc/part.nc";
  doc.m_nNcFileCount = 3;
  // Outside the range for 3 files. GetNcFileName sets it back to 0 in the document itself and
  // builds the name from that.
  doc.m_nNcFileIndex = 7;
  const CString name = doc.GetNcFileName();
  EXPECT_EQ(doc.m_nNcFileIndex, 0);
  CString expected = "/nc/part.nc";
  CFolder::SetIndex(expected, 0);
  EXPECT_EQ(name, expected);
  doc.m_nNcFileCount = 0;
  // With no numbered files the name comes back without an index.
  EXPECT_EQ(doc.GetNcFileName(), "/nc/part.nc");

  doc.SetTitle("wspornik.cnc");
  CString summary;
  const int length = doc.GetSummaryText(summary);
  EXPECT_EQ(length, summary.GetLength());
  // A result of 0 means that the summary begins with these lines; what follows them is left open.
  EXPECT_EQ(summary.Find("Tytuł : wspornik.cnc\nOpis : Wspornik\nNumer części : P-17\n"), 0);
}

}  // namespace

namespace {

// Builds an L of two lines, (x0,y0) to (x1,y0) to (x1,y1), so its extent has the two given points
// as corners. For example 0, 0, 20, 30 gives a high corner of (20, 30). The caller owns the result
// until it hands it to a list.
CGeometry* NewContour(const char* name, int kind, double x0, double y0, double x1, double y1) {
  auto* g = new CGeometry;
  g->m_strName = name;
  g->m_nType = kind;
  g->AddSpan(CSpan(C3dPoint(x0, y0, 0), C3dPoint(x1, y0, 0)));
  g->AddSpan(CSpan(C3dPoint(x1, y0, 0), C3dPoint(x1, y1, 0)));
  return g;
}

// Keeps the order of the list, since the tests check the places of the geometries as well as their
// names.
std::vector<CString> GeometryNames(const COmbrixDoc& doc) {
  std::vector<CString> names;
  for (CGeometry* g : doc.m_GeometryList) names.push_back(g->m_strName);
  return names;
}

// Calls Serialize directly, so the file holds the object's data without a class name in front.
void WriteArchive(const CString& path, CObject& object) {
  CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  object.Serialize(ar);
  ar.Close();
}

TEST_F(ProgramFileTest, OutsideEditorResultComesBackAsANewGeometry) {
  COmbrixDoc doc;
  doc.m_GeometryList.AddTail(NewContour("Kontur_0", CGeometry::kContour, 0, 0, 10, 10));
  // Takes the plain backup name in advance, so the edit further down has to find another one.
  doc.m_GeometryList.AddTail(NewContour("Backup of Kontur_0", CGeometry::kContour, 0, 0, 5, 5));
  CSettingsStore settings;

  // No editor installed.
  ASSERT_TRUE(settings.SetString(process::kProgramTableKey, "Formwright", "/nonexistent/formwright"));
  EXPECT_FALSE(doc.EditGeometryInEditor(doc.m_GeometryList.GetHead()));
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33564});
  messageService.Clear();

  // An editor that changes nothing leaves the document untouched.
  ASSERT_TRUE(settings.SetString(process::kProgramTableKey, "Formwright", "/bin/true"));
  // The program ends without touching the work file. This counts as success, but no backup is
  // made.
  EXPECT_TRUE(doc.EditGeometryInEditor(doc.m_GeometryList.GetHead()));
  EXPECT_EQ(GeometryNames(doc), (std::vector<CString>{"Kontur_0", "Backup of Kontur_0"}));
  EXPECT_FALSE(doc.IsModified());

  // An editor that writes its result over the work file.
  std::unique_ptr<CGeometry> result(NewContour("Kontur_0", CGeometry::kContour, 0, 0, 20, 30));
  const CString edited = folder.Child("edited.geo");
  WriteArchive(edited, *result);
  const CString script = folder.Child("editor.sh");
  {
    std::ofstream out(script.GetString());
    // Copies the prepared result over the work file only if the first argument is /Link and the
    // third is Units=0. With other arguments the file stays unchanged and the check of the names
    // fails, so the command line is tested too.
    out << "#!/bin/sh\n[ \"$1\" = /Link ] && [ \"$3\" = Units=0 ] && cp '" << edited.GetString() << "' \"$2\"\n";
  }
  // The entry holds a program with an argument of its own. Going through /bin/sh also means that
  // the script needs no execute permission.
  ASSERT_TRUE(settings.SetString(process::kProgramTableKey, "Formwright", ("/bin/sh " + script).GetString()));
  shell.m_calls.clear();
  EXPECT_TRUE(doc.EditGeometryInEditor(doc.m_GeometryList.GetHead()));
  // The original stays in its place under the next free backup name, and the edited contour is
  // added at the end under the old name.
  EXPECT_EQ(GeometryNames(doc),
            (std::vector<CString>{"Backup (2) of Kontur_0", "Backup of Kontur_0", "Kontur_0"}));
  EXPECT_EQ(doc.m_GeometryList.GetTail()->GetExtent().high.y, 30.0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(std::find(shell.m_calls.begin(), shell.m_calls.end(), CString("SendToDescendants 0x7826 1")),
            shell.m_calls.end());
}

TEST_F(ProgramFileTest, DrawingFromTheCadProgramIsTakenOnlyWhenNewer) {
  const CString path = folder.Child("exchange.geo");
  // Writes the file anew for each part of the test, because loading removes it.
  auto writeHeader = [&](CTime saved) {
    CGeoHeader header;
    header.m_tSaved = saved;
    header.m_strText3 = "Z rysunku";
    header.AddGeometry(NewContour("Kontur_0", CGeometry::kContour, 0, 0, 40, 40));
    auto* variable = new tagParameterData;
    variable->m_strName = "Grubosc";
    variable->m_dValue = 8.0;
    header.m_Variables.Add(variable);
    WriteArchive(path, header);
  };

  COmbrixDoc doc;
  // One operation is enough to make the document keep its own description further down.
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("Op")));
  doc.m_GeometryList.AddTail(NewContour("Kontur_0", CGeometry::kContour, 0, 0, 10, 10));
  // The time that the drawing's saved time is compared with: April is older and is dropped, June
  // is newer and is offered to the user.
  doc.m_SavedTime = CTime(2024, 5, 1, 12, 0, 0);

  // Not newer than the program: dropped, the hand-over file removed.
  writeHeader(CTime(2024, 4, 1, 12, 0, 0));
  doc.LoadGeometryExchangeFile(path.GetString());
  EXPECT_FALSE(std::filesystem::exists(path.GetString()));
  EXPECT_EQ(doc.m_GeometryList.GetHead()->GetExtent().high.x, 10.0);
  EXPECT_EQ(doc.m_pImportHeader, nullptr);
  EXPECT_TRUE(messageService.Calls().empty());

  // Newer, and the user wants it: the geometry and the variables are the
  // drawing's; a program with operations keeps its own header texts.
  writeHeader(CTime(2024, 6, 1, 12, 0, 0));
  // Queued before the load, which asks its question while it runs.
  messageService.QueueAnswer(IDYES);
  doc.LoadGeometryExchangeFile(path.GetString());
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{34433});
  // The drawing's contour takes the place of the one with the same name instead of joining it:
  // still one geometry, now 40 wide instead of 10.
  ASSERT_EQ(doc.m_GeometryList.GetCount(), 1);
  EXPECT_EQ(doc.m_GeometryList.GetHead()->GetExtent().high.x, 40.0);
  double thickness = 0.0;
  EXPECT_TRUE(doc.GetVariable("Grubosc", thickness));
  EXPECT_NE(doc.m_strDescription, "Z rysunku");
  EXPECT_TRUE(doc.IsModified());
}

// The axis is y = 0. A profile from -5 to 5 crosses it, one from 0 to 5 merely touches it and is
// accepted, and on a milling machine the crossing does not matter.
TEST_F(ProgramFileTest, AxisCheckFlagsOnlyProfilesThatCrossTheAxis) {
  struct Case {
    double y0, y1;
    int machineType;
    BOOL crosses;
  };
  const Case cases[] = {{-5, 5, 2, TRUE}, {0, 5, 2, FALSE}, {-5, 5, 1, FALSE}};
  for (const Case& c : cases) {
    COmbrixDoc doc;
    doc.SetMachineType(c.machineType);
    doc.m_GeometryList.AddTail(NewContour("Profil_0", CGeometry::kProfile, 0, c.y0, 30, c.y1));
    EXPECT_EQ(doc.CheckGeometryCrossesAxis(FALSE), c.crosses) << c.y0 << " " << c.machineType;
    EXPECT_EQ(doc.m_bProfilesAcrossAxis, c.crosses);
  }
}

// The properties dialog answers with edited notes.
class PropertiesHost : public CNcEditHost {
 public:
  // Keeps what the dialog would have shown before changing the notes. The new text is put in on
  // each call; bNotesChanged alone tells the document whether to take it. Any other dialog is
  // answered with cancel.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto* properties = dynamic_cast<CDocPropertiesFields*>(&fields);
    if (!properties) return NC_DIALOG_CANCEL;
    shownName = properties->strFileName;
    shownNotes = properties->strNotes;
    properties->strNotes = "Nowe notatki";
    properties->bNotesChanged = changed;
    return NC_DIALOG_OK;
  }
  CString shownName;
  CString shownNotes;
  BOOL changed = TRUE;
};

TEST_F(ProgramFileTest, PropertiesTakeEditedNotesOnly) {
  PropertiesHost host;
  // Declared after the host, so it goes out of scope first and the host is still alive at that
  // moment.
  CScopedNcEditHost scope(host);
  COmbrixDoc doc;
  FillProgram(doc);
  doc.SetPathName("/nc/wspornik.cnc", FALSE);
  doc.m_strNotes = "Stare";
  // The dialog still answers OK with a new text, so the unchanged notes below show that the
  // document goes by the flag.
  host.changed = FALSE;
  doc.ShowProperties();
  EXPECT_EQ(host.shownName, "wspornik.cnc");
  EXPECT_EQ(host.shownNotes, "Stare");
  EXPECT_EQ(doc.m_strNotes, "Stare");
  EXPECT_FALSE(doc.IsModified());
  host.changed = TRUE;
  doc.ShowProperties();
  EXPECT_EQ(doc.m_strNotes, "Nowe notatki");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProgramFileTest, StartRequestImportsAGeometryFileIntoTheNewProgram) {
  COmbrixDoc source;
  source.m_GeometryList.AddTail(NewContour("Kontur_0", CGeometry::kContour, 0, 0, 40, 20));
  source.m_GeometryList.AddTail(NewContour("Profil_0", CGeometry::kProfile, 0, 0, 30, 10));
  const CString path = folder.Child("import.xml");
  ASSERT_TRUE(source.ExportAllGeometry(path.GetString()));

  app.SetSetupFileOption(0);
  // Together with the file name this makes OnNewDocument import the file. The request is reset to
  // 0 afterwards, so a later new document does not import it again.
  app.m_nStartRequest = 8;
  app.m_strStartFile = path;
  COmbrixDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(app.m_nStartRequest, 0);
  EXPECT_EQ(GeometryNames(doc), (std::vector<CString>{"Kontur_0", "Profil_0"}));
  EXPECT_NE(doc.m_strNotes.Find("Geometria zaimportowana z pliku eXtensible Markup Language (* .XML) " + path),
            -1);
  // The billet takes the 30 of the profile, not the 40 of the contour, although both were
  // imported.
  EXPECT_NEAR(doc.m_BilletBox.high.x, 30.0, 1e-4);  // the profiles' extent

  // An unreadable file changes nothing.
  COmbrixDoc other;
  EXPECT_FALSE(other.ImportStartFile(folder.Child("missing.xml").GetString()));
  EXPECT_TRUE(other.m_GeometryList.IsEmpty());
}

// Counts the calls of the fix-up; set to 0 at the start of each pass.
int g_SplitCalls = 0;

// A fix-up that moves every profile above the axis.
int LiftProfiles(COmbrixDoc& doc) {
  // Moving by 10 turns the range -5 to 5 into 5 to 15, so a check made after the fix-up finds no
  // crossing.
  ++g_SplitCalls;
  for (CGeometry* g : doc.m_GeometryList) g->Translate(C3dPoint(0, 10, 0));
  return 1;
}

TEST_F(ProgramFileTest, ProfileMendingRunsTheInstalledFixUpUnlessSwitchedOff) {
  // The hook is static and shared by all documents, so the earlier one is kept and put back at the
  // end.
  const COmbrixDoc::ProfileSplitHook previous = COmbrixDoc::SetProfileSplitHook(&LiftProfiles);
  // 0x40 switches the mending off: the hook is not called, the flag stays and the document is not
  // modified.
  for (int options : {0, 0x40}) {
    SCOPED_TRACE(options);
    app.SetSetupFileOption(options);
    g_SplitCalls = 0;
    COmbrixDoc doc;
    doc.SetMachineType(2);
    doc.m_GeometryList.AddTail(NewContour("Profil_0", CGeometry::kProfile, 0, -5, 30, 5));
    // Sets the flag first, so that CheckProfilesAcrossAxis has something to mend.
    ASSERT_TRUE(doc.CheckGeometryCrossesAxis(FALSE));
    doc.CheckProfilesAcrossAxis();
    EXPECT_EQ(g_SplitCalls, options ? 0 : 1);
    EXPECT_EQ(doc.m_bProfilesAcrossAxis, options ? TRUE : FALSE);
    EXPECT_EQ(doc.IsModified(), options ? FALSE : TRUE);
  }

  // Without a fix-up nothing is split and the flag stays.
  COmbrixDoc::SetProfileSplitHook(nullptr);
  app.SetSetupFileOption(0);
  COmbrixDoc doc;
  doc.SetMachineType(2);
  doc.m_GeometryList.AddTail(NewContour("Profil_0", CGeometry::kProfile, 0, -5, 30, 5));
  doc.CheckGeometryCrossesAxis(FALSE);
  doc.CheckProfilesAcrossAxis();
  EXPECT_TRUE(doc.m_bProfilesAcrossAxis);
  EXPECT_FALSE(doc.IsModified());
  COmbrixDoc::SetProfileSplitHook(previous);
}

}  // namespace
