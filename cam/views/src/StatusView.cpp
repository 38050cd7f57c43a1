/*
 * Shows the state of the machine during a run: position, tool, rates, cycle time, progress, and
 * picture buttons for go, speed and coolant. The run state lives in globals such as g_Running,
 * g_Paused and g_UserCancel; OnGo and OnSpeedSpin change them, and UpdateState turns them into
 * pictures. While the blink timer runs, it swaps the Go picture. One table gives the controls a
 * landscape and a portrait place in dialog units: the template is built from the first, and OnSize
 * picks between them and scales by the window's font. Field setters do nothing to the controls
 * until the window exists.
 */
#include "views/StatusView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include "camapp/OmbrixApp.h"
#include "core/StringTable.h"
#include "forms/NumberFields.h"
#include "gui/CommonControls.h"
#include "gui/Bitmap.h"
#include "model/RunFlags.h"
#include "views/MyToolTip.h"

IMPLEMENT_DYNCREATE(CStatusView, CFormView)

// Registers the compiled-in pictures (res/pictures.qrc).
int qInitResources_pictures();

namespace {

enum : UINT { ID_RUN_PROGRAM = 32888 };

// A control's place in dialog units in one layout.
struct Place {
  UINT id;
  RECT landscape;  // left, top, right, bottom from x, y, w, h
  RECT portrait;
};
// The table is written with sizes and stored with edges: Du(7, 4, 188, 52) becomes left 7, top 4,
// right 195, bottom 56.
constexpr RECT Du(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// The speed spin has no row here, because its place is derived from that of the speed button. A
// changed button place therefore moves the spin along.
constexpr Place kPlaces[] = {
    {CStatusView::IDC_POSITION_GROUP, Du(7, 4, 188, 52), Du(7, 7, 95, 83)},
    {CStatusView::IDC_LABEL_A, Du(10, 22, 23, 8), Du(10, 22, 23, 8)},
    {CStatusView::IDC_LABEL_B, Du(100, 22, 23, 8), Du(10, 40, 23, 8)},
    {CStatusView::IDC_LABEL_C, Du(10, 40, 23, 8), Du(10, 58, 23, 8)},
    {CStatusView::IDC_LABEL_D, Du(100, 40, 23, 8), Du(10, 76, 23, 8)},
    {CStatusView::IDC_VALUE_A, Du(38, 18, 60, 14), Du(38, 18, 60, 14)},
    {CStatusView::IDC_VALUE_B, Du(125, 18, 60, 14), Du(38, 36, 60, 14)},
    {CStatusView::IDC_VALUE_C, Du(38, 36, 60, 14), Du(38, 54, 60, 14)},
    {CStatusView::IDC_VALUE_D, Du(125, 36, 60, 14), Du(38, 72, 60, 14)},
    {CStatusView::IDC_GO, Du(490, 8, 27, 25), Du(7, 216, 27, 25)},
    {CStatusView::IDC_SPEED, Du(518, 8, 39, 25), Du(36, 216, 38, 25)},
    {CStatusView::IDC_COOLANT, Du(558, 8, 27, 25), Du(75, 216, 27, 25)},
    {CStatusView::IDC_PROGRESS, Du(490, 44, 95, 12), Du(7, 256, 94, 14)},
    {CStatusView::IDC_TOOL_GROUP, Du(199, 4, 95, 52), Du(7, 92, 95, 47)},
    {CStatusView::IDC_TOOL_TEXT, Du(206, 18, 84, 14), Du(14, 103, 84, 14)},
    {CStatusView::IDC_TOOL_NUMBER, Du(250, 36, 40, 14), Du(58, 121, 40, 14)},
    {CStatusView::IDC_IN_POSITION, Du(207, 40, 35, 8), Du(15, 124, 35, 8)},
    {CStatusView::IDC_RATES_GROUP, Du(297, 4, 188, 52), Du(7, 140, 95, 72)},
    {CStatusView::IDC_SPINDLE_LABEL, Du(299, 17, 24, 16), Du(9, 150, 24, 16)},
    {CStatusView::IDC_FEED_LABEL, Du(299, 35, 24, 16), Du(9, 168, 24, 16)},
    {CStatusView::IDC_CYCLE_LABEL, Du(391, 17, 24, 16), Du(9, 186, 24, 16)},
    {CStatusView::IDC_SPINDLE, Du(326, 18, 60, 14), Du(38, 153, 60, 14)},
    {CStatusView::IDC_FEED, Du(326, 36, 60, 14), Du(38, 171, 60, 14)},
    {CStatusView::IDC_CYCLE_TIME, Du(418, 18, 60, 14), Du(38, 189, 60, 14)},
    {CStatusView::IDC_PROGRESS_TEXT, Du(490, 34, 95, 8), Du(7, 244, 95, 8)},
};
const Place& PlaceOf(UINT id) {
  for (const Place& place : kPlaces)
    if (place.id == id) return place;
  // An id without a row gets the first one. This happens for the spin while the template is built,
  // and the caller then replaces the rectangle.
  return kPlaces[0];
}

// Both sizes leave a small margin around the furthest edges in the table: 585 by 56 lies within
// 590 by 60, and 102 by 270 within 109 by 278. A control placed further out needs a larger size
// here.
constexpr SIZE kLandscapeScroll{590, 60};
constexpr SIZE kPortraitScroll{109, 278};
// The spin's width beside the speed button, in dialog units.
constexpr int kSpinWidth = 9;
// The template's base units (8-point system font), used before the
// window's font is known.
constexpr int kTemplateBaseX = 6;
constexpr int kTemplateBaseY = 13;

// The edits Clear empties.
constexpr UINT kEdits[] = {CStatusView::IDC_VALUE_A, CStatusView::IDC_VALUE_B, CStatusView::IDC_VALUE_C,
                           CStatusView::IDC_VALUE_D, CStatusView::IDC_TOOL_TEXT, CStatusView::IDC_TOOL_NUMBER,
                           CStatusView::IDC_SPINDLE, CStatusView::IDC_FEED, CStatusView::IDC_CYCLE_TIME};

void RegisterStatusResources() {
  static const bool registered = [] {
    qInitResources_pictures();
    for (UINT id : {144u, 145u, 147u, 148u, 149u, 150u, 151u, 152u, 153u, 162u, 163u, 164u})
      RegisterBitmapResource(id, CString::Formatted(":/camviews/status%u.png", id).GetString());
    (void)AppStringTable().AddResource(
        "34623 \"Stan obrabiarki podczas przebiegu programu:\\npozycja, narzędzie, obroty, posuw\\n"
        "i czas cyklu. Przycisk Go uruchamia, zatrzymuje i wznawia przebieg.\"\n");
    return true;
  }();
  (void)registered;
}

RECT TemplateRect(const RECT& du) {
  // Four horizontal units make one base width and eight vertical units one base height. With 6 and
  // 13, a right edge of 195 becomes 292 and a bottom edge of 56 becomes 91; fractions are cut off.
  return RECT{du.left * kTemplateBaseX / 4, du.top * kTemplateBaseY / 8, du.right * kTemplateBaseX / 4,
              du.bottom * kTemplateBaseY / 8};
}

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

}  // namespace

void RegisterStatusViewTemplate() {
  static const bool registered = [] {
    struct Item {
      UINT id;
      DlgItemKind kind;
      const char* text;
      DWORD style;
    };
    constexpr DWORD kShown = WS_VISIBLE;
    constexpr DWORD kField = WS_VISIBLE | ES_READONLY;
    constexpr DWORD kPicture = WS_VISIBLE | WS_TABSTOP | BS_BITMAP;
    // Label D and value D lack WS_VISIBLE and so start hidden, unlike the rest.
    const Item items[] = {
        {CStatusView::IDC_POSITION_GROUP, DlgItemKind::Group, "Bieżąca pozycja narzędzia", kShown},
        {CStatusView::IDC_LABEL_A, DlgItemKind::Static, "X", kShown},
        {CStatusView::IDC_LABEL_B, DlgItemKind::Static, "Y", kShown},
        {CStatusView::IDC_LABEL_C, DlgItemKind::Static, "Z", kShown},
        {CStatusView::IDC_LABEL_D, DlgItemKind::Static, "X", 0},
        {CStatusView::IDC_VALUE_A, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_VALUE_B, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_VALUE_C, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_VALUE_D, DlgItemKind::Edit, "", ES_READONLY},
        {CStatusView::IDC_TOOL_GROUP, DlgItemKind::Group, "Aktualne narzędzie", kShown},
        {CStatusView::IDC_TOOL_TEXT, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_IN_POSITION, DlgItemKind::Static, "In position", kShown},
        {CStatusView::IDC_TOOL_NUMBER, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_RATES_GROUP, DlgItemKind::Group, "", kShown},
        {CStatusView::IDC_SPINDLE_LABEL, DlgItemKind::Static, "Obroty wrzeciona", kShown},
        {CStatusView::IDC_FEED_LABEL, DlgItemKind::Static, "Posuw", kShown},
        {CStatusView::IDC_CYCLE_LABEL, DlgItemKind::Static, "Cycle time", kShown},
        {CStatusView::IDC_SPINDLE, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_FEED, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_CYCLE_TIME, DlgItemKind::Edit, "", kField},
        {CStatusView::IDC_GO, DlgItemKind::Button, "Go", kPicture},
        {CStatusView::IDC_SPEED, DlgItemKind::Button, "Stop", kPicture},
        {CStatusView::IDC_SPEED_SPIN, DlgItemKind::Spin, "", kShown},
        {CStatusView::IDC_COOLANT, DlgItemKind::Button, "Speed", kPicture},
        {CStatusView::IDC_PROGRESS_TEXT, DlgItemKind::Static, "", kShown},
        {CStatusView::IDC_PROGRESS, DlgItemKind::Progress, "", kShown},
    };
    DlgTemplate t;
    t.id = CStatusView::IDD;
    t.cx = kLandscapeScroll.cx * kTemplateBaseX / 4;
    t.cy = kLandscapeScroll.cy * kTemplateBaseY / 8;
    for (const Item& item : items) {
      RECT rect = TemplateRect(PlaceOf(item.id).landscape);
      if (item.id == CStatusView::IDC_SPEED_SPIN) {
        const RECT speed = TemplateRect(PlaceOf(CStatusView::IDC_SPEED).landscape);
        // The spin is cut from the right end of the speed button. Its 9 units make 13 pixels, so
        // with the button's right edge at 835 it runs from 822 to 835.
        rect = RECT{speed.right - kSpinWidth * kTemplateBaseX / 4, speed.top, speed.right, speed.bottom};
      }
      t.items.push_back({item.kind, item.id, item.text, rect, item.style});
    }
    RegisterDialogTemplate(t);
    return true;
  }();
  (void)registered;
}

CStatusView::CStatusView() : CFormView(IDD) {
  RegisterStatusViewTemplate();
  RegisterStatusResources();
  MapCommand(IDC_GO, [this] { OnGo(); });
  // The speed and coolant buttons only show pictures.
  MapCommand(IDC_SPEED, [] {});
  MapCommand(IDC_COOLANT, [] {});
  MapMessage(WM_NOTIFY, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
    // Notifications from other controls, and other codes from the spin, go to the default
    // handling. The code can be read before the type is known, because NMUPDOWN begins with the
    // common header.
    if (wParam != IDC_SPEED_SPIN || !nm || nm->hdr.code != UDN_DELTAPOS) return Default();
    OnSpeedSpin(nm->iDelta);
    return 0;
  });
}

