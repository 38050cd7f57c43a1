// XML geometry files: writing the drawing (header, the drawing's settings
// by option, every entity's element) and reading such a file into the
// drawing (whole file, or the geometry another program returned).
#include "cadexchange/XmlGeometry.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "cadentities/VelderSymbol.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderPattern.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderText.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"

using velder::ErrorMessageText;
using velder::LoadVelderString;

namespace {

// ReadXmlGeometry depends on this wording: Yes adds the file to the drawing and No replaces the
// drawing, which is why it tests for IDNO.
constexpr const char* kStrings = R"texts(; XML geometry files
35307 "Plik\n%1\nma zostać dodany do bieżącego rysunku (Tak), czy ma go zastąpić (Nie)?"
)texts";

// Bits of the options argument of WriteXmlGeometry. They are tested one by one, except
// kOptionNcOnly, which is compared with the whole value.
constexpr int kOptionInteractive = 0x1;
constexpr int kOptionLayersAndBlocks = 0x8;
constexpr int kOptionTextStyles = 0x10;
constexpr int kOptionLineTypes = 0x20;
constexpr int kOptionExtents = 0x40;
constexpr int kOptionExpanded = 0x200;
constexpr int kOptionNcOnly = 0x1000;
constexpr int kNcTypes = velder::kTypeText | velder::kTypePolyline | velder::kTypePattern | velder::kTypeAttribute;

constexpr COLORREF kXmlLayerColour = 0xC05C5C;
// PrepareXmlDefaults looks for a layer of this name before it makes one, so repeated imports into
// a drawing share the layer.
constexpr const char* kXmlLayerName = "XML layer";
constexpr int kToolDataFlags = 0x201;
constexpr int kPickWithMouse = 4;
constexpr int kValueLineWidth = 0;
constexpr int kValuePointSize = 5;
constexpr int kSettingLineType = 0;
constexpr int kSettingCharset = 26;

// Program-wide: the errors-in-file flag of the file being read, and the
// marks that let only the first "Extents" and "CreateLineTypes" act.
bool g_errorsInFile = false;
bool g_extentsDone = false;
bool g_lineTypesDone = false;
velder::XmlLocalOriginPrompt g_localOriginPrompt = nullptr;

// Names from a file are compared without regard to case, so "CONTOUR" and "Contour" are read
// alike.
bool Is(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

// The position of the drawing's line type of that name (case ignored), -1
// when it has none.
int LineTypeNamed(const CVelderDoc& doc, const char* name) {
  int index = 0;
  for (const CLineType* t : doc.m_LineTypes) {
    if (Is(t->GetName(), name)) return index;
    ++index;
  }
  return -1;
}

// The first match counts when a name is repeated. The pointer refers into vars and is good only
// while that vector is alive and unchanged; null means the name is absent.
const CXMLVariableEx* FindVariable(const std::vector<CXMLVariableEx>& vars, const char* name) {
  for (const CXMLVariableEx& v : vars)
    if (Is(v.GetName(), name)) return &v;
  return nullptr;
}

// The fallback serves only an absent variable. One that is present but empty gives an empty
// string, and AskXmlLocalOrigin relies on that difference.
CString StringOf(const std::vector<CXMLVariableEx>& vars, const char* name, const char* fallback) {
  const CXMLVariableEx* v = FindVariable(vars, name);
  return v ? v->XMLstringValue() : CString(fallback);
}

// The dashes of a line type's image: a run of n non-blank characters is a
// dash n, a run of n blanks a gap -n; an empty image is the single 0.
std::vector<double> DashesOfImage(const CString& image) {
  std::vector<double> dashes;
  const std::string& s = image.str();
  for (size_t i = 0; i < s.size();) {
    // Each pass takes one whole run: "---- -" gives 4, -1, 1. The character at i matches its own
    // test, so j moves on at least once and the loop ends.
    const bool blank = s[i] == ' ';
    size_t j = i;
    while (j < s.size() && (s[j] == ' ') == blank) ++j;
    const double n = static_cast<double>(j - i);
    dashes.push_back(blank ? -n : n);
    i = j;
  }
  if (dashes.empty()) dashes.push_back(0.0);
  return dashes;
}

// The tool data variables: tag, prompt, value format and value kind.
struct ToolDataRow {
  const char* tag;
  const char* prompt;
  char format;  // 'f' real, 'd' integer, 's' text
  // Handed on to CreateAttributeFromText unchanged. How the value is converted depends on format,
  // not on this.
  int kind;
};
// ReadXmlToolData ignores variables without a row here, so a new tool variable needs one to reach
// the drawing.
constexpr ToolDataRow kToolData[] = {
    {"WIDTH", "Tool width", 'f', 1},
    {"PRIANG", "Primary angle", 'f', 3},
    {"INCANG", "Included angle", 'f', 3},
    {"XOFFSET", "X Offset", 'f', 1},
    {"ZOFFSET", "Z Offset", 'f', 1},
    {"TIPRAD", "Tool Tip radius", 'f', 1},
    {"COLOR", "Tool color", 'd', 7},
    {"CUTDEPTH", "Tool cut depth", 'f', 1},
    {"DIRECTION", "Left or Right hand approach", 'd', 6},
    {"DESCRIPTION", "Tool description", 's', 0},
    {"NAME", "Tool Name", 's', 0},
    {"TYPE", "Tool type", 'd', 6},
};
// Indexed by the TYPE value of the tool data, so the order of the names matters: 0 is "End mill"
// and 5 is "Tap".
constexpr const char* kToolNames[] = {"End mill", "Ball nose end mill", "Slot drill", "Centre drill", "Reamer",
                                      "Tap",      "Turn",               "Bore",       "Thread",       "Grooving tool",
                                      "Trepan",   "Button",             "ThreadMill", "Chamfer",      "Centre drill"};

}  // namespace

