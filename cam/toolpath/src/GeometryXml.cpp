/*
 * Turns geometry elements of an XML document into spans and the geometries that hold them.
 * ReadGeometryXml sorts each element by name and parent, hands leaves to ReadLeaf, and recurses
 * through the children of a geometry between BeginGeometry and EndGeometry. One origin is passed
 * by reference through the whole recursion, so a local origin affects the geometries that end
 * after it. When origins are deferred, steps and marks are recorded instead, and FinishOrigins
 * must run afterwards to ask for the points and transform the geometries.
 */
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

// One X or Y end value is enough, a Z alone is not: a Line with only XE=5 runs from (0,0,0) to
// (5,0,0), because ReadPoint fills the gaps with zero.
bool HasAnyEnd(const CXmlVariableSet& vars) {
  return vars.Has("XS") || vars.Has("YS") || vars.Has("XE") || vars.Has("YE");
}

}  // namespace

CGeometryXmlReader::~CGeometryXmlReader() {
  while (!m_Geometries.IsEmpty()) delete m_Geometries.RemoveHead();
}

CGeometryXmlReader::ElementKind CGeometryXmlReader::KindOf(const CString& name, const CString& parent,
                                                          int& geometryType) {
  // Spans are children of a geometry element (the parent name is compared
  // as written).
  if (parent != "Geometry") {
    // Directly below "Geometry" these names fall through all the tests that follow and end as
    // Other.
    if (Is(name, "Point") || Is(name, "PointAt") || Is(name, "Line") || Is(name, "Arc")) return ElementKind::Span;
  }
  if (Is(name, "LocalOrigin")) return ElementKind::LocalOrigin;
  if (Is(name, "Text")) return ElementKind::Text;
  if (Is(name, "Attribute")) return ElementKind::Attribute;
  geometryType = Is(name, "Contour")   ? CGeometry::kContour
                 : Is(name, "Profile") ? CGeometry::kProfile
                 : Is(name, "Pattern") ? CGeometry::kPattern
                                       : -1;
  return geometryType >= 0 ? ElementKind::Geometry : ElementKind::Other;  // "ToolData" and unknown elements
}

CObject* CGeometryXmlReader::ReadGeometryXml(XML* doc, XMLElement* element, BOOL topLevel,
                                             CAffine& origin) {
  CString name, parent;
  XMLio::GetGeometryElementName(doc, element, name);
  XMLio::GetGeometryElementParentName(doc, element, parent);
  int type = -1;
  const ElementKind kind = KindOf(name, parent, type);
  if (kind == ElementKind::Other) return nullptr;
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, element, vars);
  if (kind != ElementKind::Geometry) return ReadLeaf(kind, name, vars, origin);

  CGeometry* geometry = BeginGeometry(vars, type);
  // Returning here also skips EndGeometry, which keeps m_nNesting balanced.
  if (!geometry) return nullptr;
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, element, nullptr, children);
  // Children are read before their parent ends, so a LocalOrigin among them already applies to
  // this geometry.
  for (XMLElement* child : children) AddToGeometry(geometry, ReadGeometryXml(doc, child, FALSE, origin));
  EndGeometry(geometry, origin);
  return geometry;
}

CObject* CGeometryXmlReader::ReadLeaf(ElementKind kind, const CString& name,
                                      const std::vector<CXMLVariableEx>& list, CAffine& origin) {
  if (kind == ElementKind::Span) return ReadSpan(list, name);
  if (kind == ElementKind::LocalOrigin) {
    ReadLocalOrigin(list, origin);
    return nullptr;
  }
  const CXmlVariableSet vars(list);
  switch (kind) {
    case ElementKind::Text: {
      CString text;
      if (vars.GetString("TEXT", text) && !text.IsEmpty()) m_Texts.Add(text);
      break;
    }
    case ElementKind::Attribute:
      // Any one coordinate makes the attribute valid; TAG "D1" with DEFAULT "5" is stored as
      // "<D1=5>".
      if (vars.Has("X") || vars.Has("Y") || vars.Has("Z")) {
        CString tag, value;
        vars.GetString("TAG", tag);
        vars.GetString("DEFAULT", value);
        m_Texts.Add(CString::Formatted("<%s=%s>", tag.GetString(), value.GetString()));
      } else {
        m_Texts.Add("Invalid XML data");
      }
      break;
    default: break;
  }
  return nullptr;
}

