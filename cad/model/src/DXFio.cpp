// Group input and output of CDXFio: the read buffer, the two file forms,
// the group and entity writers and the error report.
#include "cadmodel/DXFio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderMessages.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "cadmodel/TextStyle.h"
#include "display/StrokeFont.h"

namespace {

// Must stay larger than kMaxLine. NextLine asks for more only while it holds at most kMaxLine
// unread bytes, so there is room behind them; in a smaller buffer a long line would fill it,
// Refill would return false and the line would end early.
constexpr size_t kBufferSize = 256 * 1024;
// A longer ASCII line is damaged.
constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kOutputChunk = 64 * 1024;
constexpr double kRadToDeg = 57.295779513082;
// The closing NUL is one of the 22 bytes that open a binary file, so the length to compare or
// write is 22 and not strlen's 21.
constexpr char kSentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ', 'B', 'i', 'n',
                                'a', 'r', 'y', ' ', 'D', 'X', 'F', 13,  10,  26,  0};

// Tested by hand because isspace is not defined for negative values, which code-page bytes above
// 127 have where char is signed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool IsAscii(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// Leading white space and a plus sign are allowed, trailing text is
// ignored, no digits give 0: as the C conversions read a value line.
const char* SkipLead(const char* p, const char* end, bool allowPlus) {
  while (p < end && IsBlank(*p)) ++p;
  // from_chars takes a minus but no plus, so the plus is stepped over here. Before a minus it
  // stays, so that "+-5" holds no number instead of reading as -5.
  if (allowPlus && p < end && *p == '+' && p + 1 < end && p[1] != '-') ++p;
  return p;
}

// ok is cleared when the line holds no number.
template <class T>
T ParseInt(const char* p, const char* end, int base, bool& ok) {
  p = SkipLead(p, end, true);
  long long v = 0;
  if (base == 16 && end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  // On failure from_chars leaves v at 0. A number too large for long long fails as well; one that
  // fits long long but not T is cut to T's width, so 70000 read as a short gives 4464 with ok set.
  ok = std::from_chars(p, end, v, base).ec == std::errc();
  return static_cast<T>(v);
}

// Damaged lines whose numbers the import report lists.
constexpr size_t kListedDamagedLines = 100;

// Low byte first, whatever the host's byte order. The result is unsigned; callers that need a sign
// cast it to short, so FF FF becomes -1.
unsigned int Le16(const unsigned char* b) { return b[0] | (b[1] << 8); }

}  // namespace

CDXFio::CDXFio() { m_out.reserve(kOutputChunk + 256); }

// The last output must be written before the file is closed. No exception may leave a destructor,
// so a failed write ends in Abort instead of Close. A file attached without autoDelete is flushed
// but neither closed nor deleted.
CDXFio::~CDXFio() {
  try {
    Flush();
    if (m_bAutoDelete && m_pFile) m_pFile->Close();
  } catch (...) {
    // An export that cares about its output flushes before it ends.
    if (m_bAutoDelete && m_pFile) m_pFile->Abort();
  }
  if (m_bAutoDelete) delete m_pFile;
}

int CDXFio::SetTarget(int mode, IVelderDocument* document, const char* fileName) {
  m_nMode = mode;
  m_pDocument = document;
  m_strFileName = fileName;
  ResetCounters();
  return 1;
}

void CDXFio::ResetCounters() { m_nHatchCounter = m_nNoteCounter = m_nDimensionCounter = m_nFourthCounter = 0; }

void CDXFio::AttachFile(CFile* file, BOOL autoDelete) {
  m_pFile = file;
  m_bAutoDelete = autoDelete;
  if (!m_pBuffer) m_pBuffer = std::make_unique<char[]>(kBufferSize);
  m_nBegin = m_nEnd = 0;
  m_nBufferOffset = file ? file->GetPosition() : 0;
  m_bEof = false;
  m_bSkipLf = false;
  // The position has two meanings: the byte offset in the binary form, the number of lines read in
  // the text form.
  m_nPosition = m_bBinary ? m_nBufferOffset : 0;
}

void CDXFio::SetBinary(int binary, int twoByteCodes) {
  m_bBinary = binary;
  m_bTwoByteCodes = twoByteCodes;
  if (m_bBinary) m_nPosition = m_nBufferOffset + m_nBegin;
}

