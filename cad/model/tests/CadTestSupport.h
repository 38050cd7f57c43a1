// Helpers of the drawing-model tests: archives in memory and text written
// through a file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"

namespace cadtest {

using Bytes = std::vector<BYTE>;

inline Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  // Closed before Detach, so that what the archive still buffers is in the file when its bytes are
  // taken.
  ar.Close();
  return file.Detach();
}

// Takes the bytes by value and moves them into the file, so the caller's own copy can be loaded
// again. An exception thrown by read passes through.
inline void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

inline std::string WriteText(const std::function<void(CStdioFile&)>& write) {
  // Calls share this one path: modeCreate empties what the last call left, and binary mode on both
  // sides keeps the line ends as written.
  const std::string path = testing::TempDir() + "cad_model_listing.txt";
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    write(file);
    file.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace cadtest
