// The CAM graphics view: what a paint draws and in which order, the
// document's update hints, the zoom and pan operations with the previous
// window, and the rules that enable and check the view's commands.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <functional>
#include <vector>

#include "camapp/Hint.h"
#include "CamViewsFixture.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/Clipboard.h"
#include "core/EnhMetaFileDC.h"
#include "core/MessageService.h"
#include "core/RecordingDC.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/QtImageDC.h"
#include "display/C3dView.h"
#include "forms/CycleTimeForms.h"
#include "forms/JobForms.h"
#include "norvat/Folder.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "views/OmbrixView.h"

namespace {

// COLORREF keeps red in the low byte, so this value is red 0, green 0xC0, blue 0xC0. Tests find
// the axis lines in a recording by exact match on it, so a changed axis colour has to be changed
// here too.
constexpr COLORREF kAxisColour = 0xC0C000;
// Stands for "the program ran" in a recording: the screen test expects no line of this colour, so
// neither the drawing nor the axes may use it.
constexpr COLORREF kMoveColour = RGB(0, 0, 255);

// A program step that draws one move into the run's drawing target and
// notes the display options it ran with.
class DrawingOp : public CNC_Data {
 public:
  // The vector is borrowed and must outlive every run of the step. Null is allowed and means the
  // options are not noted.
  explicit DrawingOp(std::vector<UINT>* options) : m_options(options) {}
  int GetType() const override { return NCT_Goto; }
  // The options are noted before the view is looked up, so a run without a drawing target still
  // counts as a run. The line goes to whichever view the machine tool holds at that moment, which
  // lets the same step draw to the screen, a page or a metafile.
  void Execute(CNcDocument* doc) override {
    auto* ombrix = dynamic_cast<COmbrixDoc*>(doc);
    if (ombrix && m_options) m_options->push_back(ombrix->m_nDisplayOptions);
    C3dView* view = ombrix ? ombrix->m_MachineTool.GetView() : nullptr;
    if (!view) return;
    // SetPen hands back the pen it replaced, and the step selects that again, so whatever is drawn
    // after the move does not come out in the move's colour.
    CPen* old = view->SetPen(PS_SOLID, 0, kMoveColour);
    view->DrawLine(C3dPoint(-20, -20, 0), C3dPoint(20, 20, 0));
    view->SelectPen(old);
  }
  void GetOpName(CString& name) override { name = "Move"; }
  std::vector<UINT>* m_options;
};

class CountingView : public COmbrixView {
 public:
  // Counts each OnDraw call: window paints, the direct calls from Record, and the one inside
  // RenderEnhMetafile. Tests therefore compare it with a value taken just before instead of
  // expecting an absolute number.
  int draws = 0;
  void OnDraw(CDC* pDC) override {
    ++draws;
    COmbrixView::OnDraw(pDC);
  }
};

struct FrameLog : IOmbrixViewFrame {
  std::vector<int> rulers;  // 1 shown, 0 hidden
  std::vector<CString> tips;
  void ShowRulers(bool show) override { rulers.push_back(show ? 1 : 0); }
  void ShowTip(const CString& text, POINT, UINT) override { tips.push_back(text); }
};

// The application object over a settings store of its own, headless
// messages, and a document with its view in a window.
class OmbrixViewTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, not in the order written here. The shell exists
  // before SetOmbrixShell gets its address, and the document and the view are built after it is
  // installed.
  OmbrixViewTest() : folder("cam-views"), messages(messageService), previousShell(SetOmbrixShell(&shell)) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    doc.SetMachineType(1);
    view.SetDocument(&doc);
    view.SetFrame(&frame);
    g_AbortFlag = false;
  }
  // Globals are reset here as well as in the tests, because a failed ASSERT leaves a test early
  // and would pass g_Running on to the next one. The view lets go of the document before its
  // window is destroyed, and the shell and settings folder are put back while the fixture's
  // members still exist.
  ~OmbrixViewTest() override {
    g_Running = g_UserCancel = 0;
    g_AbortFlag = false;
    view.SetDocument(nullptr);
    if (view.IsWindow()) view.DestroyWindow();
    SetOmbrixShell(previousShell);
    SetSettingsFolder(nullptr);
  }

  // A failed ASSERT inside this helper returns from the helper, not from the calling test, which
  // then carries on without a window. OnInitialUpdate is part of opening because the view paints
  // nothing until it has run.
  void Open(int width = 400, int height = 300) {
    ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr));
    view.OnInitialUpdate();
  }
  // The fifth point repeats the first, so the four spans close the outline. Equal corners are
  // accepted and give four spans of no length, which is how the zoom test makes its "Dot". The
  // document receives the raw pointer and nothing here deletes it.
  CGeometry* AddBox(const char* name, double x0, double y0, double x1, double y1) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = CGeometry::kProfile;
    const C3dPoint p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(p[i], p[i + 1]));
    doc.AddGeometry(g);
    return g;
  }
  // Shows what is invalid now, as the event loop would.
  void Paint() {
    view.UpdateWindow();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Fills w as left, bottom, right, top, so w[2] - w[0] is the width in world units. The values
  // describe the mapping of the latest paint or zoom, so a test has to paint first.
  void Window(double w[4]) { view.GetDrawingLayer().GetWorldWindow(w[0], w[1], w[2], w[3]); }
  // Paints into a recording context of the window's size.
  void Record(CRecordingDC& dc) {
    // Mode 2 is MM_LOMETRIC: tenths of a millimetre with y upwards. It is set before OnDraw
    // because this call bypasses the window's own paint.
    dc.SetMapMode(2);
    view.OnDraw(&dc);
  }
  // Looks at line records alone; a background rectangle of the same colour would not be counted.
  static int CountColour(const CRecordingDC& dc, COLORREF colour) {
    int n = 0;
    for (const auto& r : dc.Lines()) n += r.pen.lopnColor == colour ? 1 : 0;
    return n;
  }

  // The order of these members matters. The message service precedes the scope that installs it,
  // and the view comes last, so it is destroyed first, before the document and the frame it points
  // to.
  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  FrameLog frame;
  CountingView view;
};

TEST_F(OmbrixViewTest, NothingIsPaintedBeforeTheInitialUpdate) {
  ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr));
  CRecordingDC dc(200, 150);
  // This calls OnDraw directly instead of going through a window paint, so the empty recording
  // shows that OnDraw itself holds back before the initial update.
  Record(dc);
  EXPECT_TRUE(dc.Records().empty());
}

