/*
 * Builds, reads, searches and saves XML documents over pugixml, handing out element and variable
 * pointers that are pugixml's own node pointers under other types. Input passes through Prepared,
 * for byte-order mark and code page, and then ParsePrepared, which parses in place and turns a
 * failure's offset into a line and column. Lookups by name ignore case and walk the tree without
 * recursion, while additions check the name first. An integer given along with a text is written
 * as a second attribute ending in .int, which JoinVariables folds back into one variable. The
 * pointers are good only until DeleteXML frees the document.
 */
#include "sornex/XMLio.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/SafeSave.h"
#include "XMLShared.h"

// What an XML* handle owns. A new document leaves `source` empty and pugixml keeps its strings
// itself; a parsed one needs both members together.
class XML {
 public:
  XML() = default;
  // Element handles and parsed strings point into this very object, so it is passed by pointer and
  // not copied.
  XML(const XML&) = delete;
  XML& operator=(const XML&) = delete;

  pugi::xml_document doc;
  // A read document's text, parsed in place: its names and values point
  // into it, so it lives as long as the document.
  std::string source;
};

namespace {

using sornex_detail::DeclaresWindows1250;
constexpr std::streamoff kMaxFileSize = sornex_detail::kMaxFileSize;
constexpr const char* kIntSuffix = ".int";
constexpr int kMaxIndentDepth = 64;

// An XMLElement* is never dereferenced as such: it is pugixml's internal node pointer, cast out by
// Handle and back here. A null node gives a null handle and the reverse, and neither direction
// takes ownership.
pugi::xml_node Node(XMLElement* el) {
  return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(el));
}

XMLElement* Handle(pugi::xml_node node) {
  return reinterpret_cast<XMLElement*>(node.internal_object());
}

XMLVariable* Handle(pugi::xml_attribute attr) {
  return reinterpret_cast<XMLVariable*>(attr.internal_object());
}

