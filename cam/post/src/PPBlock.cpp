#include "post/PPBlock.h"

#include <unistd.h>

#include "core/CodePage.h"

void CPPBlock::Append(const CString& text, bool notCounting) {
  m_strText += text;
  if (!notCounting) ++m_nSignificant;
}

void CPPBlock::Clear() {
  m_strText.Empty();
  m_nSignificant = 0;
}

bool CPPOutput::OpenFile(const CString& path, bool create) {
  Close();
  m_bWriteFailed = false;
  m_pFile = std::fopen(path.c_str(), create ? "wb" : "ab");
  if (!m_pFile) return false;
  m_strPath = path;
  return true;
}

bool CPPOutput::OpenDescriptor(int fd, const CString& path) {
  Close();
  m_bWriteFailed = false;
  if (fd < 0) return false;
  m_pFile = ::fdopen(fd, "ab");
  if (!m_pFile) {
    ::close(fd);
    return false;
  }
  m_strPath = path;
  return true;
}

void CPPOutput::OpenMemory() {
  Close();
  m_bMemory = true;
  m_strMemory.Empty();
}

void CPPOutput::Close() {
  if (m_pFile && std::fclose(m_pFile) != 0) m_bWriteFailed = true;
  m_pFile = nullptr;
  m_bMemory = false;
}

bool CPPOutput::Write(const CString& text) {
  if (m_bMemory) {
    m_strMemory += text;
    return true;
  }
  if (!m_pFile) return false;
  const std::string bytes = codepage::ToAnsi(text.str());
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) == bytes.size()) return true;
  m_bWriteFailed = true;
  return false;
}
