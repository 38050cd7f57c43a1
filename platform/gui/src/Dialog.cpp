/*
 * Builds dialogs out of Qt widgets from a template and runs them modally or modelessly behind a
 * message-style interface. CreateFromTemplate makes the window and sends each item through
 * AddControl, MakeControl and ConnectControl; after that Qt signals become WM_COMMAND messages by
 * way of CControlNotifier, while spin arrows send WM_NOTIFY directly. OnOK and OnCancel lead to
 * EndDialog, which stores the result and quits the event loop DoModal waits in. The notifier must
 * exist before controls are added, since their connections hang on it. The item methods reach
 * controls by id and pick their behaviour by the widget's Qt class.
 */
#include "gui/Dialog.h"

#include <QApplication>
#include <QBitmap>
#include <QBoxLayout>
#include <QPixmap>
#include <QToolButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>
#include <QWindow>

#include <type_traits>


#include "core/Exceptions.h"
#include "core/Module.h"
#include "core/ModalDialogScript.h"
#include "gui/Bitmap.h"
#include "gui/CommonControls.h"
#include "gui/DataExchange.h"
#include "gui/QtImageDC.h"

namespace {

const char kGroupProperty[] = "tessaly.groupStart";
// The template style of a control, read by a window that takes it over.
const char kStyleProperty[] = "tessaly.style";
// GetItemKind and ConnectControl know a spin by this object name, since its widget is a plain
// QWidget with no class to test for.
const char kSpinName[] = "tessaly.spin";
// Holds the bitmap id last given to SetItemImage, so that GetItemImage can answer with the number.
const char kImageProperty[] = "tessaly.image";

// An up-down control: two arrow buttons one above the other.
QWidget* MakeSpin(QWidget* parent) {
  auto* spin = new QWidget(parent);
  spin->setObjectName(kSpinName);
  auto* layout = new QVBoxLayout(spin);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
    auto* button = new QToolButton(spin);
    button->setArrowType(arrow);
    // An arrow held down repeats its clicked signal, and so its position notification.
    button->setAutoRepeat(true);
    // Pressing an arrow leaves the focus where it was, so an edit field beside it gets no
    // EN_KILLFOCUS.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  return spin;
}

// A BS_OWNERDRAW button: its dialog draws it on WM_DRAWITEM; one the
// dialog leaves alone is drawn as a plain button.
class COwnerDrawButton : public QPushButton {
 public:
  COwnerDrawButton(const QString& text, CWnd* owner, UINT id, QWidget* parent)
      : QPushButton(text, parent), m_owner(owner), m_id(id) {}

 protected:
  // The dialog draws into an image in memory first; its answer to WM_DRAWITEM then decides whether
  // that image or Qt's own button is painted.
  void paintEvent(QPaintEvent* event) override {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    LRESULT drawn = FALSE;
    {
      // The inner block ends the device context before the image is used below.
      CQtImageDC dc(image);
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = m_id;
      dis.itemAction = ODA_DRAWENTIRE;
      // The states combine: a pressed button with the focus carries both ODS_SELECTED and
      // ODS_FOCUS.
      if (isDown()) dis.itemState |= ODS_SELECTED;
      if (hasFocus()) dis.itemState |= ODS_FOCUS;
      if (!isEnabled()) dis.itemState |= ODS_DISABLED;
      dis.hwndItem = m_owner->GetDlgItem(static_cast<int>(m_id));
      dis.pDC = &dc;
      dis.rcItem = RECT{0, 0, width(), height()};
      drawn = m_owner->SendMessage(WM_DRAWITEM, m_id, reinterpret_cast<LPARAM>(&dis));
    }
    if (!drawn) {
      QPushButton::paintEvent(event);
      return;
    }
    QPainter(this).drawImage(0, 0, image);
  }

 private:
  CWnd* m_owner;  // the dialog, whose window holds this button
  UINT m_id;
};

// A BS_MULTILINE push button: a text wider than the button goes on in
// further lines, centred, as far as the button's height allows. A button
// showing a picture is drawn as usual.
class CMultiLineButton : public QPushButton {
 public:
  CMultiLineButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!icon().isNull()) {
      QPushButton::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The label is taken out of the option before the style draws the button; otherwise it would
    // also appear on one line beneath the wrapped text.
    const QString label = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                         isEnabled(), label, QPalette::ButtonText);
  }
};