// Used for lookups only. AddAttribute compares exactly, so one element may hold both "app" and
// "APP", and a lookup then takes the first.
bool SameNoCase(const char* a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

// Bytes from 0x80 up all pass, so the UTF-8 letter ą (0xC4 0x85) is accepted byte by byte without
// decoding. The parameter must stay unsigned: as a signed char those bytes would be negative and
// fail.
bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// An XML name; anything else would make the written file unreadable.
bool IsValidName(const char* name) {
  // An empty name fails here too, since its first byte is the terminator and that starts no name.
  if (!name || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (const char* p = name + 1; *p; ++p)
    if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
  return true;
}

// The element's root: the first element child of the document.
pugi::xml_node RootOf(XML* doc) { return doc ? doc->doc.document_element() : pugi::xml_node(); }

// The element of a node tree, or null when the handle is not an element.
pugi::xml_node ElementOf(XML* doc, XMLElement* el) {
  // The null node returned here is usable: pugixml gives empty ranges and null results on it, so
  // callers chain .children() or .parent() without a test of their own. `el` must be a live
  // element of `doc`.
  if (!doc || !el) return pugi::xml_node();
  pugi::xml_node node = Node(el);
  return node.type() == pugi::node_element ? node : pugi::xml_node();
}

// A null node has no attributes, so the result of a failed FindBelow can be passed straight in and
// comes out as a null attribute.
pugi::xml_attribute FindAttributeNoCase(pugi::xml_node node, const char* name) {
  for (pugi::xml_attribute a : node.attributes())
    if (SameNoCase(a.name(), name)) return a;
  return pugi::xml_attribute();
}

// Next element in document order below `top`, without recursion so that a
// deeply nested file cannot exhaust the stack.
pugi::xml_node NextElement(pugi::xml_node cur, pugi::xml_node top) {
  // Goes down before it goes sideways. Nodes of every kind come back, text and CDATA included, so
  // callers test for node_element themselves.
  pugi::xml_node child = cur.first_child();
  if (child) return child;
  // Climbs until some ancestor has a next sibling. Stopping at `top` keeps the walk from running
  // on into the siblings of `top`, and ends it at once when `top` has no children.
  while (cur && cur != top) {
    if (pugi::xml_node sib = cur.next_sibling()) return sib;
    cur = cur.parent();
  }
  return pugi::xml_node();
}

// Gives the first match in document order, at any depth. `includeTop` lets a search of the whole
// document match the root, while a search under a parent never returns the parent itself.
pugi::xml_node FindBelow(pugi::xml_node top, bool includeTop, const char* name) {
  if (!top || !name) return pugi::xml_node();
  if (includeTop && SameNoCase(top.name(), name)) return top;
  for (pugi::xml_node n = NextElement(top, top); n; n = NextElement(n, top))
    if (n.type() == pugi::node_element && SameNoCase(n.name(), name)) return n;
  return pugi::xml_node();
}

// Counts levels below `top`, with text nodes as a level too: for <a><b><c/></b></a> the walk goes
// a, b, c and gives 2. A lone or null node gives 0. It keeps its own depth count instead of
// recursing, for the same reason as NextElement.
int MaxDepth(pugi::xml_node top) {
  int depth = 0, deepest = 0;
  pugi::xml_node n = top;
  while (n) {
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      deepest = std::max(deepest, ++depth);
      continue;
    }
    // Each step up takes one off the depth; the move to a sibling afterwards leaves it unchanged.
    // The two must stay paired with the ++depth above or the count drifts.
    while (n && n != top && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == top) break;
    n = n.next_sibling();
  }
  return deepest;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void PositionOf(std::string_view text, long offset, XMLStatus& st) {
  if (offset < 0) offset = 0;
  // The text may be shorter than the one parsed, as when the file changed before it was read
  // again; the limit keeps the loop below inside it.
  if (static_cast<size_t>(offset) > text.size()) offset = static_cast<long>(text.size());
  st.offset = offset;
  st.line = 1;
  st.column = 1;
  for (long i = 0; i < offset; ++i) {
    if (text[static_cast<size_t>(i)] == '\n') {
      ++st.line;
      st.column = 1;
    } else {
      ++st.column;
    }
  }
}

// A text without any element counts as success, so an empty file gives a document with no root
// instead of an error. Statuses not listed, such as a bad comment or CDATA section, become Syntax.
XMLError ErrorOf(pugi::xml_parse_status s) {
  switch (s) {
    case pugi::status_ok:
    case pugi::status_no_document_element: return XMLError::None;
    case pugi::status_file_not_found: return XMLError::FileNotFound;
    case pugi::status_io_error: return XMLError::FileRead;
    case pugi::status_out_of_memory: return XMLError::OutOfMemory;
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element: return XMLError::BadTag;
    case pugi::status_bad_attribute: return XMLError::BadAttribute;
    case pugi::status_end_element_mismatch: return XMLError::EndMismatch;
    default: return XMLError::Syntax;
  }
}

// pugixml hands over its output in pieces; appending them keeps whatever `out` held before, which
// ToText uses for its declaration.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Every NewVariable overload ends here, so the checks on element, name and duplicates hold for all
// value forms. New attributes go last, which keeps the order of the calls.
XMLVariable* AddAttribute(XML* doc, XMLElement* el, const char* name, const char* value) {
  pugi::xml_node node = ElementOf(doc, el);
  if (!node || !IsValidName(name) || !value) return nullptr;
  // pugixml itself would add a second attribute of the same name, which XML does not allow within
  // one element.
  for (pugi::xml_attribute a : node.attributes())
    if (std::strcmp(a.name(), name) == 0) return nullptr;
  pugi::xml_attribute attr = node.append_attribute(name);
  if (!attr || !attr.set_value(value)) return nullptr;
  return Handle(attr);
}

}  // namespace

// ---------------------------------------------------------------- shared

namespace sornex_detail {

// Looks only inside a declaration that starts at the very first byte, so a byte-order mark has to
// be gone before the call. The words "windows-1250" further down in the document do not count.
bool DeclaresWindows1250(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return false;
  size_t end = text.find("?>");
  if (end == std::string_view::npos) return false;
  CString decl(text.substr(0, end));
  decl.MakeLower();
  return decl.Find("windows-1250") >= 0 || decl.Find("cp1250") >= 0;
}

// `pairs` holds 2 * count pointers, name and value in turn. OPT="Forward" followed by OPT.int="1"
// becomes one variable with the text Forward and the integer 1. A companion is joined only when it
// comes directly after its text and matches exactly; otherwise it stays a variable of its own.
void JoinVariables(const char* const* pairs, size_t count, std::vector<CXMLVariableEx>& vars) {
  vars.clear();
  std::string intName;
  for (size_t i = 0; i < count; ++i) {
    const char* name = pairs[2 * i];
    const char* value = pairs[2 * i + 1];
    // The last pair has no follower, and without this test the look at the next name would run
    // past the array.
    if (i + 1 < count) {
      intName.assign(name).append(kIntSuffix);
      if (intName == pairs[2 * i + 2]) {
        bool ok = false;
        int v = textnum::ToInt(pairs[2 * i + 3], &ok);
        vars.emplace_back(CString(name), CString(value), ok, v);
        // Steps over the companion, and the loop's own increment over the text.
        ++i;
        continue;
      }
    }
    vars.emplace_back(CString(name), CString(value));
  }
}

// Writes `scale` only on success, so the caller's preset value survives a text that is not a
// number.
bool ScaleOf(const char* text, double& scale) {
  bool ok = false;
  double v = textnum::ToDouble(text, &ok);
  if (!ok) return false;
  scale = v;
  return true;
}

// Takes the words mm (0) and inch (1) in any case, or else an integer: " 1 " is trimmed and gives
// 1. Other text leaves `units` as it was.
bool UnitsOf(const char* value, int& units) {
  CString text(value);
  text.Trim();
  if (text.CompareNoCase("mm") == 0) {
    units = 0;
    return true;
  }
  if (text.CompareNoCase("inch") == 0) {
    units = 1;
    return true;
  }
  bool ok = false;
  int v = textnum::ToInt(text.str(), &ok);
  if (!ok) return false;
  units = v;
  return true;
}

}  // namespace sornex_detail

// ---------------------------------------------------------------- status

CString XMLStatus::Message() const {
  const char* text = "";
  switch (error) {
    case XMLError::None: return CString();
    case XMLError::FileNotFound: text = "The XML file was not found"; break;
    case XMLError::FileRead: text = "The XML file could not be read"; break;
    case XMLError::FileTooLarge: text = "The XML file is too large"; break;
    case XMLError::Syntax: text = "The XML file is damaged"; break;
    case XMLError::BadTag: text = "The XML file holds a damaged element tag"; break;
    case XMLError::BadAttribute: text = "The XML file holds a damaged variable"; break;
    case XMLError::EndMismatch: text = "An end tag of the XML file does not match its element"; break;
    case XMLError::UnexpectedEnd: text = "The XML file ends inside an element"; break;
    case XMLError::OutOfMemory: text = "There is not enough memory to read the XML file"; break;
  }
  // PositionOf counts lines from 1, so a line of 0 or less means the failure has no place in the
  // text, and the message goes out without one.
  if (line <= 0) return CString(text);
  return CString::Formatted("%s (line %d, column %d)", text, line, column);
}

// ---------------------------------------------------------------- variables

int CXMLVariableEx::XMLintValue() const {
  // A joined .int companion wins over the text; without one the number is read from the text
  // itself, as for COLOR="255".
  if (m_hasInt) return m_int;
  return textnum::ToInt(m_value.str());
}

double CXMLVariableEx::XMLdoubleValue() const { return textnum::ToDouble(m_value.str()); }

// ---------------------------------------------------------------- documents

int XMLio::IsXMLfile(const char* path) {
  if (!path || !*path) return 0;
  struct stat st {};
  // Leaves out folders and devices, which could otherwise be opened or block on reading.
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  char buf[512];
  // A file shorter than the buffer makes this read fail, yet gcount still gives the bytes that
  // arrived. Only these are looked at, and the answer rests on the first one that is not blank;
  // nothing is parsed.
  in.read(buf, sizeof buf);
  std::string_view head(buf, static_cast<size_t>(in.gcount()));
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  size_t i = 0;
  while (i < head.size() && IsBlank(head[i])) ++i;
  return i < head.size() && head[i] == '<' ? 1 : 0;
}

namespace {

// The text as the parser reads it: without a byte-order mark, and in UTF-8
// when it declares Windows-1250.
std::string Prepared(std::string text) {
  // The mark goes first, because DeclaresWindows1250 expects "<?xml" at the start. The parser is
  // then told UTF-8 whatever the declaration says, so the conversion must happen here.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (DeclaresWindows1250(text)) text = codepage::FromAnsi(text);
  return text;
}

// Parses the prepared text in place, so a large file is held once, not
// copied for the parser. The parse changes the text, so a failure's line
// and column are counted in the text as it was, which `again` gives.
template <class Again>
XML* ParsePrepared(std::string prepared, XMLStatus& st, Again again) {
  auto* doc = new XML;
  doc->source = std::move(prepared);
  // A terminator of its own, as the copying load gives the parser: it takes
  // the last character of what it is given for its end mark.
  doc->source.push_back('\0');
  // Nothing may change `source` from here on: growing it could move the buffer that the nodes
  // point into. That is why the terminator is added before.
  const pugi::xml_parse_result r =
      doc->doc.load_buffer_inplace(doc->source.data(), doc->source.size(), pugi::parse_default, pugi::encoding_utf8);
  st.error = ErrorOf(r.status);
  if (st.error == XMLError::None) return doc;
  // Freed before the text is fetched again, so the damaged buffer and the fresh copy are not held
  // together.
  delete doc;
  const std::string text = again();
  // The parser reports a file that stops inside an element at its last byte.
  if (st.error == XMLError::EndMismatch && static_cast<size_t>(r.offset) + 1 >= text.size())
    st.error = XMLError::UnexpectedEnd;
  PositionOf(text, static_cast<long>(r.offset), st);
  return nullptr;
}

}  // namespace

// A null `text` is taken as empty, whatever `length` says, and gives a document without a root.
// The caller's buffer is copied, so it need not outlive the call. The result is freed with
// DeleteXML.
XML* XMLio::MakeXMLFromText(const char* text, size_t length, XMLStatus* status) {
  XMLStatus local;
  XMLStatus& st = status ? *status : local;
  st = XMLStatus();
  auto original = [&] { return Prepared(std::string(text ? text : "", text ? length : 0)); };
  return ParsePrepared(original(), st, original);
}

XML* XMLio::MakeNewXML(const char* path, XMLStatus* status) {
  XMLStatus local;
  XMLStatus& st = status ? *status : local;
  st = XMLStatus();
  if (!path || !*path) {
    st.error = XMLError::FileNotFound;
    return nullptr;
  }
  struct stat info {};
  // This makes one call serve both reading and writing: a path that does not exist yet gives an
  // empty document to fill, with no error set. Nothing is created on disk before Save.
  if (stat(path, &info) != 0) return new XML;  // a new document for that path
  if (!S_ISREG(info.st_mode)) {
    st.error = XMLError::FileRead;
    return nullptr;
  }
  // Tested before the buffer below is allocated, since its size comes straight from st_size.
  if (info.st_size > kMaxFileSize) {
    st.error = XMLError::FileTooLarge;
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    st.error = XMLError::FileRead;
    return nullptr;
  }
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cuts off the zero bytes left at the end if the file became shorter after stat.
  bytes.resize(static_cast<size_t>(in.gcount()));
  in.close();
  // Only a failed parse reads the file again, for the error's place.
  auto again = [&] {
    std::ifstream reread(path, std::ios::binary);
    std::string text(static_cast<size_t>(info.st_size), '\0');
    reread.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(reread.gcount(), 0)));
    return Prepared(std::move(text));
  };
  return ParsePrepared(Prepared(std::move(bytes)), st, again);
}