void CDXFio::SetOutputPlaces(int places) { m_nPlaces = places < 0 ? 0 : places > 16 ? 16 : places; }

const char* CDXFio::BinarySentinel() { return kSentinel; }

// In the binary form the type decides how many bytes ReadGroup takes, so a code put in the wrong
// class shifts the reading of what follows. Codes outside the listed ranges, such as 1000, count
// as strings. The first tests have no lower bound and depend on their order.
CDXFio::ValueType CDXFio::GetValueType(int code) {
  if (code < 0) return valueLong;
  if (code <= 9) return valueString;
  if (code <= 59) return valueDouble;
  if (code <= 79) return valueShort;
  if (code <= 99) return valueLong;
  if (code == 100 || code == 102) return valueString;
  if (code == 105) return valueHandle;
  if (code >= 140 && code <= 147) return valueDouble;
  if (code >= 170 && code <= 175) return valueShort;
  if (code >= 210 && code <= 230) return valueDouble;
  if (code >= 280 && code <= 289) return valueByte;
  if (code >= 1010 && code <= 1059) return valueDouble;
  if (code >= 1060 && code <= 1070) return valueShort;
  if (code == 1071) return valueLong;
  return valueString;
}

// ---- Reading -------------------------------------------------------------------

// Moves the unread bytes to the front and reads more behind them; false
// when nothing more came.
bool CDXFio::Refill() {
  if (m_bEof || !m_pFile) return false;
  if (m_nBegin > 0) {
    std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_nBegin, m_nEnd - m_nBegin);
    // The offset grows by what m_nBegin loses, so their sum, the file offset of the next unread
    // byte, stays the same. Pointers into the buffer are stale after the move.
    m_nBufferOffset += m_nBegin;
    m_nEnd -= m_nBegin;
    m_nBegin = 0;
  }
  // A full buffer must not reach Read: a request for 0 bytes would return 0 and be taken for the
  // end of the file.
  if (m_nEnd == kBufferSize) return false;
  const UINT got = m_pFile->Read(m_pBuffer.get() + m_nEnd, static_cast<UINT>(kBufferSize - m_nEnd));
  if (got == 0) {
    m_bEof = true;
    return false;
  }
  m_nEnd += got;
  return true;
}

// The next ASCII line in place (valid until the next read). A line ends at
// CR, LF or CR LF; the last line needs no end. A line longer than kMaxLine
// is consumed whole and comes back empty and damaged.
bool CDXFio::NextLine(const char*& begin, size_t& length, bool& damaged) {
  damaged = false;
  // The previous line ended in a CR that was the last byte in the buffer. An LF that follows
  // belongs to that line end; read as a line of its own it would make values out of codes.
  if (m_bSkipLf) {
    if (m_nBegin == m_nEnd) Refill();
    if (m_nBegin < m_nEnd && m_pBuffer[m_nBegin] == '\n') ++m_nBegin;
    m_bSkipLf = false;
  }
  size_t scan = m_nBegin;
  for (;;) {
    const char* buf = m_pBuffer.get();
    size_t i = scan;
    while (i < m_nEnd && buf[i] != '\n' && buf[i] != '\r') ++i;
    if (i < m_nEnd) {
      if (i - m_nBegin > kMaxLine) damaged = true;
      begin = buf + m_nBegin;
      length = damaged ? 0 : i - m_nBegin;
      m_nBegin = i + 1;
      if (buf[i] == '\r') {
        if (m_nBegin < m_nEnd) {
          if (buf[m_nBegin] == '\n') ++m_nBegin;
        } else {
          // The LF is not fetched now, because Refill would move the bytes that begin points to.
          m_bSkipLf = true;
        }
      }
      ++m_nPosition;
      return true;
    }
    if (i - m_nBegin > kMaxLine) {
      damaged = true;  // drop what we have and look for the line end
      m_nBegin = m_nEnd = 0;
      i = 0;
    }
    // Refill moves the unread bytes, so their number is kept and the index is formed again from
    // it. The search then goes on behind them instead of starting over.
    const size_t kept = i - m_nBegin;
    if (!Refill()) {
      // At the end of the file an unfinished line is still handed out, and so is a dropped
      // overlong one, which the caller has to count.
      if (kept == 0 && !damaged) return false;
      begin = m_pBuffer.get() + m_nBegin;
      length = damaged ? 0 : kept;
      m_nBegin = m_nEnd;
      ++m_nPosition;
      return true;
    }
    scan = m_nBegin + kept;
  }
}

