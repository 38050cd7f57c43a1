// Tailstock drawings: the CAD program (a recording stub) exports only a
// missing or older XML, the outline comes from contours alone, and a
// drawing name with a folder part loads nothing and starts nothing.
#include "machine/TailstockDrawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/MessageService.h"
#include "core/TempFile.h"
#include "norvat/Folder.h"
#include "quadrel/C3dLine.h"
#include "tooling/ToolXml.h"
#include "toolpath/Geometry.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a test reads it or sets its time. Binary mode keeps the text byte for byte.
void WriteAll(const CString& path, const std::string& text) {
  std::ofstream(path.GetString(), std::ios::binary) << text;
}

std::string DrawingFile(const std::string& geometry) {
  return "<?xml version=\"1.0\"?><Tessaly><Application APP=\"Velder\"/><Scales SCALE=\"1\" UNITS=\"mm\"/>"
         "<Geometry>" + geometry + "</Geometry></Tessaly>";
}

// The contour has two lines and the profile below has one, so the count tells what was read: 2
// means the contour alone, 3 would mean the profile came in too.
const char kBody[] =
    R"(<Contour NAME="Body"><Line XS="0" YS="0" XE="40" YE="0"/><Line XS="40" YS="0" XE="40" YE="20"/></Contour>)";
const char kCentre[] = R"(<Profile NAME="Centre"><Line XS="0" YS="0" XE="-10" YE="5"/></Profile>)";

// Records the program and its arguments as one list per start. With exportTo set it also writes
// that file, as a real export would, and it reports success in either case.
struct StubCad : IDrawingExportRunner {
  std::vector<std::vector<CString>> runs;
  CString exportTo;
  std::string exportText;
  bool RunHidden(const CString& program, const std::vector<CString>& arguments) override {
    std::vector<CString> run{program};
    run.insert(run.end(), arguments.begin(), arguments.end());
    runs.push_back(run);
    if (!exportTo.IsEmpty()) WriteAll(exportTo, exportText);
    return true;
  }
};

class TailstockDrawingTest : public ::testing::Test {
 protected:
  // Points the data folder at a temporary one and replaces the program runner, so no test starts
  // the CAD program or reads real drawings. Both settings are process-wide and are put back in
  // TearDown.
  void SetUp() override {
    previousRunner = SetDrawingExportRunner(&cad);
    const char* saved = std::getenv("TESSALY_DATA_DIR");
    // An unset variable is kept as an empty string, and TearDown then removes the variable instead
    // of setting it to an empty value.
    previousData = saved ? saved : "";
    ASSERT_EQ(::setenv("TESSALY_DATA_DIR", folder.GetPath().GetString(), 1), 0);
    ASSERT_EQ(CFolder::Create(folder.Child("Drawings").GetString()), CFolder::Created);
  }
  void TearDown() override {
    SetDrawingExportRunner(previousRunner);
    if (previousData.empty()) ::unsetenv("TESSALY_DATA_DIR");
    else ::setenv("TESSALY_DATA_DIR", previousData.c_str(), 1);
  }

  // Order matters here: the scoped registration refers to the service, so the service is declared
  // first and destroyed after it.
  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  StubCad cad;
  IDrawingExportRunner* previousRunner = nullptr;
  std::string previousData;
  CTempFolder folder{"tailstock"};
  CTailstockDrawingFiles files;
};

TEST_F(TailstockDrawingTest, ExportsOnlyAMissingOrOlderXml) {
  const CString dra = folder.Child("Drawings/KONIK.dra");
  const CString xml = folder.Child("Drawings/KONIK.xml");
  WriteAll(dra, "drawing");
  cad.exportTo = xml;
  cad.exportText = DrawingFile(kBody);

  CGeometry outline;
  EXPECT_TRUE(files.LoadTailstockDrawing("KONIK", outline));  // missing: exported
  // Must stop the test on failure, since the next line reads the first run.
  ASSERT_EQ(cad.runs.size(), 1u);
  EXPECT_EQ(cad.runs[0], (std::vector<CString>{CFolder::GetProgramFiles("Velder.exe"), dra, "/exportxmltool"}));
  EXPECT_EQ(outline.GetCount(), 2);

  namespace fs = std::filesystem;
  // File times are set by hand, so the test needs no waiting and does not depend on the clock's
  // resolution. The XML is put 10 seconds after the drawing, and later the drawing 20 seconds
  // after its old time, which makes the XML the older one again.
  const auto now = fs::last_write_time(dra.GetString());
  fs::last_write_time(xml.GetString(), now + std::chrono::seconds(10));
  EXPECT_TRUE(files.LoadTailstockDrawing("KONIK", outline));  // newer: the stub is not started
  EXPECT_EQ(cad.runs.size(), 1u);
  EXPECT_EQ(outline.GetCount(), 2);  // read again, not added to

  fs::last_write_time(dra.GetString(), now + std::chrono::seconds(20));  // the drawing touched
  EXPECT_TRUE(files.LoadTailstockDrawing("KONIK", outline));
  EXPECT_EQ(cad.runs.size(), 2u);
}