namespace velder {

// Returns the prompt installed before, so that a caller can put it back. With null installed, a
// LocalOrigin in a file counts as cancelled.
XmlLocalOriginPrompt SetXmlLocalOriginPrompt(XmlLocalOriginPrompt prompt) {
  XmlLocalOriginPrompt previous = g_localOriginPrompt;
  g_localOriginPrompt = prompt;
  return previous;
}

// The marks outlast a single read and are shared by all drawings. Without this call, the line
// types of a later file are skipped once one file has brought its own.
void ResetXmlFirstFileMarks() { g_extentsDone = g_lineTypesDone = false; }

void RegisterXmlGeometryStrings() {
  static std::once_flag once;
  std::call_once(once, [] { (void)VelderStrings().AddResource(kStrings); });
}

}  // namespace velder

// ---- Writing ----------------------------------------------------------------------------

int CVelderDoc::WriteXmlGeometry(const char* path, int options, const char* io, const CVelderData* entity) {
  if (!path || !*path) return 0;
  // The old file is replaced only once the new one is complete: the
  // document starts empty and the save goes through a temporary file.
  if ((options & kOptionInteractive) && XMLio::IsXMLfile(path))
    ErrorMessageText(CString::Formatted(
        "The specified XML file exists,\n  \"%s\"\n\nIt will be deleted before creating the new XML file", path));
  // The array's size includes the terminating zero, so one is taken off to pass the length of the
  // text.
  static const char kEmpty[] = "<Tessaly/>";
  XML* xml = XMLio::MakeXMLFromText(kEmpty, sizeof kEmpty - 1);
  if (!xml) return 0;
  XMLElement* root = XMLio::MakeNewRootElement(xml, "Tessaly");

  XMLElement* app = XMLio::NewElement(xml, root, "Application", nullptr);
  // ReadXmlGeometry compares APP with "Velder" to tell the program's own file from another
  // program's answer, so the two places must agree.
  XMLio::NewVariable(xml, app, "APP", "Velder", 0);
  XMLio::NewVariable(xml, app, "IO", io ? io : "", 0);
  XMLio::NewVariable(xml, app, "VER", GetVersionText(), 0);
  XMLio::NewVariable(xml, app, "DATE", CTime::GetCurrentTime().Format("%#c").GetString(), 0);

  XMLElement* velderElement = nullptr;
  // Makes the "Velder" element on first use and returns the same one afterwards, so a file written
  // without any settings option has no such element.
  auto settings = [&] {
    if (!velderElement) velderElement = XMLio::NewElement(xml, root, "Velder", nullptr);
    return velderElement;
  };
  if (options & kOptionExtents) {
    XMLElement* extents = XMLio::NewElement(xml, settings(), "Extents", nullptr);
    XMLio::NewVariable(xml, extents, "XO", m_ptOrigin.x, 0);
    XMLio::NewVariable(xml, extents, "YO", m_ptOrigin.y, 0);
    // The corners of the limits may be held in either order, so the smaller coordinate becomes the
    // start and the larger the end: x running from 100 to 0 gives XS 0 and XE 100.
    XMLio::NewVariable(xml, extents, "XS", std::min(m_rcLimits.low.x, m_rcLimits.high.x), 0);
    XMLio::NewVariable(xml, extents, "YS", std::min(m_rcLimits.low.y, m_rcLimits.high.y), 0);
    XMLio::NewVariable(xml, extents, "XE", std::max(m_rcLimits.low.x, m_rcLimits.high.x), 0);
    XMLio::NewVariable(xml, extents, "YE", std::max(m_rcLimits.low.y, m_rcLimits.high.y), 0);
  }
  if (options & kOptionLineTypes) {
    XMLElement* list = XMLio::NewElement(xml, settings(), "CreateLineTypes", nullptr);
    for (const CLineType* lineType : m_LineTypes)
      lineType->ExportXML(xml, XMLio::NewElement(xml, list, "LineType", nullptr));
  }
  if (options & kOptionLayersAndBlocks) {
    XMLElement* list = XMLio::NewElement(xml, settings(), "CreateLayers", nullptr);
    for (const CVelderLayer* layer : m_Layers) layer->ExportXML(xml, list);
  }
  if (options & kOptionTextStyles) {
    XMLElement* list = XMLio::NewElement(xml, settings(), "CreateTextStyles", nullptr);
    for (const CTextStyle* style : m_TextStyles) style->ExportXML(xml, XMLio::NewElement(xml, list, "TextStyle", nullptr));
  }
  // Blocks share the option bit of the layers but are written after the text styles, so the
  // definitions their entities may use stand earlier in the file.
  if (options & kOptionLayersAndBlocks) {
    XMLElement* list = XMLio::NewElement(xml, settings(), "CreateBlocks", nullptr);
    for (const CVelderSymbol* symbol : m_Symbols)
      symbol->ExportXML(xml, XMLio::NewElement(xml, list, "Block", symbol->GetName().GetString()));
  }

  XMLElement* scales = XMLio::NewElement(xml, root, "Scales", nullptr);
  XMLio::NewVariable(xml, scales, "SCALE", m_dScale, 0);
  XMLio::NewVariable(xml, scales, "UNITS", m_nUnits == 1 ? "inch" : "mm", 0);
  // An element name holds no blank: the expanded-contours flag travels as
  // "ExpandContours".
  XMLElement* expand = XMLio::NewElement(xml, root, "ExpandContours", nullptr);
  // The flag only tells the reader which form was asked for; the entities below are exported with
  // the same arguments either way.
  XMLio::NewVariable(xml, expand, "EXPANDED", (options & kOptionExpanded) ? 1 : 0, 0);
  XMLElement* geometry = XMLio::NewElement(xml, root, "Geometry", nullptr);

  // The filter by kind applies when options is exactly kOptionNcOnly, and entity is then not
  // looked at. Otherwise a given entity is written alone, and null stands for the whole drawing.
  if (options == kOptionNcOnly) {
    for (const CVelderData* e : m_Entities)
      if (e->MatchesMask(kNcTypes)) e->ExportXML(xml, geometry, m_ptOrigin, 1);
  } else if (entity) {
    entity->ExportXML(xml, geometry, m_ptOrigin, 1);
  } else {
    for (const CVelderData* e : m_Entities) e->ExportXML(xml, geometry, m_ptOrigin, 1);
  }

  // The tree is freed before the result is tested, so success and failure both release it. Only an
  // interactive caller sees a message; others learn of the failure from the 0.
  const int saved = XMLio::Save(xml, path);
  XMLio::DeleteXML(xml);
  if (!saved) {
    if (options & kOptionInteractive) ErrorMessageText("The XML file was not created");
    return 0;
  }
  return 1;
}

