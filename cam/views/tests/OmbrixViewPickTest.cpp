// The graphics view's mouse and keys: what a click or a dragged window
// picks in each pick mode, the snap marker and the geometry under the
// mouse, the pick menu, the zoom, pan and speed keys, Escape during a run,
// and the digitise moves with their dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <functional>
#include <vector>

#include "CamViewsFixture.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "display/C3dView.h"
#include "forms/DigitiseForms.h"
#include "forms/JobForms.h"
#include "forms/SetupPages.h"
#include "gui/CommonControls.h"
#include "gui/Menu.h"
#include "gui/ScreenDC.h"
#include "model/MachineToolStatus.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "operations/Digitise.h"
#include "views/OmbrixView.h"

namespace {

// Stands in for the view's frame and keeps the text of each tip in the order shown. The list only
// grows, so a test proves that no tip came by finding its size unchanged.
struct FrameLog : IOmbrixViewFrame {
  std::vector<CString> tips;
  void ShowTip(const CString& text, POINT, UINT) override { tips.push_back(text); }
};

// Records what the view tells the machine status panel. The tests set updates back to 0 before the
// step they measure, since any earlier refresh would count too.
struct StatusLog : CMachineStatus {
  int updates = 0;
  std::vector<C3dPoint> positions;
  void UpdateState() override { ++updates; }
  void ShowFramePosition(double x, double y, double z) override { positions.emplace_back(x, y, z); }
};

// Answers the dialogs the view opens: the dialog ids seen, and a function
// that fills the fields and gives the result (cancel without one).
struct DialogScript : CNcEditHost {
  std::vector<UINT> seen;
  // May be replaced in the middle of a test. While it is empty, each dialog ends as if Cancel had
  // been pressed.
  std::function<int(CNcDialogFields&)> answer;
  // The id is noted before the answer is worked out, so cancelled dialogs appear in seen as well.
  // The fields come by reference: what answer writes into them is what the view reads back after
  // OK.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    seen.push_back(fields.nDialogId);
    return answer ? answer(fields) : NC_DIALOG_CANCEL;
  }
};

// Opens a real view on the fixture's document and drives it with window messages. SendMessage
// returns after the handler has run, so results can be checked at once; anything the view posts
// waits for Pump().
class OmbrixViewPickTest : public CamViewsTest {
 protected:
  OmbrixViewPickTest() : CamViewsTest("cam-view-pick"), status(statusLog), host(dialogs) {
    doc.SetMachineType(1);
    view.SetDocument(&doc);
    view.SetFrame(&frame);
    // These are globals that outlive a test. They are set both here and in the destructor because
    // some tests leave them changed: KeysAndCharacters ends with g_UserCancel at 1 and the speed
    // at -3.
    g_Running = g_UserCancel = 0;
    g_AnimationSpeed = 0;
  }
  ~OmbrixViewPickTest() override {
    g_Running = g_UserCancel = 0;
    g_AnimationSpeed = 0;
    // The document is taken away before the window goes, so the view no longer holds it while the
    // window is being destroyed. The window exists only once Open() has run, hence the IsWindow()
    // check.
    view.SetDocument(nullptr);
    if (view.IsWindow()) view.DestroyWindow();
  }