// A timer must not outlive the view whose OnTimer it calls.
CStatusView::~CStatusView() { StopBlink(); }

BOOL CStatusView::OnInitDialog() {
  CFormView::OnInitDialog();
  // Without tracking, Qt reports mouse moves only while a button is held, and the tip depends on
  // plain moves.
  if (QWidget* w = GetSafeHwnd()) w->setMouseTracking(true);
  RECT client;
  GetClientRect(&client);
  // The layout is run once by hand, so the controls get their places for the actual font and size
  // even if no size message follows.
  OnSize(0, client.Width(), client.Height());
  // The buttons show the run state's pictures from the start.
  UpdateState();
  return FALSE;
}

// ---------------------------------------------------------------------------
// Pictures and the run state

void CStatusView::ShowPicture(int& current, int wanted, int id) {
  // The number is stored even when there is no window, because OnGo and OnTimer choose their next
  // step by the picture last asked for.
  if (current != wanted) current = wanted;
  if (!IsWindow()) return;
  // A picture that cannot be loaded leaves the button without one.
  HBITMAP bitmap = LoadBitmapResource(static_cast<UINT>(wanted));
  SetItemImage(id, bitmap ? static_cast<UINT>(wanted) : 0);
  // The bitmap is loaded just to learn whether it exists. The button is given the resource id, so
  // the handle has no further use and is deleted here.
  if (bitmap) DeleteBitmap(bitmap);
  if (CWnd* button = GetDlgItem(id)) button->RedrawWindow();
}

