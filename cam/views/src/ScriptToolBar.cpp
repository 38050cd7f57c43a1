/*
 * Builds the script tool bar with its drop-down list, and a second bar that hosts the script
 * control. Both creation paths first register the strings and the button pictures, because
 * LoadToolBar finds a bar by its resource id. The list takes over the place of a button, and a
 * choice in it goes to the m_onSelect callback as text. The host bar carries a control window, and
 * that window holds the engine whose dispatch interface is handed out.
 */
#include "views/ScriptToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QToolBar>

#include <cstring>

#include "core/StringTable.h"
#include "script/ScriptEngine.h"

// Registers the compiled-in pictures (res/pictures.qrc).
int qInitResources_pictures();

namespace {

// The buttons of resource 361: browse, edit and run, the list's place,
// export; the pictures in res/scripts361.png and res/scripts362.png.
constexpr UINT kScriptButtons[] = {33057, 0, 33060, 33061, 0, CScriptToolBar::ID_SCRIPT_LIST, 0, 33062};

void RegisterScriptBarResources() {
  // The static initialiser runs on the first call alone, so creating both bars registers the
  // resources once.
  static const bool registered = [] {
    qInitResources_pictures();
    (void)AppStringTable().AddResource(
        "34592 \"Skrypty\"\n"
        "33057 \"Browse to folder containing VBscript files\\nBrowse\"\n"
        "33059 \"Wybierz skrypt VB do uruchomienia lub edycji\\nWybierz skrypt\"\n"
        "33060 \"Edytuj bieżący wybrany plik skryptu\\nEdytuj skrypt\"\n"
        "33061 \"Uruchom bieżący wybrany skrypt\\nUruchom skrypt\"\n"
        "33062 \"Zapisz program jako makro SkryptVB\\nEksportuj skrypt\"\n");
    const std::vector<UINT> commands(std::begin(kScriptButtons), std::end(kScriptButtons));
    for (const auto& [id, size] : {std::pair<UINT, int>{CScriptToolBar::IDR_SCRIPT_BAR, 16},
                                   std::pair<UINT, int>{CScriptToolBar::IDR_SCRIPT_BAR_LARGE, 24}}) {
      // The generator frames every picture with one pixel of background.
      const QImage framed(QString(":/camviews/scripts%1.png").arg(id));
      // Cuts the frame off: a 98 by 18 picture leaves a strip of 96 by 16. A picture that cannot
      // be loaded gives an empty strip, and the bar is registered all the same.
      const QImage strip = framed.isNull() ? QImage() : framed.copy(1, 1, framed.width() - 2, framed.height() - 2);
      RegisterToolBarResource(id, CToolBarResource{commands, strip, size, size});
    }
    return true;
  }();
  (void)registered;
}

}  // namespace

BOOL CScriptToolBar::CreateScriptToolBar(CWnd* pFrame, DWORD dwCtrlStyle, DWORD dwStyle) {
  RegisterScriptBarResources();
  if (!CreateEx(pFrame, dwCtrlStyle, dwStyle, RECT{0, 0, 0, 0}, IDW_SCRIPT_BAR) || !LoadToolBar(IDR_SCRIPT_BAR))
    return FALSE;
  QToolBar* bar = GetToolBarWidget();
  QAction* place = GetButtonAction(kListIndex);
  // The list takes the place of its button, 160 pixels wide, its drop-down
  // list 100 pixels high.
  if (!m_wndScriptList.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 1, kListWidth, 1 + kListDropHeight}, this,
                              ID_SCRIPT_LIST, false))
    return FALSE;
  auto* combo = qobject_cast<QComboBox*>(m_wndScriptList.GetSafeHwnd());
  combo->setFixedWidth(kListWidth);
  // Qt limits the drop-down by rows, not by pixels: 100 pixels at a line height of 16 give 6 rows.
  // The max keeps the divisor above zero.
  combo->setMaxVisibleItems(kListDropHeight / std::max(1, combo->fontMetrics().height()));
  std::strncpy(m_font.lfFaceName, "MS Sans Serif", sizeof(m_font.lfFaceName) - 1);
  // A negative lfHeight means the character height in pixels, so the sign is turned again for
  // setPixelSize: -12 becomes 12.
  m_font.lfHeight = -12;
  m_font.lfWeight = 700;
  m_font.lfPitchAndFamily = 34;
  QFont font(QString::fromUtf8(m_font.lfFaceName));
  font.setPixelSize(-m_font.lfHeight);
  font.setBold(true);
  combo->setFont(font);
  if (place) {
    // The button is the anchor for the insertion, so it may be removed only after the list stands
    // before it.
    bar->insertWidget(place, combo);
    bar->removeAction(place);
  } else {
    bar->addWidget(combo);
  }
  // The handler shares ownership of the flag, so the flag can be read even if the bar is gone; it
  // must be tested before m_onSelect is touched. Index -1 means no selection and is not reported.
  const std::shared_ptr<bool> alive = m_alive;
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, alive, combo](int index) {
    if (*alive && index >= 0 && m_onSelect) m_onSelect(CString(combo->itemText(index).toUtf8().constData()));
  });
  DoDefaultSetup(IDR_SCRIPT_BAR, IDR_SCRIPT_BAR_LARGE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The host

CScriptControlWnd::CScriptControlWnd() : m_pEngine(new CScriptEngine) {}

CScriptControlWnd::~CScriptControlWnd() { m_pEngine->Release(); }

IDispatch* CScriptControlWnd::GetControlDispatch() const { return m_pEngine->GetIDispatch(false); }

BOOL CScriptHostBar::Create(CWnd* pFrame) {
  RegisterScriptBarResources();
  if (!CreateEx(pFrame, 0, DWORD{WS_CHILD} | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY, RECT{0, 0, 0, 0},
                IDW_SCRIPT_HOST_BAR))
    return FALSE;
  // The control is one pixel in size and has no WS_VISIBLE, as it is there for its engine and not
  // to be seen.
  return m_wndControl.Create("", WS_CHILD, RECT{0, 0, 1, 1}, this, IDC_SCRIPT_CONTROL);
}

IDispatch* CScriptHostBar::GetScriptControl() const {
  // The control is looked up by its id, so the result is null until Create has made it.
  auto* control = dynamic_cast<CScriptControlWnd*>(GetDlgItem(IDC_SCRIPT_CONTROL));
  return control ? control->GetControlDispatch() : nullptr;
}