  // A 400 × 300 view fitted to the drawing.
  void Open() {
    ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr));
    view.OnInitialUpdate();
    Pump();
  }
  // Paints what is invalid, then delivers posted events. Needed after a click whose effect the
  // view posts to itself instead of carrying out in the handler.
  void Pump() {
    view.UpdateWindow();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // The fifth corner repeats the first, so the four spans close the outline. They run bottom,
  // right, top, left; the hover test counts on the second being the side at x1. The document takes
  // the new geometry, and the pointer returned is for looking at it, not for deleting.
  CGeometry* AddBox(const char* name, int kind, double x0, double y0, double x1, double y1) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = kind;
    const C3dPoint p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(p[i], p[i + 1]));
    doc.AddGeometry(g);
    return g;
  }
  // The client pixel of a world point, and the way back at z 0.
  POINT ToDevice(const C3dPoint& p) {
    // The layer converts through a device context, so it is lent a temporary one. Pixels are whole
    // numbers: a point that has gone through here comes back from ToWorld() only roughly, which is
    // why such checks allow 0.5 units.
    CClientDC dc(&view);
    dc.SetMapMode(2);
    C3dView& layer = view.GetDrawingLayer();
    CDC* old = layer.SetDC(&dc);
    int xy[2];
    layer.WorldToDevice(p, xy);
    // The old context must go back before dc leaves its scope, or the layer would keep a pointer
    // to a destroyed object.
    layer.SetDC(old);
    return POINT{xy[0], xy[1]};
  }
  // Uses the world window in force at the time of the call, so it must run while the view still
  // has the zoom and pan it had at the click. For the same pixel it can be compared tightly with
  // what the view stored.
  C3dPoint ToWorld(POINT p) {
    CClientDC dc(&view);
    dc.SetMapMode(2);
    C3dView& layer = view.GetDrawingLayer();
    CDC* old = layer.SetDC(&dc);
    C3dPoint w;
    layer.DeviceToWorld(p, 0.0, w);
    layer.SetDC(old);
    return w;
  }
  // The position travels packed in LPARAM in client pixels, as in real mouse messages.
  void Send(UINT message, WPARAM wParam, POINT p) { view.SendMessage(message, wParam, MAKELPARAM(p.x, p.y)); }
  // flags are the modifier keys held, such as MK_SHIFT, and go with both messages. MK_LBUTTON is
  // set for the press alone, because at the release the button is already up.
  void Click(POINT p, UINT flags = 0) {
    Send(WM_LBUTTONDOWN, flags | MK_LBUTTON, p);
    Send(WM_LBUTTONUP, flags, p);
  }
  // One move straight to the end point, then the release at the same pixel.
  void Drag(POINT from, POINT to) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON, to);
    Send(WM_LBUTTONUP, 0, to);
  }
  // Key and Char are separate messages, and neither produces the other here: cursor keys go
  // through WM_KEYDOWN, letters, signs and Escape through WM_CHAR. The 1 is the repeat count.
  void Key(UINT vk) { view.SendMessage(WM_KEYDOWN, vk, 1); }
  void Char(UINT ch) { view.SendMessage(WM_CHAR, ch, 1); }
  // Fills w with low x, low y, high x, high y, so w[2] - w[0] is the width. A greater width means
  // the drawing looks smaller.
  void Window(double w[4]) { view.GetDrawingLayer().GetWorldWindow(w[0], w[1], w[2], w[3]); }
  // A deep copy, so a picture kept from before a move cannot change when the view draws again.
  QImage Picture() { return view.GetBackingImage().copy(); }

  // The order of these members matters. The logs stand before the scoped objects built from them,
  // so they are constructed first and destroyed last; the view stands last and goes while its
  // frame still exists.
  StatusLog statusLog;
  CScopedMachineStatus status;
  DialogScript dialogs;
  CScopedNcEditHost host;
  FrameLog frame;
  COmbrixView view;
};

// ---------------------------------------------------------------------------
// Pick modes

