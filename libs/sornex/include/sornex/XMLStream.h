// Sornex: reading an XML file as a stream of elements, without a document
// tree. The file is read in chunks and every element is handed to a handler
// as it starts (its name and its variables, joined as XMLio gives them) and
// as it ends; the suite's header ("Application", "Scales") is collected on
// the way. The whole file is checked to its end: a handler must keep what it
// builds aside until Read says the file is well-formed.
//
// The text is read as UTF-8 whatever the declaration says, except that a
// file declaring Windows-1250 is converted from that code page, as for
// documents. Entity declarations are refused (a document would not expand
// them); the predefined entities and character references are resolved.
#pragma once

#include <vector>

#include "core/CString.h"
#include "sornex/XMLio.h"

class IXMLStreamHandler {
 public:
  virtual ~IXMLStreamHandler() = default;
  // An element starts; depth 1 is the root element. The variables are
  // valid only during the call.
  virtual void OnStartElement(const char* name, int depth, const std::vector<CXMLVariableEx>& vars) = 0;
  // The element that started last and is still open ends.
  virtual void OnEndElement(int depth) = 0;
};

// What the suite's header held, as XMLio::GetTessalyApp, GetTessalyMachine,
// GetTessalyScale and GetTessalyUnits would give it for the same file.
struct XMLStreamHeader {
  bool hasApp = false, hasMachine = false, hasScale = false, hasUnits = false;
  CString app, machine;
  double scale = 0.0;
  int units = 0;
};

class XMLStream {
 public:
  // Reads the file through the handler. Fails (status not Ok) when the file
  // is missing, unreadable, above 256 MiB or not well-formed; the handler
  // may have been called up to the fault. A file without any element is
  // read with success and elements 0.
  static XMLStatus Read(const char* path, IXMLStreamHandler& handler, XMLStreamHeader* header = nullptr,
                        int* elements = nullptr);
};