void CStatusView::UpdateState() {
  const int counter = std::clamp(g_AnimationSpeed, -3, 3);
  // The seven speeds need seven picture ids in a row: -3 gives IDB_SPEED_SLOWEST, 0 gives that
  // plus 3, and 3 gives that plus 6. The clamp keeps a value outside the range from reaching some
  // other picture.
  ShowPicture(m_nSpeedPicture, IDB_SPEED_SLOWEST + counter + 3, IDC_SPEED);
  ShowPicture(m_nCoolantPicture, g_CoolantState ? IDB_COOLANT_ON : IDB_COOLANT_OFF, IDC_COOLANT);
  // Running is tested first, so the halted picture needs a run that has stopped with the cancel
  // flag set.
  ShowPicture(m_nGoPicture, g_Running ? IDB_GO_RUNNING : g_UserCancel ? IDB_GO_HALTED : IDB_GO_IDLE, IDC_GO);
  // Go stays disabled while the cancel flag is set, so a new run cannot be asked for until the
  // flag is cleared.
  if (IsWindow()) EnableItem(IDC_GO, g_UserCancel == 0);
}

void CStatusView::OnGo() {
  // The button means three things: it cancels a moving run, resumes a paused one, and starts the
  // program when nothing runs and no cancel is pending.
  if (g_Running && !g_Paused) {
    g_Running = 0;
    g_UserCancel = 1;
    UpdateState();
  } else if (g_Running) {
    g_Paused = 0;
    StopBlink();
    // The blink may have stopped on the halted picture, in which case the running one has to be
    // put back.
    if (m_nGoPicture == IDB_GO_HALTED) ShowPicture(m_nGoPicture, IDB_GO_RUNNING, IDC_GO);
  } else if (!g_UserCancel) {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_RUN_PROGRAM, 0);
  }
}

