/*
 * Wraps a QPlainTextEdit, created in OnCreate and sized to fill the window, behind an edit-view
 * interface. Callers see UTF-8 text with \r\n line ends, while the editor holds \n, and SetText
 * and GetText convert between them. Until the editor exists, and again after Qt has destroyed it,
 * m_pEdit is null and the editing methods do nothing or return empty results. Printing runs in two
 * steps: OnBeginPrinting splits the text and counts pages, then OnPrint draws one page from those
 * stored lines.
 */
#include "gui/EditView.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "gui/Font.h"

// Passes mouse moves over the editor on to the view. The editor's child widget receives these
// events, so the view would not see them by itself. It holds a plain reference, so it must not
// outlive the view.
class CEditView::CMouseRelay : public QObject {
 public:
  explicit CMouseRelay(CEditView& view) : m_view(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* widget = static_cast<QWidget*>(watched);
      // The position arrives relative to the watched widget and is converted to the view's own
      // coordinates.
      const QPoint p = widget->mapTo(m_view.GetSafeHwnd(), static_cast<QMouseEvent*>(event)->position().toPoint());
      m_view.OnEditMouseMove(POINT{p.x(), p.y()});
    }
    // Returning false lets the editor handle the event as well, which selecting text with the
    // mouse depends on.
    return false;
  }

 private:
  CEditView& m_view;
};

CEditView::CEditView() : m_logFont(DefaultGuiLogFont()) {}

// Deleting the relay also removes it as an event filter, since Qt drops a filter object when it is
// destroyed.
CEditView::~CEditView() { delete m_pRelay; }