// A check box or radio button whose text is wider than the control goes
// on in the next lines, as a multi-line button does, rather than being cut
// off at its right edge, when the control is tall enough for them. A text
// that fits is drawn as usual.
template <class Button>
class CWordWrapButton : public Button {
 public:
  CWordWrapButton(const QString& text, QWidget* parent) : Button(text, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionButton option;
    this->initStyleOption(&option);
    const QRect textRect = this->style()->subElementRect(ContentsElement(), &option, this);
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Only a text that then fits the control's height is wrapped; a button
    // too narrow for any text (its text shown by a label beside it) is left
    // as it is.
    if (Fits(textRect.width()) || textRect.width() < 4 * this->fontMetrics().averageCharWidth() ||
        this->fontMetrics().boundingRect(textRect, flags, this->text()).height() > this->height() + 2) {
      Button::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionButton indicator = option;
    // The copy keeps the checked, pressed and enabled state from initStyleOption; only its
    // rectangle is narrowed to the indicator, so the primitive does not fill the whole control.
    indicator.rect = this->style()->subElementRect(IndicatorElement(), &option, this);
    painter.drawPrimitive(IndicatorPrimitive(), indicator);
    painter.drawItemText(textRect, flags, option.palette, this->isEnabled(), this->text(), QPalette::WindowText);
    if (this->hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      // The frame follows the wrapped text, one pixel wider on either side, and is cut at the text
      // area so that it does not run into the indicator.
      focus.rect = painter.fontMetrics().boundingRect(textRect, flags, this->text()).adjusted(-1, 0, 1, 0) & textRect;
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }

  // A wrapped text is clicked anywhere in the control.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos) || Button::hitButton(pos); }

 private:
  // The template serves two button classes whose style elements differ; whatever is not a
  // QCheckBox is drawn as a radio button.
  static constexpr bool kCheck = std::is_same_v<Button, QCheckBox>;
  static QStyle::SubElement ContentsElement() {
    return kCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
  }
  static QStyle::SubElement IndicatorElement() {
    return kCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
  }
  static QStyle::PrimitiveElement IndicatorPrimitive() {
    return kCheck ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton;
  }
  // Each line is measured on its own, so a text with line breaks fits when its widest line does.
  // The ampersand marking a mnemonic is not drawn and is left out: "&Save" needs only the width of
  // "Save".
  bool Fits(int width) const {
    const QFontMetrics metrics(this->font());
    for (const QString& line : this->text().split(QLatin1Char('\n')))
      if (metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))) > width) return false;
    return true;
  }
};

// The item's kind chooses the widget and its style bits refine the choice. The parent owns the
// result, so the caller deletes nothing. A kind without a case gets a bare QWidget, so the result
// is not null.
QWidget* MakeControl(const DlgItemTemplate& item, CWnd* owner, QWidget* parent) {
  const QString text = QString::fromUtf8(item.text.GetString());
  switch (item.kind) {
    case DlgItemKind::Static: {
      // A text wider than its control goes on in the next line.
      auto* label = new QLabel(text, parent);
      label->setWordWrap(true);
      return label;
    }
    case DlgItemKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly((item.style & ES_READONLY) != 0);
      return edit;
    }
    case DlgItemKind::MultiEdit: {
      auto* edit = new QPlainTextEdit(text, parent);
      edit->setReadOnly((item.style & ES_READONLY) != 0);
      // Its lines wrap at its width: there is nothing to scroll sideways.
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return edit;
    }
    case DlgItemKind::Button:
      // The button type is a number in the low four bits and is compared after masking, while
      // BS_MULTILINE is a flag. Owner drawing is tested first, so it wins when a button has both.
      if ((item.style & 0x000F) == BS_OWNERDRAW) return new COwnerDrawButton(text, owner, item.id, parent);
      if (item.style & BS_MULTILINE) return new CMultiLineButton(text, parent);
      return new QPushButton(text, parent);
    case DlgItemKind::DefButton: {
      auto* button = new QPushButton(text, parent);
      button->setDefault(true);
      return button;
    }
    case DlgItemKind::Check: return new CWordWrapButton<QCheckBox>(text, parent);
    case DlgItemKind::Radio: return new CWordWrapButton<QRadioButton>(text, parent);
    case DlgItemKind::ComboEdit:
    case DlgItemKind::ComboList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(item.kind == DlgItemKind::ComboEdit);
      if (combo->isEditable()) combo->setEditText(text);
      return combo;
    }
    case DlgItemKind::Group: return new QGroupBox(text, parent);
    case DlgItemKind::ListBox: {
      auto* list = new QListWidget(parent);
      if (item.style & LBS_MULTIPLESEL) list->setSelectionMode(QAbstractItemView::MultiSelection);
      return list;
    }
    case DlgItemKind::Spin: return MakeSpin(parent);
    case DlgItemKind::Progress: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
  }
  return new QWidget(parent);
}

