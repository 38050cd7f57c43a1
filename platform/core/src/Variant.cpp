/*
 * Holds one automation value as a type tag, m_vt, next to a value, m_v, and a string, m_str; the
 * tag decides which of them counts. A dispatch value owns one reference on its object, while a
 * by-reference value merely points at storage owned elsewhere. The getters answer for a matching
 * kind and otherwise give zero, null or an empty string, without converting. Converting is left to
 * ChangeType, which SetByRef runs first so that the target receives a value of its own kind.
 */
#include "core/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/Automation.h"

// A boolean is kept in i4 like a long, which lets GetLong read both; a tag other than VT_BOOL
// becomes VT_I4.
COleVariant::COleVariant(LONG v, VARTYPE vt) : m_vt(vt == VT_BOOL ? VT_BOOL : VT_I4) { m_v.i4 = v; }

COleVariant::COleVariant(IDispatch* object) : m_vt(VT_DISPATCH) {
  m_v.disp = object;
  // The variant takes its own reference, which Clear gives back; the caller still holds the one it
  // had.
  if (object) object->AddRef();
}

// The pointer is stored without ownership, so the storage must outlive this variant and its
// copies.
COleVariant COleVariant::MakeRef(VARTYPE vt, void* p) {
  COleVariant v;
  v.m_vt = static_cast<VARTYPE>(VT_BYREF | vt);
  v.m_v.ref = p;
  return v;
}

COleVariant COleVariant::ByRef(SHORT* p) { return MakeRef(VT_I2, p); }
COleVariant COleVariant::ByRef(LONG* p, VARTYPE vt) { return MakeRef(vt == VT_BOOL ? VT_BOOL : VT_I4, p); }
COleVariant COleVariant::ByRef(float* p) { return MakeRef(VT_R4, p); }
COleVariant COleVariant::ByRef(double* p) { return MakeRef(VT_R8, p); }
COleVariant COleVariant::ByRef(CString* p) { return MakeRef(VT_BSTR, p); }
COleVariant COleVariant::ByRef(COleVariant* p) { return MakeRef(VT_VARIANT, p); }

// Takes over the caller's reference: there is no AddRef here, yet Clear will release it.
COleVariant COleVariant::AttachDispatch(IDispatch* object) {
  COleVariant v;
  v.m_vt = VT_DISPATCH;
  v.m_v.disp = object;
  return v;
}

COleVariant::COleVariant(const COleVariant& other) : m_vt(other.m_vt), m_v(other.m_v), m_str(other.m_str) {
  if (m_vt == VT_DISPATCH && m_v.disp) m_v.disp->AddRef();
}

COleVariant::COleVariant(COleVariant&& other) noexcept
    : m_vt(other.m_vt), m_v(other.m_v), m_str(std::move(other.m_str)) {
  other.m_vt = VT_EMPTY;  // the object reference moved with the value
}

COleVariant& COleVariant::operator=(const COleVariant& other) {
  // The temporary adds its reference before the move releases the old one, so an object held by
  // both sides cannot drop to zero in between.
  if (this != &other) *this = COleVariant(other);
  return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& other) noexcept {
  if (this != &other) {
    Clear();
    m_vt = other.m_vt;
    m_v = other.m_v;
    m_str = std::move(other.m_str);
    other.m_vt = VT_EMPTY;
  }
  return *this;
}

COleVariant::~COleVariant() { Clear(); }

// The release has to come first, while the tag still says that m_v holds an object.
void COleVariant::Clear() {
  if (m_vt == VT_DISPATCH && m_v.disp) m_v.disp->Release();
  m_vt = VT_EMPTY;
  m_v.r8 = 0.0;
  m_str.Empty();
}

SHORT COleVariant::GetShort() const {
  if (m_vt == VT_I2) return m_v.i2;
  const SHORT* p = GetShortRef();
  return p ? *p : 0;
}

LONG COleVariant::GetLong() const {
  if (m_vt == VT_I4 || m_vt == VT_BOOL) return m_v.i4;
  const LONG* p = GetLongRef();
  return p ? *p : 0;
}

ULONG COleVariant::GetULong() const { return m_vt == VT_UI4 ? m_v.ui4 : 0; }

float COleVariant::GetFloat() const {
  if (m_vt == VT_R4) return m_v.r4;
  const float* p = GetFloatRef();
  return p ? *p : 0.0f;
}

double COleVariant::GetDouble() const {
  if (m_vt == VT_R8) return m_v.r8;
  const double* p = GetDoubleRef();
  return p ? *p : 0.0;
}

// The result refers to this variant's string, the referenced string or a shared empty one, so it
// must not be kept past a change to its source.
const CString& COleVariant::GetStringRef() const {
  static const CString empty;
  if (m_vt == VT_BSTR) return m_str;
  const CString* p = GetStringPtr();
  return p ? *p : empty;
}

IDispatch* COleVariant::GetDispatch() const { return m_vt == VT_DISPATCH ? m_v.disp : nullptr; }

bool COleVariant::SetByRef(const COleVariant& value) const {
  if (!IsByRef() || !m_v.ref) return false;
  // Converting into a temporary leaves the target untouched on failure. Text "2.5" written to a
  // SHORT target arrives as 2.
  COleVariant v;
  if (FAILED(value.ChangeType(BaseType(), v))) return false;
  switch (BaseType()) {
    case VT_I2: *GetShortRef() = v.m_v.i2; return true;
    case VT_I4:
    case VT_BOOL: *GetLongRef() = v.m_v.i4; return true;
    case VT_R4: *GetFloatRef() = v.m_v.r4; return true;
    case VT_R8: *GetDoubleRef() = v.m_v.r8; return true;
    case VT_BSTR: *GetStringPtr() = v.m_str; return true;
    default: return false;
  }
}

