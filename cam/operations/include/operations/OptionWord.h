// Packing the flags of an operation record into its option word and back,
// by a table of OptionBit rows (operations/Goround.h): each flag is one bit,
// an inverted flag is stored as its negation so that a zero word reads back
// with it on. Rows without a member are left to the record's own code.
#pragma once

#include <cstdint>
#include <span>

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
