// Test support of the services library: a private temporary folder and
// scoped environment settings, shared by the test files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// A new folder under /tmp, removed with everything in it.
class CTestFolder {
 public:
  CTestFolder() {
    char pattern[] = "/tmp/tessaly-services-XXXXXX";
    if (mkdtemp(pattern)) m_path = pattern;
    EXPECT_FALSE(m_path.empty());
  }
  ~CTestFolder() { std::filesystem::remove_all(m_path); }
  CTestFolder(const CTestFolder&) = delete;
  CTestFolder& operator=(const CTestFolder&) = delete;

  const std::string& Path() const { return m_path; }
  // A path inside the folder; Write makes its parent folders.
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string path = *this / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::string m_path;
};

// Sets an environment variable for a scope and restores it afterwards.
class CScopedEnv {
 public:
  CScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~CScopedEnv() {
    if (m_old)
      setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};