// No settings bit is set, so the file holds only Application, Scales, ExpandContours and Geometry,
// the last with texts, polylines, patterns and attributes. A failed save shows no message.
int CVelderDoc::ExportDrawingXml(const char* path) {
  return WriteXmlGeometry(path, kOptionNcOnly, "ExportDrawing", nullptr);
}

// ---- Reading ------------------------------------------------------------------------------

BOOL CVelderDoc::PrepareXmlDefaults() {
  // Sets up the current layer, text style and line types that ReadXmlElement relies on. Running
  // out of memory becomes FALSE, and ReadXmlGeometry then stops before it reads an entity.
  try {
    ResetCurrentLayer();
    CVelderLayer* layer = FindLayer(kXmlLayerName);
    if (!layer) {
      auto made = std::make_unique<CVelderLayer>(kXmlLayerName, kXmlLayerColour, 1, velder::kKindNeverAutomatic, 0,
                                                 0, 1, 1, 0, 0.0f);
      // The drawing owns the layer only once AddLayer has succeeded; after a refusal the
      // unique_ptr still holds it and frees it.
      if (!AddLayer(made.get())) return FALSE;
      layer = made.release();
    }
    SetCurrentLayer(layer);

    const CString name = LoadVelderString(velder::kIdsTextStyleName);
    CTextStyle* style = nullptr;
    for (CTextStyle* s : m_TextStyles)
      if (!style && s->GetName() == name) style = s;
    if (!style) {
      auto made = std::make_unique<CTextStyle>();
      made->SetDefault(name, "Arial", static_cast<int>(GetSetting(kSettingCharset)));
      POSITION pos = AddTextStyle(made.get());
      if (!pos) return FALSE;
      style = m_TextStyles.GetAt(pos);
      // The style is fetched back by its position, as the list may hold another object than the
      // one offered. Ownership is given up only for the same object; otherwise made frees its own.
      if (style == made.get()) made.release();
    }
    // The selections find the style by name, so they have to follow its addition to the list.
    SelectTextStyleByName(name);
    SelectDimensionTextStyle(name);
    SelectNoteTextStyle(name);
    if (m_LineTypes.IsEmpty()) CreateDefaultLineTypes();
  } catch (const std::bad_alloc&) {
    return FALSE;
  } catch (const CMemoryException&) {
    return FALSE;
  }
  return TRUE;
}