TEST_F(OmbrixViewTest, EmptyDocumentFitsTheDefaultBoxBackgroundThenDashedAxes) {
  Open();
  CRecordingDC dc(400, 300);
  Record(dc);
  double x1, y1, z1, x2, y2, z2;
  view.GetDrawingLayer().GetWorldExtents(x1, y1, z1, x2, y2, z2);
  EXPECT_DOUBLE_EQ(x1, -50);
  EXPECT_DOUBLE_EQ(y2, 50);
  EXPECT_DOUBLE_EQ(z2, 50);
  ASSERT_FALSE(dc.Records().empty());
  // The background comes first, in screen colour 0.
  EXPECT_EQ(dc.Records().front().op, CRecordingDC::Op::rectangle);
  EXPECT_EQ(dc.Records().front().brush, 0xFFFFFFu);
  // The x axis is dashed: many pieces, all in colour 9, spanning the box.
  std::vector<CRecordingDC::Record> axes;
  for (const auto& r : dc.Lines())
    if (r.pen.lopnColor == kAxisColour) axes.push_back(r);
  ASSERT_GT(axes.size(), 10u);
  double lx, ly, rx, ry;
  // The expected ends of the axis are projected through the layer's present mapping, so this has
  // to follow the paint that set it. The box runs from -50 to 50.
  view.GetDrawingLayer().WorldToLogical(C3dPoint(-50, 0, 0), lx, ly);
  view.GetDrawingLayer().WorldToLogical(C3dPoint(50, 0, 0), rx, ry);
  // The start values lie far outside any real coordinate, so the first matching piece replaces
  // both. If no piece matches, they stay and the two checks below fail.
  int minX = 1 << 30, maxX = -(1 << 30);
  // A piece counts for the x axis when both its ends are within one unit of that axis's height,
  // which leaves out pieces of the other axes in the same colour.
  for (const auto& r : axes)
    if (std::abs(r.from.y - ly) < 1 && std::abs(r.to.y - ly) < 1) {
      minX = std::min({minX, static_cast<int>(r.from.x), static_cast<int>(r.to.x)});
      maxX = std::max({maxX, static_cast<int>(r.from.x), static_cast<int>(r.to.x)});
    }
  EXPECT_NEAR(minX, lx, 2);
  EXPECT_NEAR(maxX, rx, 20);  // the last dash may end early
  EXPECT_FALSE(view.IsUserZoomed());
}

TEST_F(OmbrixViewTest, PrinterPageHasNoBackgroundAndToolpathsRunWithoutAnimation) {
  AddBox("A", 0, 0, 30, 20);
  std::vector<UINT> ranWith;
  doc.m_ProgramList.AddTail(new DrawingOp(&ranWith));
  // Animation is switched on so that the test can see it masked out while the page's program runs.
  // The document's own value has to be the same again afterwards.
  doc.SetDisplayOptions(COmbrixView::kToolAnimation | 0x1);
  const UINT options = doc.m_nDisplayOptions;
  Open();
  CRecordingDC dc(400, 300);
  dc.SetPrinting(true);
  // A one-shot request: the printed paint uses it up, as the check after the recording shows, so
  // each page that wants toolpaths must ask again.
  view.SetPrintToolpaths(true);
  Record(dc);
  EXPECT_EQ(dc.CountOf(CRecordingDC::Op::rectangle), 0);
  ASSERT_EQ(ranWith.size(), 1u);
  EXPECT_EQ(ranWith[0] & COmbrixView::kToolAnimation, 0u);
  EXPECT_EQ(doc.m_nDisplayOptions, options);
  EXPECT_FALSE(view.GetPrintToolpaths());
  // The mapping made for the page is dropped, so the next screen paint has to fit itself instead
  // of reusing the printer's scale.
  EXPECT_FALSE(view.GetDrawingLayer().IsMapped());

  // On the screen the flag does not run the program.
  CRecordingDC screen(400, 300);
  view.SetPrintToolpaths(true);
  Record(screen);
  EXPECT_EQ(ranWith.size(), 1u);
  EXPECT_EQ(CountColour(screen, kMoveColour), 0);

  // A picture for the metafile does, and shows the moves.
  CRecordingDC picture(400, 300);
  view.GetDrawingLayer().m_bMetafile = 1;
  Record(picture);
  // The mark belongs to the view's own layer and would otherwise make later screen paints count as
  // metafile pictures.
  view.GetDrawingLayer().m_bMetafile = 0;
  EXPECT_EQ(ranWith.size(), 2u);
  EXPECT_GT(CountColour(picture, kMoveColour), 0);
  EXPECT_FALSE(view.GetPrintToolpaths());
}

TEST_F(OmbrixViewTest, RepaintDropsTheToolpathAndTheRunHintDrawsItAgain) {
  AddBox("A", 0, 0, 30, 20);
  auto* op = new DrawingOp(nullptr);
  doc.m_ProgramList.AddTail(op);
  Open();
  Paint();
  // A deep copy is needed: the view goes on drawing into its backing image, and the reference
  // picture must not change with it.
  const QImage drawing = view.GetBackingImage().copy();

  // First and last step are the same, so the range holds exactly this one move.
  CHint hint(op, op);
  // The hint draws straight into the backing image. No Paint stands between it and the copy,
  // because a paint would wipe the path again.
  view.OnUpdate(nullptr, COmbrixView::kHintRunRange, &hint);
  const QImage withPath = view.GetBackingImage().copy();
  EXPECT_NE(withPath, drawing);
  QDir().mkpath(TESSALY_SCREENSHOTS);
  withPath.save(QString(TESSALY_SCREENSHOTS) + "/cam_view_toolpath.png");

  view.Invalidate(TRUE);
  Paint();
  // An ordinary paint rebuilds the drawing without running the program, so the picture equals the
  // one from before the hint.
  EXPECT_EQ(view.GetBackingImage(), drawing);

  // A range whose ends are not in the program runs the whole program.
  CHint stranger(&hint, &hint);
  view.OnUpdate(nullptr, COmbrixView::kHintRunRange, &stranger);
  // The fallback runs the whole program, here the single move, so the picture must match the one
  // from the exact range.
  EXPECT_EQ(view.GetBackingImage(), withPath);
}