void CStatusView::OnSpeedSpin(int delta) {
  if (delta >= 0) {
    // A delta of zero or more slows down and a negative one speeds up. The tests come before the
    // step, so -2 can still go to -3 and 2 to 3, and the speed stays from there.
    if (g_AnimationSpeed >= -2) --g_AnimationSpeed;
  } else if (g_AnimationSpeed < 3) {
    ++g_AnimationSpeed;
  }
  UpdateState();
}

void CStatusView::StartBlink() {
  // A timer that is already running is kept, so repeated calls do not upset the rhythm of the
  // blink.
  if (m_nTimer) return;
  m_nTimer = SetTimer(ID_BLINK_TIMER, kBlinkInterval);
}

void CStatusView::StopBlink() {
  if (m_nTimer && IsWindow()) KillTimer(ID_BLINK_TIMER);
  // The number is cleared even when the window is gone, so a later StartBlink is not held back by
  // an old timer.
  m_nTimer = 0;
}

void CStatusView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != ID_BLINK_TIMER) return CFormView::OnTimer(nIDEvent);
  // The blink ends by itself on the first tick after the run has stopped.
  if (!g_Running) {
    StopBlink();
    return;
  }
  ShowPicture(m_nGoPicture, m_nGoPicture == IDB_GO_HALTED ? IDB_GO_RUNNING : IDB_GO_HALTED, IDC_GO);
}

// ---------------------------------------------------------------------------
// Fields

void CStatusView::SetField(int id, const CString& text) {
  if (!IsWindow()) return;
  SetItemText(id, text.GetString());
  ShowField(id);
}

void CStatusView::ShowField(int id) {
  CWnd* control = GetDlgItem(id);
  if (!control) return;
  // A long text shows its beginning.
  if (auto* edit = qobject_cast<QLineEdit*>(control->GetSafeHwnd())) edit->setCursorPosition(0);
  control->RedrawWindow();
}