// Returns 1 and sets point only when the answer is OK. In every other case point is untouched, and
// the caller keeps the placement it had.
int CVelderDoc::AskXmlLocalOrigin(const std::vector<CXMLVariableEx>& vars, C3dPoint& point) {
  const CString prompt = StringOf(vars, "PROMPT", "Enter Local origin for XML geometry");
  const CString message = StringOf(vars, "MESSAGE", "");
  // With both texts empty there is nothing to ask, and the pick request is left as it stands.
  if (prompt.IsEmpty() && message.IsEmpty()) return 0;
  C3dPoint entered(0, 0, 0);
  int pick = m_nPickRequest;
  const int answer = g_localOriginPrompt ? g_localOriginPrompt(*this, prompt, message, entered, pick) : IDCANCEL;
  if (answer == IDOK) {
    point = entered;
    m_nPickRequest = -1;
    return 1;
  }
  // When the user wants to pick with the mouse, the request filled in by the prompt is kept on the
  // drawing. Any other answer resets it to -1.
  m_nPickRequest = answer == kPickWithMouse ? pick : -1;
  return 0;
}

// Turns each known variable into an attribute at (0, 0, 0), its text made of tag, prompt and
// value. A WIDTH of 12.5 becomes "WIDTH|Tool width|12.500000", as %f prints six decimals.
void CVelderDoc::ReadXmlToolData(const std::vector<CXMLVariableEx>& vars, BOOL /*add*/) {
  int made = 0;
  // Variables are handled in file order, so a TYPE supplies the name only for an empty NAME that
  // follows it. -1 means that no TYPE has come yet.
  int lastType = -1;
  for (const CXMLVariableEx& v : vars) {
    const ToolDataRow* row = nullptr;
    for (const ToolDataRow& r : kToolData)
      if (Is(v.GetName(), r.tag)) row = &r;
    if (!row) continue;
    CString value;
    if (row->format == 'f') {
      value = CString::Formatted("%f", v.XMLdoubleValue());
    } else if (row->format == 'd') {
      value = CString::Formatted("%d", v.XMLintValue());
      if (Is(v.GetName(), "TYPE")) lastType = v.XMLintValue();
    } else {
      value = v.XMLstringValue();
      if (Is(v.GetName(), "NAME") && value.IsEmpty() && lastType >= 0 &&
          lastType < static_cast<int>(std::size(kToolNames)))
        value = kToolNames[lastType];
    }
    const CString text = CString::Formatted("%s|%s|%s", row->tag, row->prompt, value.GetString());
    if (CreateAttributeFromText(C3dPoint(0, 0, 0), text, kToolDataFlags, row->kind)) ++made;
  }
  // Observers are told once, after the last attribute, and not at all when none was made. The
  // pointer refers to a string literal, which outlives the call.
  if (made) SendToObservers(velder::kMsgToolData, 1, reinterpret_cast<intptr_t>("Tool Data"));
}