TEST_F(OmbrixViewPickTest, PickModesGivePromptCursorAndClickResult) {
  CGeometry* contour = AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  AddBox("P1", CGeometry::kProfile, 60, 0, 100, 30);
  Open();
  // The middle of the contour's bottom side and of the profile's right side. The boxes lie 20
  // units apart, so neither click can be taken for the other geometry.
  const POINT onContour = ToDevice(C3dPoint(20, 0, 0));
  const POINT onProfile = ToDevice(C3dPoint(100, 15, 0));
  struct Case {
    int mode;
    const char* prompt;
    // Expected cursor ids for view 1, view 4, and view 1 with the last argument true. That
    // argument turns 180 into 178 in modes 2 and 16, but not in mode 1.
    UINT plan, iso, shifted;
    POINT click;
    const char* pickText;  // "point": the clicked point; null: left as it was
    UINT message;          // 33587: a digitise move without a digitise operation
  };
  // Modes 0 and 4096 have no prompt and no cursor, and a click in them changes nothing. In mode
  // 256 the click does hit the contour, yet the pick text stays as it was.
  const Case cases[] = {
      {0, "", 0, 0, 0, onContour, nullptr, 0},
      {1, "Indicate the next command", 180, 181, 180, onContour, nullptr, 33587},
      {2, "Set the origin point", 180, 181, 178, onContour, "point", 0},
      {16, "Select a point on a contour or profile", 180, 181, 178, onContour, "point", 0},
      {32, "Select a Contour", 178, 179, 178, onContour, "C1", 0},
      {128, "Select a Profile", 178, 179, 178, onProfile, "P1", 0},
      {256, "Select a Span on a Contour or Profile", 178, 179, 178, onContour, nullptr, 0},
      {4096, "", 0, 0, 0, onContour, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(view.GetPickPrompt(c.mode), CString(c.prompt));
    EXPECT_EQ(COmbrixView::GetPickCursorId(c.mode, 1, false), c.plan);
    EXPECT_EQ(COmbrixView::GetPickCursorId(c.mode, 4, false), c.iso);
    EXPECT_EQ(COmbrixView::GetPickCursorId(c.mode, 1, true), c.shifted);
    // A point snaps at the cursor (snap mode 0); the edit's field is in the
    // high word of the mode.
    doc.SetSelectMode((3 << 16) | c.mode, 0);
    // A marker text, set again for each row, so that a row without a pick can prove the text was
    // not touched.
    doc.m_strPickText = "before";
    doc.m_nSnapMode = SNAP_NONE;
    messageService.Clear();
    Click(c.click);
    // Taken from the pixel and not from the world point the pixel came from: the text holds six
    // decimals, and the rounding to a pixel would show in them.
    const C3dPoint p = ToWorld(c.click);
    const CString expected = !c.pickText                     ? CString("before")
                             : CString(c.pickText) == "point" ? CString::Formatted("X%f Y%f Z%f", p.x, p.y, p.z)
                                                              : CString(c.pickText);
    EXPECT_EQ(doc.m_strPickText, expected);
    // The whole list is compared, so a row without a message also fails if one appears unasked.
    EXPECT_EQ(messageService.Ids(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
  }
  // Set after the loop, because a snap geometry changes the prompt that the row for mode 16
  // expects.
  doc.m_pSnapGeometry = contour;
  EXPECT_EQ(view.GetPickPrompt(16), CString("Select a point on \"C1\""));
}

TEST_F(OmbrixViewPickTest, ADragIsAWindowOnlyWhenItSpansMoreThanTwoPixelsBothWays) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  // Well outside the box, which ends at (40, 30), so neither a click nor a window of 3 pixels can
  // find anything.
  const POINT empty = ToDevice(C3dPoint(60, 60, 0));
  struct Case {
    int dx, dy;
    UINT message;  // 33590 nothing at the point, 33591 nothing in the window
  };
  // The two message ids tell which path ran. At 3 by 2 the height is not over 2 pixels, so it
  // counts as a click; 3 by 3 is a window, and -3 by -3 shows that the direction of the drag does
  // not matter.
  for (const Case c : {Case{3, 2, 33590}, Case{2, 3, 33590}, Case{3, 3, 33591}, Case{-3, -3, 33591}}) {
    SCOPED_TRACE(c.dx * 10 + c.dy);
    doc.SetSelectMode(32, 0);
    messageService.Clear();
    Drag(empty, POINT{empty.x + c.dx, empty.y + c.dy});
    EXPECT_EQ(messageService.Ids(), std::vector<UINT>{c.message});
    EXPECT_EQ(view.GetRubberBandState(), 0);
  }
  // A window round the contour takes it.
  doc.SetSelectMode(32, 0);
  // The window stands 5 units clear of the contour on each side, more than the rounding to pixels
  // can eat up.
  Drag(ToDevice(C3dPoint(-5, -5, 0)), ToDevice(C3dPoint(45, 35, 0)));
  EXPECT_EQ(doc.m_strPickText, CString("C1"));
  // The pick state belongs to the class and not to one view. It keeps the corner where the drag
  // began: x only near -5 because of the pixel, z exactly 0.
  const C3dPoint& first = COmbrixView::GetPickState().first;
  EXPECT_NEAR(first.x, -5, 0.5);
  EXPECT_EQ(first.z, 0.0);
}

TEST_F(OmbrixViewPickTest, LatheMirrorAndRearTurret) {
  // The fixture starts with machine type 1; the mirrored search belongs to this one, so it is set
  // before the view opens.
  doc.SetMachineType(2);
  AddBox("P1", CGeometry::kProfile, 0, 10, 40, 20);
  Open();
  // A profile is found under the point mirrored about the axis.
  doc.SetSelectMode(128, 0);
  // Nothing is drawn at y -10. Mirrored, the point becomes (20, 10), which lies on the profile's
  // bottom side.
  Click(ToDevice(C3dPoint(20, -10, 0)));
  EXPECT_EQ(doc.m_strPickText, CString("P1"));
  // A point picked with the rear turret current is stored below the axis.
  const POINT at = ToDevice(C3dPoint(20, 15, 0));
  const C3dPoint clicked = ToWorld(at);
  for (int turret : {1, 2}) {
    SCOPED_TRACE(turret);
    doc.m_MachineTool.nTurret = turret;
    doc.SetSelectMode(16, 0);
    doc.m_nSnapMode = SNAP_NONE;
    Click(at);
    // The click is at about y 15: turret 1 stores about 15, turret 2 about -15. The text checked
    // next follows the stored point and not the clicked one.
    EXPECT_DOUBLE_EQ(doc.m_LastPick.y, turret == 2 ? -clicked.y : clicked.y);
    EXPECT_EQ(doc.m_strPickText,
              CString::Formatted("X%f Y%f Z%f", doc.m_LastPick.x, doc.m_LastPick.y, doc.m_LastPick.z));
  }
}

TEST_F(OmbrixViewPickTest, AFailedSnapStoresNothingButThePendingEditStillGoesOn) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  // Handed over to the document on the next line. It is the operation whose edit has to open again
  // after the pick.
  auto* pending = new CNC_Digitise("D", 5, 0, 2);
  doc.SetPendingOperation(pending, nullptr);
  doc.SetSelectMode(16, 0);
  doc.m_nSnapMode = SNAP_END_POINT;
  doc.m_dSnapDistance = 1.0;
  // Neither value can come from a click at (20, 15), so finding them afterwards shows that the
  // failed snap wrote nothing.
  doc.m_LastPick = C3dPoint(7, 7, 7);
  doc.m_strPickText = "old";
  dialogs.seen.clear();
  // The centre of the box is 25 units from each corner (20 across, 15 up), against a snap distance
  // of 1.
  Click(ToDevice(C3dPoint(20, 15, 0)));  // far from every end point
  EXPECT_EQ(doc.m_LastPick.x, 7.0);
  EXPECT_EQ(doc.m_strPickText, CString("old"));
  // 0x7805 is posted: the pending operation's edit runs again.
  EXPECT_TRUE(dialogs.seen.empty());
  // The message is still queued up to here, which the empty list above proves. No answer is set,
  // so the edit that opens is cancelled.
  Pump();
  EXPECT_EQ(dialogs.seen, std::vector<UINT>{CDigitiseFields::kDialogId});
}

TEST_F(OmbrixViewPickTest, OriginPickContinuesTheMachineSetUp) {
  Open();
  // The 4 in the high word is the edit's field and the 2 is the origin pick. Together they make
  // the click go on to the set-up dialog.
  doc.SetSelectMode((4 << 16) | 2, 0);
  doc.m_nSnapMode = SNAP_NONE;
  C3dPoint started;
  dialogs.answer = [&](CNcDialogFields& f) {
    // Other dialogs pass through the cast as null and are cancelled without touching started.
    if (auto* setup = dynamic_cast<CSetupSheetFields*>(&f)) started = setup->start;
    return NC_DIALOG_CANCEL;
  };
  const POINT at{200, 100};
  Click(at);
  Pump();
  // No geometry is drawn and snapping is off, so the pixel alone decides the point, and the
  // tolerance can be tight.
  const C3dPoint clicked = ToWorld(at);
  EXPECT_NEAR(started.x, clicked.x, 1e-9);
  EXPECT_NEAR(started.y, clicked.y, 1e-9);
}

// ---------------------------------------------------------------------------
// Live feedback

TEST_F(OmbrixViewPickTest, HoverTipsAndHighlightComeAndGoWithoutTrace) {
  CGeometry* box = AddBox("P1", CGeometry::kProfile, 0, 0, 40, 30);
  AddBox("C1", CGeometry::kContour, 60, 0, 100, 30);
  app.SetShowTips(0);  // the hover tip shows all the same
  doc.SetDisplayOptions(doc.m_nDisplayOptions | 0x4);
  Open();
  // Taken before the first mouse move. Comparing against it later shows that removing the
  // highlight restores each pixel.
  const QImage before = Picture();
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(40, 15, 0)));  // on the second span
  ASSERT_EQ(frame.tips.size(), 1u);
  EXPECT_EQ(frame.tips[0], CString("Profile : P1, point 2"));
  EXPECT_EQ(COmbrixView::GetPickState().pHover, box);
  EXPECT_NE(Picture(), before);
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(50, 50, 0)));
  EXPECT_EQ(COmbrixView::GetPickState().pHover, nullptr);
  EXPECT_EQ(Picture(), before);
  // A geometry without its check mark is not identified.
  box->m_nFlags &= ~CGeometry::kVisible;
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(40, 16, 0)));
  EXPECT_EQ(frame.tips.size(), 1u);
  // The hovered geometry may go from the document before the next move.
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(100, 15, 0)));
  ASSERT_EQ(frame.tips.size(), 2u);
  // The view has just made C1 its hovered geometry. The next move must clear the highlight without
  // relying on a geometry the document has given up.
  doc.RemoveGeometryByName("C1", CGeometry::kContour);
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(50, 50, 0)));
  EXPECT_EQ(COmbrixView::GetPickState().pHover, nullptr);
}

