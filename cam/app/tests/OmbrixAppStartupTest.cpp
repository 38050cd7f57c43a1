#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/CommandLineInfoEx.h"
#include "camapp/OmbrixShell.h"
#include "camapp/OmbrixStartup.h"
#include "display/StrokeFont.h"
#include "model/XmlHeader.h"
#include "model/ClXmlExchange.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryFileXml.h"
#include "toolpath/GeometryXml.h"

namespace {

CGeometry* Square(const char* name, int type, double x, double size) {
  auto* g = new CGeometry;
  g->m_strName = name;
  g->m_nType = type;
  const C3dPoint corners[] = {{x, 0, 0}, {x + size, 0, 0}, {x + size, size, 0}, {x, size, 0}};
  for (int i = 0; i < 4; ++i) g->AddTail(new C3dLine(corners[i], corners[(i + 1) % 4]));
  return g;
}

// Two contours and a pattern, as the CAD program hands them over.
void WriteBatchFile(const CString& path) {
  CXmlGeometryList list;
  list.AddTail(Square("A", CGeometry::kContour, 0.0, 10.0));
  list.AddTail(Square("B", CGeometry::kProfile, 50.0, 20.0));
  auto* pattern = new CGeometry;
  pattern->m_nType = CGeometry::kPattern;
  pattern->m_strName = "Otwory";
  pattern->AddTail(new C3dPoint(3, 4, 0));
  list.AddTail(pattern);
  ASSERT_TRUE(WriteGeometryListXml(path.GetString(), 0, list, "Velder"));
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// The widths of the geometries in the file, in order.
std::vector<double> Widths(const CString& path) {
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  std::vector<double> widths;
  if (!reader.ReadGeometryFileXml(path.GetString(), nullptr, FALSE)) return widths;
  for (const CGeometry* g : reader.m_Geometries) widths.push_back(g->GetExtent().Width());
  return widths;
}

class StartupTest : public apptest::AppFixture {
 protected:
  StartupTest() : previousShell(SetOmbrixShell(&shell)) {
    RegisterGeometryClasses();
    RegisterGeometryXmlMessages();
  }
  ~StartupTest() override { SetOmbrixShell(previousShell); }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
};

}  // namespace

TEST_F(StartupTest, BatchOffsetMovesBothContoursToTheSideOfTheSign) {
  const CString path = folder.Child("offset.xml");
  std::vector<double> outward, inward;
  for (const char* offset : {"1.5", "-1.5"}) {
    WriteBatchFile(path);
    ASSERT_TRUE(app.ProcessBatchCommandLine({"Ombrix", "/Offset=" + std::string(offset),
                                               "/OffsetPath=" + std::string(path.GetString())}));
    EXPECT_TRUE(app.m_bBatchRun);
    EXPECT_EQ(app.m_nBatchExitCode, 0);
    (*offset == '-' ? inward : outward) = Widths(path);
  }
  ASSERT_EQ(outward.size(), 3u);
  ASSERT_EQ(inward.size(), 3u);
  // One sign grows each square by twice the offset, the other shrinks it.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(std::abs(outward[i] - inward[i]), 6.0, 1e-3) << i;
    EXPECT_NEAR(outward[i] + inward[i], 2 * (i == 0 ? 10.0 : 20.0), 1e-3) << i;
  }
  EXPECT_DOUBLE_EQ(outward[2], 0.0);  // the pattern comes back as it was
}

TEST_F(StartupTest, BatchLeavesAFileThatIsNoXmlAsItWas) {
  const CString path = folder.Child("broken.xml");
  std::ofstream(path.GetString()) << "not xml at all";
  const auto before = apptest::FileBytes(path);
  ASSERT_TRUE(app.ProcessBatchCommandLine({"Ombrix", "/OffsetPath=" + std::string(path.GetString())}));
  EXPECT_EQ(app.m_nBatchExitCode, 1);
  EXPECT_EQ(apptest::FileBytes(path), before);

  // Without an existing file there is no batch job at all.
  app.m_bBatchRun = FALSE;
  EXPECT_FALSE(app.ProcessBatchCommandLine({"Ombrix", "/OffsetPath=/nowhere/x.xml"}));
  EXPECT_FALSE(app.m_bBatchRun);
}

TEST_F(StartupTest, StartModeSetsTheRequestAndTheImportSettings) {
  const CString dxf = folder.Child("drawing.dxf");
  std::ofstream(dxf.GetString()) << "0\nEOF\n";
  CCommandLineInfoEx info("");
  ParseCommandLine(info, {"Ombrix", "/dxf=" + std::string(folder.Child("drawing").GetString()), "/layer=CONT",
                          "/units=inch"});
  app.ApplyStartMode(info);
  EXPECT_EQ(app.m_nStartRequest, 4);
  EXPECT_STREQ(app.m_strStartFile.GetString(), dxf.GetString());
  EXPECT_EQ(app.GetMachineId(), 1);
  EXPECT_EQ(StoredInt("CAD", "Settings", "DXF Input Units"), 1u);
  EXPECT_STREQ(Stored("CAD", "Settings", "DXF Input Layer").GetString(), "CONT");
  EXPECT_EQ(StoredInt("CAM", "Defaults", "DXF import"), 34u);

  CCommandLineInfoEx link("");
  ParseCommandLine(link, {"Ombrix", "/link=/tmp/a.geo", "/machine=turn"});
  app.ApplyStartMode(link);
  EXPECT_EQ(app.m_nStartRequest, 2);
  EXPECT_STREQ(app.m_strStartFile.GetString(), "/tmp/a.geo");
  EXPECT_EQ(app.GetMachineId(), 2);

  CCommandLineInfoEx exportXml("");
  ParseCommandLine(exportXml, {"Ombrix", "/ExportPath=/tmp/out.xml"});
  app.m_nStartRequest = 0;
  app.ApplyStartMode(exportXml);
  EXPECT_EQ(app.m_nStartRequest, 0);
  ASSERT_EQ(shell.m_calls.size(), 1u);
  EXPECT_STREQ(shell.m_calls[0].GetString(), "PostToMainWindow 0x111 32900");
}

TEST(OmbrixStartupHooks, ExchangeFilesCarryTheProgramsVersion) {
  const StrokeFontFactory font = SetStrokeFontFactory(nullptr);
  SetStrokeFontFactory(font);
  InstallOmbrixStartupHooks();
  EXPECT_STREQ(GetXmlVersionText().GetString(), "V11,0,1000,0");
  SetXmlVersionProvider(nullptr);
  SetStrokeFontFactory(font);
}
