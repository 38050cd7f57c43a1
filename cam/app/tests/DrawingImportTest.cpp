// Drawings coming into a CAM document through the CAD program (a stand-in
// built with the tests answers the request), archived geometries, and the
// import command that chooses the reader by the file's type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "forms/JobForms.h"
#include "model/NcEditor.h"
#include "quadrel/C3dLine.h"

namespace {

// A file that cannot be opened gives an empty list, not an error, so a caller that indexes the
// result should check its size first.
std::vector<std::string> Lines(const CString& path) {
  std::ifstream in(path.GetString());
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The stream is a temporary that closes at the end of the statement, so the whole text is on disk
// before the import starts. An existing file is replaced, and an empty text still leaves one
// newline.
void WriteText(const CString& path, const std::string& text) { std::ofstream(path.GetString()) << text << "\n"; }

bool Has(const std::vector<CString>& calls, const char* call) {
  return std::find(calls.begin(), calls.end(), CString(call)) != calls.end();
}

// Answers the DXF options dialog with the fields it is given, or cancels.
class DxfOptionsHost : public CNcEditHost {
 public:
  // The fields object carries data both ways: the caller's presets come in, and the answer is
  // written over them. A dialog of another kind is cancelled.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto* dxf = dynamic_cast<CDxfOptionDlgFields*>(&fields);
    if (!dxf) return NC_DIALOG_CANCEL;
    // Noted before the cancel check, so a test can see the preset method even when the dialog is
    // refused.
    askedMethod = dxf->nMethod;
    if (!ok) return NC_DIALOG_CANCEL;
    dxf->bLayerOnly = answer.bLayerOnly;
    dxf->strLayer = answer.strLayer;
    dxf->bExplodeBlocks = answer.bExplodeBlocks;
    dxf->nUnits = answer.nUnits;
    dxf->nMethod = answer.nMethod;
    dxf->nImportAs = answer.nImportAs;
    dxf->dGapTolerance = answer.dGapTolerance;
    return NC_DIALOG_OK;
  }
  bool ok = true;
  int askedMethod = -1;
  CDxfOptionDlgFields answer;
};

// Sets one environment variable for the life of the object and then restores it. Objects may be
// nested for the same name, since the inner one is destroyed first and puts back the outer value.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (m_had)
      ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

 private:
  std::string m_name, m_old;
  // Tells a variable that was unset from one that was set to an empty text; the first must be
  // removed again, not set to "".
  bool m_had = false;
};

class DrawingImportTest : public apptest::AppFixture {
 protected:
  DrawingImportTest()
      : previousShell(SetOmbrixShell(&shell)),
        temporary((std::filesystem::create_directories(folder.Child("tmp").GetString()), folder.Child("tmp"))),
        tmpdir("TMPDIR", temporary.GetString()),
        install("TESSALY_INSTALL_DIR", TESSALY_CAD_STANDIN_DIR) {
    RegisterProgramFileClasses();
    Store("CAD", "User", "Company", "Corvane");
    Store("CAD", "User", "Name", "Ewa");
  }
  // The body runs before the members are destroyed, so the earlier shell is back in place before
  // this one goes.
  ~DrawingImportTest() override { SetOmbrixShell(previousShell); }

  // Nothing of the exchange is left in the temporary folder.
  bool TemporaryFolderEmpty() const { return std::filesystem::is_empty(temporary.GetString()); }

  CString Drawing(const char* name, const std::string& content) {
    const CString path = folder.Child(name);
    WriteText(path, content);
    return path;
  }

  apptest::FileDialogShell shell;
  COmbrixShell* previousShell;
  CString temporary;
  ScopedEnvironment tmpdir;
  ScopedEnvironment install;
  COmbrixDoc doc;
};

