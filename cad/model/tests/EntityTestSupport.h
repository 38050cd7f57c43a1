// Helpers of the entity tests: DXF groups written through a writer in
// memory, XML documents built from text, and a drawing layer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cadmodel/DXFio.h"
#include "cadmodel/VelderLayer.h"
#include "core/CFile.h"
#include "sornex/XMLio.h"

namespace enttest {

struct Group {
  int code;
  std::string value;
  double Number() const { return std::strtod(value.c_str(), nullptr); }
};

// An ASCII DXF writer into memory; Groups() parses what was written.
struct DxfCapture {
  CMemFile* file = new CMemFile;
  CDXFio io;
  DxfCapture() {
    io.SetTarget(CDXFio::modeExport, nullptr, "out.dxf");
    io.AttachFile(file, TRUE);
  }
  std::string Text() {
    io.Flush();
    const auto n = static_cast<size_t>(file->GetLength());
    std::string s(n, '\0');
    file->SeekToBegin();
    file->Read(s.data(), static_cast<UINT>(n));
    return s;
  }
  std::vector<Group> Groups() {
    std::istringstream in(Text());
    std::vector<Group> out;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      out.push_back({std::atoi(code.c_str()), value});
    }
    return out;
  }
};

// The group codes in order.
inline std::vector<int> Codes(const std::vector<Group>& groups) {
  std::vector<int> codes;
  for (const Group& g : groups) codes.push_back(g.code);
  return codes;
}

// The values of code 0: the entity names in order.
inline std::vector<std::string> Names(const std::vector<Group>& groups) {
  std::vector<std::string> names;
  for (const Group& g : groups)
    if (g.code == 0) names.push_back(g.value);
  return names;
}

// The values of one code in order.
inline std::vector<double> Values(const std::vector<Group>& groups, int code) {
  std::vector<double> values;
  for (const Group& g : groups)
    if (g.code == code) values.push_back(g.Number());
  return values;
}

// An XML document: parsed from text, or empty under a root "Geometry".
struct XmlDoc {
  XML* doc = nullptr;
  XMLElement* root = nullptr;
  explicit XmlDoc(const std::string& text = "<Geometry/>") {
    doc = XMLio::MakeXMLFromText(text.data(), text.size());
    root = XMLio::GetRootElement(doc);
  }
  ~XmlDoc() { XMLio::DeleteXML(doc); }
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;
  // The first child of the root.
  XMLElement* First() const {
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, root, nullptr, children);
    return children.empty() ? nullptr : children.front();
  }
  // "NAME=value" of the first child's variables, in order, and its name.
  std::pair<std::string, std::vector<std::string>> FirstElement() const {
    std::pair<std::string, std::vector<std::string>> out;
    XMLElement* el = First();
    if (!el) return out;
    CString name;
    XMLio::GetGeometryElementName(doc, el, name);
    out.first = name.GetString();
    std::vector<CXMLVariableEx> vars;
    XMLio::GetGeometryAllVariables(doc, el, vars);
    for (const CXMLVariableEx& v : vars)
      out.second.push_back(std::string(v.GetName().GetString()) + "=" + v.XMLstringValue().GetString());
    return out;
  }
};

// A visible, printable, editable layer.
inline CVelderLayer MakeLayer(const char* name = "Kontury", COLORREF colour = RGB(0, 128, 0)) {
  return CVelderLayer(name, colour, 1, 0, 0, 0, 1, 1, 0, 0.0f);
}

}  // namespace enttest
