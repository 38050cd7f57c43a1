// The windowed gear designer: start-up with a saved gear, the main window
// as a user sees it, the view's zoom and mouse modes, the data list's
// edits, the rulers, printing, the metafile and the export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GearUiTestSupport.h"
#include "core/CFile.h"
#include "core/EnhMetaFileDC.h"
#include "core/Settings.h"
#include "display/C3dView.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearDataRows.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/DataView.h"
#include "gearsui/GearsFrames.h"
#include "gearsui/GearsWindowShell.h"
#include "gui/PrinterDC.h"
#include "gui/ViewPrint.h"
#include "sharedviews/RulerView.h"

using namespace zovor;
namespace fs = std::filesystem;

namespace {

// The program started on a saved gear in a private settings folder and
// home, the window shell in place.
class GearsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zovor_program_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    SetSettingsFolder((dir / "settings").string().c_str());
    const char* home = std::getenv("HOME");
    savedHome = home ? home : "";
    setenv("HOME", (dir / "home").string().c_str(), 1);
    SetGearsShell(&shell);
  }
  void TearDown() override {
    shell.DestroyMainWindow();
    SetGearsShell(nullptr);
    setenv("HOME", savedHome.c_str(), 1);
    SetSettingsFolder(nullptr);
    fs::remove_all(dir);
  }

  // A metric spur gear of the teeth, module 2, saved whole (not one tooth).
  std::string SaveGear(int teeth, int gearType = kGearWheel, const char* name = "spur.gear") {
    CGearsDoc doc;
    doc.m_Units = 1;
    doc.m_Designer.SetDefaults(1);
    doc.m_Designer.m_GearType = gearType;
    doc.m_Designer.m_Module = 2.0;
    doc.m_Designer.m_Teeth = teeth;
    doc.m_Designer.ApplyPitchRelations(kGivenModule | kGivenTeeth);
    EXPECT_TRUE(doc.m_Designer.Modify(kModifyNominal, 0, 0).Succeeded());
    doc.ClearProfiles(true);
    EXPECT_TRUE(doc.m_Designer.BuildProfile(doc.m_ProfileList));
    doc.SyncPreviousProfile();
    doc.m_HasDesign = 1;
    doc.m_SingleTooth = 0;
    const std::string path = (dir / name).string();
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    return path;
  }

  // Starts the program on the file; the main window 1000 × 700, painted.
  bool Start(const std::string& path) {
    if (!app.InitInstance({"/opt/zovor/Zovor", path})) return false;
    CMainFrame* frame = shell.GetMainFrame();
    if (!frame) return false;
    frame->GetSafeHwnd()->resize(1000, 700);
    Settle();
    return true;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  CChildFrame* Child() const {
    CMainFrame* frame = shell.GetMainFrame();
    return frame ? dynamic_cast<CChildFrame*>(frame->MDIGetActive()) : nullptr;
  }
  CGearsView* View() const { return shell.GetMainFrame() ? shell.GetMainFrame()->GetActiveGearsView() : nullptr; }
  CGearsDoc* Doc() const { return View() ? View()->GetDocument() : nullptr; }

  fs::path dir;
  std::string savedHome;
  CGearsApp app;
  CGearsWindowShell shell;
  gearui::MessageRecorder messages;
};

bool IsDark(QRgb c) { return qRed(c) < 120 && qBlue(c) < 120; }
bool IsWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// A world point in the view's pixels, from the window it shows.
QPoint ToPixels(const CGearsView& view, double x, double y) {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  view.GetWorldWindow(x0, y0, x1, y1);
  const QWidget* w = view.GetSafeHwnd();
  return QPoint(static_cast<int>(std::lround((x - x0) / (x1 - x0) * w->width())),
                static_cast<int>(std::lround((y1 - y) / (y1 - y0) * w->height())));
}

// Runs of dark pixels met along a circle of the world about the origin.
int DarkRunsOnCircle(const QImage& image, QPoint offset, const CGearsView& view, double radius) {
  int runs = 0;
  bool inRun = false;
  bool first = false;
  constexpr int kSteps = 4000;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = 2 * 3.14159265358979 * i / kSteps;
    const QPoint p = ToPixels(view, radius * std::cos(a), radius * std::sin(a)) + offset;
    const bool dark = image.rect().contains(p) && IsDark(image.pixel(p));
    if (i == 0) first = dark;
    if (dark && !inRun) ++runs;
    inRun = dark;
  }
  // A run across the start is counted twice.
  return first && inRun ? runs - 1 : runs;
}

