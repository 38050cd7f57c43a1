// The windowed gear designer: start-up with a saved gear, the main window
// as a user sees it, the view's zoom and mouse modes, the data list's
// edits, the rulers, printing, the metafile and the export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <tuple>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GearUiTestSupport.h"
#include "core/CFile.h"
#include "core/ClassRegistry.h"
#include "core/EnhMetaFileDC.h"
#include "core/Settings.h"
#include "gui/CommonControls.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearDataRows.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/DataView.h"
#include "gearsui/GearsFrames.h"
#include "gearsui/GearsWindowShell.h"
#include "gui/FileDialog.h"
#include "gui/Font.h"
#include "gui/PrinterDC.h"
#include "gui/QtEventPump.h"
#include "gui/ViewPrint.h"
#include "sharedviews/RulerView.h"

using namespace zovor;
namespace fs = std::filesystem;

namespace {

// The window shell with the export's two questions answered by the test
// when it sets an answer.
struct ScriptedShell : CGearsWindowShell {
  int formatAnswer = -1;  // -1: cancel
  CString fileAnswer;     // empty: cancel
  GearFileRequest lastRequest;
  int formatAsked = -1;
  bool AskExportFormat(int& choice) override {
    formatAsked = choice;
    if (formatAnswer < 0) return false;
    choice = formatAnswer;
    return true;
  }
  bool ShowFileDialog(GearFileRequest& request) override {
    lastRequest = request;
    if (fileAnswer.IsEmpty()) return false;
    request.file = fileAnswer;
    return true;
  }
};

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
    unsetenv("XDG_DATA_HOME");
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
  ScriptedShell shell;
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
  // The columns fit the pane (no horizontal scroll bar) and show every
  // name and value whole.
  RECT rows;
  list->GetRowArea(&rows);
  EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1), rows.right);
  EXPECT_EQ(rows.bottom, static_cast<LONG>(listWidget->height()));
  const QFontMetrics metrics(QFontFromLogFont(list->GetFont()));
  for (int row = 0; row < list->GetItemCount(); ++row)
    for (int column = 0; column < 2; ++column) {
      const QString text = QString::fromUtf8(list->GetItemText(row, column).GetString());
      EXPECT_LE(metrics.horizontalAdvance(text) + 6, list->GetColumnWidth(column)) << text.toStdString();
    }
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

TEST_F(GearsProgramTest, ZoomOutTwiceThenInTwiceRestoresTheWindow) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CGearsView* view = View();
  ASSERT_NE(view, nullptr);
  double before[4], after[4], out[4];
  ASSERT_TRUE(view->GetWorldWindow(before[0], before[1], before[2], before[3]));
  view->RunCommand(CGearsView::ID_ZOOM_OUT);
  view->RunCommand(CGearsView::ID_ZOOM_OUT);
  ASSERT_TRUE(view->GetWorldWindow(out[0], out[1], out[2], out[3]));
  EXPECT_NEAR(out[2] - out[0], 4 * (before[2] - before[0]), 1e-6);
  view->RunCommand(CGearsView::ID_ZOOM_IN);
  view->RunCommand(CGearsView::ID_ZOOM_IN);
  ASSERT_TRUE(view->GetWorldWindow(after[0], after[1], after[2], after[3]));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << i;

  // A resize refits on the next paint; hint 2 leaves the zoom, hint 1 refits.
  view->RunCommand(CGearsView::ID_ZOOM_IN);
  Settle();
  Doc()->UpdateAllViews(nullptr, kHintDataList);
  Settle();
  ASSERT_TRUE(view->GetWorldWindow(after[0], after[1], after[2], after[3]));
  EXPECT_NEAR(after[2] - after[0], (before[2] - before[0]) / 2, 1e-6);
  Doc()->UpdateAllViews(nullptr, kHintDrawing);
  Settle();
  ASSERT_TRUE(view->GetWorldWindow(after[0], after[1], after[2], after[3]));
  EXPECT_NEAR(after[2] - after[0], before[2] - before[0], 1e-6);
}