namespace {

bool IsNumberKind(VARTYPE vt) {
  return vt == VT_I2 || vt == VT_I4 || vt == VT_UI4 || vt == VT_R4 || vt == VT_R8 || vt == VT_BOOL;
}

// Half to even, as automation rounds a double into an integer kind.
double RoundHalfEven(double x) {
  const double r = std::round(x);
  // For a tie, x / 2 ends in .25 or .75 and is no tie itself, so rounding it and doubling gives
  // the even neighbour: 2.5 goes 1.25, 1, 2 and 3.5 goes 1.75, 2, 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}

bool ParseNumber(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "12abc" fails; the finite test turns away "inf" and "nan",
  // which from_chars parses.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Numeric results pass through a double, which holds each 32-bit integer exactly. out is assigned
// only on success, from a finished value, so it may be this same variant.
HRESULT COleVariant::ChangeType(VARTYPE vt, COleVariant& out) const {
  const VARTYPE from = BaseType();
  if (vt & VT_BYREF) return DISP_E_BADVARTYPE;
  if (m_vt == (VT_BYREF | VT_VARIANT)) {
    const COleVariant* target = GetVariantRef();
    // Refusing a reference to another variant reference keeps a cycle from recursing without end.
    if (!target || target->m_vt == m_vt) return DISP_E_TYPEMISMATCH;
    return target->ChangeType(vt, out);
  }

  // The value as a number, when it is one.
  double number = 0.0;
  bool isNumber = false;
  if (m_vt == VT_EMPTY) {
    // Empty counts as zero for numeric targets; text and dispatch targets treat it in their own
    // cases below.
    isNumber = vt != VT_BSTR && vt != VT_DISPATCH;
  } else if (IsNumberKind(from)) {
    isNumber = true;
    switch (from) {
      case VT_I2: number = GetShort(); break;
      case VT_I4:
      case VT_BOOL: number = GetLong(); break;
      case VT_UI4: number = GetULong(); break;
      case VT_R4: number = GetFloat(); break;
      default: number = GetDouble(); break;
    }
  } else if (from == VT_BSTR && vt != VT_BSTR && vt != VT_DISPATCH) {
    const std::string_view text = GetStringRef().str();
    if (vt == VT_BOOL && EqualsNoCase(text, "true")) {
      number = 1.0;
    } else if (vt == VT_BOOL && EqualsNoCase(text, "false")) {
      number = 0.0;
    } else if (!ParseNumber(text, number)) {
      return DISP_E_TYPEMISMATCH;
    }
    isNumber = true;
  }

  switch (vt) {
    case VT_EMPTY: out = COleVariant(); return S_OK;
    case VT_DISPATCH:
      if (m_vt == VT_EMPTY) { out = COleVariant(static_cast<IDispatch*>(nullptr)); return S_OK; }
      if (m_vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      out = *this;
      return S_OK;
    case VT_BSTR: {
      if (m_vt == VT_EMPTY) { out = COleVariant(""); return S_OK; }
      if (from == VT_BSTR) { out = COleVariant(GetStringRef()); return S_OK; }
      if (!isNumber) return DISP_E_TYPEMISMATCH;
      CString text;
      switch (from) {
        case VT_BOOL: text = GetLong() ? "True" : "False"; break;
        // Seven digits hide the float's binary tail, so 0.1f prints as 0.1; doubles get fifteen
        // for the same reason.
        case VT_R4: text.Format("%.7g", number); break;
        case VT_R8: text.Format("%.15g", number); break;
        default: text.Format("%.0f", number); break;
      }
      out = COleVariant(text);
      return S_OK;
    }
    case VT_R8:
      if (!isNumber) return DISP_E_TYPEMISMATCH;
      out = COleVariant(number);
      return S_OK;
    case VT_R4:
      if (!isNumber) return DISP_E_TYPEMISMATCH;
      // Infinity passes through as a float infinity; only finite values beyond the float range
      // overflow.
      if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out = COleVariant(static_cast<float>(number));
      return S_OK;
    case VT_BOOL:
      if (!isNumber) return DISP_E_TYPEMISMATCH;
      // No rounding here: 0.4 becomes TRUE, though it converts to 0 as an integer.
      out = COleVariant(static_cast<LONG>(number != 0.0 ? TRUE : FALSE), VT_BOOL);
      return S_OK;
    case VT_I2:
    case VT_I4:
    case VT_UI4: {
      if (!isNumber) return DISP_E_TYPEMISMATCH;
      // NaN would slip past the range test below, since both comparisons are false for it.
      if (!std::isfinite(number)) return DISP_E_OVERFLOW;
      const double r = RoundHalfEven(number);
      double lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
      if (vt == VT_I2) lo = std::numeric_limits<SHORT>::min(), hi = std::numeric_limits<SHORT>::max();
      if (vt == VT_UI4) lo = 0, hi = std::numeric_limits<ULONG>::max();
      // The limits apply after rounding: for VT_I2, 32767.4 fits as 32767 but 32767.5 becomes
      // 32768 and overflows.
      if (r < lo || r > hi) return DISP_E_OVERFLOW;
      if (vt == VT_I2) out = COleVariant(static_cast<SHORT>(r));
      else if (vt == VT_I4) out = COleVariant(static_cast<LONG>(r));
      else out = COleVariant(static_cast<ULONG>(r));
      return S_OK;
    }
    default: return DISP_E_BADVARTYPE;
  }
}