// The new kind counts from the next SetPosition; values already in the fields stay as they are.
void CStatusView::SetMachineType(int kind) { m_nMachineKind = kind; }

void CStatusView::BeginProgress(int range, UINT nStringID) {
  // A string id of 0 stands for no text and is not looked up.
  BeginProgress(range, nStringID ? LoadResString(nStringID).GetString() : "");
}

void CStatusView::BeginProgress(int range, const char* text) {
  m_nProgressRange = range;
  m_nProgressPos = 0;
  SetField(IDC_PROGRESS_TEXT, text ? text : "");
  if (CWnd* control = IsWindow() ? GetDlgItem(IDC_PROGRESS) : nullptr)
    if (auto* bar = qobject_cast<QProgressBar*>(control->GetSafeHwnd())) {
      // A negative range is raised to 0. With both ends at 0, QProgressBar shows a busy indicator
      // in place of a share done.
      bar->setRange(0, std::max(0, range));
      bar->setValue(0);
      // repaint draws at once, whereas an ordinary update waits for the event loop, which may not
      // get a turn during long work.
      bar->repaint();
    }
}

void CStatusView::StepProgress() {
  if (CWnd* control = IsWindow() ? GetDlgItem(IDC_PROGRESS) : nullptr)
    if (auto* bar = qobject_cast<QProgressBar*>(control->GetSafeHwnd())) {
      ++m_nProgressPos;
      // The bar stops at its maximum while the counter goes on: with a range of 3, four steps show
      // 1, 2, 3 and 3, and m_nProgressPos ends at 4.
      bar->setValue(std::min(bar->value() + 1, bar->maximum()));
      bar->repaint();
    }
}

void CStatusView::Clear() {
  UpdateState();
  // The progress bar and its text are not in kEdits and keep what they show.
  for (UINT id : kEdits) SetField(static_cast<int>(id), CString());
}

void CStatusView::SetPosition(double a, double b, double c) {
  if (!IsWindow()) return;
  switch (m_nMachineKind) {
    case 2:
      // Kind 2 uses two of the three values, and the turret picks the fields. With turret 2, the
      // first value goes to value C as a length and the second to value D as a diameter; turrets 0
      // and 1 use A and B. Another turret number changes no text.
      if (m_nTurret == 0 || m_nTurret == 1) {
        SetLengthField(*this, IDC_VALUE_A, a);
        SetDiameterField(*this, IDC_VALUE_B, b);
      } else if (m_nTurret == 2) {
        SetLengthField(*this, IDC_VALUE_C, a);
        SetDiameterField(*this, IDC_VALUE_D, b);
      }
      break;
    case 3:
      // Kind 3 shows no position, so the fields are not even redrawn.
      return;
    default:
      SetLengthField(*this, IDC_VALUE_A, a);
      SetLengthField(*this, IDC_VALUE_B, b);
      SetLengthField(*this, IDC_VALUE_C, c);
      break;
  }
  for (int id : {IDC_VALUE_A, IDC_VALUE_B, IDC_VALUE_C, IDC_VALUE_D}) ShowField(id);
}

void CStatusView::SetCycleTime(const char* text) { SetField(IDC_CYCLE_TIME, text ? text : ""); }

void CStatusView::SetSpindleSpeed(double rpm) {
  if (!IsWindow()) return;
  SetSpindleField(*this, IDC_SPINDLE, rpm);
  ShowField(IDC_SPINDLE);
}

void CStatusView::SetFeed(double feed, BOOL perMinute) {
  if (!IsWindow()) return;
  // Both kinds of feed share one field, and the flag decides by which rule the number is written.
  if (perMinute) SetFeedPerMinField(*this, IDC_FEED, feed);
  else SetFeedPerRevField(*this, IDC_FEED, feed);
  ShowField(IDC_FEED);
}

void CStatusView::SetTool(const char* description, int number) {
  SetField(IDC_TOOL_TEXT, description ? description : "");
  SetField(IDC_TOOL_NUMBER, CString::Formatted(" %d", number));
}

// ---------------------------------------------------------------------------
// Layout and the tip

