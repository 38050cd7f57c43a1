// Program export: the macro against golden files, the version-9 file and
// the program list around it, the extension choice, the dialogs, and the
// set-up sheet from the print-information template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CFile.h"
#include "model/WorkGroup.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "toolpath/Span.h"

namespace {

using apptest::FileDialogShell;

// Read in binary, so carriage returns survive for the comparison with the golden files. A file
// that cannot be opened gives an empty string and no failure of its own.
std::string ReadText(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without carriage returns.
std::string Lines(std::string text) {
  std::erase(text, '\r');
  return text;
}

// An operation whose expression-free form is `count` remarks, handed out
// one call at a time with the continuation flag set while more follow.
class CSplitOperation : public CNC_Data {
 public:
  explicit CSplitOperation(int count) : m_count(count) {}
  // With a count of 3 the calls give part 1, part 2 and part 3, with more set to 1, 1 and 0. The
  // counter returns to 0 on the last part, so the next export starts from part 1 again, and the
  // text then has to take its number from m_count. A count of 0 gives null: the operation has no
  // executable form.
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override {
    if (m_count == 0) return nullptr;
    ++m_given;
    more = m_given < m_count ? 1 : 0;
    if (m_given == m_count) m_given = 0;
    return new CNC_Remark(CString::Formatted("part %d", m_given == 0 ? m_count : m_given));
  }

 private:
  int m_count;
  int m_given = 0;
};

class ProgramExportTest : public apptest::AppFixture {
 protected:
  ProgramExportTest() : previousShell(SetOmbrixShell(&shell)), data(folder.Child("data")) {
    RegisterProgramFileClasses();
    std::filesystem::create_directories((data + "/Setup").GetString());
    for (const char* name : {"TESSALY_DATA_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      // A variable that is not set is saved as an empty string, which the destructor takes as the
      // sign to unset it.
      saved.emplace_back(name, value ? value : "");
    }
    ::setenv("TESSALY_DATA_DIR", data.GetString(), 1);
    ::setenv("TMPDIR", folder.GetPath().GetString(), 1);
    doc.SetTitle("Wspornik");
  }
  ~ProgramExportTest() override {
    for (const auto& [name, value] : saved) {
      if (value.empty()) ::unsetenv(name.c_str());
      else ::setenv(name.c_str(), value.c_str(), 1);
    }
    SetOmbrixShell(previousShell);
  }

  // The lines are 25.4 and 12.7 long, exactly 1 and 0.5 inches, so the same contour serves the
  // millimetre and the inch macro. It goes straight into the list, past the document's
  // AddGeometry.
  void AddContour(const char* name) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = CGeometry::kContour;
    g->m_dWorkSurface = 0.0;
    g->m_dDepth = -5.0;
    g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(25.4, 0, 0)));
    g->AddSpan(CSpan(C3dPoint(25.4, 0, 0), C3dPoint(25.4, 12.7, 0)));
    doc.m_GeometryList.AddTail(g);
  }

  // The macro with its date line made fixed.
  std::string Macro() {
    const CString path = folder.Child("macro.vbs");
    EXPECT_TRUE(doc.ExportProgram(nullptr, path.GetString(), "vbs"));
    // The pattern stops before the line end, so the line break after the date stays in the
    // comparison.
    return std::regex_replace(ReadText(path), std::regex("Date       : [^\r\n]*"), "Date       : <date>");
  }

  void WriteTemplate(const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the template is
    // complete on disk before an export reads it.
    std::ofstream(COmbrixApp::GetPrintInfoPath().GetString(), std::ios::binary) << text;
  }
  std::string Report() {
    const CString path = folder.Child("report.txt");
    // The extension may carry a dot and be in capitals. The export counts as successful even when
    // the template is missing or faulty; such cases show in the messages and in how far the report
    // got.
    EXPECT_TRUE(doc.ExportProgram(nullptr, path.GetString(), ".TXT"));
    return Lines(ReadText(path));
  }
  std::vector<CString> ProgramTexts(const COmbrixDoc& d) const {
    std::vector<CString> out;
    for (CNC_Data* op : d.m_ProgramList) {
      const auto* remark = dynamic_cast<const CNC_Remark*>(op);
      // An entry that is no remark is shown as a question mark, so that it fails the comparison
      // instead of dropping out of the list.
      out.push_back(remark ? remark->strText : CString("?"));
    }
    return out;
  }
  std::vector<CNC_Data*> Ops() const {
    std::vector<CNC_Data*> out;
    for (CNC_Data* op : doc.m_ProgramList) out.push_back(op);
    return out;
  }
  std::vector<POSITION> Positions() const {
    std::vector<POSITION> out;
    for (POSITION pos = doc.m_ProgramList.GetHeadPosition(); pos;) {
      // The position is noted before GetNext moves it on; the item GetNext returns is not needed.
      out.push_back(pos);
      doc.m_ProgramList.GetNext(pos);
    }
    return out;
  }
  std::vector<CString> TempFiles() const {
    std::vector<CString> out;
    // TMPDIR points at this folder during the test, so scratch files of the export end up here.
    for (const auto& e : std::filesystem::directory_iterator(folder.GetPath().GetString()))
      if (e.path().filename().string().starts_with("Ombrix")) out.emplace_back(e.path().string().c_str());
    return out;
  }