// The caller owns the span returned; unlike a geometry it is not entered in m_Geometries.
CObject* CGeometryXmlReader::ReadSpan(const std::vector<CXMLVariableEx>& list, const CString& name) {
  const CXmlVariableSet vars(list);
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
      // The direction is compared with its case, unlike element names, so "CLW" leaves 0 and the
      // arc is dropped below.
      if (dir == "clw") direction = quadrel::kArcCW;
      else if (dir == "aclw") direction = quadrel::kArcCCW;
      if (!HasAnyEnd(vars) || direction == 0) return nullptr;
      // A missing centre is not rejected: it reads as (0,0,0).
      span = new C3dArc(direction, ReadPoint(vars, "XS", "YS", "ZS"),
                        ReadPoint(vars, "XC", "YC", "ZC"), ReadPoint(vars, "XE", "YE", "ZE"));
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (span->Is3dHuge()) {
    delete span;
    // Set here as well as in AddToGeometry, since a span read outside a geometry never gets there.
    m_Exchange.m_nError = 1;
    return nullptr;
  }
  return span;
}

CGeometry* CGeometryXmlReader::BeginGeometry(const std::vector<CXMLVariableEx>& vars, int type) {
  // Bounds the recursion of ReadGeometryXml; an element nested too deeply is dropped with all its
  // children.
  if (m_nNesting >= kMaxNesting) return nullptr;
  CGeometry* geometry = nullptr;
  try {
    geometry = new CGeometry(vars, type);
    m_Geometries.AddTail(geometry);
  } catch (const std::bad_alloc&) {
    // Reached with a live object when AddTail throws: the list does not hold it yet, so the
    // destructor would not free it.
    delete geometry;
    return nullptr;
  }
  ++m_nNesting;
  return geometry;
}

void CGeometryXmlReader::AddToGeometry(CGeometry* geometry, CObject* read) {
  C3dBase* span = read && read->IsKindOf(RUNTIME_CLASS(C3dBase)) ? static_cast<C3dBase*>(read) : nullptr;
  if (span) {
    geometry->AddTail(span);
  } else {
    // Null lands here too, whether from a rejected span or from a leaf such as Text that yields no
    // object.
    m_Exchange.m_nError = 1;  // the reader's summary tells of the damage
    m_Exchange.AppendError(CString::Formatted("Error detected in \"%s\"\r\n", geometry->m_strName.GetString()));
  }
}

void CGeometryXmlReader::EndGeometry(CGeometry* geometry, CAffine& origin) {
  --m_nNesting;
  if (m_bDeferOrigins)
    m_OriginMarks.push_back({geometry, m_OriginSteps.size()});
  else
    geometry->Transform(origin);
}

void CGeometryXmlReader::ReadLocalOrigin(const std::vector<CXMLVariableEx>& list, CAffine& origin) {
  const CXmlVariableSet vars(list);
  CString prompt = "Enter Local origin for XML geometry";
  CString message;
  if (vars.Has("PROMPT")) vars.GetString("PROMPT", prompt);
  if (vars.Has("MESSAGE")) vars.GetString("MESSAGE", message);
  // A missing PROMPT keeps the default text, so only an explicitly empty one, with no message,
  // skips the question.
  if (prompt.IsEmpty() && message.IsEmpty()) return;
  if (!m_pfnAskLocalOrigin) return;
  if (m_bDeferOrigins) {
    m_OriginSteps.push_back({false, prompt});
    return;
  }
  C3dPoint point(0.0, 0.0, 0.0);
  // If no point is given, the previous origin stays in force.
  if (!m_pfnAskLocalOrigin(prompt, point, m_pAskContext)) return;
  // The new origin replaces the old one rather than adding to it, and the point's Z is not used.
  origin = CAffine(point.x, point.y);
}

void CGeometryXmlReader::FinishOrigins(const CAffine& start) {
  std::vector<CAffine> origins{start};
  origins.reserve(m_OriginSteps.size() + 1);
  // After the loop origins[i] is the origin in force after i steps. With two steps, a geometry
  // marked 0 gets start and one marked 2 gets the last entry; a refused question repeats the entry
  // before it.
  for (const OriginStep& step : m_OriginSteps) {
    CAffine next = step.reset ? start : origins.back();
    C3dPoint point(0.0, 0.0, 0.0);
    if (!step.reset && m_pfnAskLocalOrigin(step.prompt, point, m_pAskContext)) next = CAffine(point.x, point.y);
    origins.push_back(next);
  }
  // Marks hold plain pointers, so the geometries must still exist when this runs.
  for (const OriginMark& mark : m_OriginMarks) mark.geometry->Transform(origins[mark.steps]);
  // Emptying both lists keeps a second call from transforming the same geometries again.
  m_OriginSteps.clear();
  m_OriginMarks.clear();
}
