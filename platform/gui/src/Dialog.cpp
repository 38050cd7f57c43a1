#include "gui/Dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <map>
#include <string>

#include "core/Exceptions.h"
#include "gui/DataExchange.h"

namespace {

const char kGroupProperty[] = "tessaly.groupStart";

struct TemplateRegistry {
  std::map<UINT, DlgTemplate> byId;
  std::map<std::string, DlgTemplate> byName;
};

TemplateRegistry& Templates() {
  static TemplateRegistry registry;
  return registry;
}

QWidget* MakeControl(const DlgItemTemplate& item, QWidget* parent) {
  const QString text = QString::fromUtf8(item.text.GetString());
  switch (item.kind) {
    case DlgItemKind::Static: return new QLabel(text, parent);
    case DlgItemKind::Edit: return new QLineEdit(text, parent);
    case DlgItemKind::MultiEdit: return new QPlainTextEdit(text, parent);
    case DlgItemKind::Button: return new QPushButton(text, parent);
    case DlgItemKind::DefButton: {
      auto* button = new QPushButton(text, parent);
      button->setDefault(true);
      return button;
    }
    case DlgItemKind::Check: return new QCheckBox(text, parent);
    case DlgItemKind::Radio: return new QRadioButton(text, parent);
    case DlgItemKind::ComboEdit:
    case DlgItemKind::ComboList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(item.kind == DlgItemKind::ComboEdit);
      if (combo->isEditable()) combo->setEditText(text);
      return combo;
    }
    case DlgItemKind::Group: return new QGroupBox(text, parent);
  }
  return new QWidget(parent);
}

void FocusFirstControl(QWidget* dialog) {
  for (QWidget* c : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isEnabled() && c->isVisible() && (c->focusPolicy() & Qt::TabFocus)) {
      c->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

void RegisterDialogTemplate(const DlgTemplate& dlgTemplate) {
  if (dlgTemplate.id != 0) Templates().byId[dlgTemplate.id] = dlgTemplate;
  if (!dlgTemplate.name.IsEmpty()) Templates().byName[dlgTemplate.name.str()] = dlgTemplate;
}

bool FindDialogTemplate(UINT nID, DlgTemplate& out) {
  auto it = Templates().byId.find(nID);
  if (it == Templates().byId.end()) return false;
  out = it->second;
  return true;
}

bool FindDialogTemplate(const char* lpszName, DlgTemplate& out) {
  auto it = Templates().byName.find(lpszName ? lpszName : "");
  if (it == Templates().byName.end()) return false;
  out = it->second;
  return true;
}

// Turns the controls' signals into WM_COMMAND notifications of the dialog.
class CControlNotifier : public QObject {
 public:
  explicit CControlNotifier(CDialog* dialog) : m_dialog(dialog) {}

  void Notify(const QObject* control, UINT code) {
    const int id = control->property("tessaly.id").toInt();
    if (id != 0 && m_dialog->IsWindow()) m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) Notify(watched, EN_SETFOCUS);
    if (event->type() == QEvent::FocusOut) Notify(watched, EN_KILLFOCUS);
    return false;
  }

  int defaultId = 0;
  QButtonGroup* radioGroup = nullptr;

 private:
  CDialog* m_dialog;
};

struct CDialog::Loop {
  QEventLoop* loop = nullptr;
  std::unique_ptr<CControlNotifier> notifier;
};

CDialog::CDialog() : m_pLoop(new Loop) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate), m_pLoop(new Loop) {
  m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_strTemplateName(lpszTemplateName), m_pLoop(new Loop) {}

CDialog::~CDialog() {
  if (m_pLoop->loop) m_pLoop->loop->quit();
  m_pLoop->notifier.reset();
}

void CDialog::SetTemplate(const DlgTemplate& dlgTemplate) { m_pTemplate = std::make_unique<DlgTemplate>(dlgTemplate); }

BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd) {
  if (IsWindow()) return FALSE;
  DlgTemplate t;
  if (m_pTemplate) {
    t = *m_pTemplate;
  } else if (!(m_strTemplateName.IsEmpty() ? FindDialogTemplate(m_nIDTemplate, t)
                                           : FindDialogTemplate(m_strTemplateName, t))) {
    return FALSE;
  }
  m_pLoop->notifier = std::make_unique<CControlNotifier>(this);
  if (!CreateEx(0, t.caption, WS_CAPTION, 0, 0, t.cx, t.cy, pParentWnd, 0)) return FALSE;
  for (const DlgItemTemplate& item : t.items) AddControl(item);
  return TRUE;
}

