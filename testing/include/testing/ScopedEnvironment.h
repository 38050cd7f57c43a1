// An environment variable set for the lifetime of the object and put back
// (or removed) afterwards; the tests point the suite's folders with it.
#pragma once

#include <cstdlib>
#include <string>

class CScopedEnvironmentVariable {
 public:
  CScopedEnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_old = old;
      m_had = true;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~CScopedEnvironmentVariable() {
    if (m_had) {
      ::setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
      ::unsetenv(m_name.c_str());
    }
  }
  CScopedEnvironmentVariable(const CScopedEnvironmentVariable&) = delete;
  CScopedEnvironmentVariable& operator=(const CScopedEnvironmentVariable&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};