TEST_F(GearsProgramTest, OpensASavedGearShownWhole) {
  const std::string path = SaveGear(18);
  ASSERT_TRUE(Start(path)) << messages.LastText().GetString() << " frame " << (shell.GetMainFrame() != nullptr);
  CMainFrame* frame = shell.GetMainFrame();
  EXPECT_EQ(frame->GetTitle(), "Zovor (14)");
  CChildFrame* child = Child();
  ASSERT_NE(child, nullptr);
  CGearsView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsInitialised());

  const QImage image = frame->GetSafeHwnd()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(TESSALY_SCREENSHOTS);
  image.save(QString(TESSALY_SCREENSHOTS) + "/zovor_main_window.png");

  // The data list: the module and the teeth, drawn in its value column.
  CDataView* list = child->GetDataView();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), kGearDataRowCount);
  EXPECT_EQ(list->GetItemText(0, 0), "Module");
  EXPECT_EQ(list->GetItemText(0, 1), FormatModule(2.0));
  EXPECT_EQ(list->GetItemText(1, 1), "18");
  EXPECT_EQ(list->GetItemText(17, 1), FormatLength(36.0));
  QWidget* listWidget = list->GetSafeHwnd();
  EXPECT_EQ(listWidget->width(), CChildFrame::kDataWidth);
  const QPoint listAt = listWidget->mapTo(frame->GetSafeHwnd(), QPoint(0, 0));
  int textPixels = 0;
  for (int y = 0; y < listWidget->height(); ++y)
    for (int x = CDataView::kPropertyWidth; x < listWidget->width(); ++x)
      textPixels += IsDark(image.pixel(listAt + QPoint(x, y))) ? 1 : 0;
  EXPECT_GT(textPixels, 200) << "the values are drawn";

  // The drawing: white, the 18 teeth crossed twice each halfway between the pitch
  // and the tip circle, the pitch circle drawn all round.
  QWidget* viewWidget = view->GetSafeHwnd();
  const QPoint viewAt = viewWidget->mapTo(frame->GetSafeHwnd(), QPoint(0, 0));
  EXPECT_TRUE(IsWhite(image.pixel(viewAt + QPoint(3, 3))));
  EXPECT_EQ(DarkRunsOnCircle(image, viewAt, *view, 18.5), 36);
  int onPitch = 0, samples = 0;
  for (int i = 0; i < 360; ++i, ++samples) {
    const double a = (i + 0.5) * 3.14159265358979 / 180.0;
    const QPoint p = ToPixels(*view, 18.0 * std::cos(a), 18.0 * std::sin(a)) + viewAt;
    bool marked = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) marked = marked || !IsWhite(image.pixel(p + QPoint(dx, dy)));
    onPitch += marked ? 1 : 0;
  }
  EXPECT_GT(onPitch, samples * 9 / 10);
  // The whole gear fits: the tip circle (radius 20) is inside the window.
  double x0, y0, x1, y1;
  ASSERT_TRUE(view->GetWorldWindow(x0, y0, x1, y1));
  EXPECT_LT(x0, -20.0);
  EXPECT_GT(x1, 20.0);
  EXPECT_LT(y0, -20.0);
  EXPECT_GT(y1, 20.0);

  // The rulers: 16 pixels, their ranges the window's, labels drawn.
  CRulerSplitterWnd& rulers = child->GetRulerSplitter();
  ASSERT_TRUE(rulers.AreRulersShown());
  QWidget* top = rulers.GetHorizontalRuler()->GetSafeHwnd();
  EXPECT_EQ(top->height(), CRulerSplitterWnd::kRulerSize);
  EXPECT_NEAR(rulers.GetHorizontalRuler()->GetRangeStart(), x0, 1.0);
  EXPECT_NEAR(rulers.GetHorizontalRuler()->GetRangeEnd(), x1, 1.0);
  const QPoint topAt = top->mapTo(frame->GetSafeHwnd(), QPoint(0, 0));
  int ink = 0;
  for (int y = 0; y < top->height(); ++y)
    for (int x = 0; x < top->width(); ++x) ink += IsDark(image.pixel(topAt + QPoint(x, y))) ? 1 : 0;
  EXPECT_GT(ink, 50);
  EXPECT_TRUE(messages.Ids().empty());
}

}  // namespace
