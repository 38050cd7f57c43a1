/*
 * Shows local HTML pages in a text browser and turns their links into program commands. A clicked
 * link is made into an address and offered to OnBeforeNavigate2: command links go through
 * DispatchCommon to the main window, and other addresses reach Navigate, which opens existing
 * files only. The base pane holds this path, while the tab and the tool bar add their command
 * tables, their response to finished navigation and their handling of page messages. Mouse events
 * of the page area are watched by an event filter and used for tips.
 */
#include "views/HtmlViews.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QObject>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <strings.h>

#include "camapp/OmbrixApp.h"
#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/CommonControls.h"
#include "views/MyToolTip.h"

IMPLEMENT_DYNCREATE(CHtmlTabView, CCmdTarget)
IMPLEMENT_DYNCREATE(CHtmlToolBarView, CCmdTarget)

namespace {

// The named commands of the tab; the tool bar's table differs only in the
// thirteenth row's name.
constexpr std::array<CVisualCommand, 34> kTabCommands{{
    {"define_tool", 32980},        {"select_tool", 33000},      {"goto_position", 32990},
    {"arcto_position", 32988},     {"define_pattern", 32995},   {"canned_cycles", 32982},
    {"face_mill", 32985},          {"goround_contour", 32989},  {"area_clear", 32976},
    {"pocket_cycle", 32996},       {"merge_shapes", 32993},     {"z_profile", 33006},
    {"engrave", 32983},            {"digitise_position", 32981}, {"threadmill", 33005},
    {"chamfer", 32978},            {"slot", 33001},             {"define_turn_tool", 33141},
    {"define_turn_drill", 32980},  {"select_turn_tool", 33156}, {"turnto_position", 33147},
    {"arcto_position", 32988},     {"singlepoint_cycles", 33142}, {"profile_turn", 33153},
    {"turn_cycle", 33162},         {"face_cycle", 33144},       {"groove_cycle", 33148},
    {"trepan_cycle", 33161},       {"thread_cut", 33155},       {"part_off", 33151},
    {"import_geometry", 32902},    {"machine_setup", 32875},    {"post_process", 32885},
    {"simulate_machine", 32889},
}};
// Counted from zero, so 12 is the thirteenth row. Inserting a row above "engrave" in the tab's
// table means raising this number as well.
constexpr size_t kEngraveRow = 12;
// The table is derived at compile time, so a command added to the tab's table reaches the tool bar
// too, provided the array size is adapted.
constexpr std::array<CVisualCommand, 34> kToolBarCommands = [] {
  std::array<CVisualCommand, 34> table = kTabCommands;
  table[kEngraveRow].name = "engrave_text";
  return table;
}();

void RegisterHtmlStrings() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33500 \"The machine tool type is not known.\\nPlease select \\\"Setup/Machine Type\\\"\\nand specify the "
      "target machine tool type.\"\n"
      "33706 \"Cannot execute\\n\\\"%1\\\"\\nUnknown command\"\n"
      "33734 \"Zasób menu wizualnego nie jest dostępny. Brak pliku.\"\n"
      "33735 \"Brak strony indeksowej menu Wizualnego ...\\n%1\\nMenu wizualne nie jest dostępne w tej sesji.\"\n"
      "34622 \"Use the icons to ...\\ndefine tooling \\ncreate geometry \\nmachining commands.\"\n"));
  (void)registered;
}

// Gives null when there is no application object or it is of another class, so callers must test
// the result.
COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// Null and empty addresses count as missing, so callers need no test of their own.
bool FileExists(const char* address) { return address && *address && folders::PathKind(address) == 3; }

// The insert replaces %1 in the string with this id, and the same id goes into the message
// request.
void ShowFormatted(UINT id, const char* insert, UINT style) {
  CString text;
  AfxFormatString1(text, id, insert);
  ShowMessageBox(MessageBoxRequest{id, text, style, id, {}});
}

}  // namespace

// Watches the browser: clicked links and the page area's mouse.
class CHtmlPaneView::Filter : public QObject {
 public:
  explicit Filter(CHtmlPaneView& view) : m_view(view) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // Only mouse events get through, which is what allows the OnBrowserMouse methods to cast to
    // QMouseEvent without a further test of the type.
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        return m_view.OnBrowserMouse(event);
      default:
        return false;
    }
  }

 private:
  CHtmlPaneView& m_view;
};

CHtmlPaneView::CHtmlPaneView() { RegisterHtmlStrings(); }