  FileDialogShell shell;
  COmbrixShell* previousShell;
  CString data;
  std::vector<std::pair<std::string, std::string>> saved;
  // Declared last, so the document is destroyed first, while the shell and the paths still exist.
  COmbrixDoc doc;
};

// ---------------------------------------------------------------------------
// The macro

TEST_F(ProgramExportTest, MillimetreLatheMacroMatchesTheGoldenFile) {
  doc.SetTitle("Tuleja \"A\"\r\nMsgBox 1");  // a quote and a line break must not leave the literal
  doc.SetMachineType(2);
  doc.m_nUnits = 0;
  doc.m_ToolChangePos[1] = C3dPoint(10, 0, 20);
  doc.m_ToolChangePos[2] = C3dPoint(-5, 0, 30);
  doc.m_dFeedPlane = 3.0;
  doc.m_dClearPlane = 50.0;
  AddContour("Kontur_0");
  doc.m_SetupList.AddTail(new CNC_DefineTool);
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("Zgrubnie")));
  const std::string golden = ReadText(CString(TESSALY_TEST_DATA) + "/lathe-mm.vbs");
  EXPECT_EQ(Macro(), golden);
}

TEST_F(ProgramExportTest, InchMillMacroMatchesTheGoldenFile) {
  doc.SetMachineType(1);
  doc.m_nUnits = 1;
  // Positions are held in millimetres even in an inch document. The values are simple in inches:
  // 1, 2 and 10 here, then 5 for the safe position, 0.1 for the feed plane and 1 for the clear
  // plane.
  doc.m_ToolChangePos[1] = C3dPoint(25.4, 50.8, 254);
  doc.m_SafePos[1] = C3dPoint(0, 0, 127);
  doc.m_dFeedPlane = 2.54;
  doc.m_dClearPlane = 25.4;
  AddContour("Kieszen \"1\"");
  AddContour("Kontur_2");
  const std::string golden = ReadText(CString(TESSALY_TEST_DATA) + "/mill-inch.vbs");
  EXPECT_EQ(Macro(), golden);
}

TEST_F(ProgramExportTest, OtherMachineTypeWritesPlanesButNoPositions) {
  // A type that is neither the mill (1) nor the lathe (2) of the two tests above.
  doc.SetMachineType(3);
  doc.m_dFeedPlane = 1.5;
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("a")));
  const std::string macro = Lines(Macro());
  EXPECT_EQ(macro.find("Select"), std::string::npos);
  EXPECT_EQ(macro.find("Toolchange"), std::string::npos);
  EXPECT_NE(macro.find("'\nFeedChangePlane = 1.5000\nClearPlane = 0.0000\n'\n' ===="), std::string::npos);
  // Operations write no statements: the separator follows at once.
  EXPECT_NE(macro.find("REM : Define program ops\n'\n' ===="), std::string::npos);
}

// ---------------------------------------------------------------------------
// Extensions, the version-9 file and the dialogs

TEST_F(ProgramExportTest, UnknownExtensionOrNoPictureWriterWritesNothing) {
  // The picture extension is known but needs a hook to do the writing, and none is installed here.
  // It ends like an unknown one: FALSE, no file and no message.
  for (const char* ext : {"dat", "emf", ""}) {
    const CString path = folder.Child(CString("out.") + ext);
    EXPECT_FALSE(doc.ExportProgram(nullptr, path.GetString(), ext)) << ext;
    EXPECT_FALSE(std::filesystem::exists(path.GetString())) << ext;
  }
  EXPECT_TRUE(messageService.Calls().empty());
}

TEST_F(ProgramExportTest, PictureWriterGetsTheViewTitleAndPath) {
  // Static, because the hook is a lambda without captures and could not reach a local variable.
  static CString seen;
  const auto previous = COmbrixDoc::SetMetafileHook([](COmbrixDoc&, CView*, const char* title, const char* path) {
    seen = CString(title) + "|" + path;
    return TRUE;
  });
  EXPECT_TRUE(doc.ExportProgram(nullptr, "/x/p.emf", "EMF"));
  EXPECT_EQ(seen, "Wspornik|/x/p.emf");
  // The hook belongs to the class and not to this document, so it would stay in force for later
  // tests if it were not put back.
  COmbrixDoc::SetMetafileHook(previous);
}

