// Small helpers of the operation classes: packing the flags of a record
// into its option word and back by a table of OptionBit rows
// (operations/Goround.h) -- each flag one bit, an inverted flag stored as
// its negation so that a zero word reads back with it on, rows without a
// member left to the record's own code --, fields restored on leaving a
// scope, and the copy an operation's Clone makes.
#pragma once

#include <cstdint>
#include <span>

#include "core/OutOfMemory.h"
#include "model/NcData.h"
#include "operations/Goround.h"

template <class T>
uint32_t PackOptionBits(const T& record, std::span<const OptionBit<T>> bits) {
  uint32_t word = 0;
  for (const OptionBit<T>& b : bits)
    if (b.flag && (record.*b.flag != 0) != b.inverted) word |= 1u << b.bit;
  return word;
}

// Every member of the table becomes its bit (0 or 1), negated when inverted.
template <class T>
void UnpackOptionBits(T& record, std::span<const OptionBit<T>> bits, uint32_t word) {
  for (const OptionBit<T>& b : bits)
    if (b.flag) record.*b.flag = (((word >> b.bit) & 1u) != 0) != b.inverted ? 1 : 0;
}

// Restores a field when the scope ends, on every way out.
template <class V>
class CRestoreOnExit {
 public:
  explicit CRestoreOnExit(V& value) : m_ref(value), m_saved(value) {}
  ~CRestoreOnExit() { m_ref = m_saved; }
  CRestoreOnExit(const CRestoreOnExit&) = delete;
  CRestoreOnExit& operator=(const CRestoreOnExit&) = delete;
  const V& Saved() const { return m_saved; }

 private:
  V& m_ref;
  V m_saved;
};

// A copy of the operation; null, with the memory message shown, when
// memory runs out.
template <class T>
CNC_Data* CloneOperation(const T& operation) {
  CNC_Data* copy = nullptr;
  ReportOutOfMemory([&] { copy = new T(operation); });
  return copy;
}
