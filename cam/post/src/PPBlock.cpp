#include "post/PPBlock.h"

#include <unistd.h>

#include <cstdio>

#include "core/CodePage.h"

void CPPBlock::Clear() {
  m_strText.Empty();
  m_nSignificant = 0;
}

bool CPPOutput::OpenFile(const CString& path, bool create) {
  Close();
  m_bWriteFailed = false;
  m_pFile = std::fopen(path.c_str(), create ? "wb" : "ab");
  if (!m_pFile) return false;
  UseBuffer();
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
  UseBuffer();
  m_strPath = path;
  return true;
}

void CPPOutput::UseBuffer() {
  constexpr size_t kBufferSize = size_t{1} << 18;
  // One output is open at a time: the buffer serves each in turn.
  if (!m_buffer) m_buffer = std::make_unique<char[]>(kBufferSize);
  std::setvbuf(m_pFile, m_buffer.get(), _IOFBF, kBufferSize);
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

bool CPPOutput::WriteBytes(const char* bytes, size_t size) {
  if (std::fwrite(bytes, 1, size, m_pFile) == size) return true;
  m_bWriteFailed = true;
  return false;
}

bool CPPOutput::Write(const CString& text) {
  if (m_bMemory) {
    m_strMemory += text;
    return true;
  }
  if (!m_pFile) return false;
  const std::string bytes = codepage::ToAnsi(text.str());
  return WriteBytes(bytes.data(), bytes.size());
}

bool CPPOutput::WriteLine(const CString& text) {
  const std::string& s = text.str();
  // Blocks are nearly always ASCII, which the code page leaves as it is.
  if (m_pFile && codepage::AsciiRunLength(s) == s.size()) {
    // The stream is this output's alone: it is not locked for every block.
    if (::fwrite_unlocked(s.data(), 1, s.size(), m_pFile) == s.size() && ::putc_unlocked('\n', m_pFile) != EOF)
      return true;
    m_bWriteFailed = true;
    return false;
  }
  return Write(text + "\n");
}