TEST_F(GearsProgramTest, MouseModesFollowTheirCommands) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CGearsView* view = View();
  ASSERT_NE(view, nullptr);
  CMainFrame* frame = shell.GetMainFrame();
  const auto state = [&] {
    return std::make_tuple(view->IsMouseModeActive(), view->GetMouseState(), view->GetLastMouseMode());
  };
  using S = std::tuple<bool, int, int>;
  const int W = CGearsView::kStateZoomWindow, D = CGearsView::kStateDynamic, P = CGearsView::kStatePan;
  const int LW = CGearsView::kLastWindow, LD = CGearsView::kLastDynamic;
  // Each row: the command sent through the main frame, the state after it.
  const struct {
    UINT command;
    S after;
    UINT cursor;
  } steps[] = {
      {CGearsView::ID_ZOOM_CURSOR, S{true, W, LW}, CGearsView::IDC_ZOOM_WINDOW},
      {CGearsView::ID_PAN, S{false, W, LW}, CGearsView::IDC_ZOOM_WINDOW},  // a mode on: all off
      {CGearsView::ID_PAN, S{true, P, LW}, CGearsView::IDC_PAN},
      {CGearsView::ID_ZOOM_DYNAMIC, S{true, D, LD}, CGearsView::IDC_DYNAMIC},
      {CGearsView::ID_PAN, S{true, P, LD}, CGearsView::IDC_PAN},  // dynamic becomes pan
      {CGearsView::ID_ZOOM_IN_OR_OUT, S{false, W, LD}, CGearsView::IDC_ZOOM_WINDOW},
      {CGearsView::ID_ZOOM_IN_OR_OUT, S{true, D, LD}, CGearsView::IDC_DYNAMIC},  // the last mode resumed
      {CGearsView::ID_ENTIRE_GEAR, S{false, D, LD}, CGearsView::IDC_ZOOM_WINDOW},  // a fit ends the mode
  };
  for (const auto& step : steps) {
    frame->SendMessage(WM_COMMAND, step.command, 0);
    EXPECT_EQ(state(), step.after) << step.command;
    EXPECT_EQ(view->CursorId(), step.cursor) << step.command;
  }
  // Checks: 32848 with the window mode on, 32824 with one tooth shown.
  BOOL enabled = FALSE, checked = FALSE;
  frame->SendMessage(WM_COMMAND, CGearsView::ID_ZOOM_CURSOR, 0);
  view->GetCommandState(CGearsView::ID_ZOOM_CURSOR, enabled, checked);
  EXPECT_TRUE(enabled && checked);
  view->GetCommandState(CGearsView::ID_EDIT_PASTE, enabled, checked);
  EXPECT_FALSE(enabled);
  // Escape switches the mode off.
  view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(view->IsMouseModeActive());
  // 32855 and 32824 show one tooth, 32851 the whole gear again.
  frame->SendMessage(WM_COMMAND, CGearsView::ID_SHOW_ONE_TOOTH, 0);
  EXPECT_EQ(Doc()->m_SingleTooth, 1);
  frame->SendMessage(WM_COMMAND, CGearsView::ID_SINGLE_TOOTH, 0);
  EXPECT_EQ(Doc()->m_SingleTooth, 0);

  // A dynamic-zoom drag to the right zooms in by 4 per cent per move.
  frame->SendMessage(WM_COMMAND, CGearsView::ID_ZOOM_DYNAMIC, 0);
  double w0[4], w1[4];
  ASSERT_TRUE(view->GetWorldWindow(w0[0], w0[1], w0[2], w0[3]));
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 100));
  ASSERT_TRUE(view->GetWorldWindow(w1[0], w1[1], w1[2], w1[3]));
  EXPECT_NEAR((w1[2] - w1[0]) / (w0[2] - w0[0]), 0.96, 1e-9);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 110));  // down and to the left: out
  ASSERT_TRUE(view->GetWorldWindow(w0[0], w0[1], w0[2], w0[3]));
  EXPECT_NEAR((w0[2] - w0[0]) / (w1[2] - w1[0]), 1.04, 1e-9);
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 110));
  // A zoom window spans the rectangle dragged.
  frame->SendMessage(WM_COMMAND, CGearsView::ID_ENTIRE_GEAR, 0);
  frame->SendMessage(WM_COMMAND, CGearsView::ID_ZOOM_CURSOR, 0);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 40));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(110, 60));
  ASSERT_TRUE(view->GetWorldWindow(w1[0], w1[1], w1[2], w1[3]));
  EXPECT_LT(w1[2] - w1[0], (w0[2] - w0[0]) / 3);
}