// Children come in the order they were created, which is the template's. Items without WS_TABSTOP
// are passed over because AddControl gives them click focus only. The dialog must already be
// shown: isVisible is false for the children of a hidden window, and nothing would get the focus.
void FocusFirstControl(QWidget* dialog) {
  for (QWidget* c : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isEnabled() && c->isVisible() && (c->focusPolicy() & Qt::TabFocus)) {
      c->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

// Turns the controls' signals into WM_COMMAND notifications of the dialog.
class CControlNotifier : public QObject {
 public:
  explicit CControlNotifier(CDialog* dialog) : m_dialog(dialog) {}

  // The id goes in the low word and the code in the high word: id 5 with code 2 is sent as
  // 0x00020005, which OnCommand splits again. Controls with id 0 send nothing, and a signal that
  // comes when the dialog has no window is dropped.
  void Notify(const QObject* control, UINT code) {
    const int id = control->property("tessaly.id").toInt();
    if (id != 0 && m_dialog->IsWindow()) m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code));
  }

  // Only listens: returning false lets the field handle its focus events itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) Notify(watched, EN_SETFOCUS);
    if (event->type() == QEvent::FocusOut) Notify(watched, EN_KILLFOCUS);
    return false;
  }

  // The last default button added, pressed by Enter; 0 means none, and Enter then stands for IDOK.
  int defaultId = 0;
  // The group the next radio button joins, null when no run is open. The dialog's widget owns it.
  QButtonGroup* radioGroup = nullptr;

 private:
  CDialog* m_dialog;
};

struct CDialog::Loop {
  // Points to the event loop on DoModal's stack, and is set only while that loop runs.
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
  // A dialog deleted from within its own modal loop has to make exec return; DoModal then looks at
  // its copy of the alive flag before it touches a member.
  if (m_pLoop->loop) m_pLoop->loop->quit();
  // The connections use the notifier as their context, so deleting it cuts them, and widgets that
  // live on past this point can no longer call into the dialog.
  m_pLoop->notifier.reset();
}

void CDialog::SetTemplate(const DlgTemplate& dlgTemplate) { m_pTemplate = std::make_unique<DlgTemplate>(dlgTemplate); }

// A template given to SetTemplate wins over a template name, and a name wins over the number.
bool CDialog::GetDialogTemplate(DlgTemplate& out) const {
  if (m_pTemplate) {
    out = *m_pTemplate;
    return true;
  }
  return m_strTemplateName.IsEmpty() ? FindDialogTemplate(m_nIDTemplate, out) : FindDialogTemplate(m_strTemplateName, out);
}

BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd, DWORD dwStyle) {
  if (IsWindow()) return FALSE;
  DlgTemplate t;
  if (!GetDialogTemplate(t)) return FALSE;
  // A new notifier for each window: the default id and open radio group of an earlier run do not
  // carry over, and replacing the old one cuts its connections.
  m_pLoop->notifier = std::make_unique<CControlNotifier>(this);
  if (!CreateEx(0, t.caption, dwStyle, 0, 0, t.cx, t.cy, pParentWnd, 0)) return FALSE;
  for (const DlgItemTemplate& item : t.items) AddControl(item);
  return TRUE;
}

