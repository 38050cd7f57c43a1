// Helpers of the entity tests: DXF groups written through a writer in
// memory, XML documents built from text, and a drawing layer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

#include "core/RecordingDC.h"
#include "display/C3dView.h"

namespace enttest {

// A drawing device over a recording context: 1000 × 1000 logical units,
// the world window from (x0, y0) at the given scale (units per
// millimetre).
struct RecordedView {
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
  explicit RecordedView(double scale = 1.0, double x0 = -500, double y0 = -500) {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(x0, y0, x0 + 1000 / scale, y0 + 1000 / scale);
    view.SetClipRect(0, 0, 1000, 1000);
  }
  // Lines that reached the context, points included.
  std::vector<CRecordingDC::Record> Lines() const { return dc.Lines(); }
  int Fills() const { return dc.CountOf(CRecordingDC::Op::fill); }
  // Width and height of the box of every line drawn, in logical units.
  std::pair<int, int> LineBox() const {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const auto& r : dc.Lines())
      for (const POINT& p : {r.from, r.to}) {
        x0 = std::min<int>(x0, p.x);
        x1 = std::max<int>(x1, p.x);
        y0 = std::min<int>(y0, p.y);
        y1 = std::max<int>(y1, p.y);
      }
    return {x1 - x0, y1 - y0};
  }
};

}  // namespace enttest
