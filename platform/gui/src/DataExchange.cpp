#include "gui/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <charconv>
#include <cmath>

#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/Wnd.h"

namespace {

const char kExchangeStrings[] = R"strings(
61712 "Wpisz liczbę całkowitą."
61713 "Wpisz liczbę."
61714 "Wpisz liczbę całkowitą z przedziału od %1 do %2."
61715 "Wpisz liczbę z przedziału od %1 do %2."
61716 "Wpisz nie więcej niż %1 znaków."
)strings";

// The field's text without surrounding blanks.
std::string FieldText(CWnd* control) {
  CString text = control ? control->GetWindowText() : CString();
  text.Trim();
  return text.str();
}

// The whole text as one number; false for anything else.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first < last && *first == '+') ++first;
  T parsed{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) r = std::from_chars(first, last, parsed, std::chars_format::general);
  else r = std::from_chars(first, last, parsed);
  if (r.ec != std::errc() || r.ptr != last || first == last) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(parsed)) return false;
  }
  value = parsed;
  return true;
}

void FailWith(CDataExchange* pDX, UINT id, const CString& insert1 = CString(), const CString& insert2 = CString()) {
  EnsureDataExchangeStrings();
  CString text;
  AfxFormatString2(text, id, insert1, insert2);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, const char* format, UINT parseMessage) {
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (!control) return;
  if (!pDX->m_bSaveAndValidate) {
    control->SetWindowText(CString::Formatted(format, value));
    return;
  }
  T parsed{};
  if (!ParseWhole(FieldText(control), parsed)) FailWith(pDX, parseMessage);
  value = parsed;
}

QButtonGroup* GroupOf(QWidget* w) {
  auto* button = qobject_cast<QAbstractButton*>(w);
  return button ? button->group() : nullptr;
}

}  // namespace

void EnsureDataExchangeStrings() {
  static const bool added = [] {
    // The texts are fixed and well formed; a failure here is a programmer error.
    return static_cast<bool>(AppStringTable().AddResource(kExchangeStrings));
  }();
  (void)added;
}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  if (!control) return nullptr;
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* control = PrepareCtrl(nIDC);
  if (control) m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl != 0) {
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
      control->SetFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(control->GetSafeHwnd()); edit && m_bEditLastControl) edit->selectAll();
    }
  }
  throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (!control) return;
  if (pDX->m_bSaveAndValidate) control->GetWindowText(value);
  else control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeNumber(pDX, nIDC, value, "%d", AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeNumber(pDX, nIDC, value, "%u", AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, "%.15g", AFX_IDP_PARSE_REAL);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (!pDX->PrepareCtrl(nIDC)) return;
  if (pDX->m_bSaveAndValidate) value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
  else pDX->m_pDlgWnd->CheckDlgButton(nIDC, static_cast<UINT>(value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* first = pDX->PrepareCtrl(nIDC);
  QButtonGroup* group = first ? GroupOf(first->GetSafeHwnd()) : nullptr;
  if (!group) return;
  const QList<QAbstractButton*> buttons = group->buttons();
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(buttons.indexOf(group->checkedButton()));
    return;
  }
  // An exclusive group cannot be cleared while it is exclusive.
  group->setExclusive(false);
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
  group->setExclusive(true);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  CWnd* control = pDX->PrepareCtrl(nIDC);
  auto* combo = control ? qobject_cast<QComboBox*>(control->GetSafeHwnd()) : nullptr;
  if (!combo) return;
  if (pDX->m_bSaveAndValidate) index = combo->currentIndex();
  else combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  CWnd* control = pDX->PrepareCtrl(nIDC);
  auto* combo = control ? qobject_cast<QComboBox*>(control->GetSafeHwnd()) : nullptr;
  if (!combo) return;
  if (pDX->m_bSaveAndValidate) {
    value = CString(combo->currentText().toStdString());
    return;
  }
  const QString text = QString::fromUtf8(value.GetString());
  // A list shows the first entry that starts with the text, as a classic
  // combo box does; an edit field takes the text as it is.
  int found = combo->findText(text, Qt::MatchStartsWith);
  if (combo->isEditable()) {
    combo->setEditText(text);
  } else {
    combo->setCurrentIndex(found);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.IsWindow()) return;
  rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%d", minVal), CString::Formatted("%d", maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%u", minVal), CString::Formatted("%u", maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, CString::Formatted("%.15g", minVal), CString::Formatted("%.15g", maxVal));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    CWnd* control = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr;
    if (auto* edit = control ? qobject_cast<QLineEdit*>(control->GetSafeHwnd()) : nullptr) edit->setMaxLength(nChars);
    return;
  }
  // Characters, not bytes: the text is UTF-8.
  if (QString::fromUtf8(value.GetString()).size() <= nChars) return;
  FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, CString::Formatted("%d", nChars));
}