TEST_F(TailstockDrawingTest, OutlineFromContoursOnly) {
  const CString xml = folder.Child("Drawings/T.xml");
  CGeometry outline;
  // The file is readable but holds only a profile. A drawing without any contour counts as a
  // failed load and leaves the outline empty.
  WriteAll(xml, DrawingFile(kCentre));
  EXPECT_FALSE(CTailstockDrawingFiles::LoadDrawingXml(xml, outline));
  EXPECT_EQ(outline.GetCount(), 0);

  WriteAll(xml, DrawingFile(std::string(kCentre) + kBody));
  EXPECT_TRUE(CTailstockDrawingFiles::LoadDrawingXml(xml, outline));
  EXPECT_EQ(outline.GetCount(), 2);

  EXPECT_FALSE(CTailstockDrawingFiles::LoadDrawingXml(folder.Child("Drawings/none.xml"), outline));
  // Without the drawing file there is nothing to export, so the call fails before the CAD program
  // is started; the empty run list confirms it.
  EXPECT_FALSE(CTailstockDrawingFiles::ExportDrawing(folder.Child("Drawings/none.dra"),
                                                     folder.Child("Drawings/none.xml"), outline));
  EXPECT_TRUE(cad.runs.empty());
}

// A span that cannot be copied ends its contour; the contours after it are
// still read.
TEST_F(TailstockDrawingTest, ASpanWithoutACopyEndsItsContour) {
  // A line that behaves normally except that it gives no copy, which is the one condition this
  // test needs.
  struct NoCopy : C3dLine {
    using C3dLine::C3dLine;
    C3dBase* CreateCopy() const override { return nullptr; }
  };
  CGeometry first, second, outline;
  first.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  // The failing span sits in the middle. The line after it could be copied but is dropped with the
  // rest of its contour, so this contour adds 1 line and the next one 1, giving the 2 expected
  // below.
  first.AddTail(new NoCopy(C3dPoint(10, 0, 0), C3dPoint(10, 5, 0)));
  first.AddTail(new C3dLine(C3dPoint(10, 5, 0), C3dPoint(0, 5, 0)));
  second.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(0, 9, 0)));
  AppendContourCopies(first, outline);
  AppendContourCopies(second, outline);
  ASSERT_EQ(outline.GetCount(), 2);
  const auto* last = dynamic_cast<const C3dLine*>(outline.m_Spans.GetTail());
  ASSERT_NE(last, nullptr);
  // The end point (0, 9, 0) belongs to the second contour, so the last line is not a leftover of
  // the first.
  EXPECT_EQ(last->GetEndPoint(), C3dPoint(0, 9, 0));
}

// A name stored in a program is a name in "Drawings", never a path handed
// on to the CAD program.
TEST_F(TailstockDrawingTest, NamesWithAFolderPartLoadNothing) {
  WriteAll(folder.Child("Drawings/KONIK.xml"), DrawingFile(kBody));
  // Real files are placed one level above "Drawings", where "../KONIK" would lead. The refusal
  // below is thus due to the name and not to a missing file.
  WriteAll(folder.Child("KONIK.dra"), "drawing");
  WriteAll(folder.Child("KONIK.xml"), DrawingFile(kBody));
  // Covers both kinds of slash, an absolute path, a drive prefix, the bare parent folder and an
  // empty name. Each must leave the outline empty and start no program.
  for (const char* name : {"../KONIK", "..\\KONIK", "/tmp/KONIK", "C:KONIK", "..", ""}) {
    CGeometry outline;
    EXPECT_FALSE(files.LoadTailstockDrawing(name, outline)) << name;
    EXPECT_EQ(outline.GetCount(), 0) << name;
  }
  EXPECT_TRUE(cad.runs.empty());

  // The same rule is checked through the tailstock record, where stored names arrive. The loader
  // is a member of the fixture, so the global pointer is set back to null before the test ends.
  SetTailstockDrawingLoader(&files);
  CTailstock tailstock;
  tailstock.SetDrawing("../KONIK");
  EXPECT_EQ(tailstock.m_Outline.GetCount(), 0);
  // The plain name still loads its two lines, which shows that the refusal above does not come
  // from a broken setup.
  tailstock.SetDrawing("KONIK");
  EXPECT_EQ(tailstock.m_Outline.GetCount(), 2);
  EXPECT_EQ(tailstock.m_Outline.m_strName, "KONIK");
  SetTailstockDrawingLoader(nullptr);
}

}  // namespace
