// The object that travels with a view update of the CAM document: a list
// position or operation in the first value, the item concerned in the
// second, or one object to draw in the extra value. A hint lives on the
// sender's stack for the one update call.
#pragma once

#include <cstdint>

#include "core/CObject.h"

class CHint : public CObject {
 public:
  CHint(const void* first, const void* second)
      : m_extra(0), m_first(reinterpret_cast<uintptr_t>(first)), m_second(reinterpret_cast<uintptr_t>(second)) {}
  explicit CHint(const void* extra = nullptr) : m_extra(reinterpret_cast<uintptr_t>(extra)) {}
  ~CHint() override = default;

  uintptr_t m_extra;
  uintptr_t m_first = 0;
  uintptr_t m_second = 0;

  template <class T>
  T* First() const {
    return reinterpret_cast<T*>(m_first);
  }
  template <class T>
  T* Second() const {
    return reinterpret_cast<T*>(m_second);
  }
  template <class T>
  T* Extra() const {
    return reinterpret_cast<T*>(m_extra);
  }
};