CWnd* CDialog::AddControl(const DlgItemTemplate& item) {
  QWidget* dialog = GetSafeHwnd();
  if (!dialog || !m_pLoop->notifier) return nullptr;
  QWidget* control = MakeControl(item, this, dialog);
  control->setGeometry(item.rect.left, item.rect.top, item.rect.Width(), item.rect.Height());
  control->setProperty("tessaly.id", static_cast<int>(item.id));
  control->setProperty(kGroupProperty, (item.style & WS_GROUP) != 0);
  control->setProperty(kStyleProperty, static_cast<uint>(item.style));
  control->setEnabled(!(item.style & WS_DISABLED));
  // While the dialog is hidden this only marks the child to appear with it. A control added to a
  // dialog already on screen needs the call, since Qt leaves such a child hidden until it is
  // shown.
  control->setVisible((item.style & WS_VISIBLE) != 0);
  // Without WS_TABSTOP the control is left out of the Tab order but still takes the focus from a
  // mouse click.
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
    // Any other control ends the run. With radio buttons A and B, a label, then radio button C, C
    // starts a group of its own even without WS_GROUP.
    n->radioGroup = nullptr;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // Push buttons, check boxes and radio buttons all come through here. Qt emits clicked for the
    // user or for click(), not for setChecked, so SetRadioIndex sends no notification.
    QObject::connect(button, &QAbstractButton::clicked, n, [n, button] { n->Notify(button, BN_CLICKED); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // textChanged also fires when the program changes the text, so handlers get EN_CHANGE then
    // too; textEdited, connected below, fires for the user's editing only.
    QObject::connect(edit, &QLineEdit::textChanged, n, [n, edit] { n->Notify(edit, EN_CHANGE); });
    // What the user types is read as typed.
    QObject::connect(edit, &QLineEdit::textEdited, n, [this, id = static_cast<int>(item.id)] { ForgetItemNumber(id); });
    edit->installEventFilter(n);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
    QObject::connect(multi, &QPlainTextEdit::textChanged, n, [n, multi] { n->Notify(multi, EN_CHANGE); });
    multi->installEventFilter(n);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // activated is emitted only for a choice the user makes, so SetItemSelection on a combo box is
    // silent. A list box differs: currentRowChanged also fires when the program moves the row.
    QObject::connect(combo, &QComboBox::activated, n, [n, combo] { n->Notify(combo, CBN_SELCHANGE); });
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    QObject::connect(list, &QListWidget::currentRowChanged, n, [n, list] { n->Notify(list, CBN_SELCHANGE); });
  } else if (control->objectName() == kSpinName) {
    // The up arrow asks for a position change of -1, the down arrow +1.
    const QList<QToolButton*> arrows = control->findChildren<QToolButton*>();
    const int id = static_cast<int>(item.id);
    for (QToolButton* arrow : arrows) {
      const int delta = arrow->arrowType() == Qt::UpArrow ? -1 : 1;
      QObject::connect(arrow, &QToolButton::clicked, n, [this, id, delta] {
        if (!IsWindow()) return;
        // The handler receives a pointer to this local record, which is valid only during the
        // SendMessage call.
        NMUPDOWN nm;
        nm.hdr.hwndFrom = this;
        nm.hdr.idFrom = static_cast<UINT_PTR>(id);
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = delta;
        SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
      });
    }
  }
}

namespace {

// A modal dialog as the installed script sees it: presses click the
// dialog's own buttons, so its handlers and checks run.
class CDialogScriptRun : public CModalDialogRun {
 public:
  CDialogScriptRun(CDialog& dialog, UINT templateId) : m_dialog(dialog), m_templateId(templateId) {}
  CDialogItems& Items() override { return m_dialog; }
  UINT TemplateId() const override { return m_templateId; }
  CString ModulePath() const override {
    auto module = AfxGetCurrentModule();
    return module ? module->Path() : CString();
  }
  // click() takes the same path as the mouse, so a disabled button does nothing and a handler may
  // refuse. An id that is unknown or not a button is ignored, as is a press after the dialog has
  // ended.
  void PressButton(int id) override {
    if (IsEnded()) return;
    if (CWnd* item = m_dialog.GetDlgItem(id))
      if (auto* button = qobject_cast<QAbstractButton*>(item->GetSafeHwnd())) button->click();
  }
  // A destroyed window counts as ended even if EndDialog was not called.
  bool IsEnded() const override { return !m_dialog.IsWindow() || m_dialog.IsModalEnded(); }
  int Result() const override { return m_dialog.GetModalResult(); }

 private:
  CDialog& m_dialog;
  UINT m_templateId;
};

}  // namespace

// Returns the value given to EndDialog, or -1 when the window cannot be created or is gone after
// OnInitDialog, or the object is deleted on the way. The state is reset before OnInitDialog, so an
// EndDialog called in there counts: script and loop are skipped and its result is returned.
int CDialog::DoModal() {
  if (!CreateFromTemplate(m_pParentWnd)) return -1;
  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;
  QWidget* w = GetSafeHwnd();
  w->setWindowModality(Qt::ApplicationModal);
  CenterWindow();
  // A handler may delete the dialog. This shared copy of the flag outlives the object, and it is
  // checked after OnInitDialog, after the script and after the loop, before members are used
  // again.
  const std::shared_ptr<bool> alive = m_alive;
  const BOOL focusFirst = OnInitDialog();
  if (!*alive) return -1;
  if (!IsWindow()) {
    m_bModal = false;
    return -1;
  }
  if (CModalDialogScript* script = GetModalDialogScript(); script && !m_bEnded) {
    // A script stands in for the user; a dialog it leaves open ends as -1.
    CDialogScriptRun run(*this, m_nIDTemplate);
    script->Run(run);
    if (!*alive) return -1;
    if (!m_bEnded) m_nModalResult = -1;
  } else if (!m_bEnded) {
    w->show();
    w->activateWindow();
    if (focusFirst) FocusFirstControl(w);
    QEventLoop loop;
    m_pLoop->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!*alive) return -1;
    // The loop is about to go out of scope, and EndDialog or the destructor would otherwise call
    // quit on it through this pointer.
    m_pLoop->loop = nullptr;
  }
  // Read before the window goes, so that nothing run during its destruction can change the answer.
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
  QWidget* w = GetSafeHwnd();
  if (QWidget* owner = w->parentWidget()) {
    // Disabling a window disables the windows it parents: a modeless
    // dialog is a window of its own, kept above its owner, so that it stays
    // usable while the owner is disabled.
    w->setParent(nullptr, w->windowFlags());
    // Asking for the id creates the native window; before that windowHandle may be null and there
    // would be nothing to give a transient parent.
    w->winId();
    if (QWindow* handle = w->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
    CenterWindow(CWnd::FromWidget(owner->window()));
  }
  const std::shared_ptr<bool> alive = m_alive;
  OnInitDialog();
  // OnInitDialog may have destroyed the window or deleted the object. The flag is tested first
  // because IsWindow needs a living object.
  if (!*alive || !IsWindow()) return FALSE;
  GetSafeHwnd()->show();
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  // Three cases: a running loop is told to quit; a modal dialog not yet in its loop, as in
  // OnInitDialog or under a script, needs only the flag that DoModal reads; a modeless dialog is
  // hidden, and its window stays until it is destroyed.
  if (m_pLoop->loop) m_pLoop->loop->quit();
  else if (!m_bModal) ShowWindow(SW_HIDE);
}

// A CUserException thrown during the exchange becomes FALSE, while other exceptions pass through
// to the caller. Values transferred before the throw are not rolled back here.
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

// Returning TRUE lets DoModal focus the first control. An override that has set the focus itself
// returns FALSE to keep it; Create ignores the value.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnOK() {
  // A failed exchange leaves the dialog open, so the user can correct the input.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  // A handler of the dialog's own comes first, as in any message map.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // Without this test a focus or change notification from a control numbered IDOK or IDCANCEL
  // would end the dialog.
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

// Closing the window takes the same path as the Cancel button, so a handler for IDCANCEL covers
// both.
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

// ---- the control seam ---------------------------------------------------------

QWidget* CDialog::ItemWidget(int id) const {
  CWnd* item = GetDlgItem(id);
  return item ? item->GetSafeHwnd() : nullptr;
}

bool CDialog::HasItem(int id) const { return ItemWidget(id) != nullptr; }

// Worked out from the widget each time rather than kept from the template, so it follows later
// changes such as another default button. Static is also the answer for an unknown id; HasItem
// tells the two apart.
DlgItemKind CDialog::GetItemKind(int id) const {
  QWidget* w = ItemWidget(id);
  if (!w) return DlgItemKind::Static;
  if (qobject_cast<QLineEdit*>(w)) return DlgItemKind::Edit;
  if (qobject_cast<QPlainTextEdit*>(w)) return DlgItemKind::MultiEdit;
  if (qobject_cast<QCheckBox*>(w)) return DlgItemKind::Check;
  if (qobject_cast<QRadioButton*>(w)) return DlgItemKind::Radio;
  if (auto* button = qobject_cast<QPushButton*>(w)) return button->isDefault() ? DlgItemKind::DefButton : DlgItemKind::Button;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? DlgItemKind::ComboEdit : DlgItemKind::ComboList;
  if (qobject_cast<QListWidget*>(w)) return DlgItemKind::ListBox;
  if (qobject_cast<QGroupBox*>(w)) return DlgItemKind::Group;
  if (qobject_cast<QProgressBar*>(w)) return DlgItemKind::Progress;
  if (w->objectName() == kSpinName) return DlgItemKind::Spin;
  return DlgItemKind::Static;
}

CString CDialog::GetItemText(int id) const {
  // A list box has no text of its own, so its current row stands in; with no current row the text
  // is empty.
  if (auto* list = qobject_cast<QListWidget*>(ItemWidget(id))) {
    return list->currentItem() ? CString(list->currentItem()->text().toStdString()) : CString();
  }
  CString text;
  GetDlgItemText(id, text);
  return text;
}

void CDialog::SetItemText(int id, const char* text) {
  QWidget* w = ItemWidget(id);
  if (!w) return;
  ForgetItemNumber(id);
  SetDlgItemText(id, text);
  // Cleared after the text is in, so that GetItemModify reports only what changes from here on.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setModified(false);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->document()->setModified(false);
}

bool CDialog::GetItemModify(int id) const {
  QWidget* w = ItemWidget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->isModified();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->document()->isModified();
  return false;
}

void CDialog::SetItemModify(int id, bool modified) {
  QWidget* w = ItemWidget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setModified(modified);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->document()->setModified(modified);
}

void CDialog::LimitItemText(int id, int nChars) {
  // Zero or less sets 32767, the default of QLineEdit. A limit below the present length also cuts
  // the text: with 5, "abcdefg" becomes "abcde". Other controls are left as they are.
  if (auto* edit = qobject_cast<QLineEdit*>(ItemWidget(id))) edit->setMaxLength(nChars > 0 ? nChars : 32767);
}

int CDialog::GetItemCheck(int id) const { return static_cast<int>(IsDlgButtonChecked(id)); }

void CDialog::SetItemCheck(int id, int check) { CheckDlgButton(id, static_cast<UINT>(check)); }

namespace {

QButtonGroup* GroupOf(QWidget* w) {
  auto* button = qobject_cast<QAbstractButton*>(w);
  return button ? button->group() : nullptr;
}

}  // namespace

// Counts positions in the group, in the order the buttons were added, not ids: with 10, 11 and 12
// in one group and 12 checked, the result is 2. It is -1 when none is checked or the item has no
// group.
int CDialog::GetRadioIndex(int firstId) const {
  QButtonGroup* group = GroupOf(ItemWidget(firstId));
  return group ? static_cast<int>(group->buttons().indexOf(group->checkedButton())) : -1;
}

// An index outside the group, such as -1, leaves all its buttons unchecked.
void CDialog::SetRadioIndex(int firstId, int index) {
  QButtonGroup* group = GroupOf(ItemWidget(firstId));
  if (!group) return;
  const QList<QAbstractButton*> buttons = group->buttons();
  // An exclusive group cannot be cleared while it is exclusive.
  group->setExclusive(false);
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == index);
  group->setExclusive(true);
}

