/*
 * Gathers output text in one buffer and passes it to a file, or collects it in a string. Write and
 * WriteLine bring file text into the ANSI code page and hand it to WriteBytes, which flushes when
 * the buffer is full; Close flushes the rest. A memory output keeps its text unconverted. A failed
 * write may show only at a later flush, so m_bWriteFailed is final only after Close, which leaves
 * it set.
 */
#include "post/PPBlock.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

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

// Takes over a valid descriptor: it is closed here when fdopen fails, otherwise by the fclose in
// Close.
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
  // One output is open at a time: the buffer serves each in turn. The
  // stream itself buffers nothing: what the buffer gathers goes out in one
  // write.
  if (!m_buffer) m_buffer = std::make_unique<char[]>(kBufferSize);
  m_nPending = 0;
  std::setvbuf(m_pFile, nullptr, _IONBF, 0);
}

bool CPPOutput::Flush() {
  const size_t size = m_nPending;
  // Reset before the write, so bytes that fail to go out are dropped and not sent twice.
  m_nPending = 0;
  if (size == 0 || std::fwrite(m_buffer.get(), 1, size, m_pFile) == size) return true;
  m_bWriteFailed = true;
  return false;
}

void CPPOutput::OpenMemory() {
  Close();
  m_bMemory = true;
  m_strMemory.Empty();
}

void CPPOutput::Close() {
  if (m_pFile) {
    // Must come before fclose: the stream knows nothing of the bytes still in m_buffer.
    Flush();
    if (std::fclose(m_pFile) != 0) m_bWriteFailed = true;
  }
  m_pFile = nullptr;
  m_bMemory = false;
}

bool CPPOutput::WriteBytes(const char* bytes, size_t size) {
  if (size > kBufferSize - m_nPending) {
    if (!Flush()) return false;
    // The buffer is empty after the flush, so a piece larger than all of it can go straight to the
    // file and still keep its place in the output.
    if (size > kBufferSize) {
      if (std::fwrite(bytes, 1, size, m_pFile) == size) return true;
      m_bWriteFailed = true;
      return false;
    }
  }
  std::memcpy(m_buffer.get() + m_nPending, bytes, size);
  m_nPending += size;
  return true;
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
    const size_t size = s.size();
    // Strictly less, to leave a byte for the line end: with 10 bytes free, a 9-character line fits
    // and a 10-character one goes through WriteBytes.
    if (size < kBufferSize - m_nPending) {
      char* const to = m_buffer.get() + m_nPending;
      std::memcpy(to, s.data(), size);
      to[size] = '\n';
      m_nPending += size + 1;
      return true;
    }
    return WriteBytes(s.data(), size) && WriteBytes("\n", 1);
  }
  return Write(text + "\n");
}