TEST_F(OmbrixViewPickTest, SnapTrackingShowsThePositionAndAnInvalidWorldOnlyOnce) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  doc.SetSelectMode(2, 0);
  doc.m_nSnapMode = SNAP_NONE;
  Send(WM_MOUSEMOVE, 0, ToDevice(C3dPoint(10, 10, 0)));
  ASSERT_EQ(statusLog.positions.size(), 1u);
  EXPECT_NEAR(statusLog.positions[0].x, 10, 0.5);
  EXPECT_TRUE(view.IsSnapMarkerShown());
  // 8 pixels worth more than 100 units: one box however often the mouse
  // moves, and again only after a sound scale in between.
  const auto huge = [&] { view.GetDrawingLayer().SetWorldWindow(-100000, -100000, 100000, 100000); };
  // 200000 units over 400 pixels are 500 units a pixel, so 8 pixels are worth 4000. The sound
  // window set further down gives about 0.15 units a pixel, or 1.2 for 8 pixels.
  huge();
  for (int x = 0; x < 5; ++x) Send(WM_MOUSEMOVE, 0, POINT{100 + x, 100});
  EXPECT_EQ(messageService.Calls().size(), 1u);
  view.GetDrawingLayer().SetWorldWindow(-10, -10, 50, 40);
  // This move is needed: the view learns of the sound scale when the mouse moves, and only then
  // may the box come a second time.
  Send(WM_MOUSEMOVE, 0, POINT{150, 100});
  huge();
  Send(WM_MOUSEMOVE, 0, POINT{151, 100});
  ASSERT_EQ(messageService.Calls().size(), 2u);
  EXPECT_EQ(messageService.Calls()[1].text, CString("The 3dView world is invalid"));
}

