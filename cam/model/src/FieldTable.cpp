/*
 * Reads, writes and compares single values reached through untyped pointers, with a FieldKind
 * telling which C++ type lies behind each pointer. SerializeFieldValue first offers the value to
 * SerializeObject, which covers the kinds whose type has its own Serialize, and sends the rest to
 * StoreValue or LoadValue by the archive's direction. SameFieldValue is the matching comparison.
 * The pointer must really address the type that goes with the kind, because the casts check
 * nothing.
 */
#include "model/FieldTable.h"

#include "core/CArchive.h"
#include "model/ExprString.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

namespace {

template <class V>
V& As(void* value) {
  return *static_cast<V*>(value);
}

template <class V>
const V& As(const void* value) {
  return *static_cast<const V*>(value);
}

// The kinds whose values archive themselves, both ways; false for others.
bool SerializeObject(CArchive& ar, FieldKind kind, void* value) {
  switch (kind) {
    case FieldKind::Point: As<C3dPoint>(value).Serialize(ar); return true;
    case FieldKind::Line: As<C3dLine>(value).Serialize(ar); return true;
    case FieldKind::Arc: As<C3dArc>(value).Serialize(ar); return true;
    case FieldKind::Rect: As<C3dRect>(value).Serialize(ar); return true;
    case FieldKind::Expr: As<CExprString>(value).Serialize(ar); return true;
    default: return false;
  }
}

// Must stay the mirror of LoadValue: both have to move the same amount of data for a kind, or
// whatever follows in the archive is read out of place.
void StoreValue(CArchive& ar, FieldKind kind, void* value, void* high) {
  switch (kind) {
    case FieldKind::Int: ar << As<int32_t>(value); break;
    case FieldKind::Double: ar << As<double>(value); break;
    case FieldKind::Text: ar << As<CString>(value); break;
    case FieldKind::Pair16: {
      // The masks keep the sign bits of one half out of the other: low -1 and high 2 become
      // 0x0002FFFF. Each half keeps 16 bits, so a value outside -32768 to 32767 comes back
      // changed.
      const auto low = static_cast<uint32_t>(As<int32_t>(value)) & 0xFFFFu;
      const auto upper = static_cast<uint32_t>(As<int32_t>(high)) & 0xFFFFu;
      ar << static_cast<uint32_t>(low | (upper << 16));
      break;
    }
    case FieldKind::ArcDirection: ar << static_cast<int32_t>(As<int32_t>(value) == 1 ? 1 : 0); break;
    case FieldKind::Zero: ar << int32_t{0}; break;
    default: break;
  }
}

void LoadValue(CArchive& ar, FieldKind kind, void* value, void* high) {
  switch (kind) {
    case FieldKind::Int: ar >> As<int32_t>(value); break;
    case FieldKind::Double: ar >> As<double>(value); break;
    case FieldKind::Text: ar >> As<CString>(value); break;
    case FieldKind::Pair16: {
      uint32_t word = 0;
      ar >> word;
      // Going through int16_t brings the sign back: 0xFFFF loads as -1, not as 65535.
      As<int32_t>(value) = static_cast<int16_t>(word & 0xFFFFu);
      As<int32_t>(high) = static_cast<int16_t>(word >> 16);
      break;
    }
    case FieldKind::ArcDirection: {
      int32_t word = 0;
      ar >> word;
      // Undoes the mapping of StoreValue, where 1 is written as 1 and 2 as 0. A value other than 1
      // or 2 therefore comes back as 2.
      As<int32_t>(value) = (word & 1) ? 1 : 2;
      break;
    }
    // The slot holds no field, but its four bytes must still be consumed to keep the reading
    // position right.
    case FieldKind::Zero: {
      int32_t ignored = 0;
      ar >> ignored;
      break;
    }
    default: break;
  }
}

bool SameExpr(const CExprString& a, const CExprString& b) {
  return a.m_strText == b.m_strText && a.m_dValue == b.m_dValue && a.m_dwStatus == b.m_dwStatus &&
         a.m_nKind == b.m_nKind;
}

bool SameArc(const C3dArc& a, const C3dArc& b) {
  return a.dir == b.dir && a.radius == b.radius && a.start == b.start && a.centre == b.centre && a.end == b.end;
}

}  // namespace

void SerializeFieldValue(CArchive& ar, FieldKind kind, void* value, void* high) {
  if (SerializeObject(ar, kind, value)) return;
  if (ar.IsStoring())
    StoreValue(ar, kind, value, high);
  else
    LoadValue(ar, kind, value, high);
}

// The two high pointers are read for Pair16 alone. Doubles compare exactly, without a tolerance,
// so a NaN differs even from itself.
bool SameFieldValue(FieldKind kind, const void* a, const void* b, const void* aHigh, const void* bHigh) {
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::ArcDirection: return As<int32_t>(a) == As<int32_t>(b);
    case FieldKind::Double: return As<double>(a) == As<double>(b);
    case FieldKind::Text: return As<CString>(a) == As<CString>(b);
    case FieldKind::Point: return As<C3dPoint>(a) == As<C3dPoint>(b);
    case FieldKind::Line:
      return As<C3dLine>(a).start == As<C3dLine>(b).start && As<C3dLine>(a).end == As<C3dLine>(b).end;
    case FieldKind::Arc: return SameArc(As<C3dArc>(a), As<C3dArc>(b));
    case FieldKind::Rect:
      return As<C3dRect>(a).low == As<C3dRect>(b).low && As<C3dRect>(a).high == As<C3dRect>(b).high;
    case FieldKind::Expr: return SameExpr(As<CExprString>(a), As<CExprString>(b));
    case FieldKind::Pair16: return As<int32_t>(a) == As<int32_t>(b) && As<int32_t>(aHigh) == As<int32_t>(bHigh);
    case FieldKind::Zero: return true;
  }
  return false;
}