CHtmlPaneView::~CHtmlPaneView() {
  // The filter refers back to this view, so it is detached before it is deleted. It was created
  // without a Qt parent, so nobody else deletes it.
  if (m_pBrowser && m_pFilter) m_pBrowser->viewport()->removeEventFilter(m_pFilter);
  delete m_pFilter;
}

int CHtmlPaneView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  QWidget* w = GetSafeHwnd();
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pBrowser = new QTextBrowser(w);
  // Links come to the view; the browser follows none by itself and never
  // reaches beyond local files.
  m_pBrowser->setOpenLinks(false);
  m_pBrowser->setOpenExternalLinks(false);
  layout->addWidget(m_pBrowser);
  m_pFilter = new Filter(*this);
  m_pBrowser->viewport()->setMouseTracking(true);
  // A text browser receives the page's mouse events in its viewport, so a filter on the browser
  // itself would miss them. Tracking is switched on above so that moves arrive without a button
  // pressed.
  m_pBrowser->viewport()->installEventFilter(m_pFilter);
  // The handler holds its own share of the flag, so it can read it without touching the view, and
  // does so before using any member.
  const std::shared_ptr<bool> alive = m_alive;
  QObject::connect(m_pBrowser, &QTextBrowser::anchorClicked, m_pBrowser, [this, alive](const QUrl& url) {
    if (!*alive) return;
    CString address;
    // A scheme of one letter is a drive, as in "C:/pages/a.htm", and is treated as a file path
    // below. Longer schemes other than "file" are passed on as they stand.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1 && url.scheme().compare("file", Qt::CaseInsensitive) != 0) {
      address = url.toString().toUtf8().constData();
    } else {
      const QUrl base = m_pBrowser->source();
      // A relative link counts from the page being shown: "tool.htm" on /menu/index.htm becomes
      // /menu/tool.htm. Before any page is loaded there is no base, and the link is taken as it
      // is.
      const QUrl target = base.isEmpty() ? url : base.resolved(url);
      address = (target.isLocalFile() ? target.toLocalFile() : target.toString()).toUtf8().constData();
    }
    // TRUE from OnBeforeNavigate2 means the link has been dealt with, so no page is loaded.
    if (!OnBeforeNavigate2(address.GetString())) Navigate(address.GetString());
  });
  return 0;
}

// Returns false in every case, so the browser still handles the event. Presses and releases are of
// no interest here.
bool CHtmlPaneView::OnBrowserMouse(QEvent* event) {
  if (event->type() != QEvent::MouseMove || !m_pBrowser) return false;
  // The event counts from the viewport's corner, while the tip needs a point in this view's
  // window.
  const QPoint at = m_pBrowser->viewport()->mapTo(GetSafeHwnd(), static_cast<QMouseEvent*>(event)->position().toPoint());
  m_ptMouse = POINT{at.x(), at.y()};
  OfferTip(m_ptMouse);
  return false;
}

void CHtmlPaneView::OfferTip(POINT point) {
  COmbrixApp* app = App();
  CWnd* main = AfxGetMainWnd();
  if (!app || !main || app->GetShowTips() != 1 || point.x < 0) return;
  // The request lies on the stack and points at m_ptMouse, so it must be sent and not posted.
  const CTipRequest request{&m_ptMouse, LoadResString(IDS_HTML_TIP), 0};
  main->SendMessage(WM_SHOW_TIP, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&request));
}

// A missing file is ignored without a message; callers that want to report it test beforehand.
void CHtmlPaneView::Navigate(const char* address) {
  if (!m_pBrowser || !FileExists(address)) return;
  const CString path = folders::ResolvePath(address);
  m_pBrowser->setSource(QUrl::fromLocalFile(QString::fromUtf8(path.GetString())));
  // Passes on the address as given, not the resolved path, so the tab later compares like with
  // like when it checks for the current page.
  OnNavigateComplete2(address);
}

bool CHtmlPaneView::HasPrefix(const char* text, const char* prefix) {
  return text && strncasecmp(text, prefix, strlen(prefix)) == 0;
}

BOOL CHtmlPaneView::OnBeforeNavigate2(const char* address) {
  if (HasPrefix(address, kCommandPrefix)) {
    // The handler gets the text behind the prefix. If it returns FALSE, the address is still
    // compared with the current page below.
    if (DispatchCommand(address + strlen(kCommandPrefix))) return TRUE;
  }
  // A link to the page already shown is treated as done and does not reload it.
  if (address && strcasecmp(address, m_strCurrent.GetString()) == 0) return TRUE;
  return FALSE;
}