TEST_F(OmbrixViewTest, UpdateHints) {
  AddBox("A", 0, 0, 30, 20);
  Open();
  Paint();
  // The two effects are independent: hint 10 forgets the window without causing a paint, while
  // hint 0 repaints and keeps the window.
  struct Case {
    LPARAM hint;
    bool repaints;
    bool forgetsWindow;
  };
  const Case cases[] = {{0, true, false},   {10, false, true},  {11, false, false}, {20, false, false},
                        {21, true, false},  {22, true, false},  {23, false, false}, {26, false, false},
                        {27, true, false},  {29, false, false}, {31, true, false},  {33, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    // Every case starts from a finished paint. This maps the layer again after hint 10 has dropped
    // the window, and clears any pending repaint that would be counted for the next hint.
    view.Invalidate(TRUE);
    Paint();
    ASSERT_TRUE(view.GetDrawingLayer().IsMapped());
    const int before = view.draws;
    CHint hint;
    view.OnUpdate(nullptr, c.hint, &hint);
    // Checked before Paint, since a paint would map the layer again and hide that the window was
    // forgotten.
    EXPECT_EQ(!view.GetDrawingLayer().IsMapped(), c.forgetsWindow);
    Paint();
    EXPECT_EQ(view.draws > before, c.repaints);
  }
}

TEST_F(OmbrixViewTest, ZoomAndPreviousWindow) {
  AddBox("A", 0, 0, 100, 60);
  Open();
  Paint();
  double fitted[4], w[4];
  Window(fitted);

  // In then out leaves 99 % of the window.
  view.ZoomIn();
  EXPECT_TRUE(view.IsUserZoomed());
  view.ZoomOut();
  Window(w);
  // The two zoom factors are not exact inverses; together they multiply to 0.99. A fitted width of
  // 120 would come back as 118.8.
  EXPECT_NEAR(w[2] - w[0], 0.99 * (fitted[2] - fitted[0]), 1e-9);

  // Two previous steps return to the first window.
  view.ZoomDrawing();
  EXPECT_FALSE(view.IsUserZoomed());
  double first[4], zoomed[4];
  Window(first);
  view.ZoomIn();
  Window(zoomed);
  // There is one stored window, and each call swaps it with the current one. The first call shows
  // the fitted window, the second shows the zoomed one again.
  view.ZoomPrevious();
  Window(w);
  EXPECT_NEAR(w[0], first[0], 1e-9);
  view.ZoomPrevious();
  Window(w);
  EXPECT_NEAR(w[0], zoomed[0], 1e-9);

  // After a fit of the drawing the previous window is the fitted one.
  view.ZoomDrawing();
  Window(first);
  view.ZoomPrevious();
  Window(w);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], first[i], 1e-9);

  // A pan leaves nothing to step back to and keeps the user's zoom state.
  view.ZoomDrawing();
  view.PanBy(SIZE{40, 0});
  EXPECT_FALSE(view.IsUserZoomed());
  double panned[4];
  Window(panned);
  // The array "first" still holds the fitted window, because ZoomDrawing has just restored it. A
  // positive x offset moves the left edge to larger x.
  EXPECT_GT(panned[0], first[0]);
  view.ZoomPrevious();
  Window(w);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], panned[i], 1e-9);

  // The animation scale holds the world length of a screen millimetre.
  // (The layer's units are tenths of a millimetre.)
  EXPECT_NEAR(g_AnimationFeedScale, 10.0 / view.GetDrawingLayer().GetLogicalScale(), 1e-12);
}

TEST_F(OmbrixViewTest, ZoomWindowOfNoSizeKeepsTheWindow) {
  AddBox("A", 0, 0, 100, 60);
  Open();
  Paint();
  view.StartZoomWindowTool();
  double before[4], w[4];
  Window(before);
  // Equal corners, as from a click without a drag, would ask for an endless scale. The window
  // stays as it is and no user zoom is noted, but the tool is still disarmed.
  view.ZoomToWindow(C3dPoint(10, 10, 0), C3dPoint(10, 10, 0));
  Window(w);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(w[i], before[i]);
  EXPECT_FALSE(view.IsToolArmed());
  EXPECT_FALSE(view.IsUserZoomed());

  // The picked rectangle is 20 by 10, while the view is 400 by 300, so the proportions differ. The
  // checks therefore ask that x from 10 to 30 is inside and the window is narrower than before,
  // not for an exact match.
  view.ZoomToWindow(C3dPoint(10, 10, 0), C3dPoint(30, 20, 0));
  Window(w);
  EXPECT_LE(w[0], 10 + 1e-9);
  EXPECT_GE(w[2], 30 - 1e-9);
  EXPECT_LT(w[2] - w[0], before[2] - before[0]);
  EXPECT_TRUE(view.IsUserZoomed());
}

TEST_F(OmbrixViewTest, ResizeDiscardsTheUserZoom) {
  AddBox("A", 0, 0, 100, 60);
  Open();
  Paint();
  view.ZoomIn();
  // The width goes from 400 to 300. The old mapping and the previous window are both dropped at
  // once, and a new mapping appears with the next paint, which fits the whole drawing.
  view.MoveWindow(0, 0, 300, 300);
  EXPECT_FALSE(view.IsPreviousValid());
  EXPECT_FALSE(view.GetDrawingLayer().IsMapped());
  Paint();
  EXPECT_TRUE(view.GetDrawingLayer().IsMapped());
  EXPECT_FALSE(view.IsUserZoomed());
}

TEST_F(OmbrixViewTest, ZoomToGeometryFitsTheNamedOneWithAMargin) {
  AddBox("A", 0, 0, 100, 60);
  AddBox("Dot", 200, 200, 200, 200);
  Open();
  Paint();
  view.ZoomIn();
  EXPECT_EQ(view.ZoomToGeometry("A"), 0);
  EXPECT_FALSE(view.IsUserZoomed());
  double x1, y1, z1, x2, y2, z2;
  view.GetDrawingLayer().GetWorldExtents(x1, y1, z1, x2, y2, z2);
  // The margin is 10 on each checked side, a tenth of the 100 long side. It applies to y as well:
  // the top goes from 60 to 70, where a tenth of the height would give 66.
  EXPECT_NEAR(x1, -10, 1e-9);
  EXPECT_NEAR(x2, 110, 1e-9);
  EXPECT_NEAR(y2, 70, 1e-9);
  // A point has no size: it gets 12 pixels each way before the margin.
  view.ZoomToGeometry("Dot");
  view.GetDrawingLayer().GetWorldExtents(x1, y1, z1, x2, y2, z2);
  EXPECT_GT(x2 - x1, 0.0);
  // Equal padding each way makes the extents square, and the check after this one shows that they
  // stay centred on the point at 200.
  EXPECT_NEAR(x2 - x1, y2 - y1, 1e-9);
  EXPECT_NEAR((x1 + x2) / 2, 200, 1e-9);
}