void CDialog::SetItemReadOnly(int id, bool readOnly) {
  QWidget* w = ItemWidget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(readOnly);
  else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->setReadOnly(readOnly);
  else return;
  // A field that takes no typing shows the window's colour, as a label would.
  const QPalette standard = QApplication::palette(w);
  QPalette palette = w->palette();
  // The colour comes from the application's palette, not the widget's, so the normal background
  // returns when the field becomes writable again.
  palette.setColor(QPalette::Base, standard.color(readOnly ? QPalette::Window : QPalette::Base));
  w->setPalette(palette);
}

bool CDialog::IsItemReadOnly(int id) const {
  QWidget* w = ItemWidget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->isReadOnly();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->isReadOnly();
  return false;
}

bool CDialog::IsItemEnabled(int id) const {
  QWidget* w = ItemWidget(id);
  return w && w->isEnabled();
}

void CDialog::EnableItem(int id, bool enable) {
  if (QWidget* w = ItemWidget(id)) w->setEnabled(enable);
}

bool CDialog::IsItemVisible(int id) const {
  QWidget* w = ItemWidget(id);
  // isHidden gives the item's own setting. isVisible would be false for all items while the dialog
  // is off screen, as it is when a script runs it.
  return w && !w->isHidden();
}

void CDialog::ShowItem(int id, bool show) {
  if (QWidget* w = ItemWidget(id)) w->setVisible(show);
}