BOOL CEditView::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CEditView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pEdit = new QPlainTextEdit(GetSafeHwnd());
  // The lambdas hold their own share of this flag, so they can read it before touching the view,
  // even if the view has gone.
  const std::shared_ptr<bool> gone = m_alive;
  // The editor is a child of the view's widget and can be deleted by Qt along with it. Clearing
  // m_pEdit then makes the null checks in the other methods work.
  QObject::connect(m_pEdit, &QObject::destroyed, [this, gone] {
    if (*gone) m_pEdit = nullptr;
  });
  m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_pEdit->setGeometry(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  m_pEdit->show();
  m_pRelay = new CMouseRelay(*this);
  // Without tracking, Qt reports moves only while a button is held down.
  m_pEdit->viewport()->setMouseTracking(true);
  m_pEdit->viewport()->installEventFilter(m_pRelay);
  const std::shared_ptr<bool> alive = m_alive;
  QObject::connect(m_pEdit, &QPlainTextEdit::textChanged, m_pEdit, [this, alive] {
    // m_bSetting is up while SetText runs, so OnEditChange is not called for text set by the
    // program through it.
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
  // The limit counts UTF-8 bytes and is applied before the line ends are folded, so each \r\n uses
  // two of them.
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

// Measures the text as GetText returns it, with two characters for a line break, and builds the
// whole text on each call.
int CEditView::GetTextLength() const { return static_cast<int>(GetText().GetLength()); }

void CEditView::SetLimitText(UINT nMax) { m_nLimit = nMax == 0 ? 0x7FFFFFFE : nMax; }

void CEditView::SetFont(const LOGFONT& lf, BOOL bRedraw) {
  m_logFont = lf;
  if (!m_pEdit) return;
  m_pEdit->setFont(QFontFromLogFont(lf));
  if (bRedraw) m_pEdit->viewport()->update();
}

void CEditView::SetReadOnly(BOOL bReadOnly) {
  if (m_pEdit) m_pEdit->setReadOnly(bReadOnly != 0);
}

// These are cursor positions in the editor, where a line break counts as one. In "a\r\nb" the b is
// at position 2, but at offset 3 in the result of GetText.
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
  // characterCount() includes the final paragraph mark, so "abc" counts 4 and the last valid
  // position is 3. SetSel(1, 99) then selects from 1 to 3, and an empty document gives 0.
  const int last = static_cast<int>(m_pEdit->document()->characterCount()) - 1;
  c.setPosition(std::clamp(nStart, 0, last));
  c.setPosition(std::clamp(nEnd, 0, last), QTextCursor::KeepAnchor);
  m_pEdit->setTextCursor(c);
}

CString CEditView::GetSelText() const {
  return m_pEdit ? CString(m_pEdit->textCursor().selectedText().toUtf8().constData()) : CString();
}

// Inserts at the cursor when nothing is selected. Unlike SetText, this reaches OnEditChange,
// because m_bSetting stays down.
void CEditView::ReplaceSel(const CString& text) {
  if (m_pEdit) m_pEdit->insertPlainText(QString::fromUtf8(text.GetString()));
}

// Searches from the cursor without wrapping round. A hit becomes the selection, which is what lets
// ReplaceAll follow it with ReplaceSel.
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
  // The edit block joins all replacements into a single undo step.
  edit.beginEditBlock();
  while (FindText(what, TRUE, bCase)) {
    // The cursor ends up behind the inserted text, so the search does not look into it again.
    // Replacing "a" by "aa" in "aba" therefore stops after 2.
    ReplaceSel(with);
    ++count;
  }
  edit.endEditBlock();
  return count;
}

// Printing: the text's lines in the view's font at the printer's
// resolution (the font's pixels are the screen's, 96 to the inch).

namespace {
constexpr int kScreenDpi = 96;
}  // namespace

int CEditView::SelectPrintFont(CDC* pDC, CFont& font, CFont*& old) const {
  LOGFONT lf = m_logFont;
  // A height of -16 at 600 dpi becomes -16 * 600 / 96 = -100, which keeps the printed size equal
  // to the screen size.
  lf.lfHeight = lf.lfHeight * std::max(1, pDC->GetDeviceCaps(LOGPIXELSY)) / kScreenDpi;
  font.CreateFontIndirect(lf);
  // The caller must select old back before its font object goes out of scope.
  old = pDC->SelectObject(&font);
  // At least 1, because OnBeginPrinting divides by this height.
  return std::max(1, static_cast<int>(pDC->GetTextExtent("Ag").cy));
}

void CEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_printLines.clear();
  const CString whole = GetText();
  const std::string& text = whole.str();
  size_t start = 0;
  // The <= gives text ending in a line break one more, empty line, which is dropped after the
  // loop. "a\r\n" yields "a" and "", and only "a" remains.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t cut = end;
    if (cut > start && text[cut - 1] == '\r') --cut;
    m_printLines.emplace_back(std::string_view(text).substr(start, cut - start));
    start = end + 1;
  }
  if (!m_printLines.empty() && m_printLines.back().IsEmpty()) m_printLines.pop_back();
  const int dpi = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
  CFont font;
  CFont* old = nullptr;
  const int lineHeight = SelectPrintFont(pDC, font, old);
  pDC->SelectObject(old);
  const int usable = pDC->GetDeviceCaps(VERTRES) - dpi;  // half an inch top and bottom
  m_nLinesPerPage = std::max(1, usable / lineHeight);
  // Rounds up: 130 lines at 60 per page give (130 + 59) / 60 = 3 pages. Empty text still gets one
  // page.
  const size_t pages = std::max<size_t>(1, (m_printLines.size() + m_nLinesPerPage - 1) / m_nLinesPerPage);
  pInfo->SetMaxPage(static_cast<UINT>(pages));
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  const int dpi = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
  CFont font;
  CFont* old = nullptr;
  const int lineHeight = SelectPrintFont(pDC, font, old);
  // Pages count from 1, so with 60 lines per page, page 2 starts at index 60. Both the lines and
  // the page length come from OnBeginPrinting, which must have run before.
  const size_t first = static_cast<size_t>(pInfo->m_nCurPage - 1) * static_cast<size_t>(m_nLinesPerPage);
  int y = pInfo->m_rectDraw.top + dpi / 2;
  for (size_t i = first; i < m_printLines.size() && i < first + static_cast<size_t>(m_nLinesPerPage); ++i) {
    pDC->TextOut(pInfo->m_rectDraw.left + dpi / 2, y, m_printLines[i]);
    y += lineHeight;
  }
  pDC->SelectObject(old);
}