TEST_F(OmbrixViewTest, ViewPlanesAndRulers) {
  Open();
  // Drops whatever Open may have logged, so the list below holds the plane changes alone.
  frame.rulers.clear();
  view.SetViewPlane(4);
  view.SetViewPlane(4);  // the current plane changes nothing
  view.SetViewPlane(2);
  app.SetRulerVisible(0);
  view.SetViewPlane(1);
  // Plane 4 hides the rulers (0), its repeat logs nothing, and plane 2 shows them (1). Plane 1
  // would show them too, but the application setting has been switched off by then, so it logs 0.
  EXPECT_EQ(frame.rulers, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(view.GetDrawingLayer().GetViewPlane(), 1);
}

TEST_F(OmbrixViewTest, CommandStates) {
  struct Case {
    UINT id;
    int machine;
    bool geometry;
    bool running;
    bool enabled;
  };
  // Each row starts from a fresh document, and the rows are chosen in contrasting pairs. Zoom out,
  // for instance, is enabled with geometry, disabled without it, and disabled again while a
  // program runs, whereas dynamic zoom stays enabled during a run.
  const Case cases[] = {
      {COmbrixView::ID_ZOOM_OUT, 1, true, false, true},      {COmbrixView::ID_ZOOM_OUT, 1, false, false, false},
      {COmbrixView::ID_ZOOM_OUT, 1, true, true, false},      {COmbrixView::ID_ZOOM_DYNAMIC, 1, true, true, true},
      {COmbrixView::ID_VIEW_PLAN, 2, false, false, true},    {COmbrixView::ID_VIEW_FRONT, 2, false, false, false},
      {COmbrixView::ID_VIEW_ISO, 2, false, false, false},    {COmbrixView::ID_VIEW_END, 1, false, false, true},
      {COmbrixView::ID_VIEW_ISO, 1, false, true, false},     {COmbrixView::ID_VIEW_FOUR, 1, false, false, true},
      {COmbrixView::ID_VIEW_FOUR, 3, false, false, false},   {COmbrixView::ID_ZOOM_PREVIOUS, 1, true, false, false},
      {COmbrixView::ID_EDIT_CUT, 1, false, false, false},    {COmbrixView::ID_EDIT_CUT, 1, true, false, true},
      {COmbrixView::ID_EDIT_PASTE, 1, false, false, true},   {COmbrixView::ID_CYCLE_TIMES, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    COmbrixDoc other;
    other.SetMachineType(c.machine);
    if (c.geometry) {
      auto* g = new CGeometry;
      g->m_strName = "G";
      g->m_nType = CGeometry::kProfile;
      g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
      other.AddGeometry(g);
    }
    view.SetDocument(&other);
    g_Running = c.running ? 1 : 0;
    BOOL enabled = FALSE, checked = TRUE;
    ASSERT_TRUE(view.GetCommandState(c.id, enabled, checked));
    EXPECT_EQ(enabled != FALSE, c.enabled);
    g_Running = 0;
    // The view must go back to the fixture's document before "other" leaves scope, or it would
    // keep a pointer to a destroyed document.
    view.SetDocument(&doc);
  }
  BOOL enabled, checked;
  // An id the view does not handle returns false. The two outputs have no value yet at this point
  // and must not be read.
  EXPECT_FALSE(view.GetCommandState(1, enabled, checked));

  // The zoom button disarms any tool, then arms the last chosen one.
  AddBox("A", 0, 0, 10, 10);
  view.RunCommand(COmbrixView::ID_PAN);
  view.GetCommandState(COmbrixView::ID_PAN, enabled, checked);
  EXPECT_TRUE(checked);
  view.RunCommand(COmbrixView::ID_ZOOM_TOOL);
  EXPECT_FALSE(view.IsToolArmed());
  // Panning does not count as the remembered choice. Pan was the tool just disarmed, yet the
  // button arms the zoom window; after dynamic zoom has been chosen it arms that one instead.
  view.RunCommand(COmbrixView::ID_ZOOM_TOOL);
  EXPECT_EQ(view.GetMouseTool(), COmbrixView::kToolZoomWindow);
  view.RunCommand(COmbrixView::ID_ZOOM_DYNAMIC);
  view.RunCommand(COmbrixView::ID_ZOOM_TOOL);
  view.RunCommand(COmbrixView::ID_ZOOM_TOOL);
  EXPECT_EQ(view.GetMouseTool(), COmbrixView::kToolDynamicZoom);
  view.GetCommandState(COmbrixView::ID_ZOOM_DYNAMIC, enabled, checked);
  EXPECT_TRUE(checked);
  view.GetCommandState(COmbrixView::ID_ZOOM_OUT, enabled, checked);
  EXPECT_FALSE(enabled);  // not while a mouse tool is armed
}

// Answers the display options dialog with a change of its fields.
struct OptionsHost : CAnsweringEditHost<CDisplayDlgFields> {
  int seenNames = -1;
  DWORD seenFlags = 0;
  int seenMilling = -1;
  OptionsHost() {
    // The callback captures this object's address, so the host must stay where it was created and
    // not be copied. Each dialog overwrites the seen values, so at the end they describe the last
    // one.
    seen = [this](const CDisplayDlgFields& f) {
      seenNames = f.bNames;
      seenFlags = f.dwFlags;
      seenMilling = f.bMilling;
    };
  }
};

TEST_F(OmbrixViewTest, DisplayOptionsDialogRepaintsOnlyForDrawingChanges) {
  OptionsHost host;
  CScopedNcEditHost scoped(host);
  AddBox("A", 0, 0, 10, 10);
  Open();
  doc.SetDisplayOptions(0x1 | 0x200 | 0x20 | 0x400);
  Paint();

  struct Case {
    std::function<void(CDisplayDlgFields&)> change;
    UINT options;
    bool repaints;
    int plane;
  };
  // The cases build on each other, as the document keeps its options between them: 0x621 after the
  // cancel, then 0x681, 0x481 and 0x489. The last case changes the plane and leaves 0x489.
  // Reordering the rows changes the expected values.
  const Case cases[] = {
      {nullptr, 0x1 | 0x200 | 0x20 | 0x400, false, 1},  // cancelled
      {[](CDisplayDlgFields& f) { f.dwFlags = (f.dwFlags & ~0x20u) | 0x80; }, 0x1 | 0x200 | 0x80 | 0x400, false, 1},
      {[](CDisplayDlgFields& f) { f.bIdentify = 0; }, 0x1 | 0x80 | 0x400, false, 1},
      {[](CDisplayDlgFields& f) { f.bNames = 1; }, 0x1 | 0x8 | 0x80 | 0x400, true, 1},
      {[](CDisplayDlgFields& f) { f.nView = 3; }, 0x1 | 0x8 | 0x80 | 0x400, true, 3},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    host.answer = cases[i].change;
    const int before = view.draws;
    view.RunCommand(COmbrixView::ID_DISPLAY_OPTIONS);
    Paint();
    EXPECT_EQ(doc.m_nDisplayOptions & 0xFFF, cases[i].options);  // the document keeps its machine bit
    EXPECT_EQ(view.draws > before, cases[i].repaints);
    EXPECT_EQ(view.GetViewPlane(), cases[i].plane);
  }
  // The dialog saw the boxes and the remaining bits apart.
  EXPECT_EQ(host.seenNames, 1);
  // The last dialog opened on 0x489. Bit 0x8 is shown by the names box and 0x1 is also kept out of
  // the flags, which leaves 0x480.
  EXPECT_EQ(host.seenFlags & 0xFFF, 0x80u | 0x400u);
  EXPECT_EQ(host.seenMilling, 1);
}

TEST_F(OmbrixViewTest, ActivationMakesTheDocumentCurrent) {
  SetExpressionDocument(nullptr);
  shell.m_calls.clear();
  view.OnActivateView(TRUE);
  EXPECT_EQ(GetExpressionDocument(), &doc);
  // The document is already current on this second activation, so the attribute panel is not
  // filled again.
  view.OnActivateView(TRUE);
  EXPECT_EQ(std::count(shell.m_calls.begin(), shell.m_calls.end(), CString("RefillAttributePanel")), 1);
  // The expression document is global and would otherwise still point to this fixture's document
  // after it has been destroyed.
  SetExpressionDocument(nullptr);
}

TEST_F(OmbrixViewTest, ViewTipNamesThePlaneAndMachine) {
  struct Case {
    int machine;
    int plane;
    const char* first;
  };
  // On plane 1 the title depends on the machine type: X-Y for type 1 and Z-X for type 2.
  const Case cases[] = {{1, 1, "Plan view  X-Y"},
                        {2, 1, "Normal view Z-X"},
                        {1, 2, "Rzut widoku Z-X"},
                        {1, 3, "Rzut widoku Z-Y"},
                        {1, 4, "Widok ISO-metryczny X-Y-Z"}};
  for (const Case& c : cases) {
    doc.SetMachineType(c.machine);
    view.SetViewPlane(c.plane);
    const CString tip = view.GetViewTipText();
    EXPECT_EQ(tip.Left(tip.Find('\n')), CString(c.first));
    EXPECT_NE(tip.Find("\n\nGłówny wyświetlacz graficzny"), -1);
  }
  // The setting governs ShowViewTip, which sends the text to the frame. GetViewTipText itself does
  // not depend on a frame call.
  app.SetShowTips(0);
  view.ShowViewTip();
  EXPECT_TRUE(frame.tips.empty());
  app.SetShowTips(1);
  view.ShowViewTip();
  EXPECT_EQ(frame.tips.size(), 1u);
}

TEST(OmbrixViewOptionsTest, ToolDrawingSwitchesAndRepaintRule) {
  using V = COmbrixView;
  struct Toggle {
    UINT (*fn)(UINT);
    UINT before;
    UINT after;
  };
  // Bits 0x20, 0x40 and 0x80 exclude each other. Switching one on clears the other two, switching
  // the active one off leaves none, and other bits are kept: the envelope turns 0x20 | 0x80 | 0x4
  // into 0x40 | 0x4.
  const Toggle toggles[] = {
      {V::ToggleToolAnimation, 0x20 | 0x1, 0x80 | 0x1}, {V::ToggleToolAnimation, 0x80, 0},
      {V::ToggleToolCentreLine, 0x40 | 0x80, 0x20},     {V::ToggleToolCentreLine, 0x20, 0},
      {V::ToggleToolEnvelope, 0x20 | 0x80 | 0x4, 0x44}, {V::ToggleToolEnvelope, 0x40, 0},
  };
  for (const Toggle& t : toggles) EXPECT_EQ(t.fn(t.before), t.after) << t.before;

  EXPECT_FALSE(V::OptionsNeedRepaint(0x1, 0x1 | 0x200 | 0x80, false));
  // Equal options still need a repaint when the third argument is true; a change of 0x200 or 0x80
  // alone does not.
  EXPECT_TRUE(V::OptionsNeedRepaint(0x200, 0x200, true));
  for (UINT bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x800u}) EXPECT_TRUE(V::OptionsNeedRepaint(0, bit, false)) << bit;
}

}  // namespace