int CVelderDoc::ReadXmlLineTypes(XML* xml, XMLElement* element) {
  std::vector<XMLElement*> children;
  // Without a "LineType" child nothing changes, not even the current line type, and the result is
  // still 1.
  if (XMLio::GetGeometryCountChildren(xml, element, "LineType", children) == 0) return 1;
  // The file's line types join the drawing's by name: one the drawing has
  // takes the file's pattern in place, so the entities keep theirs.
  children.clear();
  XMLio::GetGeometryCountChildren(xml, element, nullptr, children);
  for (XMLElement* child : children) {
    std::vector<CXMLVariableEx> vars;
    XMLio::GetGeometryAllVariables(xml, child, vars);
    const CString name = StringOf(vars, "NAME", "<Unknown>");
    const CString describe = StringOf(vars, "DESCRIBE", "<Unknown>");
    const std::vector<double> dashes = DashesOfImage(StringOf(vars, "IMAGE", "<Unknown>"));
    int index = LineTypeNamed(*this, name);
    if (index >= 0) {
      CLineType* lineType = GetLineType(index);
      lineType->SetPatternName(describe);
      lineType->SetPattern(static_cast<int>(dashes.size()), dashes.data());
    } else {
      auto lineType = std::make_unique<CLineType>();
      lineType->SetName(name);
      lineType->SetPatternName(describe);
      lineType->SetPattern(static_cast<int>(dashes.size()), dashes.data());
      // A refused line type is freed by the unique_ptr and skipped. After success the drawing owns
      // it, and release merely passes the pointer to the index lookup.
      if (!AddLineType(lineType.get(), FALSE)) continue;
      index = GetLineTypeIndex(lineType.release());
    }
    SetSetting(kSettingLineType, static_cast<unsigned>(index));
  }
  const int solid = LineTypeNamed(*this, "SOLID");
  // Whichever line type the loop selected last, the import goes on with SOLID, or with position 0
  // when the drawing has none of that name.
  SetSetting(kSettingLineType, static_cast<unsigned>(solid >= 0 ? solid : 0));
  GetCurrentLineType();
  return 1;
}