// Loops because Read may give less than asked for. The count may not exceed kBufferSize, since a
// full buffer cannot take more.
bool CDXFio::NeedBytes(size_t count) {
  while (m_nEnd - m_nBegin < count)
    if (!Refill()) return false;
  return true;
}

int CDXFio::ReadBinary(void* out, size_t count) {
  if (!NeedBytes(count)) return FailTruncated();
  std::memcpy(out, m_pBuffer.get() + m_nBegin, count);
  m_nBegin += count;
  m_nPosition = m_nBufferOffset + m_nBegin;
  return 1;
}

// The next ASCII value line in place; false, reported, when the file ends
// first. A damaged line counts as skipped and reads as empty.
bool CDXFio::NextValueLine(const char*& begin, const char*& end) {
  size_t length;
  bool damaged;
  if (!NextLine(begin, length, damaged)) {
    FailTruncated();
    return false;
  }
  if (damaged) NoteDamagedLine();
  end = begin + length;
  return true;
}

// A value cut off by the end of the file: the read ends, reported.
int CDXFio::FailTruncated() {
  if (m_bBinary) m_nPosition = m_nBufferOffset + m_nEnd;
  ReportError(velder::FileExceptionMessage(CFileException::endOfFile, m_strFileName, FALSE), m_strFileName,
              m_nPosition, m_bBinary);
  // With the buffer emptied and m_bEof set, the next group read finds a plain end of the file and
  // returns 0 without a second report.
  m_nBegin = m_nEnd;
  m_bEof = true;
  return 0;
}

void CDXFio::NoteDamagedLine() {
  ++m_nSkippedLines;
  // The count goes on when the list is full. NextLine has already counted the line, so the number
  // listed starts from 1.
  if (m_DamagedLines.size() < kListedDamagedLines) m_DamagedLines.push_back(m_nPosition);
}

void CDXFio::StoreString(const char* begin, size_t length) {
  while (length > 0 && IsBlank(begin[length - 1])) --length;
  std::string& value = m_strValue.str();
  if (IsAscii(begin, length))
    value.assign(begin, length);  // keeps its capacity: no allocation once grown
  else
    value = codepage::FromAnsi(std::string_view(begin, length));
}

// Reads one code, then the value its type calls for into the member for that type; the other value
// members keep what earlier groups left. A result of 0 means the end of the file or a file error
// already reported. A pushed-back group is not read again: its code and value are still in the
// members.
int CDXFio::ReadGroup() {
  if (m_bPushedBack) {
    m_bPushedBack = 0;
    return 1;
  }
  try {
    if (!ReadGroupCode()) return 0;
    switch (GetValueType(m_nGroupCode)) {
      case valueString: return ReadStringValue();
      case valueDouble: return ReadDoubleValue();
      case valueShort: return ReadShortValue();
      case valueLong: return ReadLongValue();
      case valueByte: return ReadByteValue();
      case valueHandle: return ReadHandleValue();
    }
  } catch (const CFileException& e) {
    ReportError(velder::FileExceptionMessage(e.m_cause, m_strFileName, FALSE), m_strFileName, m_nPosition, m_bBinary);
  }
  return 0;
}