TEST_F(ProgramExportTest, Version9FileHoldsTheExpressionFreeCopiesAndTheListComesBack) {
  doc.SetMachineType(1);
  // One operation that turns into three, one that turns into nothing, and one plain remark, so the
  // file holds four entries where the list has three.
  auto* split = new CSplitOperation(3);
  auto* none = new CSplitOperation(0);
  auto* remark = new CNC_Remark(CString("R"));
  doc.m_ProgramList.AddTail(split);
  doc.m_ProgramList.AddTail(none);
  doc.m_ProgramList.AddTail(remark);
  const std::vector<CNC_Data*> before = Ops();
  const std::vector<POSITION> positions = Positions();
  const CString path = folder.Child("v9.cnc");

  ASSERT_TRUE(doc.ExportProgram(nullptr, path.GetString(), "cnc"));
  EXPECT_EQ(Ops(), before);
  // Comparing the operations alone would not notice a list that was emptied and refilled with the
  // same pointers; the positions do.
  EXPECT_EQ(Positions(), positions);  // the current item and the views' rows stay valid
  EXPECT_FALSE(doc.m_bV9Export);
  EXPECT_FALSE(doc.m_bV9ExportFailed);

  COmbrixDoc read;
  ASSERT_TRUE(read.OnOpenDocument(path.GetString()));
  EXPECT_EQ(ProgramTexts(read), (std::vector<CString>{"part 1", "part 2", "part 3", "R"}));
}

TEST_F(ProgramExportTest, FailedVersion9ExportKeepsTheDocumentAndTheOldFile) {
  doc.m_ProgramList.AddTail(new CSplitOperation(2));
  const std::vector<CNC_Data*> before = Ops();
  // A fixed time far from now, so that an export that stamps the document before it fails would be
  // noticed.
  const CTime savedTime = doc.m_SavedTime = CTime(2021, 1, 2, 3, 4, 5);

  // The parent folder does not exist, so the file cannot be created.
  EXPECT_FALSE(doc.ExportProgram(nullptr, folder.Child("missing/v9.cnc").GetString(), "CNC"));
  EXPECT_EQ(Ops(), before);
  EXPECT_EQ(doc.m_SavedTime, savedTime);
  EXPECT_FALSE(doc.m_bV9Export);
  EXPECT_EQ(messageService.Calls().size(), 1u);  // the file message with the path
}

TEST_F(ProgramExportTest, FailedTextExportIsReportedAndLeavesWhatWasThere) {
  const CString blocked = folder.Child("blocked.vbs");
  // A directory under the target name makes the write fail, and cleaning up after the failure must
  // not remove it.
  std::filesystem::create_directory(blocked.GetString());
  EXPECT_FALSE(doc.ExportProgram(nullptr, blocked.GetString(), "vbs"));
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(blocked.GetString()));
}

TEST_F(ProgramExportTest, CommandsAskInTheProgramsFolderWithTheirFilters) {
  doc.SetTitle("Wspornik.cnc");
  shell.answer.Empty();
  doc.OnCmdMsg(ID_EXPORT_PROGRAM, CN_COMMAND, nullptr);
  doc.OnCmdMsg(ID_EXPORT_GEOMETRY_XML, CN_COMMAND, nullptr);
  ASSERT_EQ(shell.requests.size(), 2u);
  const CString programs = app.GetProgramsFolder();
  for (const COmbrixFileRequest& r : shell.requests) {
    EXPECT_FALSE(r.open);
    // The suggested name is the title without its extension; the .cnc would otherwise stand in
    // front of the one the user chooses.
    EXPECT_EQ(r.file, programs + "/Wspornik");
    EXPECT_EQ(r.placesFolder, programs);
  }
  EXPECT_EQ(shell.requests[0].defaultExtension, "*.txt");
  EXPECT_TRUE(shell.requests[0].filter.Find("Pliki Tessaly wersja 9x (*.cnc)|*.cnc|") == 0);
  EXPECT_EQ(shell.requests[1].defaultExtension, "*.xml");
  EXPECT_EQ(shell.requests[1].filter, "Pliki geometrii XML (*.xml)|*.xml||");

  // The chosen file's extension picks the form.
  shell.answer = folder.Child("chosen.vbs");
  doc.OnCmdMsg(ID_EXPORT_PROGRAM, CN_COMMAND, nullptr);
  // The default was *.txt, but the chosen name ends in .vbs and the macro is written. Searching
  // backwards from position 0 tests whether the text starts with these characters.
  EXPECT_EQ(ReadText(shell.answer).rfind("'\r\n' ====", 0), 0u);
}

// ---------------------------------------------------------------------------
// The set-up sheet

struct ReportCase {
  const char* name;
  const char* templ;
  const char* report;
  UINT message;  // 0: none
  const char* insert;  // the line number the message names
};