TEST_F(GearsProgramTest, DataListEdits) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CDataView* list = Child()->GetDataView();
  CGearsDoc* doc = Doc();
  ASSERT_TRUE(list && doc);
  CGearDesigner& g = doc->m_Designer;

  // Fillets: the maximum itself is taken, anything above refused.
  const double maxRoot = g.m_MaxRootFillet;
  ASSERT_GT(maxRoot, 0.0);
  list->OnEndEdit(8, FormatLength(maxRoot + 0.01), true);
  EXPECT_EQ(messages.LastText(), CString::Formatted("Radius exceeds maximum (%s)", FormatLength(maxRoot).GetString()));
  EXPECT_EQ(g.m_RootFillet, 0.0);
  EXPECT_FALSE(doc->IsModified());
  messages.Clear();
  list->OnEndEdit(8, CString::Formatted("%.10f", maxRoot), true);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_NEAR(g.m_RootFillet, maxRoot, 1e-9);
  EXPECT_TRUE(doc->IsModified());

  // Teeth: addendum and dedendum back to m and 1.25 m, the fillet kept.
  list->OnEndEdit(7, "3.0", true);
  EXPECT_NEAR(g.m_Dedendum, 3.0, 1e-9);
  list->OnEndEdit(1, "24", true);
  EXPECT_EQ(g.m_Teeth, 24);
  EXPECT_NEAR(g.m_Addendum, 2.0, 1e-9);
  EXPECT_NEAR(g.m_Dedendum, 2.5, 1e-9);
  EXPECT_NEAR(g.m_PitchDiameter, 48.0, 1e-9);
  EXPECT_EQ(list->GetItemText(1, 1), "24");

  // A diametral pitch typed is kept and the module follows.
  list->OnEndEdit(3, "10", true);
  EXPECT_NEAR(g.m_DiametralPitch, 10.0, 1e-9);
  EXPECT_NEAR(g.m_Module, 2.54, 1e-9);

  // Inputs that cannot give a gear are refused with 32889; nothing changes.
  const double module = g.m_Module;
  const CString shown = list->GetItemText(0, 1);
  const struct {
    int row;
    const char* text;
  } refused[] = {{1, "0"}, {1, ""}, {2, "90"}, {2, "0"}, {0, "0"}, {0, ""}, {3, "0"}};
  for (const auto& r : refused) {
    messages.Clear();
    list->OnEndEdit(r.row, r.text, true);
    ASSERT_EQ(messages.Ids().size(), 1u) << r.row << " " << r.text;
    EXPECT_EQ(messages.Ids()[0], static_cast<UINT>(IDS_GEAR_OUT_OF_RANGE)) << r.row << " " << r.text;
    EXPECT_EQ(g.m_Teeth, 24);
    EXPECT_EQ(g.m_Module, module);
    EXPECT_EQ(g.m_PressureAngle, 20.0);
    EXPECT_EQ(list->GetItemText(0, 1), shown);
  }

  // Escape after typing: the editor ends unchanged, the design stays.
  messages.Clear();
  ASSERT_TRUE(list->BeginEdit(0, 1, kGearModule));
  CEditCell* editor = list->GetEditor();
  ASSERT_NE(editor, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(editor->GetSafeHwnd());
  ASSERT_NE(edit, nullptr);
  edit->setText("7");
  edit->setModified(true);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(edit, &escape);
  Settle();
  EXPECT_EQ(list->GetEditor(), nullptr);
  EXPECT_EQ(g.m_Module, module);
  EXPECT_EQ(list->GetItemText(0, 1), shown);
  // Enter with a module typed: applied once.
  ASSERT_TRUE(list->BeginEdit(0, 1, kGearModule));
  edit = qobject_cast<QLineEdit*>(list->GetEditor()->GetSafeHwnd());
  edit->setText("3 Mod");
  edit->setModified(true);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  Settle();
  EXPECT_NEAR(g.m_Module, 3.0, 1e-9);
  EXPECT_TRUE(messages.Ids().empty());
  // A text with no number in it ends as not changed.
  ASSERT_TRUE(list->BeginEdit(2, 1, kGearAngle));
  edit = qobject_cast<QLineEdit*>(list->GetEditor()->GetSafeHwnd());
  edit->setText("abc");
  edit->setModified(true);
  QApplication::sendEvent(edit, &enter);
  Settle();
  EXPECT_EQ(g.m_PressureAngle, 20.0);
  EXPECT_TRUE(messages.Ids().empty());

  // Which rows open an editor: 9 and 10 only on a gear.
  const int editable[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
  for (int row = 0; row < kGearDataRowCount; ++row) {
    const bool wanted = std::find(std::begin(editable), std::end(editable), row) != std::end(editable);
    EXPECT_EQ(list->EditKindOfRow(row) >= 0, wanted) << row;
  }
  g.m_GearType = kGearRack;
  EXPECT_LT(list->EditKindOfRow(9), 0);
  EXPECT_LT(list->EditKindOfRow(10), 0);

  // Radius mode renames the circle rows on hint 4.
  app.SetUseRadius(true);
  doc->UpdateAllViews(nullptr, kHintRadiusMode);
  EXPECT_EQ(list->GetItemText(17, 0), "Pitch circle rad");
}

TEST_F(GearsProgramTest, RulersLabelAndHandTheFocusBack) {
  const struct {
    double value;
    const char* label;
  } labels[] = {{3.0, "3."}, {2.5, "2.5"}, {0.0, "0."}, {-0.125, "-0.125"}, {123456.0, "123456."}};
  for (const auto& l : labels)
    EXPECT_EQ(CRulerView::FormatRulerLabel(l.value, true, false, 1e300), l.label) << l.value;
  ASSERT_TRUE(Start(SaveGear(18)));
  CChildFrame* child = Child();
  CRulerSplitterWnd& rulers = child->GetRulerSplitter();
  // The exit writes the three shared values even when never changed.
  EXPECT_TRUE(child->AreRulersRemembered());
  rulers.GetHorizontalRuler()->SetFocus();
  Settle();
  EXPECT_EQ(rulers.GetActivePane(), View());
  app.ExitInstance();
  CSettingsStore store;
  DWORD value = 7;
  EXPECT_TRUE(store.GetDword("Software\\Corvane Tessaly\\Common\\Rulers", "Ruler Visible", value));
  EXPECT_EQ(value, 1u);
  EXPECT_TRUE(store.GetDword("Software\\Corvane Tessaly\\Common\\Rulers", "RulerBgColor", value));
  EXPECT_TRUE(store.GetDword("Software\\Corvane Tessaly\\Common\\Rulers", "RulerFgColor", value));
}

TEST_F(GearsProgramTest, PrintsOnePageWithTheFrameInside) {
  ASSERT_TRUE(Start(SaveGear(18)));
  const std::string pdf = (dir / "gear.pdf").string();
  CPrinterDC dc;
  ASSERT_TRUE(dc.CreatePdf(pdf.c_str()));
  CPrintInfo info;
  info.m_bPreview = TRUE;
  ASSERT_TRUE(View()->PrintPages(dc, info, "spur"));
  QProcess pdfinfo;
  pdfinfo.start("pdfinfo", {QString::fromStdString(pdf)});
  ASSERT_TRUE(pdfinfo.waitForFinished(20000));
  EXPECT_TRUE(QString(pdfinfo.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
  QProcess pdftoppm;
  const QString prefix = QString::fromStdString((dir / "page").string());
  pdftoppm.start("pdftoppm", {"-r", "150", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
  ASSERT_TRUE(pdftoppm.waitForFinished(20000));
  const QImage page = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  page.save(QString(TESSALY_SCREENSHOTS) + "/zovor_print_page.png");
  // The frame: drawn a little inside the left and top edges (away from
  // the axes), white outside it; the gear in the middle.
  const int w = page.width(), h = page.height();
  const auto darkIn = [&](QRect r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (!IsWhite(page.pixel(x, y))) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(QRect(0, h / 3, w / 20, 1)));
  EXPECT_TRUE(darkIn(QRect(w / 3, 0, 1, h / 20)));
  EXPECT_FALSE(darkIn(QRect(0, h / 3, 2, 1)));
  EXPECT_FALSE(darkIn(QRect(w / 3, 0, 1, 2)));
  EXPECT_TRUE(darkIn(QRect(w / 4, h / 4, w / 2, h / 2)));
}

TEST_F(GearsProgramTest, MetafileAndExport) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CGearsDoc* doc = Doc();
  // The metafile: header, description, lines, the end last.
  const std::vector<BYTE> bytes = View()->RenderMetafile("spur");
  ASSERT_GT(bytes.size(), 108u);
  const auto at = [&](size_t offset) {
    return static_cast<int>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | bytes[offset + 3] << 24);
  };
  EXPECT_EQ(at(0), 1);
  EXPECT_EQ(at(48), static_cast<int>(bytes.size()));
  int lines = 0, lastType = 0;
  for (size_t offset = 0; offset + 8 <= bytes.size();) {
    lastType = at(offset);
    lines += lastType == EMR_LINETO ? 1 : 0;
    const int size = at(offset + 4);
    if (size <= 0) break;
    offset += static_cast<size_t>(size);
  }
  EXPECT_GT(lines, 18 * 4);
  EXPECT_EQ(lastType, static_cast<int>(EMR_EOF));
  // The EMF branch of the export writes the active drawing.
  const std::string emf = (dir / "spur.emf").string();
  EXPECT_FALSE(doc->ExportFile(emf.c_str(), ".emf"));
  EXPECT_TRUE(fs::exists(emf));

  // The filter puts the chosen kind first; the folders follow the kind.
  EXPECT_EQ(CGearsDoc::ExportFilter(0).Left(26), "Extensible Markup Language");
  EXPECT_EQ(CGearsDoc::ExportFilter(2).Left(27), "Tessaly CAD VBscript macro ");
  EXPECT_EQ(CGearsDoc::ExportFilter(4).Left(26), "Drawing eXchange Format fi");
  EXPECT_TRUE(CGearsDoc::ExportFilter(3).Right(24) == "Text Files (*.txt)|*.txt");
  EXPECT_EQ(doc->ExportStartFile(3), CString((dir / "spur.DXF").string().c_str()));
  {
    CProfileSwitch cad(app.Profile(), "CAD");
    app.WriteProfileString("Folders", "Scripts", "/skrypty");
  }
  EXPECT_EQ(doc->ExportStartFile(1), "/skrypty/spur.VBS");
}

TEST_F(GearsProgramTest, ExportCommand) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CGearsDoc* doc = Doc();
  // Cancel at the format: nothing asked further.
  doc->OnCmdMsg(ID_GEAR_EXPORT, CN_COMMAND, nullptr);
  EXPECT_EQ(shell.formatAsked, 0);
  EXPECT_TRUE(shell.lastRequest.file.IsEmpty());
  // DXF chosen, then preset next time; the filter leads with DXF.
  shell.formatAnswer = 3;
  shell.fileAnswer = (dir / "out.dxf").string().c_str();
  doc->OnCmdMsg(ID_GEAR_EXPORT, CN_COMMAND, nullptr);
  EXPECT_EQ(doc->m_ExportChoice, 3);
  EXPECT_EQ(shell.lastRequest.filter.Left(8), "Drawing ");
  EXPECT_EQ(shell.lastRequest.file, CString((dir / "spur.DXF").string().c_str()));
  EXPECT_TRUE(fs::exists(dir / "out.dxf"));
  EXPECT_EQ(doc->GetTitle(), "spur.gear");  // a titled document keeps its title
  // A typed extension wins over the chosen format.
  shell.fileAnswer = (dir / "out.txt").string().c_str();
  doc->OnCmdMsg(ID_GEAR_EXPORT, CN_COMMAND, nullptr);
  EXPECT_EQ(shell.formatAsked, 3);
  EXPECT_TRUE(fs::exists(dir / "out.txt"));
  EXPECT_FALSE(fs::exists(dir / "out.dxf.dxf"));
  // An untitled document takes the exported file's name.
  doc->SetTitle("Untitled");
  shell.formatAnswer = 0;
  shell.fileAnswer = (dir / "kolo.xml").string().c_str();
  doc->OnCmdMsg(ID_GEAR_EXPORT, CN_COMMAND, nullptr);
  EXPECT_EQ(doc->GetTitle(), "kolo.xml");
  EXPECT_TRUE(fs::exists(dir / "kolo.xml"));
}

TEST_F(GearsProgramTest, AutomationStartServesHidden) {
  CQtEventPump pump;
  CScopedEventPump pumpScope(pump);
  ASSERT_TRUE(app.InitInstance({"/opt/zovor/Zovor", "/Automation"})) << messages.LastText().GetString();
  EXPECT_TRUE(app.m_bRunAutomated);
  EXPECT_EQ(app.m_nCmdShow, CWinApp::kShowHidden);
  EXPECT_TRUE(app.IsServing());
  ASSERT_NE(shell.GetMainFrame(), nullptr);
  EXPECT_FALSE(shell.GetMainFrame()->IsWindowVisible());
  // The class this program serves, made here by its ProgID.
  IDispatch* document = nullptr;
  ASSERT_EQ(COleObjectFactory::CreateInstance("Zovor.Document", &document), S_OK);
  ASSERT_NE(document, nullptr);
  document->Release();
}

TEST_F(GearsProgramTest, InteractiveStartRegistersTheServerAndTheDesktopFiles) {
  ASSERT_TRUE(Start(SaveGear(18)));
  CSettingsStore store;
  CString server;
  EXPECT_TRUE(store.GetString("Software\\Classes\\CLSID\\{FEE5F906-A0AC-4787-BB53-F6E12CA066E6}\\LocalServer32", "",
                              server));
  EXPECT_EQ(server, "/opt/zovor/Zovor");
  std::ifstream entry(dir / "home" / ".local" / "share" / "applications" / "zovor.desktop");
  std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=\"/opt/zovor/Zovor\" %f"), std::string::npos);
  EXPECT_NE(text.find("MimeType=application/x-zovor-gear;"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "home" / ".local" / "share" / "mime" / "packages" / "zovor-gear.xml"));
}