TEST_F(OmbrixViewPickTest, PickMenuShowsThePromptSnapModeAndPlaneAndRunsTheSnapCommands) {
  Open();
  doc.SetSelectMode(32, 0);
  doc.m_nSnapMode = SNAP_MID_POINT;
  struct Seen {
    CString current;
    UINT currentState = 0, midState = 0, planState = 0, frontState = 0;
  } seen;
  // The tracker below captures this by reference and reads it when a menu opens, so assigning to
  // it sets the command the next right click will choose.
  UINT choose = 33092;
  // Takes the place of the real popup, which would wait for a user. It notes the item states while
  // the menu is still up, before the command it returns has any effect.
  const PopupMenuTracker previous = SetPopupMenuTracker([&](const CMenu& menu, POINT) -> UINT {
    menu.GetMenuString(1, seen.current, MF_BYPOSITION);
    seen.currentState = menu.GetMenuState(COmbrixView::ID_PICK_CURRENT, MF_BYCOMMAND);
    seen.midState = menu.GetMenuState(33091, MF_BYCOMMAND);
    seen.planState = menu.GetMenuState(COmbrixView::ID_VIEW_PLAN, MF_BYCOMMAND);
    seen.frontState = menu.GetMenuState(COmbrixView::ID_VIEW_FRONT, MF_BYCOMMAND);
    return choose;
  });
  Send(WM_RBUTTONDOWN, MK_RBUTTON, POINT{50, 50});
  EXPECT_EQ(seen.current, CString("Select a Contour"));
  EXPECT_EQ(seen.currentState & (MF_GRAYED | MF_CHECKED), UINT{MF_GRAYED | MF_CHECKED});
  EXPECT_TRUE(seen.midState & MF_CHECKED);
  EXPECT_TRUE(seen.planState & MF_CHECKED);
  EXPECT_FALSE(seen.frontState & MF_CHECKED);
  EXPECT_EQ(doc.m_nSnapMode, SNAP_END_POINT);  // the chosen command came back
  // The distance snaps ask for the distance: Cancel changes nothing.
  choose = 33097;
  Send(WM_RBUTTONDOWN, MK_RBUTTON, POINT{50, 50});
  // One entry: the first command, 33092, opened no dialog. With no answer set, this one was
  // cancelled.
  EXPECT_EQ(dialogs.seen, std::vector<UINT>{CDistanceDlgFields::kDialogId});
  EXPECT_EQ(doc.m_nSnapMode, SNAP_END_POINT);
  dialogs.answer = [](CNcDialogFields& f) {
    // The cast is not checked at run time. It relies on the distance dialog being the one that
    // 33097 opens, as the ids seen above show.
    static_cast<CDistanceDlgFields&>(f).dDistance = 2.5;
    return NC_DIALOG_OK;
  };
  Send(WM_RBUTTONDOWN, MK_RBUTTON, POINT{50, 50});
  EXPECT_EQ(doc.m_nSnapMode, SNAP_FROM_START);
  EXPECT_EQ(doc.m_dSnapDistance, 2.5);
  // "Zamknij" drops the pending operation and the pick.
  doc.SetPendingOperation(new CNC_Digitise("D", 5, 0, 2), nullptr);
  choose = COmbrixView::ID_PICK_CLOSE;
  Send(WM_RBUTTONDOWN, MK_RBUTTON, POINT{50, 50});
  EXPECT_FALSE(doc.HasPendingOperation());
  EXPECT_EQ(doc.m_nPickMode, 0);
  // The tracker refers to local variables of this test, so it must be replaced before they go out
  // of scope.
  SetPopupMenuTracker(previous);
}

// ---------------------------------------------------------------------------
// Mouse tools, wheel and keys

TEST_F(OmbrixViewPickTest, WheelMiddleDragAndDynamicZoom) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  double w0[4], w[4];
  Window(w0);
  const double width = w0[2] - w0[0];
  // The wheel zooms about the centre and is no zoom of the user's.
  view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(120)), 0);
  Window(w);
  EXPECT_NEAR(w[2] - w[0], width * 1.10, 1e-9);
  view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  Window(w);
  // The two steps do not cancel out: 1.10 times 0.91 is 1.001, so one notch each way leaves the
  // window slightly wider.
  EXPECT_NEAR(w[2] - w[0], width * 1.10 * 0.91, 1e-9);
  EXPECT_FALSE(view.IsUserZoomed());
  // A middle drag pans whatever tool was armed and leaves none.
  view.StartDynamicZoomTool();
  Window(w0);
  Send(WM_MBUTTONDOWN, MK_MBUTTON, POINT{100, 100});
  Send(WM_MOUSEMOVE, MK_MBUTTON, POINT{110, 100});
  Send(WM_MBUTTONUP, 0, POINT{110, 100});
  Window(w);
  // The drawing follows the mouse 10 pixels to the right, so the window's low x falls while its
  // width stays.
  EXPECT_LT(w[0], w0[0]);
  EXPECT_NEAR(w[2] - w[0], w0[2] - w0[0], 1e-9);
  EXPECT_FALSE(view.IsToolArmed());
  // Dynamic zoom: 102 % strictly between 135° and 315°, else 98 %.
  struct Case {
    int dx, dy;
    double factor;
  };
  // Angles count with y upwards, while pixels count down: (-5, 0) is 180° and (0, 5) is 270°, both
  // inside the range. (-5, -5) is exactly 135° and (5, 5) exactly 315°, and the limits themselves
  // already give 98 %.
  for (const Case c : {Case{-5, 0, 1.02}, Case{0, 5, 1.02}, Case{5, 0, 0.98}, Case{0, -5, 0.98}, Case{-5, -5, 0.98},
                       Case{5, 5, 0.98}}) {
    SCOPED_TRACE(c.dx * 10 + c.dy);
    view.StartDynamicZoomTool();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{200, 150});
    // Sets the point from which the next move's direction is measured, so that it is exactly dx,
    // dy.
    view.SetLastMousePosition(POINT{200, 150});
    // Read after the press, so the ratio holds the effect of the move alone.
    Window(w0);
    Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{200 + c.dx, 150 + c.dy});
    Send(WM_LBUTTONUP, 0, POINT{200 + c.dx, 150 + c.dy});
    Window(w);
    EXPECT_NEAR((w[2] - w[0]) / (w0[2] - w0[0]), c.factor, 1e-9);
  }
}