void CDialog::FocusItem(int id, bool selectText) {
  QWidget* w = ItemWidget(id);
  if (!w) return;
  w->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(w); edit && selectText) edit->selectAll();
}

// Gives 0 both when nothing has the focus and when the focused widget carries no id.
int CDialog::GetFocusItem() const {
  // The window's focus child, whether or not the platform made it active.
  QWidget* root = GetSafeHwnd();
  QWidget* focus = root ? root->focusWidget() : nullptr;
  return focus ? focus->property("tessaly.id").toInt() : 0;
}

int CDialog::GetItemStringCount(int id) const {
  QWidget* w = ItemWidget(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
  return 0;
}

// An index out of range, or a control without strings, gives an empty string.
CString CDialog::GetItemString(int id, int index) const {
  QWidget* w = ItemWidget(id);
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && index >= 0 && index < combo->count()) text = combo->itemText(index);
  if (auto* list = qobject_cast<QListWidget*>(w); list && index >= 0 && index < list->count()) text = list->item(index)->text();
  return CString(text.toStdString());
}

// Returns the new string's index, or -1 for a control that holds no strings.
int CDialog::AddItemString(int id, const char* text) {
  QWidget* w = ItemWidget(id);
  const QString s = QString::fromUtf8(text ? text : "");
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Adding to an empty edit combo must not change its text.
    const QString edit = combo->currentText();
    combo->addItem(s);
    // Qt makes the first item added to an empty combo box current, which would write it into the
    // edit field.
    if (combo->isEditable()) combo->setEditText(edit);
    return combo->count() - 1;
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    list->addItem(s);
    return list->count() - 1;
  }
  return -1;
}

