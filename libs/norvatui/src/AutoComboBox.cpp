/*
 * Combo boxes over Qt's QComboBox, from a plain wrapper up to ones that size their drop-down list,
 * complete typed text and keep a history. Calls reach the Qt widget through Combo(), which gives
 * null without a window of that kind, so the methods test it and fall back to CB_ERR, 0 or an
 * empty string. Create and SubclassCombo both end in OnAttached, where a derived class hooks up
 * its signals. Changes to the entries go through OnEntriesChanged, where the list width is
 * measured again.
 */
#include "norvatui/AutoComboBox.h"

#include <vector>

#include "norvat/History.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include "ChildControl.h"

// WS_VISIBLE is held back from AttachChildControl so that OnAttached has set up the box before it
// is first shown. NoInsert keeps Enter from adding the typed text as an entry.
BOOL CComboWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, bool bEditable) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  auto* combo = new QComboBox(pParentWnd->GetSafeHwnd());
  combo->setEditable(bEditable);
  if (bEditable) combo->setInsertPolicy(QComboBox::NoInsert);
  if (!AttachChildControl(*this, combo, rect, nID, dwStyle & ~WS_VISIBLE)) return FALSE;
  OnAttached();
  if (dwStyle & WS_VISIBLE) combo->show();
  return TRUE;
}

BOOL CComboWnd::SubclassCombo(UINT nID, CWnd* pParent) {
  CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
  if (!item || !qobject_cast<QComboBox*>(item->GetSafeHwnd()) || !SubclassDlgItem(nID, pParent)) return FALSE;
  OnAttached();
  return TRUE;
}

QComboBox* CComboWnd::Combo() const { return qobject_cast<QComboBox*>(GetSafeHwnd()); }

int CComboWnd::AddString(LPCSTR lpszString) { return InsertString(-1, lpszString); }

// A negative index appends, and an index equal to the count is accepted too. Returns the position
// the entry got.
int CComboWnd::InsertString(int nIndex, LPCSTR lpszString) {
  QComboBox* combo = Combo();
  if (!combo || nIndex > combo->count()) return CB_ERR;
  const int at = nIndex < 0 ? combo->count() : nIndex;
  // Adding an entry must not change what the field shows.
  const QString shown = combo->currentText();
  combo->insertItem(at, QString::fromUtf8(lpszString ? lpszString : ""));
  // Qt makes the first entry put into an empty box the current one, which would overwrite the text
  // of the field.
  if (combo->isEditable()) combo->setEditText(shown);
  OnEntriesChanged();
  return at;
}

// Returns the number of entries left, not an index: deleting one of three gives 2.
int CComboWnd::DeleteString(int nIndex) {
  QComboBox* combo = Combo();
  if (!combo || nIndex < 0 || nIndex >= combo->count()) return CB_ERR;
  combo->removeItem(nIndex);
  OnEntriesChanged();
  return combo->count();
}

void CComboWnd::ResetContent() {
  if (QComboBox* combo = Combo()) combo->clear();
  OnEntriesChanged();
}

int CComboWnd::GetCount() const { return Combo() ? Combo()->count() : 0; }

int CComboWnd::GetCurSel() const {
  QComboBox* combo = Combo();
  if (!combo) return CB_ERR;
  // An edited text that matches no entry selects none.
  if (combo->isEditable() && combo->findText(combo->currentText(), Qt::MatchExactly) != combo->currentIndex())
    return CB_ERR;
  return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
}

// A negative index clears the selection and returns CB_ERR although it worked. The field is
// emptied separately, because typed text can stand there while the index is -1 already.
int CComboWnd::SetCurSel(int nSelect) {
  QComboBox* combo = Combo();
  if (!combo || nSelect >= combo->count()) return CB_ERR;
  combo->setCurrentIndex(nSelect < 0 ? -1 : nSelect);
  if (nSelect < 0 && combo->isEditable()) combo->setEditText(QString());
  return nSelect < 0 ? CB_ERR : nSelect;
}

CString CComboWnd::GetLBText(int nIndex) const {
  QComboBox* combo = Combo();
  if (!combo || nIndex < 0 || nIndex >= combo->count()) return CString();
  return CString(combo->itemText(nIndex).toStdString());
}