int CDXFio::ReadGroupCode() {
  if (m_bBinary) {
    unsigned char b[2];
    if (m_bTwoByteCodes) {
      // No byte left is the regular end; a single byte is half a code and counts as a cut-off
      // file.
      if (!NeedBytes(2)) return m_nEnd == m_nBegin ? 0 : FailTruncated();
      ReadBinary(b, 2);
      m_nGroupCode = static_cast<short>(Le16(b));
      return 1;
    }
    if (!NeedBytes(1)) return 0;  // the end of the file between groups
    ReadBinary(b, 1);
    if (b[0] != 255) {
      m_nGroupCode = b[0];
      return 1;
    }
    // The byte 255 announces a two-byte code: FF 2F 04 is 1071.
    if (!ReadBinary(b, 2)) return 0;
    m_nGroupCode = static_cast<short>(Le16(b));
    return 1;
  }
  const char* line;
  size_t length;
  bool damaged;
  // Lines that hold no code are counted as damaged and passed over until one does. A blank line
  // passes as code 0. A minus sign makes a line damaged, so the text form yields no negative
  // codes.
  while (NextLine(line, length, damaged)) {
    bool numeric = !damaged;
    long code = 0;
    for (size_t i = 0; numeric && i < length; ++i) {
      const char c = line[i];
      if (c >= '0' && c <= '9') {
        code = code * 10 + (c - '0');
        if (code > 32767) numeric = false;  // not a 16-bit code: damaged
      } else if (c != ' ' && c != '\t') {
        numeric = false;
      }
    }
    if (numeric) {
      m_nGroupCode = static_cast<short>(code);
      return 1;
    }
    NoteDamagedLine();
  }
  return 0;
}

int CDXFio::ReadStringValue() {
  if (m_bBinary) {
    // scanned is the length already searched, so that it is not searched again after a refill. buf
    // is taken anew in each round because Refill moves the bytes.
    for (size_t scanned = 0;;) {
      const char* buf = m_pBuffer.get() + m_nBegin;
      const size_t avail = m_nEnd - m_nBegin;
      const void* nul = std::memchr(buf + scanned, 0, avail - scanned);
      if (nul) {
        const size_t length = static_cast<const char*>(nul) - buf;
        StoreString(buf, length);
        m_nBegin += length + 1;
        m_nPosition = m_nBufferOffset + m_nBegin;
        return 1;
      }
      scanned = avail;
      if (avail > kMaxLine || !Refill()) return FailTruncated();
    }
  }
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  StoreString(line, end - line);
  return 1;
}

int CDXFio::ReadDoubleValue() {
  if (m_bBinary) {
    unsigned char b[8];
    if (!ReadBinary(b, 8)) return 0;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    std::memcpy(&m_dValue, &bits, 8);
    return 1;
  }
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  const char* p = SkipLead(line, end, true);
  double v = 0.0;
  if (std::from_chars(p, end, v).ec != std::errc()) {
    v = 0.0;
    NoteDamagedLine();
  }
  // Text values this near to zero become 0, so 2.0E-06 reads as 0; the binary form keeps them.
  m_dValue = std::fabs(v) <= 0.00001 ? 0.0 : v;
  return 1;
}

int CDXFio::ReadShortValue() {
  if (m_bBinary) {
    unsigned char b[2];
    if (!ReadBinary(b, 2)) return 0;
    m_nShortValue = static_cast<short>(Le16(b));
    return 1;
  }
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  bool ok;
  m_nShortValue = ParseInt<short>(line, end, 10, ok);
  if (!ok) NoteDamagedLine();
  return 1;
}

int CDXFio::ReadByteValue() {
  if (m_bBinary) return ReadBinary(&m_byValue, 1);
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  bool ok;
  m_byValue = ParseInt<BYTE>(line, end, 10, ok);
  if (!ok) NoteDamagedLine();
  return 1;
}

int CDXFio::ReadLongValue() {
  if (m_bBinary) {
    unsigned char b[4];
    if (!ReadBinary(b, 4)) return 0;
    m_lValue = static_cast<int32_t>(Le16(b) | (Le16(b + 2) << 16));
    return 1;
  }
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  bool ok;
  m_lValue = ParseInt<int32_t>(line, end, 10, ok);
  if (!ok) NoteDamagedLine();
  return 1;
}

int CDXFio::ReadHandleValue() {
  if (m_bBinary) {
    unsigned char b[4];
    if (!ReadBinary(b, 4)) return 0;
    m_dwHandle = Le16(b) | (Le16(b + 2) << 16);
    return 1;
  }
  const char* line;
  const char* end;
  if (!NextValueLine(line, end)) return 0;
  bool ok;
  m_dwHandle = ParseInt<DWORD>(line, end, 16, ok);
  if (!ok) NoteDamagedLine();
  return 1;
}

// ---- Writing -------------------------------------------------------------------