void CDialog::ResetItemStrings(int id) {
  QWidget* w = ItemWidget(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) combo->clear();
  if (auto* list = qobject_cast<QListWidget*>(w)) list->clear();
}

int CDialog::GetItemSelection(int id) const {
  QWidget* w = ItemWidget(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->currentRow();
  return -1;
}

// An index out of range clears the selection: with three strings, 3 is turned into -1.
void CDialog::SetItemSelection(int id, int index) {
  QWidget* w = ItemWidget(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  if (auto* list = qobject_cast<QListWidget*>(w)) list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
}

void CDialog::Beep(UINT /*type*/) { QApplication::beep(); }

bool CDialog::IsItemStringSelected(int id, int index) const {
  if (auto* list = qobject_cast<QListWidget*>(ItemWidget(id))) {
    // item() gives null for a row that does not exist, which then counts as not selected.
    const QListWidgetItem* row = list->item(index);
    return row && row->isSelected();
  }
  return CDialogItems::IsItemStringSelected(id, index);
}

void CDialog::SelectItemString(int id, int index, bool select) {
  auto* list = qobject_cast<QListWidget*>(ItemWidget(id));
  // Only a multiple-selection list can switch single rows on and off without touching the others;
  // the rest is left to the base class.
  if (!list || list->selectionMode() != QAbstractItemView::MultiSelection) {
    CDialogItems::SelectItemString(id, index, select);
    return;
  }
  if (QListWidgetItem* row = list->item(index)) row->setSelected(select);
}

void CDialog::SetItemImage(int id, UINT nBitmapId) {
  auto* button = qobject_cast<QAbstractButton*>(ItemWidget(id));
  if (!button) return;
  // Recorded before loading, so GetItemImage returns the requested id even if no picture could be
  // loaded.
  button->setProperty(kImageProperty, nBitmapId);
  HBITMAP bitmap = nBitmapId ? LoadBitmapResource(nBitmapId) : nullptr;
  if (const QImage* image = GetBitmapImage(bitmap)) {
    // The colour of the top left pixel is the picture's background.
    QPixmap pixmap = QPixmap::fromImage(*image);
    // Every pixel of that colour turns transparent, inside the picture as well: with a white
    // corner, white areas in the middle show the button through.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(image->pixel(0, 0)), Qt::MaskInColor));
    button->setIcon(pixmap);
    // Without this a picture larger than the style's default icon size would be scaled down.
    button->setIconSize(image->size());
    // The picture replaces the text; the text stays for the accessibility name.
    button->setAccessibleName(button->text());
    button->setText(QString());
  } else {
    button->setIcon(QIcon());
  }
  // The icon keeps its own pixmap, so the bitmap is needed no longer, whether or not it was shown.
  DeleteBitmap(bitmap);
}

UINT CDialog::GetItemImage(int id) const {
  const QWidget* w = ItemWidget(id);
  return w ? w->property(kImageProperty).toUInt() : 0;
}