// ---------------------------------------------------------------------------
// Highlights, the snap marker and the deferred error

TEST_F(OmbrixViewTest, HighlightsDrawInTheirColourAndTheXorOneUndoesItself) {
  CGeometry* box = AddBox("A", 0, 0, 40, 30);
  Open();
  Paint();
  const QImage painted = view.GetBackingImage().copy();
  // QRgb and COLORREF store red and blue at opposite ends, so each pixel is rebuilt with RGB
  // before it is compared.
  const auto count = [](const QImage& image, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        n += RGB(qRed(c), qGreen(c), qBlue(c)) == colour ? 1 : 0;
      }
    return n;
  };
  ASSERT_EQ(count(painted, RGB(0, 200, 0)), 0);

  view.DrawHighlight(*box, RGB(0, 200, 0), 0);
  EXPECT_GT(count(view.GetBackingImage(), RGB(0, 200, 0)), 100);  // the geometry's outline, in our colour
  // The marker is sized in world units, so 8 screen pixels are converted with the current scale.
  // That works after a paint has mapped the layer.
  doc.MakeSnapMarker(C3dPoint(40, 30, 0), view.GetDrawingLayer().PixelsToWorld(8));
  view.DrawSnapMarker(RGB(255, 0, 0), true);
  QDir().mkpath(TESSALY_SCREENSHOTS);
  view.GetBackingImage().save(QString(TESSALY_SCREENSHOTS) + "/cam_view_highlight.png");
  view.DrawSnapMarker(RGB(255, 0, 0), false);

  // On a fresh paint the exclusive-or highlight changes the screen, and
  // drawing it again leaves it as it was, direction arrows included.
  view.Invalidate(TRUE);
  Paint();
  const QImage before = view.GetBackingImage().copy();
  // Both calls need the same geometry, colour and flags, with no paint between them; otherwise the
  // second would not cancel the first pixel by pixel.
  view.DrawXorHighlight(*box, RGB(255, 0, 0), 0x200);
  EXPECT_NE(view.GetBackingImage(), before);
  view.DrawXorHighlight(*box, RGB(255, 0, 0), 0x200);
  EXPECT_EQ(view.GetBackingImage(), before);
}