TEST_F(ProgramExportTest, ReportTakesPageThreeTextRecordsAndStopsAtFaults) {
  const ReportCase cases[] = {
      {"no page 3", "0,1\n3,Strona 1\n0,2\n3,Strona 2\n", "", 0, ""},
      {"page 3 only", "; comment\n\n0,1\n3,Nie\n0,3\n  3,  Tak  \n0,2\n3,Nie\n", "Tak\n", 0, ""},
      {"page 4 inside page 1", "0,1\n3,a\n0,4\n0,3\n3,b\n", "", IDS_REPORT_BAD_PAGE, "3"},
      {"page indicator without page", "0,3\n3,a\n0\n3,b\n", "a\n", IDS_REPORT_TWO_FIELDS, "3"},
      {"text without text", "0,3\n3\n", "", IDS_REPORT_TWO_FIELDS, "2"},
      {"type 9 before page 3", "9,x\n0,3\n3,a\n", "a\n", 0, ""},
      {"type 9 inside page 3", "0,3\n; c\n3,a\n9,x\n3,b\n", "a\n", IDS_REPORT_UNKNOWN_RECORD, "4"},
      {"ignored types", "0,3\n1,x\n2,x\n4,x\n5,x\n6,x\n3,a\n", "a\n", 0, ""},
      {"part number twice", "0,3\n3,<PARTNO> i <PARTNO>\n", "P-17 i <PARTNO>\n", 0, ""},
      {"line break", "0,3\n3,jeden\\ndwa\n", "jeden\n dwa\n", 0, ""},
      {"three fields", "0,3\n3,drugie,trzecie\n", "drugie\n", 0, ""},
      {"tags", "0,3\n3,<TITLE>/<PROGNO>/<USER>/<PPR>/<DESCRIPTION>\n", "Wspornik/1234/Jan/Fanuc-M.pst/Opis\n", 0,
       ""},
  };
  doc.m_strPartNumber = "P-17";
  doc.m_nProgramNumber = 1234;
  doc.m_strProgrammer = "Jan";
  doc.m_strPostProcessor = "Fanuc-M.pst";
  doc.m_strDescription = "Opis";
  for (const ReportCase& c : cases) {
    // The cases share one message service, so an earlier case's message would be counted against
    // the next one.
    messageService.Clear();
    WriteTemplate(c.templ);
    EXPECT_EQ(Report(), c.report) << c.name;
    if (c.message == 0) {
      EXPECT_TRUE(messageService.Calls().empty()) << c.name;
    } else {
      ASSERT_EQ(messageService.Ids(), std::vector<UINT>{c.message}) << c.name;
      const CString expected = CString::Formatted("at line number %s\n", c.insert);
      EXPECT_GE(messageService.Calls()[0].text.Find(expected.GetString()), 0) << c.name << ": "
                                                                             << messageService.Calls()[0].text;
    }
  }
}

TEST_F(ProgramExportTest, SummaryTagsReplaceTheTextWithTheSummaryAndLeaveNoFile) {
  // Each of the four lists gets one entry with a name of its own, so the order of the sections can
  // be read from where the names appear.
  doc.m_SetupList.AddTail(new CNC_Remark(CString("Narzedzie")));
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("Operacja")));
  doc.m_WorkGroupList.AddTail(new CWorkGroup(54, CString("G54"), C3dPoint(5, 5, 0)));
  AddContour("Kontur_0");

  // The first line has two summary tags and words around them. The summary takes the place of the
  // whole line, so the word Tylko must not appear in the report.
  WriteTemplate("0,3\n3,Tylko <TOOLFILE> <SUMMARY>\n3,<SUMMARY>\n3,x <GEOMETRY>\n");
  const std::string report = Report();
  EXPECT_EQ(report.find("Tylko"), std::string::npos);
  const size_t tool = report.find("Narzedzie"), op = report.find("Operacja"), group = report.find("G54"),
               contour = report.find("Kontur_0");
  ASSERT_NE(tool, std::string::npos);
  ASSERT_NE(op, std::string::npos);
  ASSERT_NE(group, std::string::npos);
  ASSERT_NE(contour, std::string::npos);
  EXPECT_LT(tool, op);
  EXPECT_LT(op, group);
  EXPECT_LT(group, contour);
  EXPECT_EQ(report.find("Operacja", op + 1), std::string::npos);  // the first summary tag alone acts
  EXPECT_TRUE(messageService.Calls().empty());
  // The summary must leave no scratch file behind in the temporary folder.
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ProgramExportTest, MissingTemplateIsReportedAndWritesAnEmptyReport) {
  // No template has been written in this test. The report is still made but stays empty, and the
  // one message names the file that is missing.
  EXPECT_EQ(Report(), "");
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_GE(messageService.Calls()[0].text.Find("OmbrixPrntInfo.txt"), 0);
}

}  // namespace
