// Field tables: a record class lists its stored members once, in archive
// order, and generic code walks the list to write and read the record's
// archive form and to compare two records. CL records (CCLdata) and NC
// operations (CNC_Data) both keep their fields this way; each family's own
// layers (the XML variables of CL records, the read-whole-then-take archive
// of NC operations) sit on top.
//
// A row is made by one of the helpers below from a pointer to the member:
//   FieldOf<&CCL_Goto::m_ptEnd>()                  the whole member
//   FieldElem<&CNC_Subroutine::dParameter, 2>()    element 2 of an array
//   FieldPair16<&CNC_Goto::nMoveMode, &CNC_Goto::nAxisOrder>()
//                                                  two int32 in one word
//   FieldArcDir<&CNC_GoCirc::nDirection>()         an arc direction word
//   FieldZero<CNC_Data>()                          a word of 0, skipped
// The family's base class names itself as FieldTableBase, so a row of any
// class of the family is a FieldRow of that base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "core/CString.h"

class C3dArc;
class C3dLine;
class C3dPoint;
class C3dRect;
class CArchive;
class CExprString;

enum class FieldKind : unsigned char {
  Int,           // int32
  Double,        // double
  Text,          // the framework's string form (length-prefixed bytes)
  Point,         // C3dPoint archive form
  Line,          // C3dLine archive form
  Arc,           // C3dArc archive form
  Rect,          // C3dRect archive form
  Expr,          // CExprString archive form
  Pair16,        // uint32: one int32 member in the low 16 bits, a second in
                 // the high 16 bits, each read back as a signed 16-bit value
  ArcDirection,  // int32 1 for clockwise (1), else 0; reading: odd gives 1
                 // (clockwise), even 2 (anticlockwise)
  Zero,          // int32 0; ignored when read
};

// One stored field of a record of the family whose base is Base: its kind
// and where its member (and, for Pair16, its second member) lives.
template <class Base>
struct FieldRow {
  FieldKind kind = FieldKind::Zero;
  void* (*at)(Base& record) = nullptr;
  void* (*atHigh)(Base& record) = nullptr;  // Pair16: the high half

  // The member (null for Zero) and the second member (null but for
  // Pair16) of the record.
  void* ValueIn(Base& record) const { return at ? at(record) : nullptr; }
  void* HighIn(Base& record) const { return atHigh ? atHigh(record) : nullptr; }
  const void* ValueIn(const Base& record) const { return ValueIn(const_cast<Base&>(record)); }
  const void* HighIn(const Base& record) const { return HighIn(const_cast<Base&>(record)); }
  // The member as its type.
  template <class V>
  V& Member(Base& record) const {
    return *static_cast<V*>(ValueIn(record));
  }
};

// ---------------------------------------------------------------------------
// Row helpers

template <class M>
struct FieldMemberTraits;
template <class C, class V>
struct FieldMemberTraits<V C::*> {
  using Class = C;
  using Value = V;
  using Base = typename C::FieldTableBase;
};

template <auto M>
using FieldBaseOf = typename FieldMemberTraits<decltype(M)>::Base;

template <auto M>
void* FieldMemberAt(FieldBaseOf<M>& record) {
  using Class = typename FieldMemberTraits<decltype(M)>::Class;
  return &(static_cast<Class&>(record).*M);
}

template <auto M, std::size_t I>
void* FieldElementAt(FieldBaseOf<M>& record) {
  using Class = typename FieldMemberTraits<decltype(M)>::Class;
  return &(static_cast<Class&>(record).*M)[I];
}

template <class V>
constexpr FieldKind FieldKindOf() {
  if constexpr (std::is_same_v<V, int32_t>) return FieldKind::Int;
  else if constexpr (std::is_same_v<V, double>) return FieldKind::Double;
  else if constexpr (std::is_same_v<V, CString>) return FieldKind::Text;
  else if constexpr (std::is_same_v<V, C3dPoint>) return FieldKind::Point;
  else if constexpr (std::is_same_v<V, C3dLine>) return FieldKind::Line;
  else if constexpr (std::is_same_v<V, C3dArc>) return FieldKind::Arc;
  else if constexpr (std::is_same_v<V, C3dRect>) return FieldKind::Rect;
  else if constexpr (std::is_same_v<V, CExprString>) return FieldKind::Expr;
  else static_assert(sizeof(V) == 0, "no archive form for this member type");
}

// A whole member.
template <auto M>
constexpr FieldRow<FieldBaseOf<M>> FieldOf() {
  return {FieldKindOf<typename FieldMemberTraits<decltype(M)>::Value>(), &FieldMemberAt<M>, nullptr};
}
// Element I of an array member.
template <auto M, std::size_t I>
constexpr FieldRow<FieldBaseOf<M>> FieldElem() {
  using Array = typename FieldMemberTraits<decltype(M)>::Value;
  static_assert(I < std::extent_v<Array>);
  return {FieldKindOf<std::remove_extent_t<Array>>(), &FieldElementAt<M, I>, nullptr};
}
// Two int32 members packed into one uint32 word.
template <auto Low, auto High>
constexpr FieldRow<FieldBaseOf<Low>> FieldPair16() {
  static_assert(std::is_same_v<typename FieldMemberTraits<decltype(Low)>::Value, int32_t> &&
                std::is_same_v<typename FieldMemberTraits<decltype(High)>::Value, int32_t>);
  static_assert(std::is_same_v<FieldBaseOf<Low>, FieldBaseOf<High>>);
  return {FieldKind::Pair16, &FieldMemberAt<Low>, &FieldMemberAt<High>};
}
// An int32 arc direction (1 clockwise, 2 anticlockwise) in its 1/0 word.
template <auto M>
constexpr FieldRow<FieldBaseOf<M>> FieldArcDir() {
  static_assert(std::is_same_v<typename FieldMemberTraits<decltype(M)>::Value, int32_t>);
  return {FieldKind::ArcDirection, &FieldMemberAt<M>, nullptr};
}
// A word of 0 that reading skips.
template <class Base>
constexpr FieldRow<Base> FieldZero() {
  return {FieldKind::Zero, nullptr, nullptr};
}

// ---------------------------------------------------------------------------
// The generic code

// Writes or reads one field's value (high: the second member of a Pair16).
// A read that runs out of data throws the archive's exception.
void SerializeFieldValue(CArchive& ar, FieldKind kind, void* value, void* high);
// Whether two values of a field are the same: the members' values (both
// of a Pair16); of a line, arc, rectangle or expression the parts that its
// archive form holds (a line by its two points alone); a Zero always.
bool SameFieldValue(FieldKind kind, const void* a, const void* b, const void* aHigh, const void* bHigh);

// Writes or reads the fields of the record in table order.
template <class Base>
void SerializeFieldTable(CArchive& ar, std::type_identity_t<Base>& record, std::span<const FieldRow<Base>> rows) {
  for (const FieldRow<Base>& row : rows)
    SerializeFieldValue(ar, row.kind, row.ValueIn(record), row.HighIn(record));
}

// Whether every field of the table holds the same value in both records.
template <class Base>
bool SameFieldTable(const std::type_identity_t<Base>& a, const std::type_identity_t<Base>& b,
                    std::span<const FieldRow<Base>> rows) {
  for (const FieldRow<Base>& row : rows) {
    if (!SameFieldValue(row.kind, row.ValueIn(a), row.ValueIn(b), row.HighIn(a), row.HighIn(b)))
      return false;
  }
  return true;
}
