// The last few names asked for, byte for byte as given, with what each
// found: a run asks for the same few names again and again, and a look-up
// among them is cheaper than folding and hashing the name. A new one takes
// the oldest place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "post/PPBytes.h"

template <class Value, size_t N = 4>
class CPPRecentNames {
 public:
  // True, with `value` set, when `name` is one of them.
  bool Find(std::string_view name, Value& value) {
    for (size_t i = 0; i < m_count; ++i) {
      if (!SameText(m_entries[i].name, name)) continue;
      value = m_entries[i].value;
      return true;
    }
    return false;
  }
  void Add(std::string_view name, Value value) {
    Entry& entry = m_entries[m_next];
    entry.name.assign(name);
    entry.value = value;
    m_next = (m_next + 1) % N;
    if (m_count < N) ++m_count;
  }
  // Whenever what the values point at may go.
  void Clear() { m_count = m_next = 0; }

 private:
  struct Entry {
    std::string name;
    Value value{};
  };
  Entry m_entries[N];
  size_t m_count = 0;
  size_t m_next = 0;
};