void CDXFio::Flush() {
  if (m_out.empty() || !m_pFile) return;
  // The text leaves m_out before the write. If Write throws, the text is dropped and the
  // destructor's Flush does not write it a second time.
  std::string pending;
  pending.swap(m_out);
  m_out.reserve(kOutputChunk + 256);
  m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
}

void CDXFio::Put(const char* text, size_t length) {
  m_out.append(text, length);
  if (m_out.size() >= kOutputChunk) Flush();
}

void CDXFio::PutLine(const char* text, size_t length) {
  m_out.append(text, length);
  m_out.append("\r\n", 2);
  if (m_out.size() >= kOutputChunk) Flush();
}

int CDXFio::WriteGroupCode(int code) {
  if (m_bBinary) {
    // One byte; a code that does not fit goes behind the escape byte 255 so
    // that it reads back whole.
    if (code >= 0 && code < 255) {
      const char b = static_cast<char>(code);
      Put(&b, 1);
    } else {
      // Low byte first: 1000 is 0x3E8 and goes out as FF E8 03; -1 goes out as FF FF FF and reads
      // back as -1.
      const char b[3] = {static_cast<char>(255), static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF)};
      Put(b, 3);
    }
    return 1;
  }
  char text[16];
  int n = 0;
  char digits[12];
  auto r = std::to_chars(digits, digits + sizeof digits, code);
  const int width = static_cast<int>(r.ptr - digits);
  for (; n < 4 - width; ++n) text[n] = ' ';
  std::memcpy(text + n, digits, width);
  PutLine(text, n + width);
  return 1;
}

int CDXFio::WriteGroupString(int code, const char* text) {
  WriteGroupCode(code);
  const char* s = text ? text : "";
  const size_t length = std::strlen(s);
  if (IsAscii(s, length)) {
    if (m_bBinary)
      Put(s, length + 1);  // with its NUL
    else
      PutLine(s, length);
    return 1;
  }
  const std::string ansi = codepage::ToAnsi(std::string_view(s, length));
  if (m_bBinary)
    Put(ansi.c_str(), ansi.size() + 1);
  else
    PutLine(ansi.data(), ansi.size());
  return 1;
}

void CDXFio::PutReal(double value) {
  char text[64];
  char* end;
  // Fixed notation would lose small values: with 6 places 0.0000002 would come out as zeros, while
  // this gives 2.000000E-07. Zero follows its own switch.
  const bool exponential =
      (value == 0.0) ? m_bZeroExponential : (std::fabs(value) > 1e12 || std::fabs(value) < 0.00001);
  if (value == 0.0 && !exponential) {
    PutLine("0.0", 3);
    return;
  }
  if (exponential) {
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, m_nPlaces).ptr;
    char* e = std::find(text, end, 'e');
    if (e != end) *e = 'E';
    if (m_nPlaces == 0 && e != end) {  // the format always has a decimal point
      // Shifts the exponent right to make room for the point: 2E-07 becomes 2.E-07.
      std::memmove(e + 1, e, end - e);
      *e = '.';
      ++end;
    }
  } else {
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, m_nPlaces).ptr;
  }
  PutLine(text, end - text);
}

int CDXFio::WriteGroupDouble(int code, double value) {
  WriteGroupCode(code);
  if (m_bBinary) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    Put(b, 8);
  } else {
    PutReal(value);
  }
  return 1;
}

// Writes 16 bits whatever the code, so it is for codes that GetValueType classes as valueShort;
// with others the reader of a binary file would fall out of step. Larger numbers are cut: 40000
// goes out as -25536.
int CDXFio::WriteGroupInt(int code, int value) {
  WriteGroupCode(code);
  const auto v = static_cast<short>(value);
  if (m_bBinary) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    Put(b, 2);
  } else {
    char text[8];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<int>(v));
    PutLine(text, r.ptr - text);
  }
  return 1;
}

// Each line of the text becomes a 999 group of its own, since a line break inside a value would
// end it and leave the rest to be read as a code. Empty lines are dropped, and the binary form
// gets no comments.
int CDXFio::WriteComment(const char* text) {
  if (m_bBinary || !text) return 1;
  std::string piece;
  for (const char* p = text;; ++p) {
    if (*p == '\r' || *p == '\n' || *p == 0) {
      if (!piece.empty()) WriteGroupString(999, piece.c_str());
      piece.clear();
      if (*p == 0) break;
    } else {
      piece += *p;
    }
  }
  return 1;
}