TEST_F(OmbrixViewTest, SnapMarkerIsExclusiveOrAndAPaintForgetsIt) {
  AddBox("A", 0, 0, 40, 30);
  Open();
  Paint();
  const QImage before = view.GetBackingImage().copy();
  doc.MakeSnapMarker(C3dPoint(20, 15, 0), view.GetDrawingLayer().PixelsToWorld(8));
  EXPECT_EQ(doc.m_MarkerLines.GetCount(), 3);
  view.DrawSnapMarker(RGB(255, 0, 0), true);
  view.SetSnapMarkerShown(true);
  EXPECT_NE(view.GetBackingImage(), before);
  view.DrawSnapMarker(RGB(255, 0, 0), false);
  EXPECT_EQ(view.GetBackingImage(), before);

  doc.MakeSnapMarker(C3dPoint(5, 5, 0), 1.0);  // a new marker replaces the old
  EXPECT_EQ(doc.m_MarkerLines.GetCount(), 3);
  view.Invalidate(TRUE);
  Paint();
  // The paint rebuilt the image, so the marker's pixels are gone. If the view still held it as
  // shown, the next exclusive-or erase would draw a marker instead of removing one.
  EXPECT_FALSE(view.IsSnapMarkerShown());
  doc.ClearSnapMarker();
  EXPECT_TRUE(doc.m_MarkerLines.IsEmpty());
}

TEST_F(OmbrixViewTest, DeferredErrorIsShownOnceByThePaintWhichGoesOn) {
  Open();
  doc.m_nDeferredErrorId = 34753;
  doc.m_strDeferredError = "stary.cnc";
  CRecordingDC first(400, 300);
  Record(first);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{34753});
  EXPECT_GT(CountColour(first, kAxisColour), 0);  // the paint went on
  // The paint clears the id and the text after reporting them, which is why the second recording
  // adds no message.
  EXPECT_EQ(doc.m_nDeferredErrorId, 0u);
  EXPECT_TRUE(doc.m_strDeferredError.IsEmpty());

  CRecordingDC second(400, 300);
  Record(second);
  EXPECT_EQ(messageService.Calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// Cycle times, the four views, add-ins

struct CycleTimeHost : CNcEditHost {
  int runs = 0;
  UINT dialog = 0;
  const CEstimateList* estimates = nullptr;
  BOOL savingBackup = FALSE;
  COmbrixDoc* doc = nullptr;
  // Stands in for the dialog and answers OK at once. It keeps the address of the estimate list, so
  // the test can tell the document's own list from a copy, and samples the backup flag while the
  // dialog would be open.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    ++runs;
    dialog = fields.nDialogId;
    if (auto* f = dynamic_cast<CCycleTimeDlgFields*>(&fields)) estimates = f->pEstimates;
    savingBackup = doc ? doc->m_bSavingBackup : FALSE;
    return NC_DIALOG_OK;
  }
};

TEST_F(OmbrixViewTest, CycleTimesKeepABackupAndTheModifiedFlag) {
  CycleTimeHost host;
  host.doc = &doc;
  CScopedNcEditHost scoped(host);
  const CString path = folder.GetPath() + "/prog.cnc";
  doc.SetPathName(path.GetString(), FALSE);
  const CString backup = CFolder::MakeBackupFileName(path.GetString());
  // Both states are needed: a command that just cleared the flag would pass with FALSE, and one
  // that just set it would pass with TRUE.
  for (BOOL modified : {TRUE, FALSE}) {
    SCOPED_TRACE(modified);
    doc.SetModifiedFlag(modified);
    view.RunCommand(COmbrixView::ID_CYCLE_TIMES);
    EXPECT_EQ(doc.GetModifiedFlag(), modified);
    EXPECT_FALSE(doc.m_bSavingBackup);
  }
  EXPECT_EQ(host.runs, 2);
  EXPECT_EQ(host.dialog, 207u);
  EXPECT_EQ(host.estimates, &doc.m_EstimateList);
  EXPECT_TRUE(host.savingBackup);  // the table shows while the backup flag is up
  EXPECT_TRUE(QFileInfo::exists(QString::fromUtf8(backup.GetString())));
}

struct SplitFrame : IOmbrixViewFrame {
  bool split = false;
  // Each command is stored with the pane that was active when it arrived, so one comparison covers
  // the order, the pane and the command.
  std::vector<std::vector<int>> calls;  // {row, column, command}
  int row = -1, column = -1;
  std::vector<CString> addins{"Frezy", "Otwory"};
  std::vector<CString> ran;
  std::vector<UINT> relayed;
  bool IsSplit() const override { return split; }
  void SetSplit(bool s) override { split = s; }
  void SetActivePane(int r, int c) override { row = r, column = c; }
  void SendCommand(UINT id) override { calls.push_back({row, column, static_cast<int>(id)}); }
  bool GetAddinName(int index, CString& name) const override {
    if (index < 0 || index >= static_cast<int>(addins.size())) return false;
    name = addins[index];
    return true;
  }
  void RunAddin(const CString& name) override { ran.push_back(name); }
  void RelayToolTipEvent(UINT message, POINT) override { relayed.push_back(message); }
};