TEST_F(OmbrixViewPickTest, KeysAndCharacters) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  double w0[4], w[4];
  const auto centre = [](const double v[4]) { return C3dPoint((v[0] + v[2]) / 2, (v[1] + v[3]) / 2, 0); };
  struct Case {
    UINT key;
    double widthFactor;
    int panX, panY;  // pixels the centre moves
  };
  // 400 × 300 pixels: the arrows move 26 and 20 pixels.
  for (const Case c : {Case{VK_PRIOR, 0.25, 0, 0}, Case{VK_NEXT, 1.0, 0, 0}, Case{VK_LEFT, 1.0, -26, 0},
                       Case{VK_RIGHT, 1.0, 26, 0}, Case{VK_UP, 1.0, 0, 20}, Case{VK_DOWN, 1.0, 0, -20}}) {
    SCOPED_TRACE(c.key);
    Window(w0);
    Key(c.key);
    Window(w);
    EXPECT_NEAR((w[2] - w[0]) / (w0[2] - w0[0]), c.widthFactor, 1e-9);
    // The same pan by the pixels the key should move.
    double expected[4];
    // Goes back to the window from before the key, pans it by the expected pixels and reads the
    // result. Then the key's own window is put back, so the next case starts from what the key
    // really left.
    view.GetDrawingLayer().SetWorldWindow(w0[0], w0[1], w0[2], w0[3]);
    view.PanBy(SIZE{c.panX, c.panY});
    Window(expected);
    view.GetDrawingLayer().SetWorldWindow(w[0], w[1], w[2], w[3]);
    EXPECT_NEAR(centre(w).x, c.panX || c.panY ? centre(expected).x : centre(w0).x, 1e-9);
    EXPECT_NEAR(centre(w).y, c.panX || c.panY ? centre(expected).y : centre(w0).y, 1e-9);
  }
  // Unlike the wheel, these keys count as a zoom by the user.
  EXPECT_TRUE(view.IsUserZoomed());

  // The replay speed stays within -3..3 and refreshes only on a change.
  struct Speed {
    int before;
    UINT ch;
    int after, updates;
  };
  // '=' works as '+' and '_' as '-'. The rows starting at 3 and -3 push against the limit: the
  // speed stays, and the panel is not refreshed.
  for (const Speed s : {Speed{0, '+', 1, 1}, Speed{2, '=', 3, 1}, Speed{3, '+', 3, 0}, Speed{0, '-', -1, 1},
                        Speed{-2, '_', -3, 1}, Speed{-3, '-', -3, 0}}) {
    SCOPED_TRACE(s.ch * 10 + s.before);
    g_AnimationSpeed = s.before;
    statusLog.updates = 0;
    Char(s.ch);
    EXPECT_EQ(g_AnimationSpeed, s.after);
    EXPECT_EQ(statusLog.updates, s.updates);
  }

  // Escape disarms the tool, and during a run stops it and refreshes the
  // panel; all else is ignored during a run.
  statusLog.updates = 0;
  view.StartPanTool();
  Char(VK_ESCAPE);
  EXPECT_FALSE(view.IsToolArmed());
  EXPECT_EQ(statusLog.updates, 0);
  // No run is really going on; the flag alone makes the view treat the keys as during one.
  g_Running = 1;
  Window(w0);
  Key(VK_PRIOR);
  Char('+');
  Window(w);
  // Compared exactly, since an ignored key must not touch the window at all.
  EXPECT_EQ(w[2] - w[0], w0[2] - w0[0]);
  // The -3 is left from the last speed case; had '+' been accepted, it would now be -2.
  EXPECT_EQ(g_AnimationSpeed, -3);
  view.StartPanTool();
  Char(VK_ESCAPE);
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(g_UserCancel, 1);
  EXPECT_FALSE(view.IsToolArmed());
  EXPECT_EQ(statusLog.updates, 1);
}