TEST_F(GearsProgramTest, OpenDialogStartsInTheDrawingsFolder) {
  ASSERT_TRUE(Start(SaveGear(18)));
  // Without the drawings folder: the personal folder; open offers the
  // gear files only, a save adds all files.
  app.OnFileOpen();
  EXPECT_TRUE(shell.lastRequest.open);
  EXPECT_EQ(fs::path(shell.lastRequest.file.GetString()).filename(), "*.gear");
  EXPECT_EQ(shell.lastRequest.filter, "Zovor Files (*.gear)|*.gear||");
  EXPECT_EQ(shell.lastRequest.defaultExtension, "gear");
  fs::create_directories(dir / "home" / "Corvane DRAFTMILL" / "Drawings");
  app.OnFileOpen();
  EXPECT_EQ(fs::path(shell.lastRequest.file.GetString()).parent_path(),
            dir / "home" / "Corvane DRAFTMILL" / "Drawings");
  CString name = "x.gear";
  EXPECT_FALSE(app.DoPromptFileName(FALSE, name, 61442, 0, nullptr));
  EXPECT_EQ(name, "x.gear");  // cancelled: the name stays
  EXPECT_EQ(shell.lastRequest.filter, "Zovor Files (*.gear)|*.gear|Wszystkie pliki (*.*)|*.*||");
  EXPECT_TRUE(shell.lastRequest.flags & CFileDialog::OFN_OVERWRITEPROMPT);
}