// Reads one element and its children. A contour calls this again with add FALSE for its spans;
// such a span is not entered in the drawing and belongs to the caller. An entity added to the
// drawing is owned by it, and the result only refers to it. Null is the normal result for
// LocalOrigin and ToolData.
CVelderData* CVelderDoc::ReadXmlElement(XML* xml, XMLElement* element, BOOL add, CAffine& placement) {
  CString name;
  XMLio::GetGeometryElementName(xml, element, name);
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(xml, element, vars);

  if (Is(name, "LocalOrigin")) {
    C3dPoint origin;
    if (AskXmlLocalOrigin(vars, origin) == 1) {
      // A new origin replaces the one before instead of adding to it: after (10, 5), an origin of
      // (20, 0) places what follows at (20, 0), not at (30, 5).
      placement.SetIdentity();
      placement.Translate(origin.x, origin.y);
    }
    return nullptr;
  }
  if (Is(name, "ToolData")) {
    ReadXmlToolData(vars, add);
    SetModifiedFlag();
    return nullptr;
  }

  // The drawing's current attributes replace those of the file.
  const double width = GetValue(kValueLineWidth);
  auto giveCurrent = [&](CVelderData* e, double w) {
    e->SetAttributes(w, GetCurrentLineType(), GetCurrentLayer(), GetCurrentColour());
  };

  if (Is(name, "Contour") || Is(name, "Profile")) {
    std::unique_ptr<CVelderPolyline> polyline;
    try {
      polyline = std::make_unique<CVelderPolyline>(xml, element, Is(name, "Contour") ? 1 : 0);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    // The polyline joins the drawing before its spans are read, so a bad span costs only itself
    // and the rest of the contour is kept.
    if (!AddEntity(polyline.get())) return nullptr;
    CVelderPolyline* added = polyline.release();
    giveCurrent(added, width);
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(xml, element, nullptr, children);
    for (XMLElement* child : children) {
      CVelderData* span = ReadXmlElement(xml, child, FALSE, placement);
      if (!span || !added->AddSpan(span)) {
        // Deleting null does nothing, so one branch serves both a child that gave no span and a
        // span the polyline refused, which is still owned here.
        delete span;
        AddNotes(CString::Formatted("Detected error in XML point definition in\"%s\"\r\n", added->GetName().GetString()));
      }
    }
    SetModifiedFlag();
    return added;
  }

  if (Is(name, "Pattern")) {
    std::unique_ptr<CVelderPattern> pattern;
    try {
      // No placement is given to the constructor: the points are added as the file has them, and
      // Transform moves the whole pattern once after the loop.
      pattern = std::make_unique<CVelderPattern>(xml, element, nullptr);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    if (!AddEntity(pattern.get())) return nullptr;
    CVelderPattern* added = pattern.release();
    const double size = GetValue(kValuePointSize);
    // A pattern takes the point size where other entities take the line width; a size of 0 or less
    // becomes 5.
    giveCurrent(added, size > 0 ? size : 5.0);
    UpdateAllViews(velder::kHintRedrawAll, nullptr);
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(xml, element, nullptr, children);
    for (XMLElement* child : children) {
      CString childName;
      XMLio::GetGeometryElementName(xml, child, childName);
      C3dPoint p(0, 0, 0);
      if (Is(childName, "PointAt") || Is(childName, "Point")) {
        std::vector<CXMLVariableEx> pointVars;
        XMLio::GetGeometryAllVariables(xml, child, pointVars);
        // A coordinate missing from the element stays 0, so flat geometry may leave out Z.
        if (const CXMLVariableEx* v = FindVariable(pointVars, "X")) p.x = v->XMLdoubleValue();
        if (const CXMLVariableEx* v = FindVariable(pointVars, "Y")) p.y = v->XMLdoubleValue();
        if (const CXMLVariableEx* v = FindVariable(pointVars, "Z")) p.z = v->XMLdoubleValue();
      }
      if (p.Is3dHuge())
        AddNotes(CString::Formatted("Detected error in XML point definition in\"%s\"\r\n", added->GetName().GetString()));
      else
        added->AddPoint(p);
    }
    added->Transform(&placement);
    SetModifiedFlag();
    return added;
  }

  std::unique_ptr<CVelderData> entity;
  try {
    if (Is(name, "Point") || Is(name, "PointAt"))
      entity = std::make_unique<CVelderPoint>(xml, element, &placement);
    else if (Is(name, "Line"))
      entity = std::make_unique<CVelderLine>(xml, element, &placement);
    else if (Is(name, "Arc"))
      entity = std::make_unique<CVelderArc>(xml, element, &placement);
    else if (Is(name, "Circle"))
      entity = std::make_unique<CVelderCircle>(xml, element, &placement);
    else if (Is(name, "Text"))
      entity = std::make_unique<CVelderText>(xml, element, &placement, this);
    else if (Is(name, "Attribute")) {
      ErrorMessageText("Attribute : Is obsolete, please check the XML file, see <ToolData .../>");
      entity = std::make_unique<CVelderAttribute>(xml, element, &placement, this);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!entity) return nullptr;  // a kind this file form does not bring in
  giveCurrent(entity.get(), width);
  // The entity is dropped, freed by the unique_ptr, and the flag makes ReadXmlGeometry report the
  // errors after the last element.
  if (entity->Is3dHuge()) {
    g_errorsInFile = true;
    return nullptr;
  }
  // With add FALSE the caller takes the entity over. Release comes only at the very end, so a
  // refusal by the drawing frees it.
  if (add && !AddEntity(entity.get())) return nullptr;
  SetModifiedFlag();
  return entity.release();
}

// With whole set the file is opened as a drawing; otherwise it is geometry returned by another
// program, and scale, units, limits and paper stay as they are. The result counts the elements
// below Geometry, including those that gave no entity; 0 also stands for each refusal.
int CVelderDoc::ReadXmlGeometry(const char* path, BOOL whole) {
  velder::RegisterXmlGeometryStrings();
  g_errorsInFile = false;
  if (!path || !XMLio::IsXMLfile(path)) return 0;
  // The drawing is changed only once the file is known to bring geometry:
  // a file that is damaged, empty or without "Geometry" leaves it as it
  // was, and no question is asked about it.
  XMLStatus status;
  XML* xml = XMLio::MakeNewXML(path, &status);
  if (!xml) {
    // Not well-formed: the fault and where it is.
    ErrorMessageText(CString::Formatted("%s\n%s", path, status.Message().GetString()));
    return 0;
  }
  // Frees the tree on every return from here on, so the early exits below need no call of their
  // own.
  struct Release {
    XML* xml;
    ~Release() { XMLio::DeleteXML(xml); }
  } release{xml};
  if (!XMLio::Validate(xml) || XMLio::GetElementCount(xml) == 0) {
    ErrorMessageText("The XML file is empty, there is nothing to add to (or replace) the drawing");
    return 0;
  }
  XMLElement* geometry = XMLio::GetTessalyElement(xml, nullptr, "Geometry");
  if (!geometry) {
    ErrorMessageText("There is no <Geometry /> element in the XML file");
    return 0;
  }
  CString application = "XML";
  XMLio::GetTessalyApp(xml, application);

  if (!whole) {
    // The other program has not written its answer yet.
    if (Is(application, "Velder")) {
      // The file still names this program, as WriteXmlGeometry left it, so there is nothing to
      // read. Returning before PrepareXmlDefaults keeps layers and styles unchanged.
      UpdateAllViews(velder::kHintRedrawAll, nullptr);
      return 0;
    }
  } else {
    // An empty drawing is filled without a question. Only the answer No empties the drawing first.
    if (!m_Entities.IsEmpty() && velder::QuestionMessage1(35307, path, MB_YESNO) == IDNO) ResetDrawing();
  }
  // After the drawing may have been emptied, so that the import's layer
  // and style are those of the drawing the entities join.
  if (!PrepareXmlDefaults()) {
    ErrorMessageText("Unable to prepare the XML file defaults");
    return 0;
  }
  if (whole) {
    CString machine;
    XMLio::GetTessalyMachine(xml, machine);
    double scale = 1.0;
    if (XMLio::GetTessalyScale(xml, scale)) {
      m_dScale = scale;
      SetModifiedFlag();
    }
    int units = 0;
    if (XMLio::GetTessalyUnits(xml, units)) {
      // Units are held as 1 for inch and 0 for anything else.
      m_nUnits = units == 1 ? 1 : 0;
      SetModifiedFlag();
    }
  }

  // Settings come before the geometry, because the line types read here decide the current one
  // that new entities receive. Layers, text styles and blocks in the file are passed over.
  if (XMLElement* settings = XMLio::GetTessalyElement(xml, nullptr, "Velder")) {
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(xml, settings, nullptr, children);
    for (XMLElement* child : children) {
      CString childName;
      XMLio::GetGeometryElementName(xml, child, childName);
      if (Is(childName, "Extents")) {
        // Read and not applied.
        g_extentsDone = true;
      } else if (Is(childName, "CreateLineTypes") && !g_lineTypesDone) {
        g_lineTypesDone = true;
        ReadXmlLineTypes(xml, child);
      }
    }
  }

  std::vector<XMLElement*> children;
  const int count = XMLio::GetGeometryCountChildren(xml, geometry, nullptr, children);
  if (count == 0) {
    ErrorMessageText(
        CString::Formatted("The XML file \"%s\",\ncontains no Contours, Profiles or Patterns in the XML file", path));
  } else {
    // One placement serves all elements in file order, so a LocalOrigin acts on the elements after
    // it.
    CAffine placement;
    for (XMLElement* child : children) ReadXmlElement(xml, child, TRUE, placement);
    UpdateAllViews(velder::kHintRedrawAll, nullptr);
  }

  if (whole) {
    OnCentreDrawing();
    C3dRect extent = GetEntitiesExtent();
    if (!extent.IsInvalid()) {
      // The margin is a tenth of the longer side: an extent of 200 by 100 is inflated by 20.
      // Limits that already hold the result are kept; otherwise it replaces them and the drawing
      // is centred again.
      extent.InflateRect(std::max(extent.Width(), extent.Height()) / 10.0);
      if (!m_rcLimits.Contains(extent)) {
        m_rcLimits = extent;
        OnCentreDrawing();
      }
    }
    m_dBorderX = m_dBorderY = 0.0;
    m_strPaperName = "Custom";
    m_timeCreated = m_timeModified = CTime::GetCurrentTime();
    AddNotes(CString::Formatted("Imported from \"%s\"\n\n", path));
  }
  if (g_errorsInFile)
    ErrorMessageText("Error(s) exist in the XML file, go to Menu | File | Properties and select the Notes page");
  return count;
}