TEST_F(OmbrixViewPickTest, WidgetEventsReachTheHandlers) {
  AddBox("C1", CGeometry::kContour, 0, 0, 40, 30);
  Open();
  // Here the events go in through Qt, unlike the other tests, which send window messages. This
  // checks the step that turns widget events into those messages.
  QWidget* w = view.GetSafeHwnd();
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
  QCoreApplication::sendEvent(w, &plus);
  EXPECT_EQ(g_AnimationSpeed, 1);
  double w0[4], w1[4];
  Window(w0);
  QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &pageUp);
  Window(w1);
  EXPECT_NEAR((w1[2] - w1[0]) / (w0[2] - w0[0]), 0.25, 1e-9);
  // The empty point is the pixel delta and the next one the angle delta; -120 is one notch down
  // and gives the same 0.91 as the message does.
  QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &wheel);
  Window(w0);
  EXPECT_NEAR((w0[2] - w0[0]) / (w1[2] - w1[0]), 0.91, 1e-9);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::MiddleButton, Qt::MiddleButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  EXPECT_TRUE(view.IsToolArmed());
  EXPECT_EQ(view.GetMouseTool(), COmbrixView::kToolPan);
  // In a release the button that went up is named, but the state of the buttons no longer contains
  // it.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50), Qt::MiddleButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  EXPECT_FALSE(view.IsToolArmed());
}

// ---------------------------------------------------------------------------
// Digitising

class DigitiseTest : public OmbrixViewPickTest {
 protected:
  // Each test calls this itself because the mode differs. The document's list takes the operation;
  // the pointer kept here is for looking at its points.
  void Start(int mode) {
    Open();
    operation = new CNC_Digitise("D", 5, 0, 2);
    doc.m_ProgramList.AddTail(operation);
    doc.m_pDigitisePick = operation;
    view.SetDigitiseMode(mode);
    CMachineTool& m = doc.m_MachineTool;
    m.nTurret = 1;
    // The turret position and the planes are all different numbers, so a result tells which of
    // them it was taken from.
    m.ptTurret[CMachineTool::TurretIndex(1)] = C3dPoint(10, 20, 3);
    m.dblZsurf = 1.0;
    m.dblClearPlane = 50.0;
    m.dblCldist = 5.0;
  }
  // Needs at least one point in the operation, so the tests assert the count before calling it.
  C3dPoint LastPoint() { return operation->m_lstPoints.GetTail()->m_pt; }
  CNC_Digitise* operation = nullptr;
};

TEST_F(DigitiseTest, TheClickFlagsAreTheAxisCode) {
  Start(2);
  EXPECT_EQ(doc.m_nPickMode, 1);
  EXPECT_EQ(doc.m_nPromptId, 33880u);
  const POINT at{300, 100};
  struct Case {
    UINT flags;
    bool takesX, takesY;
  };
  for (const Case c : {Case{0, true, true}, Case{MK_SHIFT, false, true}}) {
    SCOPED_TRACE(c.flags);
    // Read before the click, because the move carries the tool along. In the second round it is
    // already where the first click took it.
    const C3dPoint tool = doc.m_MachineTool.GetPosition(1);
    const C3dPoint clicked = ToWorld(at);
    const int count = operation->GetPointCount();
    Click(at, c.flags);
    ASSERT_EQ(operation->GetPointCount(), count + 1);
    // With Shift the X stays at the tool and only Y follows the mouse; without it both follow.
    EXPECT_NEAR(LastPoint().x, c.takesX ? clicked.x : tool.x, 1e-6);
    EXPECT_NEAR(LastPoint().y, c.takesY ? clicked.y : tool.y, 1e-6);
    EXPECT_EQ(operation->m_lstPoints.GetTail()->m_nKind, CDigPoint::kMove);
    EXPECT_EQ(g_Running, 0);  // raised for the move, put back after
  }
  // Ctrl: the Z move's choices; Cancel appends nothing.
  struct ZCase {
    int result, choice;
    double z;
  };
  // Choice 1 goes to the clear plane at 50, choice 2 to the 5.0 of dblCldist without adding the
  // surface at 1.0, and choice 8 to the typed value.
  for (const ZCase c : {ZCase{NC_DIALOG_CANCEL, 0, 0}, ZCase{NC_DIALOG_OK, 1, 50.0}, ZCase{NC_DIALOG_OK, 2, 5.0},
                        ZCase{NC_DIALOG_OK, 8, -4.0}}) {
    SCOPED_TRACE(c.choice);
    dialogs.seen.clear();
    // c is captured by copy, since the function stays in dialogs after this round's c is gone.
    dialogs.answer = [c](CNcDialogFields& f) {
      auto& z = static_cast<CDigitiseZMoveFields&>(f);
      // Checked in each round: the dialog starts with 8 and the three-axis box set, whatever was
      // chosen the time before.
      EXPECT_EQ(z.mode, 8);
      EXPECT_EQ(z.threeAxis, 1);
      z.mode = c.choice;
      z.value = -4.0;
      z.threeAxis = 0;
      return c.result;
    };
    const C3dPoint tool = doc.m_MachineTool.GetPosition(1);
    const int count = operation->GetPointCount();
    Click(at, MK_CONTROL);
    EXPECT_EQ(dialogs.seen, std::vector<UINT>{IDD_DIGITISE_ZMOVE});
    if (c.result != NC_DIALOG_OK) {
      EXPECT_EQ(operation->GetPointCount(), count);
      continue;
    }
    ASSERT_EQ(operation->GetPointCount(), count + 1);
    EXPECT_EQ(LastPoint().z, c.z);
    EXPECT_NEAR(LastPoint().x, tool.x, 1e-6);  // the three-axis box was cleared
    EXPECT_NEAR(LastPoint().y, tool.y, 1e-6);
  }
  // The last row typed -4.0; the machine keeps the depth without the sign.
  EXPECT_EQ(doc.m_MachineTool.dblDepth, 4.0);
}