TEST_F(GearsProgramTest, ADamagedGearOpensNothing) {
  const std::string path = (dir / "damaged.gear").string();
  std::ofstream(path) << "not a gear";
  EXPECT_FALSE(app.InitInstance({"/opt/zovor/Zovor", path}));
  EXPECT_EQ(shell.GetMainFrame(), nullptr);
  ASSERT_EQ(messages.Ids().size(), 1u);
}

TEST_F(GearsProgramTest, VersionSplashAndLanguage) {
  EXPECT_EQ(CGearsApp::GetVersionText(), "14");
  EXPECT_EQ(CGearsApp::GetProductVersionNumber(), 14u << 16);
  EXPECT_EQ(CGearsApp::GetSplashText(), "Copyright (C) 2001-2026\nCorvane Engineering");
  // 1045 looks for Gears_021.dll beside the program; a missing one is
  // silent and keeps the texts.
  app.m_strProgramPath = (dir / "Zovor").string().c_str();
  EXPECT_FALSE(app.LoadLanguageResources(1045));
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(app.m_languageId, CGearsApp::kNoLanguage);
  // An unreadable module: said why, the built-in texts kept.
  std::ofstream(dir / "Gears_021.dll") << "\x7f" "ELF not a text module";
  EXPECT_FALSE(app.LoadLanguageResources(1045));
  EXPECT_FALSE(messages.LastText().IsEmpty());
  EXPECT_EQ(app.m_languageId, CGearsApp::kNoLanguage);
}

}  // namespace