// The whole name must match, ignoring case, and the first hit wins. Zero stands for not found, so
// no command in a table may have that number.
UINT CHtmlPaneView::FindCommand(const char* name) const {
  int count = 0;
  const CVisualCommand* table = GetCommandTable(count);
  for (int i = 0; i < count; ++i)
    if (strcasecmp(table[i].name, name) == 0) return table[i].command;
  return 0;
}

// TRUE means the text was consumed, even if the command was unknown or refused; the user has then
// seen a message, and the link must not be opened as a page. FALSE comes back only without a main
// window or text.
BOOL CHtmlPaneView::DispatchCommon(const char* text, bool withBrowserSteps) {
  CWnd* main = AfxGetMainWnd();
  if (!main || !text) return FALSE;
  const bool ready = main->SendMessage(WM_CAN_RUN_VISUAL_COMMAND) == 1;
  // A page of the visual interface, then a plug-in.
  const struct {
    const char* prefix;
    UINT message;
  } kForwarded[] = {{"Open:", WM_SHOW_HTML_PAGE}, {"Extern:", WM_INSERT_EXTERNAL_COMMAND}};
  // These prefixes are tried before the table. "Open:turn.htm" sends "turn.htm" to the main
  // window. With nothing behind the colon the text is consumed but no message is sent.
  for (const auto& f : kForwarded) {
    if (!HasPrefix(text, f.prefix)) continue;
    const char* rest = text + strlen(f.prefix);
    if (!ready) AfxMessageBox(IDS_NO_MACHINE_TYPE);
    else if (*rest) main->SendMessage(f.message, reinterpret_cast<WPARAM>(rest));
    return TRUE;
  }
  // The tool bar passes false, so there these words go on to the table and, not being in it, are
  // reported as unknown. They are matched as prefixes: "GoBack2" also steps back.
  if (withBrowserSteps) {
    if (HasPrefix(text, "Help")) {
      main->SendMessage(WM_COMMAND, ID_QUICK_HELP, 0);
      return TRUE;
    }
    if (HasPrefix(text, "GoBack")) {
      if (m_pBrowser) m_pBrowser->backward();
      return TRUE;
    }
    if (HasPrefix(text, "GoHome")) {
      if (m_pBrowser) m_pBrowser->home();
      return TRUE;
    }
    if (HasPrefix(text, "GoForward")) {
      if (m_pBrowser) m_pBrowser->forward();
      return TRUE;
    }
  }
  const UINT command = FindCommand(text);
  // Machine setup must work without a machine type, since the type is chosen there; importing
  // geometry is let through as well. All other commands wait until a type is known.
  if (command == 0) ShowFormatted(IDS_UNKNOWN_COMMAND, text, MB_OK);
  else if (!ready && command != ID_MACHINE_SETUP && command != ID_IMPORT_GEOMETRY) AfxMessageBox(IDS_NO_MACHINE_TYPE);
  else main->SendMessage(WM_COMMAND, command, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The tab

CString& CHtmlTabView::PendingAddress() {
  // One string serves all tab views: an address stored through one of them is what the next
  // message opens, whichever tab receives it.
  static CString pending;
  return pending;
}

CHtmlTabView::CHtmlTabView() {
  MapMessage(WM_VISUAL_PAGE, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    return OnVisualPage(reinterpret_cast<const char*>(wParam), static_cast<int>(lParam));
  });
}

int CHtmlTabView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CHtmlPaneView::OnCreate(lpCreateStruct) == -1) return -1;
  // Has to follow the base class's OnCreate, because Navigate does nothing until the browser
  // exists.
  OnInitialUpdate();
  return 0;
}

void CHtmlTabView::OnInitialUpdate() {
  if (COmbrixApp* app = App()) {
    const CString index =
        CString::Formatted("%s\\%s.%s", app->GetVisualInterfaceFolder().GetString(), "IndexMilling", "htm");
    // The index page is only checked here, and its absence reported. What gets loaded is the
    // address in m_strCurrent, below.
    if (!FileExists(index.GetString())) ShowFormatted(IDS_NO_INDEX_PAGE, index.GetString(), MB_OK);
  }
  Navigate(m_strCurrent.GetString());
}

void CHtmlTabView::OnNavigateComplete2(const char* address) { m_strCurrent = address ? address : ""; }