CString XMLio::ToText(XML* doc) {
  if (!doc) return CString();
  StringWriter w;
  // Written here and suppressed in pugixml by format_no_declaration, so there is exactly one, and
  // it says UTF-8 even for a file read as Windows-1250. Comments, processing instructions and the
  // doctype of a read file are not kept by parse_default, so they do not come back.
  w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Indentation grows with the depth, so a deeply nested document (only a
  // read one can be) would take space by the square of its depth: write it
  // without indentation.
  unsigned flags = pugi::format_no_declaration;
  // With two blanks a level, 200000 nested elements would need about 40 GB of indentation for
  // their start tags alone.
  flags |= MaxDepth(RootOf(doc)) > kMaxIndentDepth ? pugi::format_raw : pugi::format_default;
  doc->doc.save(w, "  ", flags, pugi::encoding_utf8);
  return CString(std::move(w.out));
}

int XMLio::Save(XML* doc, const char* path) {
  if (!doc || !path || !*path) return 0;
  try {
    // Built before SafeSave starts and inside the try, so running out of memory here also ends as
    // 0 with the target not yet touched.
    const CString text = ToText(doc);
    SafeSave(path, [&](CFile& file) { file.Write(text.GetString(), static_cast<UINT>(text.GetLength())); });
  } catch (const std::exception&) {
    return 0;  // the old file is untouched; the caller shows its own message
  }
  return 1;
}

// Ends every element and variable handle taken from the document. Null does nothing.
void XMLio::DeleteXML(XML* doc) { delete doc; }

// ---------------------------------------------------------------- writing

XMLElement* XMLio::MakeNewRootElement(XML* doc, const char* name) {
  if (!doc || !IsValidName(name)) return nullptr;
  // A document has one root: if there is one already it is returned, whatever its name, and `name`
  // is not used.
  if (pugi::xml_node root = RootOf(doc)) return Handle(root);
  return Handle(doc->doc.append_child(name));
}

XMLElement* XMLio::GetRootElement(XML* doc) {
  pugi::xml_node root = RootOf(doc);
  return root ? Handle(root) : nullptr;
}

XMLElement* XMLio::NewElement(XML* doc, XMLElement* parent, const char* name, const char* text) {
  if (!doc || !IsValidName(name)) return nullptr;
  // No parent means the root, which must exist by then; in an empty document the call gives null.
  pugi::xml_node node = parent ? ElementOf(doc, parent) : RootOf(doc);
  if (!node) return nullptr;
  pugi::xml_node child = node.append_child(name);
  if (!child) return nullptr;
  // An empty text adds no text node, so the element is written in the short form <Line />.
  if (text && *text) child.text().set(text);
  return Handle(child);
}

XMLVariable* XMLio::NewVariable(XML* doc, XMLElement* el, const char* name, int value, int) {
  char buf[16];
  // to_chars writes no terminator, so one byte is held back for it. The longest int, -2147483648,
  // takes 11 characters.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
  *r.ptr = '\0';
  return AddAttribute(doc, el, name, buf);
}

XMLVariable* XMLio::NewVariable(XML* doc, XMLElement* el, const char* name, UINT value, int option) {
  // The bits are kept, not the value: 0xFF804020 is written as -8372192, and the reader gets the
  // colour back by casting the int to unsigned.
  return NewVariable(doc, el, name, static_cast<int>(value), option);
}

XMLVariable* XMLio::NewVariable(XML* doc, XMLElement* el, const char* name, float value, int) {
  char buf[32];
  // Without a precision to_chars writes the fewest digits that read back as the same float, and
  // always with a point: 0.1f gives 0.1 and not 0.100000001.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
  *r.ptr = '\0';
  return AddAttribute(doc, el, name, buf);
}

XMLVariable* XMLio::NewVariable(XML* doc, XMLElement* el, const char* name, double value, int option) {
  // Reals are stored in single precision, so 1.23456789012345 is written as 1.2345679.
  return NewVariable(doc, el, name, static_cast<float>(value), option);
}

// A nonzero `option` adds the companion right after the text, where JoinVariables looks for it.
// Zero writes the text alone.
XMLVariable* XMLio::NewVariable(XML* doc, XMLElement* el, const char* name, const char* text, int option) {
  if (option != 0 && name) {
    // The integer travels beside the text; refuse the pair when either name
    // is taken, so that the two never part.
    std::string intName = std::string(name) + kIntSuffix;
    pugi::xml_node node = ElementOf(doc, el);
    if (node && node.attribute(intName.c_str())) return nullptr;
    XMLVariable* var = AddAttribute(doc, el, name, text ? text : "");
    if (!var) return nullptr;
    // The option goes in as the value, with 0 as its own option, so the int overload writes it and
    // adds no further companion. Should it fail, the text just added is taken out again.
    if (!NewVariable(doc, el, intName.c_str(), option, 0)) {
      node.remove_attribute(pugi::xml_attribute(reinterpret_cast<pugi::xml_attribute_struct*>(var)));
      return nullptr;
    }
    return var;
  }
  return AddAttribute(doc, el, name, text ? text : "");
}

// ---------------------------------------------------------------- reading

int XMLio::Validate(XML* doc) { return RootOf(doc) ? 1 : 0; }

int XMLio::GetElementCount(XML* doc) {
  pugi::xml_node root = RootOf(doc);
  if (!root) return 0;
  // The root is counted here because the walk starts below it.
  int count = 1;
  for (pugi::xml_node n = NextElement(root, root); n; n = NextElement(n, root))
    if (n.type() == pugi::node_element) ++count;
  return count;
}

int XMLio::GetTessalyApp(XML* doc, CString& app) {
  // Only the first Application element is asked: if it has no APP, a later one that has it is not
  // tried, and `app` stays unchanged.
  pugi::xml_attribute a = FindAttributeNoCase(FindBelow(RootOf(doc), true, "Application"), "APP");
  if (!a) return 0;
  app = a.value();
  return 1;
}

int XMLio::GetTessalyMachine(XML* doc, CString& machine) {
  pugi::xml_attribute a = FindAttributeNoCase(FindBelow(RootOf(doc), true, "Application"), "MACHINE");
  if (!a) return 0;
  machine = a.value();
  return 1;
}

int XMLio::GetTessalyScale(XML* doc, double& scale) {
  pugi::xml_attribute a = FindAttributeNoCase(FindBelow(RootOf(doc), true, "Scales"), "SCALE");
  return a && sornex_detail::ScaleOf(a.value(), scale) ? 1 : 0;
}

int XMLio::GetTessalyUnits(XML* doc, int& units) {
  pugi::xml_attribute a = FindAttributeNoCase(FindBelow(RootOf(doc), true, "Scales"), "UNITS");
  return a && sornex_detail::UnitsOf(a.value(), units) ? 1 : 0;
}

XMLElement* XMLio::GetTessalyElement(XML* doc, XMLElement* parent, const char* name) {
  // With a parent the search covers all levels below it, not just its children; without one it
  // starts with the root itself.
  pugi::xml_node found = parent ? FindBelow(ElementOf(doc, parent), false, name) : FindBelow(RootOf(doc), true, name);
  return found ? Handle(found) : nullptr;
}

int XMLio::GetGeometryCountChildren(XML* doc, XMLElement* el, const char* filter,
                                    std::vector<XMLElement*>& children) {
  // Cleared first, so a null element leaves an empty list and not the former one. The handles put
  // in are borrowed from the document.
  children.clear();
  pugi::xml_node node = ElementOf(doc, el);
  for (pugi::xml_node c : node.children()) {
    if (c.type() != pugi::node_element) continue;
    if (filter && !SameNoCase(c.name(), filter)) continue;
    children.push_back(Handle(c));
  }
  return static_cast<int>(children.size());
}

int XMLio::GetGeometryChildrenNum(XML* doc, XMLElement* el) {
  int count = 0;
  for (pugi::xml_node c : ElementOf(doc, el).children())
    if (c.type() == pugi::node_element) ++count;
  return count;
}

int XMLio::GetGeometryElementName(XML* doc, XMLElement* el, CString& name) {
  pugi::xml_node node = ElementOf(doc, el);
  if (!node) return 0;
  name = node.name();
  return 1;
}

int XMLio::GetGeometryElementParentName(XML* doc, XMLElement* el, CString& name) {
  pugi::xml_node parent = ElementOf(doc, el).parent();
  // The parent of the root is the document node, not an element, so the root gives 0 and `name` is
  // left alone.
  if (!parent || parent.type() != pugi::node_element) return 0;
  name = parent.name();
  return 1;
}

int XMLio::GetGeometryElementText(XML* doc, XMLElement* el, CString& text) {
  pugi::xml_node node = ElementOf(doc, el);
  if (!node) return 0;
  // Takes the first text or CDATA child only, and an empty text if there is none; that still
  // counts as success.
  text = node.text().get();
  return 1;
}

int XMLio::GetGeometryAllVariables(XML* doc, XMLElement* el, std::vector<CXMLVariableEx>& vars) {
  // Holds borrowed pointers into the document, used only until JoinVariables returns. The result
  // can be smaller than the number of attributes, since a text and its companion count as one.
  std::vector<const char*> pairs;
  for (pugi::xml_attribute a : ElementOf(doc, el).attributes()) {
    pairs.push_back(a.name());
    pairs.push_back(a.value());
  }
  sornex_detail::JoinVariables(pairs.data(), pairs.size() / 2, vars);
  return static_cast<int>(vars.size());
}