void CDXFio::PutEntityHead(const char* name, const char* layer, const char* lineType, int colour,
                           double thickness) {
  // Code 0 starts an entity, so it must come before the other groups. A negative colour leaves
  // group 62 out.
  WriteGroupString(0, name);
  WriteGroupString(8, layer);
  WriteGroupString(6, lineType);
  if (colour >= 0) WriteGroupInt(62, colour);
  WriteGroupDouble(39, thickness * m_dScale);
}

void CDXFio::PutPoint(int code, const C3dPoint& point) {
  // The coordinates lie 10 codes apart: code 11 gives groups 11, 21 and 31.
  WriteGroupDouble(code, point.x * m_dScale);
  WriteGroupDouble(code + 10, point.y * m_dScale);
  WriteGroupDouble(code + 20, point.z * m_dScale);
}

int CDXFio::WriteLine(const char* layer, const char* lineType, int colour, double thickness,
                      const C3dPoint& start, const C3dPoint& end) {
  PutEntityHead("LINE", layer, lineType, colour, thickness);
  PutPoint(10, start);
  PutPoint(11, end);
  return 1;
}

int CDXFio::WriteArc(const char* layer, const char* lineType, int colour, double thickness, int direction,
                     double radius, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end) {
  PutEntityHead("ARC", layer, lineType, colour, thickness);
  PutPoint(10, centre);
  WriteGroupDouble(40, radius * m_dScale);
  // DXF arcs run counter-clockwise from group 50 to group 51. Direction 2 keeps start and end; any
  // other is taken as clockwise and swaps them. An arc from 0 to 90 degrees is then written as 90
  // and 0, which runs through 180 and 270.
  const double a0 = std::atan2(start.y - centre.y, start.x - centre.x) * kRadToDeg;
  const double a1 = std::atan2(end.y - centre.y, end.x - centre.x) * kRadToDeg;
  WriteGroupDouble(50, direction == 2 ? a0 : a1);
  WriteGroupDouble(51, direction == 2 ? a1 : a0);
  return 1;
}

int CDXFio::WriteCircle(const char* layer, const char* lineType, int colour, double thickness, double radius,
                        const C3dPoint& centre) {
  PutEntityHead("CIRCLE", layer, lineType, colour, thickness);
  PutPoint(10, centre);
  WriteGroupDouble(40, radius * m_dScale);
  return 1;
}

// ---- Errors --------------------------------------------------------------------

void CDXFio::ReportError(UINT id, const char* fileName, ULONGLONG position, int binary) {
  ++m_nErrorsReported;
  // The two patterns match the two meanings of position, a byte offset or a line number.
  const CString pattern = velder::LoadVelderString(binary ? 34352 : 34351);
  char number[24];
  const auto r = std::to_chars(number, number + sizeof number, position);
  *r.ptr = 0;
  const char* inserts[] = {fileName ? fileName : "", number};
  const CString text = FormatInserts(pattern.str(), inserts, 2);
  if (m_pDocument) m_pDocument->PostPendingMessage(id, text);
}

// ---- Measuring -----------------------------------------------------------------

double CDXFio::MeasureText(CTextStyle* style, double height, const CString& text) {
  if (!style) return 0.0;
  if (!m_pFont) {
    // The installed factory, if any (asking for it means setting it back).
    const StrokeFontFactory factory = SetStrokeFontFactory(nullptr);
    SetStrokeFontFactory(factory);
    if (!factory) return 0.0;
    m_pFont.reset(factory());
    if (!m_pFont) return 0.0;
  }
  const CString name = style->GetFontFileName();
  if (!(name == m_strFontName)) {
    const int result = m_pFont->LoadFont(name);
    if (result != 0) {
      if (result == 1 || result == 2) ReportError(result == 1 ? 34356 : 34357, name, m_nPosition, m_bBinary);
      // With the old name kept, a later style using it would skip the load and be measured with
      // whatever the failed load left in the font.
      m_strFontName = "";
      return 0.0;
    }
    m_strFontName = name;
  }
  m_pFont->Attribute(height, 1.0, 0, 0, 0, 0, 0);
  return m_pFont->GetTextExtent(text).x;
}