const CVisualCommand* CHtmlTabView::GetCommandTable(int& count) const {
  count = static_cast<int>(kTabCommands.size());
  return kTabCommands.data();
}

BOOL CHtmlTabView::DispatchCommand(const char* text) { return DispatchCommon(text, true); }

// Mode 0 stores the address and opens it, mode 1 just stores it, and any other mode ignores the
// text and opens what was stored before.
LRESULT CHtmlTabView::OnVisualPage(const char* text, int mode) {
  if (mode == 0 || mode == 1) {
    PendingAddress() = text ? text : "";
    if (mode == 1) return 1;
  }
  // The stored copy: a message posted after a sent mode 1 does not depend on
  // its sender's buffer.
  const CString address = PendingAddress();
  // The prefix is handled here as well, so a command can arrive by message and not only by a
  // clicked link.
  if (HasPrefix(address.GetString(), kCommandPrefix))
    return DispatchCommand(address.GetString() + strlen(kCommandPrefix)) ? 1 : 0;
  if (!FileExists(address.GetString())) {
    AfxMessageBox(IDS_NO_MENU_FILE);
    return 0;
  }
  // Asking for the page already shown counts as success without loading it again.
  if (address.CompareNoCase(m_strCurrent.GetString()) != 0) Navigate(address.GetString());
  return 1;
}

bool CHtmlTabView::OnBrowserMouse(QEvent* event) {
  // The tip window sees the page's mouse first.
  if (CWnd* main = AfxGetMainWnd()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = GetBrowser()->viewport()->mapTo(GetSafeHwnd(), mouse->position().toPoint());
    const bool press = event->type() == QEvent::MouseButtonPress;
    UINT message = WM_MOUSEMOVE;
    // Moves keep WM_MOUSEMOVE. Otherwise the button picks the message, and buttons other than
    // right and middle are passed on as left.
    if (event->type() != QEvent::MouseMove) {
      switch (mouse->button()) {
        case Qt::RightButton: message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case Qt::MiddleButton: message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
      }
    }
    // The coordinates belong to this view's window, which is why the relay names the view as well.
    // It lies on the stack and is valid only while SendMessage runs.
    CTipRelayEvent relay{this, message, 0, MAKELPARAM(at.x(), at.y())};
    main->SendMessage(WM_RELAY_TIP_EVENT, 0, reinterpret_cast<LPARAM>(&relay));
  }
  // Relaying consumes nothing: the base class still offers the tip on a move, and the browser gets
  // the event afterwards.
  return CHtmlPaneView::OnBrowserMouse(event);
}

// ---------------------------------------------------------------------------
// The tool bar

CHtmlToolBarView::CHtmlToolBarView() {
  // The second message parameter is ignored, so the tool bar has no modes and opens the address at
  // once.
  MapMessage(WM_VISUAL_PAGE, [this](WPARAM wParam, LPARAM) -> LRESULT {
    return OnVisualPage(reinterpret_cast<const char*>(wParam));
  });
}

BOOL CHtmlToolBarView::PreCreateWindow(CREATESTRUCT& cs) {
  // No caption, system menu, sizing border or boxes: the bar frames it.
  cs.style &= ~WS_CAPTION;
  return CHtmlPaneView::PreCreateWindow(cs);
}

BOOL CHtmlToolBarView::OnBeforeNavigate2(const char* address) {
  AfxMessageBox(address ? address : "", MB_ICONEXCLAMATION);
  return CHtmlPaneView::OnBeforeNavigate2(address);
}

// The tool bar keeps the address as its window text, where the tab records it in m_strCurrent.
void CHtmlToolBarView::OnNavigateComplete2(const char* address) { SetWindowText(address ? address : ""); }

const CVisualCommand* CHtmlToolBarView::GetCommandTable(int& count) const {
  count = static_cast<int>(kToolBarCommands.size());
  return kToolBarCommands.data();
}

BOOL CHtmlToolBarView::DispatchCommand(const char* text) { return DispatchCommon(text, false); }

// Answers 1 for a missing page too, after reporting it, so the sender cannot tell the two cases
// apart by the result.
LRESULT CHtmlToolBarView::OnVisualPage(const char* text) {
  if (!FileExists(text)) {
    ShowFormatted(IDS_NO_INDEX_PAGE, text ? text : "", MB_OK);
    return 1;
  }
  if (CString(text).CompareNoCase(m_strCurrent.GetString()) != 0) Navigate(text);
  return 1;
}
