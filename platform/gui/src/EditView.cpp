#include "gui/EditView.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "gui/Font.h"

class CEditView::CMouseRelay : public QObject {
 public:
  explicit CMouseRelay(CEditView& view) : m_view(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* widget = static_cast<QWidget*>(watched);
      const QPoint p = widget->mapTo(m_view.GetSafeHwnd(), static_cast<QMouseEvent*>(event)->position().toPoint());
      m_view.OnEditMouseMove(POINT{p.x(), p.y()});
    }
    return false;
  }

 private:
  CEditView& m_view;
};

CEditView::CEditView() = default;

CEditView::~CEditView() { delete m_pRelay; }

BOOL CEditView::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CEditView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pEdit = new QPlainTextEdit(GetSafeHwnd());
  const std::shared_ptr<bool> gone = m_alive;
  QObject::connect(m_pEdit, &QObject::destroyed, [this, gone] {
    if (*gone) m_pEdit = nullptr;
  });
  m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_pEdit->setGeometry(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  m_pEdit->show();
  m_pRelay = new CMouseRelay(*this);
  m_pEdit->viewport()->setMouseTracking(true);
  m_pEdit->viewport()->installEventFilter(m_pRelay);
  const std::shared_ptr<bool> alive = m_alive;
  QObject::connect(m_pEdit, &QPlainTextEdit::textChanged, m_pEdit, [this, alive] {
    if (!*alive || m_bSetting) return;
    OnEditChange();
  });
  return 0;
}

void CEditView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pEdit) m_pEdit->setGeometry(0, 0, cx, cy);
}

void CEditView::SetText(const CString& text) {
  if (!m_pEdit) return;
  m_bSetting = true;
  const std::string& bytes = text.str();
  QString plain = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(std::min<size_t>(bytes.size(), m_nLimit)));
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_pEdit->setPlainText(plain);
  m_bSetting = false;
}

CString CEditView::GetText() const {
  if (!m_pEdit) return CString();
  QString plain = m_pEdit->toPlainText();
  plain.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return CString(plain.toUtf8().constData());
}

int CEditView::GetTextLength() const { return static_cast<int>(GetText().GetLength()); }

void CEditView::SetLimitText(UINT nMax) { m_nLimit = nMax == 0 ? 0x7FFFFFFE : nMax; }

void CEditView::SetFont(const LOGFONT& lf, BOOL bRedraw) {
  if (!m_pEdit) return;
  m_pEdit->setFont(QFontFromLogFont(lf));
  if (bRedraw) m_pEdit->viewport()->update();
}

void CEditView::SetReadOnly(BOOL bReadOnly) {
  if (m_pEdit) m_pEdit->setReadOnly(bReadOnly != 0);
}

void CEditView::GetSel(int& nStart, int& nEnd) const {
  nStart = nEnd = 0;
  if (!m_pEdit) return;
  const QTextCursor c = m_pEdit->textCursor();
  nStart = c.selectionStart();
  nEnd = c.selectionEnd();
}

void CEditView::SetSel(int nStart, int nEnd) {
  if (!m_pEdit) return;
  QTextCursor c = m_pEdit->textCursor();
  const int last = static_cast<int>(m_pEdit->document()->characterCount()) - 1;
  c.setPosition(std::clamp(nStart, 0, last));
  c.setPosition(std::clamp(nEnd, 0, last), QTextCursor::KeepAnchor);
  m_pEdit->setTextCursor(c);
}

CString CEditView::GetSelText() const {
  return m_pEdit ? CString(m_pEdit->textCursor().selectedText().toUtf8().constData()) : CString();
}

void CEditView::ReplaceSel(const CString& text) {
  if (m_pEdit) m_pEdit->insertPlainText(QString::fromUtf8(text.GetString()));
}

BOOL CEditView::FindText(const CString& what, BOOL bNext, BOOL bCase) {
  if (!m_pEdit || what.IsEmpty()) return FALSE;
  QTextDocument::FindFlags flags;
  if (bCase) flags |= QTextDocument::FindCaseSensitively;
  if (!bNext) flags |= QTextDocument::FindBackward;
  return m_pEdit->find(QString::fromUtf8(what.GetString()), flags) ? TRUE : FALSE;
}

int CEditView::ReplaceAll(const CString& what, const CString& with, BOOL bCase) {
  if (!m_pEdit || what.IsEmpty()) return 0;
  SetSel(0, 0);
  int count = 0;
  QTextCursor edit = m_pEdit->textCursor();
  edit.beginEditBlock();
  while (FindText(what, TRUE, bCase)) {
    ReplaceSel(with);
    ++count;
  }
  edit.endEditBlock();
  return count;
}
