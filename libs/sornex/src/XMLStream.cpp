/*
 * Feeds a file piece by piece to an expat parser and passes its elements on to the caller's
 * handler. Read checks the file, fills a 64 KiB buffer again and again and hands each piece to
 * CFileParse, whose callbacks track the depth, pick up the header values and call the handler. A
 * piece shorter than the buffer marks the end of the file. When the parser refuses the text, Fault
 * turns its state into the returned status, except that a text without any element counts as
 * success.
 */
#include "sornex/XMLStream.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>

#include "XMLShared.h"
#include "core/CodePage.h"

namespace {

constexpr int kChunk = 64 * 1024;

bool SameNoCase(const char* a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

// The value of the first attribute of that name (case ignored), or null.
const char* AttributeNoCase(const char** attributes, const char* name) {
  // Expat lists names and values in turn and ends with a null name, hence the step of two.
  for (const char** a = attributes; *a; a += 2)
    if (SameNoCase(a[0], name)) return a[1];
  return nullptr;
}

class CFileParse {
 public:
  // Naming the encoding here overrides the one the file declares. Text converted from Windows-1250
  // still carries its old declaration and would otherwise be decoded a second time.
  CFileParse(IXMLStreamHandler& handler, XMLStreamHeader& header)
      : m_handler(handler), m_header(header), m_parser(XML_ParserCreate("UTF-8")) {
    if (!m_parser) return;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &CFileParse::Start, &CFileParse::End);
    XML_SetEntityDeclHandler(m_parser, &CFileParse::EntityDeclared);
  }
  ~CFileParse() {
    if (m_parser) XML_ParserFree(m_parser);
  }
  // The parser holds a pointer to this object and is freed by it, so a copy would free it twice.
  CFileParse(const CFileParse&) = delete;
  CFileParse& operator=(const CFileParse&) = delete;

  // Feeds the next piece of text; false once the text is refused.
  bool Feed(const char* data, size_t size, bool last) {
    // The size fits an int: a piece is at most one chunk, or that chunk converted to UTF-8.
    return XML_Parse(m_parser, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
  }

  bool Made() const { return m_parser != nullptr; }
  int Elements() const { return m_elements; }

  void Fault(XMLStatus& st) const {
    const XML_Error code = XML_GetErrorCode(m_parser);
    // A handler's exception takes precedence, because expat itself would only report an aborted
    // parse, which ends up as Syntax.
    switch (m_failed ? XML_ERROR_NO_MEMORY : code) {
      case XML_ERROR_NO_MEMORY: st.error = XMLError::OutOfMemory; break;
      case XML_ERROR_TAG_MISMATCH: st.error = XMLError::EndMismatch; break;
      case XML_ERROR_DUPLICATE_ATTRIBUTE: st.error = XMLError::BadAttribute; break;
      case XML_ERROR_NO_ELEMENTS:
      case XML_ERROR_UNCLOSED_TOKEN:
      case XML_ERROR_PARTIAL_CHAR:
        // The depth tells a file that stops inside an open element from one that is broken outside
        // the root.
        st.error = m_depth > 0 ? XMLError::UnexpectedEnd : XMLError::Syntax;
        break;
      default: st.error = XMLError::Syntax; break;
    }
    st.offset = static_cast<long>(XML_GetCurrentByteIndex(m_parser));
    st.line = static_cast<int>(XML_GetCurrentLineNumber(m_parser));
    // Expat counts columns from 0 but lines from 1.
    st.column = static_cast<int>(XML_GetCurrentColumnNumber(m_parser)) + 1;
  }

  // True when the text holds no element at all (and nothing else wrong).
  bool NoElement() const { return m_elements == 0 && XML_GetErrorCode(m_parser) == XML_ERROR_NO_ELEMENTS; }

 private:
  // Nothing may be thrown through the parser's own frames: a handler's
  // failure stops the parse instead.
  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* self = static_cast<CFileParse*>(data);
    try {
      self->OnStart(name, attributes);
    } catch (const std::exception&) {
      self->Stop();
    }
  }
  static void XMLCALL End(void* data, const XML_Char*) {
    auto* self = static_cast<CFileParse*>(data);
    try {
      // The handler gets the depth that the element had at its start, and the count has already
      // dropped when the call runs, so it is right even if the handler throws.
      self->m_handler.OnEndElement(self->m_depth--);
    } catch (const std::exception&) {
      self->Stop();
    }
  }
  void Stop() {
    m_failed = true;
    XML_StopParser(m_parser, XML_FALSE);
  }
  // An entity of the file's own would be expanded here but not by the
  // document reader: refuse the file.
  static void XMLCALL EntityDeclared(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
    // m_failed stays false here, so Fault reports a refused entity as Syntax and not as
    // OutOfMemory.
    XML_StopParser(static_cast<CFileParse*>(data)->m_parser, XML_FALSE);
  }

  void OnStart(const char* name, const char** attributes) {
    ++m_depth;
    ++m_elements;
    // The first element of that name settles the matter at whatever depth it stands; a later one
    // is ignored even if the first had no APP or MACHINE.
    if (!m_seenApplication && SameNoCase(name, "Application")) {
      m_seenApplication = true;
      if (const char* app = AttributeNoCase(attributes, "APP")) {
        m_header.hasApp = true;
        m_header.app = app;
      }
      if (const char* machine = AttributeNoCase(attributes, "MACHINE")) {
        m_header.hasMachine = true;
        m_header.machine = machine;
      }
    }
    if (!m_seenScales && SameNoCase(name, "Scales")) {
      m_seenScales = true;
      if (const char* scale = AttributeNoCase(attributes, "SCALE"))
        m_header.hasScale = sornex_detail::ScaleOf(scale, m_header.scale);
      if (const char* units = AttributeNoCase(attributes, "UNITS"))
        m_header.hasUnits = sornex_detail::UnitsOf(units, m_header.units);
    }
    size_t count = 0;
    while (attributes[2 * count]) ++count;
    // One vector serves all elements, which is why the handler may use the variables only during
    // its call.
    sornex_detail::JoinVariables(attributes, count, m_vars);
    m_handler.OnStartElement(name, m_depth, m_vars);
  }

  IXMLStreamHandler& m_handler;
  XMLStreamHeader& m_header;
  XML_Parser m_parser;
  std::vector<CXMLVariableEx> m_vars;
  int m_depth = 0;
  int m_elements = 0;
  bool m_seenApplication = false;
  bool m_seenScales = false;
  bool m_failed = false;  // a handler threw
};

// Reads what is left of a chunk; false on a read error.
bool ReadChunk(int fd, std::string& buffer, size_t& got) {
  got = 0;
  // A single read may return less than asked for, so the loop goes on until the buffer is full or
  // the file ends. Read depends on this: it takes a short chunk as the last one.
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

XMLStatus XMLStream::Read(const char* path, IXMLStreamHandler& handler, XMLStreamHeader* header, int* elements) {
  XMLStatus st;
  XMLStreamHeader localHeader;
  XMLStreamHeader& head = header ? *header : localHeader;
  // Cleared before the first check, so that even a failed call leaves no values of an earlier
  // file.
  head = XMLStreamHeader();
  if (elements) *elements = 0;
  if (!path || !*path) {
    st.error = XMLError::FileNotFound;
    return st;
  }
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    st.error = errno == ENOENT ? XMLError::FileNotFound : XMLError::FileRead;
    return st;
  }
  struct stat info {};
  // Checks the open descriptor, not the path, so the answer is about the file that will be read.
  // Folders and devices are refused.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) st.error = XMLError::FileRead;
  else if (info.st_size > sornex_detail::kMaxFileSize) st.error = XMLError::FileTooLarge;
  if (!st.Ok()) {
    ::close(fd);
    return st;
  }
  CFileParse parse(handler, head);
  if (!parse.Made()) {
    ::close(fd);
    st.error = XMLError::OutOfMemory;
    return st;
  }
  std::string buffer(kChunk, '\0');
  bool first = true, fromAnsi = false, fed = true;
  for (;;) {
    size_t got = 0;
    if (!ReadChunk(fd, buffer, got)) {
      st.error = XMLError::FileRead;
      break;
    }
    std::string_view piece(buffer.data(), got);
    // The byte-order mark and the declaration are looked for in the first chunk only, which
    // ReadChunk has filled as far as the file allows.
    if (first) {
      first = false;
      if (piece.substr(0, 3) == "\xEF\xBB\xBF") piece.remove_prefix(3);
      fromAnsi = sornex_detail::DeclaresWindows1250(piece);
    }
    // A file of exactly 131072 bytes takes three rounds: two full chunks, then an empty one that
    // tells the parser the text is complete.
    const bool last = got < buffer.size();
    if (fromAnsi) {
      // The code page has one byte per character, so a chunk border cannot split one and each
      // piece can be converted by itself.
      const std::string text = codepage::FromAnsi(piece);
      fed = parse.Feed(text.data(), text.size(), last);
    } else {
      fed = parse.Feed(piece.data(), piece.size(), last);
    }
    if (!fed || last) break;
  }
  ::close(fd);
  // After a read error fed is still true, so the FileRead status set in the loop is kept.
  if (!fed && !parse.NoElement()) parse.Fault(st);
  // Set after a failure as well, and then counts the elements started before the fault.
  if (elements) *elements = parse.Elements();
  return st;
}
