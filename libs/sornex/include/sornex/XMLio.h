// Sornex: the suite's XML documents for geometry, tools and CL data.
//
// A document (XML) has one root element; an element (XMLElement) has a name,
// an optional text, an ordered list of named variables and an ordered list of
// child elements. A variable is written as text, as a 32-bit integer or as a
// single-precision float; every real goes through the float form, so a double
// reaches the file with single precision. Read back, a variable is a
// CXMLVariableEx that yields its value as text, integer or double.
//
// Text form: UTF-8 with a declaration; a variable is an attribute of its
// element, in the order written; reals are spelt in the shortest form that
// reads back as the same float ("0.1", "12", "1e+32"). A text variable written
// with a non-zero option keeps that integer with it (attribute "<name>.int"),
// and XMLintValue gives it back.
//
// Handles stay valid until the document is deleted. Every operation accepts
// null handles and then does nothing (null, 0 or an empty result).
#pragma once

#include <utility>
#include <vector>

#include "core/CString.h"

class XML;         // a document
struct XMLElement;  // an element of a document (opaque handle)
struct XMLVariable; // a variable of an element (opaque handle)

// Outcome of reading a file into a document.
enum class XMLError {
  None = 0,
  FileNotFound,
  FileRead,
  FileTooLarge,
  Syntax,          // a malformed piece of markup
  BadTag,          // a start or end tag that does not parse
  BadAttribute,    // an attribute that does not parse
  EndMismatch,     // an end tag that does not close the open element
  UnexpectedEnd,   // the file ends inside an element
  OutOfMemory,
};

struct XMLStatus {
  XMLError error = XMLError::None;
  long offset = 0;  // byte offset of the fault in the file
  int line = 0;     // 1-based line and column of the fault, 0 when none
  int column = 0;

  bool Ok() const { return error == XMLError::None; }
  // The fault in words with its position, "" when there is none.
  CString Message() const;
};

// One variable as read back: its name and its value in the three forms.
class CXMLVariableEx {
 public:
  CXMLVariableEx() = default;
  CXMLVariableEx(CString name, CString value, bool hasInt = false, int intValue = 0)
      : m_name(std::move(name)), m_value(std::move(value)), m_hasInt(hasInt), m_int(intValue) {}

  const CString& GetName() const { return m_name; }
  // Leading number of the text, 0 when there is none; a text variable that
  // was written with an integer option gives that integer.
  int XMLintValue() const;
  // Leading number of the text, 0 when there is none.
  double XMLdoubleValue() const;
  const CString& XMLstringValue() const { return m_value; }

 private:
  CString m_name;
  CString m_value;
  bool m_hasInt = false;
  int m_int = 0;
};

class XMLio {
 public:
  // --- files and documents
  // Non-zero when the path is a readable file whose content starts (after an
  // optional byte-order mark and blanks) with '<'.
  static int IsXMLfile(const char* path);
  // A document for the path: the file's content when the file exists, an
  // empty document when it does not (or holds no element). Null when the
  // file cannot be read or is not well-formed XML; the status then says why
  // and where. Files above 256 MiB are refused.
  [[nodiscard]] static XML* MakeNewXML(const char* path, XMLStatus* status = nullptr);
  // A document parsed from text in memory (UTF-8 or declared Windows-1250).
  [[nodiscard]] static XML* MakeXMLFromText(const char* text, size_t length, XMLStatus* status = nullptr);
  // Writes the document to the path through a temporary file that replaces
  // the old file only once complete. Non-zero when written.
  static int Save(XML* doc, const char* path);
  // The document as UTF-8 text.
  static CString ToText(XML* doc);
  static void DeleteXML(XML* doc);

  // --- writing
  // Makes (or returns the existing) root element with that name.
  static XMLElement* MakeNewRootElement(XML* doc, const char* name);
  static XMLElement* GetRootElement(XML* doc);
  // Appends a child element to the parent (the root element when the parent
  // is null); the text may be null. Null for an invalid name.
  static XMLElement* NewElement(XML* doc, XMLElement* parent, const char* name, const char* text);
  // Appends a variable to the element. Null when the name is not a valid XML
  // name or the element already has a variable of that name.
  static XMLVariable* NewVariable(XML* doc, XMLElement* el, const char* name, int value, int option);
  // Unsigned words (colours, flags) keep their 32 bits: XMLintValue gives
  // the same bits back.
  static XMLVariable* NewVariable(XML* doc, XMLElement* el, const char* name, UINT value, int option);
  static XMLVariable* NewVariable(XML* doc, XMLElement* el, const char* name, float value, int option);
  // Doubles are written through the float form.
  static XMLVariable* NewVariable(XML* doc, XMLElement* el, const char* name, double value, int option);
  static XMLVariable* NewVariable(XML* doc, XMLElement* el, const char* name, const char* text, int option);

  // --- reading
  // Non-zero when the document has a root element.
  static int Validate(XML* doc);
  // Number of elements in the document, 0 for an empty one.
  static int GetElementCount(XML* doc);
  // The header written by the suite's programs: "APP" (and "MACHINE") of the
  // "Application" element; "SCALE" and "UNITS" ("mm" 0, "inch" 1) of
  // "Scales". Non-zero when present; the output is untouched otherwise.
  static int GetTessalyApp(XML* doc, CString& app);
  static int GetTessalyMachine(XML* doc, CString& machine);
  static int GetTessalyScale(XML* doc, double& scale);
  static int GetTessalyUnits(XML* doc, int& units);
  // The first element of that name (case ignored) in document order below
  // the parent, or below the root element (the root included) when the
  // parent is null.
  static XMLElement* GetTessalyElement(XML* doc, XMLElement* parent, const char* name);
  // Child elements in order, only those of the given name (case ignored)
  // when a filter is given; returns their count.
  static int GetGeometryCountChildren(XML* doc, XMLElement* el, const char* filter,
                                      std::vector<XMLElement*>& children);
  static int GetGeometryChildrenNum(XML* doc, XMLElement* el);
  static int GetGeometryElementName(XML* doc, XMLElement* el, CString& name);
  static int GetGeometryElementParentName(XML* doc, XMLElement* el, CString& name);
  static int GetGeometryElementText(XML* doc, XMLElement* el, CString& text);
  // All variables of the element in order; returns their count.
  static int GetGeometryAllVariables(XML* doc, XMLElement* el, std::vector<CXMLVariableEx>& vars);
};