// The search starts behind nStartAfter and does not wrap round: with 2 and five entries only 3 and
// 4 are tried. -1 searches from the top, and an empty string matches the first entry tried.
int CComboWnd::FindString(int nStartAfter, LPCSTR lpszString) const {
  QComboBox* combo = Combo();
  if (!combo) return CB_ERR;
  const QString prefix = QString::fromUtf8(lpszString ? lpszString : "");
  for (int i = std::max(nStartAfter + 1, 0); i < combo->count(); ++i) {
    if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

int CComboWnd::FindStringExact(int nStartAfter, LPCSTR lpszString) const {
  QComboBox* combo = Combo();
  if (!combo) return CB_ERR;
  const QString text = QString::fromUtf8(lpszString ? lpszString : "");
  for (int i = std::max(nStartAfter + 1, 0); i < combo->count(); ++i) {
    if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return CB_ERR;
}

void CAutoComboBox::OnAttached() {
  CSizingComboBox::OnAttached();
  QComboBox* combo = Combo();
  if (!combo || !combo->lineEdit()) return;
  // The platform's own completer would pop up a list of its own.
  combo->setCompleter(nullptr);
  // textEdited fires for the user's edits but not for setText, so the text that Complete puts in
  // does not call it again.
  QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this](const QString& text) { Complete(text); });
}

// Appends the rest of the first matching entry and selects it, so the next key typed replaces it.
// Typing "Be" with an entry "Berlin" shows "Berlin" with the 4 characters from position 2
// selected.
void CAutoComboBox::Complete(const QString& typed) {
  QComboBox* combo = Combo();
  const int previous = m_nTypedLength;
  // Holds the length without the completed tail. Backspace on that selected tail gives "Be" again,
  // 2 against 2, and so counts as deleting.
  m_nTypedLength = static_cast<int>(typed.size());
  // Deleting is no typing: nothing is completed then.
  if (!m_bAutoComplete || !combo || typed.isEmpty() || typed.size() <= previous) return;
  const int found = FindString(-1, typed.toUtf8().constData());
  if (found == CB_ERR) return;
  const QString entry = combo->itemText(found);
  QLineEdit* edit = combo->lineEdit();
  edit->setText(typed + entry.mid(typed.size()));
  edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(entry.size() - typed.size()));
}

void CSizingComboBox::OnEntriesChanged() {
  QComboBox* combo = Combo();
  if (!combo) return;
  const QFontMetrics fm(combo->view()->font());
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
  // An empty list opens as wide as the box.
  if (combo->count() == 0) {
    combo->view()->setMinimumWidth(combo->width());
    return;
  }
  const int bar = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Room for the widest text, a scroll bar and one digit as margin, but never narrower than the
  // box: 180 + 16 + 7 gives 203 for a box of 120.
  combo->view()->setMinimumWidth(std::max(combo->width(), widest + bar + fm.horizontalAdvance(QStringLiteral("0"))));
}

int CSizingComboBox::GetDroppedWidth() const {
  QComboBox* combo = Combo();
  return combo ? std::max(combo->width(), combo->view()->minimumWidth()) : 0;
}

// ---------------------------------------------------------------------------

namespace {
std::vector<CString> Entries(const CComboWnd& combo) {
  std::vector<CString> entries;
  for (int i = 0; i < combo.GetCount(); ++i) entries.push_back(combo.GetLBText(i));
  return entries;
}
}  // namespace

// The section and name are kept for SaveHistory. The entries in the box are replaced by the stored
// ones.
int CHistoryCombo::LoadHistory(const char* lpszSection, const char* lpszName) {
  m_strSection = lpszSection ? lpszSection : "";
  m_strName = lpszName ? lpszName : "";
  ResetContent();
  for (const CString& entry : history::Load(m_strSection.GetString(), m_strName.GetString()))
    AddString(entry.GetString());
  return GetCount();
}

void CHistoryCombo::SaveHistory() {
  if (!m_strSection.IsEmpty()) history::Save(m_strSection.GetString(), m_strName.GetString(), Entries(*this));
}

// Works on a copy of the entries, since the box is emptied and refilled from it. Nothing is
// written to the store until SaveHistory. Returns 0, or CB_ERR for an empty text or when the box
// has no entry to select.
int CHistoryCombo::AddToHistory(LPCSTR lpszText) {
  const CString text = lpszText ? lpszText : "";
  if (text.IsEmpty()) return CB_ERR;
  std::vector<CString> entries = Entries(*this);
  history::Add(entries, text);
  ResetContent();
  for (const CString& entry : entries) AddString(entry.GetString());
  return SetCurSel(0);
}
