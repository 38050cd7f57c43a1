#include "toolpath/GeometryXml.h"

#include <new>
#include <vector>

#include "model/ClXmlExchange.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

namespace {

bool Is(const CString& name, const char* expected) { return name.CompareNoCase(expected) == 0; }

C3dPoint ReadPoint(const CXmlVariableSet& vars, const char* x, const char* y, const char* z) {
  C3dPoint p;
  if (!vars.GetDouble(x, p.x)) p.x = 0.0;
  if (!vars.GetDouble(y, p.y)) p.y = 0.0;
  if (!vars.GetDouble(z, p.z)) p.z = 0.0;
  return p;
}

bool HasAnyEnd(const CXmlVariableSet& vars) {
  return vars.Has("XS") || vars.Has("YS") || vars.Has("XE") || vars.Has("YE");
}

}  // namespace

CGeometryXmlReader::~CGeometryXmlReader() {
  while (!m_Geometries.IsEmpty()) delete m_Geometries.RemoveHead();
}

CObject* CGeometryXmlReader::ReadGeometryXml(XML* doc, XMLElement* element, BOOL topLevel,
                                             CAffine& origin) {
  CString name, parent;
  XMLio::GetGeometryElementName(doc, element, name);
  XMLio::GetGeometryElementParentName(doc, element, parent);
  // Spans are children of a geometry element (the parent name is compared
  // as written).
  if (parent != "Geometry") {
    if (Is(name, "Point") || Is(name, "PointAt") || Is(name, "Line") || Is(name, "Arc"))
      return ReadSpan(doc, element, name);
  }
  if (Is(name, "LocalOrigin")) {
    ReadLocalOrigin(doc, element, origin);
    return nullptr;
  }
  if (Is(name, "Text")) {
    const CXmlVariableSet vars(doc, element);
    CString text;
    if (vars.GetString("TEXT", text) && !text.IsEmpty()) m_Texts.Add(text);
    return nullptr;
  }
  if (Is(name, "Attribute")) {
    const CXmlVariableSet vars(doc, element);
    if (vars.Has("X") || vars.Has("Y") || vars.Has("Z")) {
      CString tag, value;
      vars.GetString("TAG", tag);
      vars.GetString("DEFAULT", value);
      m_Texts.Add(CString::Formatted("<%s=%s>", tag.GetString(), value.GetString()));
    } else {
      m_Texts.Add("Invalid XML data");
    }
    return nullptr;
  }
  if (Is(name, "Contour")) return ReadGeometry(doc, element, CGeometry::kContour, origin);
  if (Is(name, "Profile")) return ReadGeometry(doc, element, CGeometry::kProfile, origin);
  if (Is(name, "Pattern")) return ReadGeometry(doc, element, CGeometry::kPattern, origin);
  return nullptr;  // "ToolData" and unknown elements
}

CObject* CGeometryXmlReader::ReadSpan(XML* doc, XMLElement* element, const CString& name) {
  const CXmlVariableSet vars(doc, element);
  C3dBase* span = nullptr;
  try {
    if (Is(name, "Point") || Is(name, "PointAt")) {
      span = new C3dPoint(ReadPoint(vars, "X", "Y", "Z"));
    } else if (Is(name, "Line")) {
      if (!HasAnyEnd(vars)) return nullptr;
      span = new C3dLine(ReadPoint(vars, "XS", "YS", "ZS"), ReadPoint(vars, "XE", "YE", "ZE"));
    } else {
      CString dir;
      vars.GetString("DIR", dir);
      int direction = 0;
      if (dir == "clw") direction = quadrel::kArcCW;
      else if (dir == "aclw") direction = quadrel::kArcCCW;
      if (!HasAnyEnd(vars) || direction == 0) return nullptr;
      span = new C3dArc(direction, ReadPoint(vars, "XS", "YS", "ZS"),
                        ReadPoint(vars, "XC", "YC", "ZC"), ReadPoint(vars, "XE", "YE", "ZE"));
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (span->Is3dHuge()) {
    delete span;
    m_Exchange.m_nError = 1;
    return nullptr;
  }
  return span;
}

CGeometry* CGeometryXmlReader::ReadGeometry(XML* doc, XMLElement* element, int type,
                                            CAffine& origin) {
  if (m_nNesting >= kMaxNesting) return nullptr;
  CGeometry* geometry = nullptr;
  try {
    geometry = new CGeometry(doc, element, type);
    m_Geometries.AddTail(geometry);
  } catch (const std::bad_alloc&) {
    delete geometry;
    return nullptr;
  }
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, element, nullptr, children);
  ++m_nNesting;
  for (XMLElement* child : children) {
    CObject* read = ReadGeometryXml(doc, child, FALSE, origin);
    C3dBase* span = read && read->IsKindOf(RUNTIME_CLASS(C3dBase)) ? static_cast<C3dBase*>(read)
                                                                   : nullptr;
    if (span) {
      geometry->AddTail(span);
    } else {
      m_Exchange.m_nError = 1;  // the reader's summary tells of the damage
      m_Exchange.AppendError(
          CString::Formatted("Error detected in \"%s\"\r\n", geometry->m_strName.GetString()));
    }
  }
  --m_nNesting;
  geometry->Transform(origin);
  return geometry;
}

void CGeometryXmlReader::ReadLocalOrigin(XML* doc, XMLElement* element, CAffine& origin) {
  const CXmlVariableSet vars(doc, element);
  CString prompt = "Enter Local origin for XML geometry";
  CString message;
  if (vars.Has("PROMPT")) vars.GetString("PROMPT", prompt);
  if (vars.Has("MESSAGE")) vars.GetString("MESSAGE", message);
  if (prompt.IsEmpty() && message.IsEmpty()) return;
  C3dPoint point(0.0, 0.0, 0.0);
  if (!m_pfnAskLocalOrigin || !m_pfnAskLocalOrigin(prompt, point, m_pAskContext)) return;
  origin = CAffine(point.x, point.y);
}