RECT CStatusView::MapDialogRect(const RECT& units) const {
  int baseX = kTemplateBaseX;
  int baseY = kTemplateBaseY;
  if (const QWidget* w = GetSafeHwnd()) {
    const QFontMetrics metrics(w->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // This is half the advance of 52 letters divided by 26, rounded to the nearest whole pixel: an
    // advance of 390 gives 15, then 16 / 2 = 8. The max keeps a strange font from shrinking the
    // layout to nothing.
    baseX = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    baseY = std::max(1, metrics.height());
  }
  return RECT{units.left * baseX / 4, units.top * baseY / 8, units.right * baseX / 4, units.bottom * baseY / 8};
}

void CStatusView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  if (!IsWindow()) return;
  // A square window counts as landscape.
  const bool landscape = cx >= cy;
  for (const Place& place : kPlaces)
    if (CWnd* control = GetDlgItem(static_cast<int>(place.id))) {
      const RECT r = MapDialogRect(landscape ? place.landscape : place.portrait);
      control->MoveWindow(r.left, r.top, r.Width(), r.Height());
      FitLabel(control);
    }
  const SIZE units = landscape ? kLandscapeScroll : kPortraitScroll;
  const RECT scroll = MapDialogRect(RECT{0, 0, units.cx, units.cy});
  // The scroll size depends on the layout and the font, not on the window. With base units of 6
  // and 13 the landscape layout needs 885 by 97 pixels.
  m_scrollSize = SIZE{scroll.Width(), scroll.Height()};
  // The spin is attached to the speed button again: it takes the
  // button's right end.
  CWnd* speed = GetDlgItem(IDC_SPEED);
  CWnd* spin = GetDlgItem(IDC_SPEED_SPIN);
  if (speed && spin) {
    const Place& place = PlaceOf(IDC_SPEED);
    const RECT r = MapDialogRect(landscape ? place.landscape : place.portrait);
    const int width = MapDialogRect(RECT{0, 0, kSpinWidth, 0}).Width();
    // The loop above has given the button its full width, so it is shortened here by the width of
    // the spin; otherwise the two would overlap.
    speed->MoveWindow(r.left, r.top, r.Width() - width, r.Height());
    spin->MoveWindow(r.right - width, r.top, width, r.Height());
  }
  OfferTip();
}

void CStatusView::FitLabel(CWnd* control) {
  // The labels were measured for a narrower font than most: one whose text
  // does not fit its place gets the condensed face, then a smaller size,
  // down to three quarters.
  auto* label = qobject_cast<QLabel*>(control->GetSafeHwnd());
  if (!label || label->text().isEmpty()) return;
  // Fitting starts from the view's font, not from the label's own, so a label made smaller in one
  // layout can grow again in the next.
  QFont font = GetSafeHwnd()->font();
  // A font set in pixels reports a point size of -1, and 9 points are then assumed.
  const qreal full = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
  const auto fits = [&] {
    // The height of 1000 is just room to wrap in; what counts is the rectangle the wrapped text
    // really takes. The font is captured by reference, so each call measures its latest state.
    const QRect need =
        QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
    return need.width() <= label->width() && need.height() <= label->height();
  };
  if (!fits()) font.setStretch(QFont::Condensed);
  // With 9 points the limit is 6.75, so the sizes tried go down by halves from 9 to 7. A text that
  // still does not fit keeps the last size.
  for (qreal size = full; size >= full * 0.75 && !fits(); size -= 0.5) font.setPointSizeF(size);
  label->setWordWrap(true);
  label->setFont(font);
}

void CStatusView::OnMouseMove(UINT nFlags, POINT point) {
  CFormView::OnMouseMove(nFlags, point);
  // The point is stored before the tip is offered, because the request points to this member.
  m_ptMouse = point;
  OfferTip();
}

void CStatusView::OfferTip() {
  COmbrixApp* app = App();
  CWnd* main = AfxGetMainWnd();
  if (!app || !main || app->GetShowTips() != 1) return;
  const CTipRequest request{&m_ptMouse, LoadResString(IDS_STATUS_TIP), 0};
  // The request is a local variable, so it has to be sent: the call returns after the receiver is
  // done with it, while a posted message would arrive with a dead pointer.
  main->SendMessage(WM_SHOW_TIP, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&request));
}