TEST_F(OmbrixViewTest, FourViewsSplitIntoTheFourPlanesAndBack) {
  SplitFrame split;
  view.SetFrame(&split);
  view.RunCommand(COmbrixView::ID_VIEW_FOUR);
  EXPECT_TRUE(split.split);
  const std::vector<std::vector<int>> four{{0, 0, 33222}, {1, 0, 33234}, {0, 1, 33235}, {1, 1, 33189}};
  EXPECT_EQ(split.calls, four);
  BOOL enabled = FALSE, checked = FALSE;
  view.GetCommandState(COmbrixView::ID_VIEW_FOUR, enabled, checked);
  EXPECT_TRUE(checked);

  split.calls.clear();
  view.RunCommand(COmbrixView::ID_VIEW_FOUR);
  EXPECT_FALSE(split.split);
  // Going back to one view sends a single command, the same one the first pane got on splitting.
  // It is recorded against row 1, column 1, the pane last made active.
  EXPECT_EQ(split.calls, (std::vector<std::vector<int>>{{1, 1, 33222}}));
  view.GetCommandState(COmbrixView::ID_VIEW_FOUR, enabled, checked);
  EXPECT_FALSE(checked);
  // The local frame ends with this test, while the fixture's teardown still uses the view, so the
  // view must not keep pointing to it.
  view.SetFrame(&frame);
}

TEST_F(OmbrixViewTest, AddinCommandsRunTheFramesListedAddins) {
  SplitFrame addins;
  view.SetFrame(&addins);
  // Ids map to list positions from 31745 on: 31745 is index 0, 31746 is index 1. Id 31747 is past
  // the two listed names and is disabled. Running an empty slot still returns true but starts
  // nothing; 31795 is outside the range and is refused.
  const struct {
    UINT id;
    BOOL enabled;
  } cases[] = {{31745, TRUE}, {31746, TRUE}, {31747, FALSE}, {31794, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    BOOL enabled = FALSE, checked = FALSE;
    ASSERT_TRUE(view.GetCommandState(c.id, enabled, checked));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_TRUE(view.RunCommand(c.id));
  }
  EXPECT_EQ(addins.ran, (std::vector<CString>{"Frezy", "Otwory"}));
  EXPECT_FALSE(view.RunCommand(31795));
  view.SetFrame(&frame);
}

// ---------------------------------------------------------------------------
// The window: before it is ready, the mouse capture and the cursors

TEST_F(OmbrixViewTest, BeforeTheInitialUpdateTheWindowShowsTheWorkspace) {
  ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr));
  view.Invalidate(TRUE);
  Paint();
  // The middle of the 200 by 150 window is sampled, and the mask removes the alpha byte. The fill
  // comes from the window itself, since OnDraw has not been called.
  EXPECT_EQ(view.GetBackingImage().pixel(100, 75) & 0xFFFFFF, 0xABABABu);
  EXPECT_EQ(view.draws, 0);
}

TEST_F(OmbrixViewTest, CursorsCarryTheirHotSpots) {
  const struct {
    UINT id;
    POINT hot;
  } cases[] = {{176, {16, 15}}, {177, {1, 1}},   {178, {16, 15}}, {179, {16, 16}},
               {180, {16, 16}}, {181, {15, 18}}, {182, {10, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    HCURSOR cursor = COmbrixView::GetCursor(c.id);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor, COmbrixView::GetCursor(c.id));  // loaded once
    EXPECT_EQ(GetCursorHotSpot(cursor).x, c.hot.x);
    EXPECT_EQ(GetCursorHotSpot(cursor).y, c.hot.y);
    EXPECT_EQ(GetCursorSize(cursor).cx, 32);
    EXPECT_EQ(GetCursorSize(cursor).cy, 32);
  }
  EXPECT_EQ(COmbrixView::GetCursor(183), nullptr);
}

TEST_F(OmbrixViewTest, LeftButtonTakesTheMouseWithTheToolsCursor) {
  SplitFrame relay;
  view.SetFrame(&relay);
  Open();
  const struct {
    std::function<void()> arm;
    UINT cursor;
  } cases[] = {
      {[] {}, 177},
      {[this] { view.StartZoomWindowTool(); }, 177},
      {[this] { view.StartDynamicZoomTool(); }, 182},
      {[this] { view.StartPanTool(); }, 176},
  };
  for (const auto& c : cases) {
    c.arm();
    EXPECT_EQ(view.GetToolCursorId(), c.cursor);
    // The message packs x into the low word and y into the high word. Capture is taken on the
    // press and must be released on the matching button-up, or the view would go on receiving the
    // mouse.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40));
    EXPECT_EQ(CWnd::GetCapture(), &view);
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 45));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
  // Four cases with a press and a release each make eight messages.
  EXPECT_EQ(relay.relayed.size(), 8u);  // the tips saw every button message first

  // While a program runs the mouse is left alone.
  g_Running = 1;
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  g_Running = 0;
  view.SetFrame(&frame);
}
// A paint into a picture without a window (an export, a printed page)
// fits the drawing to the picture; it used to keep the default mapping the
// view plane left, which showed nothing of the drawing.
TEST_F(OmbrixViewTest, PaintIntoAPictureFitsTheDrawing) {
  AddBox("A", 0, 0, 40, 30);
  // No window is created here, so there is no client area to fit to, and the size has to come from
  // the 400 by 300 picture.
  view.OnInitialUpdate();
  CQtImageDC dc(400, 300);
  dc.SetMapMode(2);
  view.OnDraw(&dc);
  double w[4];
  Window(w);
  EXPECT_LE(w[0], 0.0);
  EXPECT_LE(w[1], 0.0);
  EXPECT_GE(w[2], 40.0);
  EXPECT_GE(w[3], 30.0);
  // The box's corners are on the picture.
  int black = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) black += dc.GetPixel(x, y) == 0 ? 1 : 0;
  // The limit is 700 pixels, the outline of a box 200 by 150, half the picture each way. A drawing
  // left at a tiny scale or off the picture stays below it.
  EXPECT_GT(black, 2 * (200 + 150));
}

// ---------------------------------------------------------------------------
// Pictures of the drawing