TEST_F(DigitiseTest, DrillingAsksTheDepthFirstAndCancelLeavesTheProgram) {
  Start(1);
  EXPECT_EQ(doc.m_nPromptId, 33881u);
  Click(POINT{300, 100});
  // No answer is set yet, so this dialog is cancelled, and the click must leave the operation
  // without a point.
  EXPECT_EQ(dialogs.seen, std::vector<UINT>{IDD_DIGITISE_DRILL});
  EXPECT_EQ(operation->GetPointCount(), 0);
  dialogs.answer = [](CNcDialogFields& f) {
    auto& drill = static_cast<CDigitiseDrillFields&>(f);
    EXPECT_EQ(drill.pecks, 2);
    EXPECT_EQ(drill.peckDrilling, 1);
    drill.depth = 6.0;
    drill.pecks = 3;
    return NC_DIALOG_OK;
  };
  Click(POINT{300, 100});
  ASSERT_EQ(operation->GetPointCount(), 1);
  const CDigPoint& point = *operation->m_lstPoints.GetTail();
  // The 3 pecks typed become the count, and the depth of 6.0 becomes z -6.0: it is taken from zero
  // and not from the surface at 1.0.
  EXPECT_EQ(point.m_nKind, CDigPoint::kDrill);
  EXPECT_EQ(point.m_nCount, 3);
  EXPECT_EQ(point.m_pt.z, -6.0);
  // Without a current operation nothing is appended and 33587 says why.
  doc.m_pDigitisePick = nullptr;
  Click(POINT{300, 100});
  EXPECT_EQ(messageService.Ids().back(), 33587u);
}

TEST_F(DigitiseTest, HotKeysEraseAndQuit) {
  Start(2);
  // A key carries no position of its own, so the mouse has to be moved first for 'x' to have a
  // target.
  Send(WM_MOUSEMOVE, 0, POINT{250, 120});
  Char('x');  // X move at the mouse
  ASSERT_EQ(operation->GetPointCount(), 1);
  // An X move leaves Y at the turret's 20.
  EXPECT_NEAR(LastPoint().y, 20, 1e-9);
  Char('E');
  EXPECT_EQ(operation->GetPointCount(), 0);
  Char('d');
  EXPECT_EQ(doc.m_nDigitiseState, 1);
  // Quit asks with No as the default; No keeps digitising.
  messageService.QueueAnswer(IDNO);
  // The answer has to be queued before the key, because the question is asked and answered while
  // the key is handled.
  Char('q');
  EXPECT_EQ(doc.m_nPickMode, 1);
  ASSERT_FALSE(messageService.Calls().empty());
  EXPECT_TRUE(messageService.Calls().back().style & MB_DEFBUTTON2);
  // Yes with the retract flag set and the setting on: up to the clear plane.
  messageService.QueueAnswer(IDYES);
  operation->m_bRetractAtEnd = 1;
  Char('Q');
  // The tool stood at z 3 before. The rise to 50, the value of dblClearPlane, comes from quitting.
  EXPECT_EQ(doc.m_MachineTool.GetPosition(1).z, 50.0);
  EXPECT_EQ(doc.m_nPickMode, 0);
  EXPECT_EQ(doc.m_pDigitisePick, nullptr);
  // The area-clear command is never enabled; the others only while digitising.
  for (UINT id : {COmbrixView::ID_DIGITISE_AREA_CLEAR, COmbrixView::ID_DIGITISE_XY}) {
    CCmdUI ui(id);
    // Asks for the command's state through the same route as a menu would, without running the
    // command.
    view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_FALSE(ui.m_bEnabled) << id;
  }
  // Quitting has cleared the current operation, and none is set again: the mode alone enables the
  // command.
  view.SetDigitiseMode(2);
  CCmdUI mill(COmbrixView::ID_DIGITISE_MILL), area(COmbrixView::ID_DIGITISE_AREA_CLEAR);
  view.OnCmdMsg(COmbrixView::ID_DIGITISE_MILL, CN_UPDATE_COMMAND_UI, &mill);
  view.OnCmdMsg(COmbrixView::ID_DIGITISE_AREA_CLEAR, CN_UPDATE_COMMAND_UI, &area);
  EXPECT_TRUE(mill.m_bEnabled);
  EXPECT_EQ(mill.m_nCheck, 1);
  EXPECT_FALSE(area.m_bEnabled);
}

}  // namespace