CWnd* CDialog::AddControl(const DlgItemTemplate& item) {
  QWidget* dialog = GetSafeHwnd();
  if (!dialog || !m_pLoop->notifier) return nullptr;
  QWidget* control = MakeControl(item, dialog);
  control->setGeometry(item.rect.left, item.rect.top, item.rect.Width(), item.rect.Height());
  control->setProperty("tessaly.id", static_cast<int>(item.id));
  control->setProperty(kGroupProperty, (item.style & WS_GROUP) != 0);
  control->setEnabled(!(item.style & WS_DISABLED));
  control->setVisible((item.style & WS_VISIBLE) != 0);
  if (!(item.style & WS_TABSTOP)) control->setFocusPolicy(Qt::ClickFocus);
  ConnectControl(control, item);
  return GetDlgItem(static_cast<int>(item.id));
}

void CDialog::ConnectControl(QWidget* control, const DlgItemTemplate& item) {
  CControlNotifier* n = m_pLoop->notifier.get();
  if (item.kind == DlgItemKind::DefButton) n->defaultId = static_cast<int>(item.id);
  if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    // Each run of radio buttons from one with WS_GROUP is one group.
    if (!n->radioGroup || (item.style & WS_GROUP)) n->radioGroup = new QButtonGroup(GetSafeHwnd());
    n->radioGroup->addButton(radio);
  } else {
    n->radioGroup = nullptr;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    QObject::connect(button, &QAbstractButton::clicked, n, [n, button] { n->Notify(button, BN_CLICKED); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QObject::connect(edit, &QLineEdit::textChanged, n, [n, edit] { n->Notify(edit, EN_CHANGE); });
    edit->installEventFilter(n);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
    QObject::connect(multi, &QPlainTextEdit::textChanged, n, [n, multi] { n->Notify(multi, EN_CHANGE); });
    multi->installEventFilter(n);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QObject::connect(combo, &QComboBox::activated, n, [n, combo] { n->Notify(combo, CBN_SELCHANGE); });
  }
}

int CDialog::DoModal() {
  if (!CreateFromTemplate(m_pParentWnd)) return -1;
  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;
  QWidget* w = GetSafeHwnd();
  w->setWindowModality(Qt::ApplicationModal);
  CenterWindow();
  const std::shared_ptr<bool> alive = m_alive;
  const BOOL focusFirst = OnInitDialog();
  if (!*alive) return -1;
  if (!IsWindow()) {
    m_bModal = false;
    return -1;
  }
  if (!m_bEnded) {
    w->show();
    w->activateWindow();
    if (focusFirst) FocusFirstControl(w);
    QEventLoop loop;
    m_pLoop->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!*alive) return -1;
    m_pLoop->loop = nullptr;
  }
  const int result = m_nModalResult;
  DestroyWindow();
  m_bModal = false;
  return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  if (!CreateFromTemplate(pParentWnd)) return FALSE;
  m_bModal = false;
  const std::shared_ptr<bool> alive = m_alive;
  OnInitDialog();
  if (!*alive || !IsWindow()) return FALSE;
  GetSafeHwnd()->show();
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  if (m_pLoop->loop) m_pLoop->loop->quit();
  else if (!m_bModal) ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  if (!IsWindow()) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  // A handler of the dialog's own comes first, as in any message map.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

bool CDialog::OnWidgetEvent(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Enter presses the focused push button, else the default one.
  if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && button->window() == GetSafeHwnd()) {
    button->click();
    return true;
  }
  const int id = m_pLoop->notifier && m_pLoop->notifier->defaultId ? m_pLoop->notifier->defaultId : IDOK;
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED));
  return true;
}