TEST_F(DrawingImportTest, TheCadProgramConvertsTheDrawingAndItsAnswerComesIn) {
  const CString drawing = Drawing("wspornik.dra", "Profil_7 0 0 30 40 4");
  // File and request number are the pending job. The import reads both from the application and
  // clears them, as checked below.
  app.m_strStartFile = drawing;
  app.m_nStartRequest = 2;
  ASSERT_TRUE(app.ImportDraDrawing(&doc));
  EXPECT_TRUE(messageService.Ids().empty());

  ASSERT_EQ(doc.m_GeometryList.GetCount(), 1);
  EXPECT_EQ(doc.m_GeometryList.GetHead()->m_strName, "Profil_7");
  // A result of 0 means that the notes begin with this text.
  EXPECT_EQ(doc.m_strNotes.Find("Geometria importowana z rysunku Tessaly " + drawing + "\r\n"), 0);
  EXPECT_EQ(doc.m_strCompany, "Corvane");
  EXPECT_EQ(doc.m_strProgrammer, "Ewa");
  // The billet takes its size from the imported geometry: 40 is the fourth number in the drawing.
  EXPECT_EQ(doc.m_BilletBox.high.y, 40.0);
  EXPECT_EQ(app.m_nStartRequest, 0);
  EXPECT_TRUE(app.m_strStartFile.IsEmpty());

  // The program got the drawing, the request and the answer's file as
  // separate arguments, and the request in its file.
  const std::vector<std::string> log = Lines(drawing + ".log");
  ASSERT_GE(log.size(), 10u);
  EXPECT_EQ(log[0], drawing.str());
  EXPECT_EQ(log[1], "/Data");
  EXPECT_EQ(log[3], "/Export");
  EXPECT_EQ(log[5], "request read");
  EXPECT_EQ(log[6], "kind 2 polylines 0 blocks 0 option16 0 layer 0 '' units 0 turning 0 previous 1 1");
  EXPECT_EQ(log[7], "data " + log[2]);
  EXPECT_EQ(log[8], "export " + log[4]);
  // A search from the end limited to position 0 is a prefix test: the request file lies in the
  // folder TMPDIR names.
  EXPECT_EQ(log[2].rfind(temporary.str(), 0), 0u);
  EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(DrawingImportTest, ADrawingIsAddedToTheGeometryTheDocumentHolds) {
  auto* held = new CGeometry;
  held->m_strName = "Kontur_7";
  held->AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0)));
  doc.AddGeometry(held);
  doc.m_SavedTime = CTime::GetCurrentTime();
  app.m_strStartFile = Drawing("druga.dra", "Kontur_7 0 0 3 3");
  app.m_nStartRequest = 2;
  ASSERT_TRUE(app.ImportDraDrawing(&doc));
  EXPECT_TRUE(messageService.Ids().empty());  // no reload question
  ASSERT_EQ(doc.m_GeometryList.GetCount(), 2);
  // Compares pointers: the geometry held before is the same object, still first, and not a copy.
  EXPECT_EQ(doc.m_GeometryList.GetHead(), held);
  // The name was taken, so the incoming geometry gets an "X" at its end and the older one keeps
  // its name.
  EXPECT_EQ(doc.m_GeometryList.GetTail()->m_strName, "Kontur_7X");
  EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(DrawingImportTest, NoAnswerADamagedAnswerOrNoProgramLeaveTheDocumentAsItWas) {
  // An empty ids list stands for exactly one message whose number is not checked.
  struct Case {
    const char* content;
    const char* install;
    std::vector<UINT> ids;
  };
  // An install folder that exists but holds no program.
  const CString empty = folder.Child("bez-programu");
  std::filesystem::create_directories(empty.GetString());
  const Case cases[] = {
      {"none", TESSALY_CAD_STANDIN_DIR, {33555}},
      {"damaged", TESSALY_CAD_STANDIN_DIR, {}},  // the archive's own message
      {"Kontur 0 0 1 1", empty.GetString(), {33553}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // Replaces the fixture's install directory for one round only; the end of the loop body
    // restores it.
    ScopedEnvironment where("TESSALY_INSTALL_DIR", c.install);
    messageService.Clear();
    // A new document for every case, so that anything left behind by a failed import shows up as a
    // change.
    COmbrixDoc target;
    app.m_strStartFile = Drawing("rysunek.dra", c.content);
    app.m_nStartRequest = 2;
    EXPECT_FALSE(app.ImportDraDrawing(&target));
    if (c.ids.empty())
      EXPECT_EQ(messageService.Ids().size(), 1u);
    else
      EXPECT_EQ(messageService.Ids(), c.ids);
    EXPECT_TRUE(target.m_GeometryList.IsEmpty());
    EXPECT_TRUE(target.m_strNotes.IsEmpty());
    EXPECT_FALSE(target.IsModified());
    // A failed request is also used up; otherwise it would still be pending for the next import.
    EXPECT_EQ(app.m_nStartRequest, 0);
    EXPECT_TRUE(TemporaryFolderEmpty());
  }
}

TEST_F(DrawingImportTest, AVersion4DrawingWithoutGeometryMayBeOpenedInTheCadProgram) {
  const CString drawing = Drawing("stary.cad", "none");
  const CString log = drawing + ".log";
  // No must come before Yes: only Yes stores the import extension, and the check after No expects
  // it to be still empty.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    messageService.Clear();
    // Answers are used in the order they are queued, one for each message.
    messageService.QueueAnswer(IDOK);  // the message 33555
    messageService.QueueAnswer(answer);
    app.m_strStartFile = drawing;
    app.m_nStartRequest = 1;
    EXPECT_FALSE(app.ImportCadV4Drawing(&doc));
    EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{33555, 34468}));
    if (answer == IDNO) {
      EXPECT_EQ(Stored("CAM", "Folders", "Import Extension"), "");
      continue;
    }
    // Yes: the CAD program is started on the drawing alone.
    EXPECT_EQ(Lines(log), std::vector<std::string>{drawing.str()});
    EXPECT_EQ(Stored("CAM", "Folders", "Import Extension"), "*.dra");
  }
  EXPECT_TRUE(doc.m_strNotes.IsEmpty());

  // A drawing the program converts is noted as a version-4 drawing.
  const CString converted = Drawing("stary.cad", "Kontur 0 0 2 2");
  app.m_strStartFile = converted;
  ASSERT_TRUE(app.ImportCadV4Drawing(&doc));
  EXPECT_EQ(doc.m_strNotes.Find("Importowane z pliku CAD Corvane (V4x)  " + converted + "\r\n"), 0);
  EXPECT_EQ(doc.m_GeometryList.GetCount(), 1);
}