// The records of a metafile's bytes as (type, offset) pairs.
std::vector<std::pair<DWORD, size_t>> MetafileRecords(const std::vector<BYTE>& bytes) {
  std::vector<std::pair<DWORD, size_t>> out;
  // Every record begins with a four-byte type and a four-byte size that counts the whole record,
  // so a 108-byte header puts the next record at 108. The loop stops when fewer than 8 bytes are
  // left.
  for (size_t at = 0; at + 8 <= bytes.size();) {
    DWORD type = 0, size = 0;
    std::memcpy(&type, &bytes[at], 4);
    std::memcpy(&size, &bytes[at + 4], 4);
    // A size below 8 cannot hold its own two fields, and a size of zero would keep the loop on the
    // same spot for ever.
    if (size < 8) break;
    out.emplace_back(type, at);
    at += size;
  }
  return out;
}
// Copies the bytes because offsets need not be aligned for an int. The caller must make sure that
// four bytes exist at that offset.
int MetafileInt(const std::vector<BYTE>& bytes, size_t at) {
  int v = 0;
  std::memcpy(&v, &bytes[at], 4);
  return v;
}

TEST_F(OmbrixViewTest, MetafileHoldsTheDrawingInHimetricAndTheViewKeepsItsLayer) {
  AddBox("A", 0, 0, 40, 30);
  Open(400, 300);
  C3dView* own = &view.GetDrawingLayer();
  const int drawsBefore = view.draws;
  const std::vector<BYTE> bytes = view.RenderEnhMetafile("Bez tytu\xC5\x82u");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(view.draws, drawsBefore + 1);
  // Rendering draws through a layer for the picture, and the view must hold its own layer again
  // afterwards, at the same address and without the metafile mark.
  EXPECT_EQ(&view.GetDrawingLayer(), own);
  EXPECT_EQ(own->m_bMetafile, 0);

  // The header: the client area's frame and the description.
  EXPECT_EQ(MetafileInt(bytes, 0), 1);
  RECT frame{0, 0, 400, 300};
  // The reference context works at 96 dots per inch, where 400 pixels are 400 * 2540 / 96, about
  // 10583 hundredths of a millimetre.
  CRecordingDC reference(400, 300, 96);
  RectToHimetric(reference, frame);
  EXPECT_EQ(MetafileInt(bytes, 32), frame.right);
  EXPECT_EQ(MetafileInt(bytes, 36), frame.bottom);
  EXPECT_EQ(MetafileInt(bytes, 48), static_cast<int>(bytes.size()));
  const int chars = MetafileInt(bytes, 60), offset = MetafileInt(bytes, 64);
  std::u16string description;
  for (int i = 0; i < chars; ++i) description += static_cast<char16_t>(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8);
  // The length is given because the text contains zero characters: 10 for the program name, 1
  // separator, 10 for the title and 2 at the end make 23.
  EXPECT_EQ(description, std::u16string(u"Velder.exe\0Bez tytu\u0142u\0\0", 23));

  // The records: the metric mapping first, the box's four sides among the
  // lines, the end last; everything inside the frame.
  const auto records = MetafileRecords(bytes);
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records.back().first, static_cast<DWORD>(EMR_EOF));
  const auto mapMode = std::find_if(records.begin(), records.end(), [](auto& r) { return r.first == EMR_SETMAPMODE; });
  ASSERT_NE(mapMode, records.end());
  EXPECT_EQ(MetafileInt(bytes, mapMode->second + 8), MM_HIMETRIC);
  const auto firstLine = std::find_if(records.begin(), records.end(), [](auto& r) { return r.first == EMR_LINETO; });
  // Lines recorded before the mapping mode would be played back in other units, so the mode has to
  // come first.
  EXPECT_LT(mapMode, firstLine);
  const int lines = static_cast<int>(
      std::count_if(records.begin(), records.end(), [](auto& r) { return r.first == EMR_LINETO; }));
  EXPECT_GE(lines, 4 + 2);  // the box and the axes
  for (const auto& [type, at] : records) {
    if (type != EMR_LINETO && type != EMR_MOVETOEX) continue;
    EXPECT_GE(MetafileInt(bytes, at + 8), -frame.right) << type;
    EXPECT_LE(MetafileInt(bytes, at + 8), 2 * frame.right) << type;
    EXPECT_LE(MetafileInt(bytes, at + 12), frame.bottom) << type;  // y grows upwards
  }

  // The paint of the window is as it was.
  CRecordingDC after(400, 300);
  Record(after);
  EXPECT_GT(after.CountOf(CRecordingDC::Op::line), 0);
}

TEST_F(OmbrixViewTest, MetafileExportWritesTheFileOrSaysWhyNot) {
  AddBox("A", 0, 0, 40, 30);
  Open(200, 150);
  const CString path = folder.Child("widok.emf");
  ASSERT_TRUE(doc.ExportProgram(nullptr, path.GetString(), "emf"));
  std::ifstream in(path.GetString(), std::ios::binary);
  // The extra brackets around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 108u);
  EXPECT_EQ(MetafileInt(bytes, 40), 0x464D4520);
  EXPECT_TRUE(messageService.Calls().empty());

  // The folder "missing" does not exist, so the file cannot be created. The message has to contain
  // the path that failed.
  const CString bad = folder.Child("missing/widok.emf");
  EXPECT_FALSE(view.SaveMetafile("t", bad.GetString()));
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33661});
  EXPECT_GE(messageService.Calls()[0].text.Find(bad.GetString()), 0);
}

TEST_F(OmbrixViewTest, CopyPutsTheDrawingOnTheClipboardWhenThereIsSomethingToCopy) {
  // Puts the clipboard's data into the fixture's temporary folder, apart from other users of it.
  // The setting is undone at the end, before that folder goes away.
  CClipboard::SetFolder(folder.GetPath());
  Open(200, 150);
  BOOL enabled = TRUE, checked = FALSE;
  view.GetCommandState(COmbrixView::ID_EDIT_COPY, enabled, checked);
  EXPECT_FALSE(enabled);
  AddBox("A", 0, 0, 40, 30);
  view.GetCommandState(COmbrixView::ID_EDIT_COPY, enabled, checked);
  EXPECT_TRUE(enabled);
  ASSERT_TRUE(view.RunCommand(COmbrixView::ID_EDIT_COPY));
  {
    // The inner scope ends the clipboard object before its folder is reset.
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::string data;
    ASSERT_TRUE(clipboard.GetData(CF_ENHMETAFILE, data));
    ASSERT_GT(data.size(), 108u);
    EXPECT_EQ(data.substr(40, 4), " EMF");
  }
  CClipboard::SetFolder(nullptr);
}
