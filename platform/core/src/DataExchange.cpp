/*
 * Moves values between a dialog's items and program variables, and checks them on the way back.
 * m_bSaveAndValidate sets the direction: items to variables when set, variables to items when
 * clear. Each DDX function announces its control through PrepareCtrl or PrepareEditCtrl, which
 * record it in m_idLastControl. A DDV check must follow the DDX call for the same control, because
 * the focus and the length limit go to the control recorded last. A failed check shows a message
 * and then throws CUserException.
 */
#include "core/DataExchange.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "core/DialogItems.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

namespace {

// FailExchange fills in %1 and %2 through AfxFormatString2.
const char kExchangeStrings[] = R"strings(
61712 "Wpisz liczbę całkowitą."
61713 "Wpisz liczbę."
61714 "Wpisz liczbę całkowitą z przedziału od %1 do %2."
61715 "Wpisz liczbę z przedziału od %1 do %2."
61716 "Wpisz nie więcej niż %1 znaków."
)strings";

// The field's text without surrounding blanks.
std::string FieldText(CDataExchange* pDX, int nIDC) {
  CString text = pDX->m_pDlgItems->GetItemText(nIDC);
  text.Trim();
  return text.str();
}

// The whole text as one number; false for anything else.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars does not accept a leading plus sign.
  if (first < last && *first == '+') ++first;
  T parsed{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) r = std::from_chars(first, last, parsed, std::chars_format::general);
  else r = std::from_chars(first, last, parsed);
  // Refuses overflow, empty text and trailing characters: for "12x" parsing stops at the x, so
  // r.ptr is not last. A refusal leaves value untouched.
  if (r.ec != std::errc() || r.ptr != last || first == last) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // std::from_chars also reads "inf" and "nan" as numbers.
    if (!std::isfinite(parsed)) return false;
  }
  value = parsed;
  return true;
}

// The tag of the real numbers DDX_Text writes.
constexpr int kTextRealTag = -1;

// FailExchange throws, so a field that does not parse leaves value as it was.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, const char* format, UINT parseMessage) {
  if (!pDX->PrepareEditCtrl(nIDC)) return;
  CDialogItems& items = *pDX->m_pDlgItems;
  if constexpr (std::is_same_v<T, double>) {
    // Fifteen digits may round a value: one the field still shows as
    // written comes back exactly.
    const auto text = [format](double v) { return CString::Formatted(format, v); };
    if (!pDX->m_bSaveAndValidate) {
      items.SetItemNumber(nIDC, text(value), value, kTextRealTag);
      return;
    }
    // For example, 0.1 + 0.2 is shown as 0.3; while the field still reads 0.3, the stored
    // 0.30000000000000004 comes back instead.
    if (items.GetItemNumber(nIDC, kTextRealTag, value, text)) return;
  }
  if (!pDX->m_bSaveAndValidate) {
    items.SetItemText(nIDC, CString::Formatted(format, value));
    return;
  }
  T parsed{};
  if (!ParseWhole(FieldText(pDX, nIDC), parsed)) FailExchange(pDX, parseMessage);
  value = parsed;
}

}  // namespace

void EnsureDataExchangeStrings() {
  // A static initialiser runs once, even with several threads, so repeated calls do not add the
  // texts again.
  static const bool added = [] {
    // The texts are fixed and well formed; a failure here is a programmer error.
    return static_cast<bool>(AppStringTable().AddResource(kExchangeStrings));
  }();
  (void)added;
}

// False when there are no items or the dialog lacks this control; the DDX functions then return
// without touching the variable.
bool CDataExchange::PrepareCtrl(int nIDC) {
  if (!m_pDlgItems || !m_pDlgItems->HasItem(nIDC)) return false;
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return true;
}

bool CDataExchange::PrepareEditCtrl(int nIDC) {
  if (!PrepareCtrl(nIDC)) return false;
  // Must come after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return true;
}

// The focus moves only when saving, to the field whose value was refused. The exception is thrown
// in both directions and ends the exchange, so later DDX and DDV calls do not run.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_pDlgItems && m_idLastControl != 0 && m_pDlgItems->HasItem(m_idLastControl)) {
    m_pDlgItems->FocusItem(m_idLastControl, m_bEditLastControl != FALSE);
  }
  throw CUserException();
}

// Does not return normally. The strings are added first because AfxFormatString2 finds the text by
// id, and the message is shown before Fail moves the focus and throws.
void FailExchange(CDataExchange* pDX, UINT id, const CString& insert1, const CString& insert2) {
  EnsureDataExchangeStrings();
  CString text;
  AfxFormatString2(text, id, insert1, insert2);
  MessageBoxRequest request;
  request.id = id;
  request.text = text;
  request.style = MB_OK | MB_ICONEXCLAMATION;
  ShowMessageBox(request);
  pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (!pDX->PrepareEditCtrl(nIDC)) return;
  // Text is taken with its surrounding blanks; the numeric fields trim theirs in FieldText.
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgItems->GetItemText(nIDC);
  else pDX->m_pDlgItems->SetItemText(nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeNumber(pDX, nIDC, value, "%d", AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeNumber(pDX, nIDC, value, "%u", AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, "%.15g", AFX_IDP_PARSE_REAL);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (!pDX->PrepareCtrl(nIDC)) return;
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgItems->GetItemCheck(nIDC);
  else pDX->m_pDlgItems->SetItemCheck(nIDC, value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  if (!pDX->PrepareCtrl(nIDC)) return;
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgItems->GetRadioIndex(nIDC);
  else pDX->m_pDlgItems->SetRadioIndex(nIDC, value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  if (!pDX->PrepareCtrl(nIDC)) return;
  if (pDX->m_bSaveAndValidate) index = pDX->m_pDlgItems->GetItemSelection(nIDC);
  else pDX->m_pDlgItems->SetItemSelection(nIDC, index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  if (!pDX->PrepareCtrl(nIDC)) return;
  CDialogItems& items = *pDX->m_pDlgItems;
  if (pDX->m_bSaveAndValidate) {
    value = items.GetItemText(nIDC);
    return;
  }
  // A list shows the first entry that starts with the text, as a classic
  // combo box does; an edit field takes the text as it is.
  if (items.GetItemKind(nIDC) == DlgItemKind::ComboEdit) items.SetItemText(nIDC, value);
  else items.SetItemSelection(nIDC, items.FindItemStringPrefix(nIDC, -1, value));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Values on their way into the dialog are not checked, so an out-of-range variable can still be
  // shown.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailExchange(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%d", minVal), CString::Formatted("%d", maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailExchange(pDX, AFX_IDP_PARSE_INT_RANGE, CString::Formatted("%u", minVal), CString::Formatted("%u", maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  // NaN fails both comparisons and so counts as out of range.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailExchange(pDX, AFX_IDP_PARSE_REAL_RANGE, CString::Formatted("%.15g", minVal),
               CString::Formatted("%.15g", maxVal));
}

namespace {

// Characters, not bytes: the text is UTF-8.
int CharacterCount(const CString& text) {
  int count = 0;
  for (const char ch : text.str()) {
    // Continuation bytes are not counted: "zł" has three bytes but two characters.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    // When loading, the limit is set on the control itself; when saving, the characters are
    // counted as well.
    if (pDX->m_pDlgItems && pDX->m_idLastControl != 0) pDX->m_pDlgItems->LimitItemText(pDX->m_idLastControl, nChars);
    return;
  }
  if (CharacterCount(value) <= nChars) return;
  FailExchange(pDX, AFX_IDP_PARSE_STRING_SIZE, CString::Formatted("%d", nChars));
}
