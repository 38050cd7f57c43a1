// The NC block that the rules build and the output it goes to.
//
// Output items are appended to the block; a counting append marks the block
// as significant. A block is written as one line only when it holds a
// significant item, so a block that holds nothing but its block number
// (appended not-counting) never reaches the output.
#pragma once

#include <cstdio>
#include <memory>

#include "core/CString.h"

class CPPBlock {
 public:
  void Append(const CString& text, bool notCounting) {
    m_strText += text;
    if (!notCounting) ++m_nSignificant;
  }
  void Clear();
  const CString& GetText() const { return m_strText; }
  int GetSignificantItems() const { return m_nSignificant; }
  bool IsSignificant() const { return m_nSignificant > 0; }

 private:
  CString m_strText;
  int m_nSignificant = 0;
};

// The current output of a run: one file, or text kept in memory. Files hold
// the suite's 8-bit code page; memory keeps UTF-8.
class CPPOutput {
 public:
  CPPOutput() = default;
  CPPOutput(const CPPOutput&) = delete;
  CPPOutput& operator=(const CPPOutput&) = delete;
  ~CPPOutput() { Close(); }

  // Creates the file (`create`) or opens it for appending at its end
  // (created when missing). False when it cannot be opened; the output is
  // then closed.
  bool OpenFile(const CString& path, bool create);
  // Writes to the end of an open file descriptor, which the output takes
  // over (closed when it cannot be used); path names the file.
  bool OpenDescriptor(int fd, const CString& path);
  // Output into memory from now on; the memory text is emptied.
  void OpenMemory();
  void Close();

  bool IsOpen() const { return m_pFile != nullptr || m_bMemory; }
  bool IsMemory() const { return m_bMemory; }
  const CString& GetPath() const { return m_strPath; }
  const CString& GetMemoryText() const { return m_strMemory; }

  // Writes the text; false when there is no output or the file refused it.
  bool Write(const CString& text);
  // Writes the text and a line feed, as Write(text + "\n") does.
  bool WriteLine(const CString& text);
  // Whether a write to the file opened last failed (a full disk, say), so
  // that the end of the run can tell the output is incomplete.
  bool HasWriteFailed() const { return m_bWriteFailed; }

 private:
  std::FILE* m_pFile = nullptr;
  bool m_bMemory = false;
  bool m_bWriteFailed = false;
  // Through the buffer; a text larger than the buffer goes straight out.
  bool WriteBytes(const char* bytes, size_t size);
  // A file opened gets a large buffer, so that a long program goes out in
  // few writes.
  void UseBuffer();
  // Writes what the buffer holds; false (and a failed write) when the file
  // refused it.
  bool Flush();

  static constexpr size_t kBufferSize = size_t{1} << 18;

  CString m_strPath;
  CString m_strMemory;
  std::unique_ptr<char[]> m_buffer;
  size_t m_nPending = 0;  // bytes in the buffer not yet written
};
