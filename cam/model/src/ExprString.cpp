#include "model/ExprString.h"

#include "core/CArchive.h"
#include "kintor/Kintor.h"
#include "model/UnitFormat.h"

CExprDocument* g_ExprDocument = nullptr;

CExprDocument::~CExprDocument() {
  if (g_ExprDocument == this) g_ExprDocument = nullptr;
  if (GetExpressionDocument() == this) SetExpressionDocument(nullptr);
}

IMPLEMENT_SERIAL(CExprString, CObject, 1)

int CallExprVariable(CExprDocument* document, int operation, const char* name, double* value) {
  if (!document || !name || !value) return 0;
  switch (operation) {
    case kExprReadVariable: return document->GetVariable(name, *value) ? 1 : 0;
    case kExprSetVariable: return document->SetVariable(name, *value) ? 1 : 0;
    default: return 0;
  }
}

int ExprVariableCallback(int operation, const char* name, double* value) {
  return CallExprVariable(g_ExprDocument, operation, name, value);
}

CExprString::CExprString(int kind) : m_strText("0.0"), m_nKind(kind) {}

CExprString::CExprString(double value, int kind) : m_dValue(value), m_nKind(kind) {
  m_strText.Format("%f", value);
}

CExprString::CExprString(const char* text, int kind) : m_strText(text), m_dValue(kUnsetValue), m_nKind(kind) {}

CExprString::CExprString(const CExprString& other)
    : CObject(other),
      m_strText(other.m_strText),
      m_dValue(other.m_dValue),
      m_dwStatus(other.m_dwStatus),
      m_nKind(other.m_nKind) {}

CExprString& CExprString::operator=(const CExprString& other) {
  m_dValue = other.m_dValue;
  m_strText = other.m_strText;
  m_dwStatus = other.m_dwStatus;
  m_nKind = other.m_nKind;
  return *this;
}

int CExprString::Evaluate(CExprDocument* document) {
  const DWORD units = document && document->IsInchUnits() ? DWORD{kInchUnits} : DWORD{0};
  // A trailing unit word or blank is not part of the expression.
  CString text = m_strText;
  if (!StripUnitText(text)) {
    m_strText = "0.0";
    m_dValue = 0.0;
    m_dwStatus = units | kEmpty;
    return 1;
  }
  double result = 1e32;
  g_ExprDocument = document;
  const int flags = EvaluateExpression(ExprVariableCallback, text, &result);
  m_dwStatus = static_cast<DWORD>(flags) | units;
  if (flags & kFailed) return 1;  // value and text stay as they were
  m_dValue = result;
  if (!(flags & kExpression)) {
    m_strText.Format("%f", result);
    TrimTrailingZeros(m_strText, result);
  }
  return 1;
}

void CExprString::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dValue << m_strText << static_cast<int32_t>(m_dwStatus) << m_nKind;
  } else {
    // Read whole before taking any of it, so a cut record changes nothing.
    double value = 0.0;
    CString text;
    int32_t status = 0;
    int32_t kind = 0;
    ar >> value >> text >> status >> kind;
    m_dValue = value;
    m_strText = text;
    m_dwStatus = static_cast<DWORD>(status);
    m_nKind = kind;
  }
}