TEST_F(DrawingImportTest, DxfOptionsGoIntoTheRequestAndTheSettings) {
  DxfOptionsHost host;
  // Routes dialogs to the local host for the length of the test.
  CScopedNcEditHost scoped(host);

  // Cancelled: nothing stored, nothing pending.
  host.ok = false;
  app.m_strStartFile = Drawing("czesc.dxf", "Kontur 0 0 5 5");
  app.m_nStartRequest = 4;
  EXPECT_FALSE(app.ImportDxfDrawing(&doc));
  EXPECT_EQ(app.m_nStartRequest, 0);
  EXPECT_TRUE(app.m_strStartFile.IsEmpty());
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
  EXPECT_EQ(StoredInt("CAM", "Defaults", "DXF import"), 0xDEADBEEFu);
  EXPECT_EQ(host.askedMethod, 2);  // the stored default

  // Import kind 3 with the layer filter and expanded blocks, in inches.
  host.ok = true;
  host.answer.nMethod = 3;
  host.answer.bLayerOnly = 1;
  host.answer.strLayer = "WARSTWA";
  host.answer.bExplodeBlocks = 1;
  host.answer.nUnits = 1;
  host.answer.nImportAs = 0;
  host.answer.dGapTolerance = 0.01;
  const CString dxf = Drawing("czesc.dxf", "Kontur 0 0 5 5");
  app.m_strStartFile = dxf;
  app.m_nStartRequest = 4;
  ASSERT_TRUE(app.ImportDxfDrawing(&doc));
  // The import kind and its option bits share one number, 3 + 32 + 8 = 43, while layer name and
  // units are stored on their own.
  EXPECT_EQ(StoredInt("CAM", "Defaults", "DXF import"), 3u + 32 + 8);
  EXPECT_EQ(Stored("CAD", "Settings", "DXF Input Layer"), "WARSTWA");
  EXPECT_EQ(StoredInt("CAD", "Settings", "DXF Input Units"), 1u);
  EXPECT_EQ(doc.m_nUnits, 1);
  EXPECT_EQ(Lines(dxf + ".log")[6], "kind 3 polylines 0 blocks 1 option16 0 layer 1 'WARSTWA' units 1 turning 0 previous 1 1");
  // The document takes the drawing's path with the extension changed, so czesc.dxf becomes
  // czesc.cnc in the same folder.
  CString program = dxf;
  program.Replace(".dxf", ".cnc");
  EXPECT_EQ(doc.GetPathName(), program);
  EXPECT_EQ(doc.m_strNotes.Find("Importowane z pliku DXF (*. DXF) " + dxf + "\r\n"), 0);
  EXPECT_TRUE(Has(shell.m_calls, "SendMainCommand 33229"));
  EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(DrawingImportTest, TheImportCommandChoosesTheReaderByTheFileType) {
  // A ".gear" file reads nothing: only the import extension and folder change.
  const CString gear = folder.Child("kolo.GEAR");
  WriteText(gear, "x");
  // The shell returns this path as the file the user picked.
  shell.answer = gear;
  OpenGeometryFile(&doc);
  // The extension is stored with the letter case of the file name, though ".GEAR" is recognised
  // like ".gear".
  EXPECT_EQ(Stored("CAM", "Folders", "Import Extension"), "*.GEAR");
  EXPECT_EQ(app.GetImportFolder(), folder.GetPath());
  EXPECT_EQ(app.m_nStartRequest, 6);
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].defaultExtension, "*.xml");  // the stored one before
  EXPECT_EQ(shell.requests[0].filter.Find("Rysunek Tessaly (*.dra)|*.dra|"), 0);

  // A ".geo" file is one archived geometry.
  CGeometry archived;
  archived.m_strName = "Z_archiwum";
  archived.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  const CString geo = folder.Child("jedna.geo");
  {
    // The inner block closes archive and file before the import opens the same path.
    CFile file(geo.GetString(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    archived.Serialize(ar);
    ar.Close();
  }
  shell.answer = geo;
  OpenGeometryFile(&doc);
  ASSERT_EQ(doc.m_GeometryList.GetCount(), 1);
  EXPECT_EQ(doc.m_GeometryList.GetHead()->m_strName, "Z_archiwum");
  EXPECT_TRUE(Has(shell.m_calls, "SendToDescendants 0x7826 1"));
  EXPECT_EQ(app.m_nStartRequest, 0);

  // A damaged one changes nothing.
  WriteText(geo, "zle");
  messageService.Clear();
  shell.answer = geo;
  OpenGeometryFile(&doc);
  EXPECT_EQ(doc.m_GeometryList.GetCount(), 1);
  EXPECT_EQ(messageService.Ids().size(), 1u);

  // A ".cam" program is left to a new document, which reads it.
  const CString cam = folder.Child("stary.cam");
  WriteText(cam, "");
  shell.answer = cam;
  OpenGeometryFile(&doc);
  // The request stays pending on purpose: the new document picks up the number and the path in
  // OnNewDocument and then clears the number.
  EXPECT_EQ(app.m_nStartRequest, 3);
  EXPECT_EQ(app.m_strStartFile, cam);
  EXPECT_TRUE(Has(shell.m_calls, "SendMainCommand 57600"));
  COmbrixDoc fresh;
  ASSERT_TRUE(fresh.OnNewDocument());
  EXPECT_EQ(app.m_nStartRequest, 0);
  // Equal positions mean that the note is the first import text. They would also be equal if
  // neither text were found, which the next check rules out.
  EXPECT_EQ(fresh.m_strNotes.Find("Importowane z pliku CAM Corvane (V4x)\r\n" + cam), fresh.m_strNotes.Find("Importowane"));
  EXPECT_NE(fresh.m_strNotes.Find("Importowane z pliku CAM Corvane (V4x)"), -1);
  EXPECT_EQ(fresh.GetTitle(), "stary");

  // Cancelled: nothing.
  shell.answer.Empty();
  // Any number other than 0 would do; it shows that a cancelled dialog leaves a pending request
  // alone.
  app.m_nStartRequest = 5;
  OpenGeometryFile(&doc);
  EXPECT_EQ(app.m_nStartRequest, 5);
}

}  // namespace
