// The tool exchange file, and the tool drawings read from the XML export of
// the CAD program.
#include "tooling/ToolXml.h"

#include <atomic>
#include <vector>

#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "model/ClXmlExchange.h"
#include "norvat/Folder.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/GeometryFileXml.h"
#include "toolpath/GeometryXml.h"
#include "tooling/Tool.h"

namespace {

// Carries tools to and from an XML exchange document, in which one "Geometry" element holds a
// "ToolData" element and the contours of the tip and holder. Reading collects spans in copies
// first and hands them to the tool only when the file brings a tip, then takes the tool data and
// the text lines. Named drawings take a longer path: LoadNamedDrawing builds the paths,
// LoadDrawingFile has the XML refreshed through the export runner, and ReadDrawingXml reads it and
// applies the text lines. The runner pointer is the one piece of state shared between calls, so it
// is swapped and loaded atomically.
std::atomic<IDrawingExportRunner*> g_exportRunner{nullptr};

// Longest name or description a tool file gives the tool.
constexpr int kMaxToolText = 1023;

// The value is narrowed to float before it reaches the document, so 0.8 goes out as roughly
// 0.80000001 and need not compare equal to the original double when read back.
void WriteFloat(XML* doc, XMLElement* el, const char* name, double value) {
  XMLio::NewVariable(doc, el, name, static_cast<float>(value), 0);
}

// The names and the split by IsTurning must match ReadToolData, which looks each value up by name.
// A turning tool's diameter or a mill's tip radius is not written at all.
void WriteToolData(XML* doc, XMLElement* parent, const CTool& tool) {
  XMLElement* el = XMLio::NewElement(doc, parent, "ToolData", nullptr);
  if (!el) return;
  XMLio::NewVariable(doc, el, "TYPE", tool.m_nKind, 0);
  XMLio::NewVariable(doc, el, "NAME", tool.m_strName.GetString(), 0);
  XMLio::NewVariable(doc, el, "DESCRIPTION", tool.m_strDescription.GetString(), 0);
  XMLio::NewVariable(doc, el, "DIRECTION", tool.m_nHand, 0);
  WriteFloat(doc, el, "CUTDEPTH", tool.m_dCutDepth);
  const COLORREF c = tool.m_crColour;
  // RGB(1,2,3) becomes "rgb(1,2,3)". ReadToolData does not take this entry back, so reading a file
  // leaves the tool's colour alone.
  XMLio::NewVariable(doc, el, "RGB",
                     CString::Formatted("rgb(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c)).GetString(), 0);
  if (tool.IsTurning()) {
    WriteFloat(doc, el, "TIPRAD", tool.m_dTipRadius);
    WriteFloat(doc, el, "ZOFFSET", tool.m_dZOffset);
    WriteFloat(doc, el, "XOFFSET", tool.m_dXOffset);
    WriteFloat(doc, el, "PRIANG", tool.m_dPrimaryAngle);
    WriteFloat(doc, el, "INCANG", tool.m_dIncludedAngle);
    WriteFloat(doc, el, "WIDTH", tool.m_dWidth);
  } else {
    WriteFloat(doc, el, "DIAM", tool.m_dDiameter);
    WriteFloat(doc, el, "BALRAD", tool.m_dRadius);
    WriteFloat(doc, el, "LEAD", tool.m_dLead);
    WriteFloat(doc, el, "LENGTH", tool.m_dLength);
  }
}

// A variable that is not found leaves the field as it was; longer text is cut to kMaxToolText.
void ReadText(const CXmlVariableSet& vars, const char* name, CString& field) {
  CString text;
  if (vars.GetString(name, text)) field = text.Left(kMaxToolText);
}

void ReadReal(const CXmlVariableSet& vars, const char* name, double& field) {
  double value = 0.0;
  if (vars.GetDouble(name, value)) field = value;
}

// Only the first "ToolData" element counts, and without one the tool keeps its values.
void ReadToolData(XML* doc, XMLElement* geometry, CTool& tool) {
  std::vector<XMLElement*> found;
  if (XMLio::GetGeometryCountChildren(doc, geometry, "ToolData", found) == 0) return;
  const CXmlVariableSet vars(doc, found.front());
  int value = 0;
  if (vars.GetInt("TYPE", value)) tool.m_nKind = value;
  ReadText(vars, "NAME", tool.m_strName);
  ReadText(vars, "DESCRIPTION", tool.m_strDescription);
  if (vars.GetInt("DIRECTION", value)) tool.m_nHand = value;
  ReadReal(vars, "CUTDEPTH", tool.m_dCutDepth);
  // The kind has to be read before this test, because it decides which dimensions are looked up.
  // If the file has no TYPE, the kind the tool already had decides.
  if (tool.IsTurning()) {
    ReadReal(vars, "TIPRAD", tool.m_dTipRadius);
    ReadReal(vars, "ZOFFSET", tool.m_dZOffset);
    ReadReal(vars, "XOFFSET", tool.m_dXOffset);
    ReadReal(vars, "PRIANG", tool.m_dPrimaryAngle);
    ReadReal(vars, "INCANG", tool.m_dIncludedAngle);
    ReadReal(vars, "WIDTH", tool.m_dWidth);
  } else {
    ReadReal(vars, "DIAM", tool.m_dDiameter);
    ReadReal(vars, "BALRAD", tool.m_dRadius);
    ReadReal(vars, "LEAD", tool.m_dLead);
    ReadReal(vars, "LENGTH", tool.m_dLength);
  }
}

// Spans go through the geometry's own AddTail here, not straight into its list as in CopyStored. A
// span that yields no copy is skipped and the rest still follow.
void AppendCopies(const CGeometry& from, CGeometry& to) {
  for (const C3dBase* span : from.m_Spans)
    if (C3dBase* copy = span->CreateCopy()) to.AddTail(copy);
}

// The spans as stored (datum-relative), copied or moved without change.
void CopyStored(const CGeometry& from, CGeometry& to) {
  // Filling the span list directly keeps the coordinates as they are. Only spans are carried over,
  // not the drawing's name or other fields.
  for (const C3dBase* span : from.m_Spans)
    if (C3dBase* copy = span->CreateCopy()) to.m_Spans.AddTail(copy);
}

// The span pointers themselves change lists, so each span has one owner at a time and the source
// ends up empty. The two drawings must be different objects, since the target is cleared first.
void MoveStored(CGeometry& from, CGeometry& to) {
  to.RemoveAllSpans();
  while (!from.m_Spans.IsEmpty()) to.m_Spans.AddTail(from.m_Spans.RemoveHead());
}

}  // namespace

// Returns the previous runner so that a caller can put it back. The pointer is stored but never
// deleted here, so the runner must outlive its registration; null switches exporting off.
IDrawingExportRunner* SetDrawingExportRunner(IDrawingExportRunner* runner) {
  return g_exportRunner.exchange(runner);
}

IDrawingExportRunner* GetDrawingExportRunner() { return g_exportRunner.load(); }

BOOL WriteToolXml(const char* path, CTool& tool, BOOL inch, COLORREF colour) {
  XML* doc = NewXmlExchangeDocument();
  if (!doc) return FALSE;
  // The names are set on the caller's tool, which is why it is not const. ReadToolDataXml later
  // tells the tip from the holder by these names.
  tool.m_TipDrawing.m_strName = "Tip";
  tool.m_HolderDrawing.m_strName = "Holder";
  XMLElement* geometry = WriteXmlGeometryHead(doc, "Tool definition", EnlargeXmlExtent(tool.GetExtent()),
                                              1.0, inch != FALSE, true);
  if (geometry) {
    WriteToolData(doc, geometry, tool);
    tool.m_TipDrawing.WriteXml(doc, geometry, 0, static_cast<int>(colour));
    tool.m_HolderDrawing.WriteXml(doc, geometry, 0, static_cast<int>(colour));
  }
  return SaveXmlExchangeDocument(doc, path, "The XML file could not be created");
}

// FALSE means only that the document could not be opened. A file without a "Geometry" element or
// without a tip still gives TRUE, so callers must look at the exchange's error number or at the
// tool's drawings.
BOOL ReadToolDataXml(CXmlExchange& exchange, const char* path, CTool& tool, CStringArray* texts) {
  CGeometryXmlReader reader(exchange);
  XML* doc = reader.OpenExchangeFile(
      path, "The XML file is empty, there is nothing to add to (or replace) the drawing");
  if (!doc) return FALSE;
  reader.ReadExchangeHeader(doc);
  std::vector<XMLElement*> found;
  XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "Geometry", found);
  if (found.empty()) {
    ErrorMessageBox("There is no Tessaly <Geometry /> in the XML file");
    exchange.m_nError = 1;
  } else {
    XMLElement* geometry = found.front();
    // The file is read into copies: the tool takes them only when the file
    // brings a tip.
    CGeometry tip;
    CGeometry holder;
    // Starting from the tool's present spans makes the file add to them: a tip of two spans and a
    // file with three give five. ReadDrawingXml clears both drawings beforehand to get a
    // replacement instead.
    CopyStored(tool.m_TipDrawing, tip);
    CopyStored(tool.m_HolderDrawing, holder);
    bool added = false;
    bool tipAdded = false;
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, geometry, nullptr, children);
    for (XMLElement* child : children) {
      CAffine origin;
      const auto* contour = dynamic_cast<const CGeometry*>(reader.ReadGeometryXml(doc, child, TRUE, origin));
      // The cast gives null both for a child that yielded nothing and for one that is not a
      // geometry, so both are passed over.
      if (!contour || contour->m_nType != CGeometry::kContour) continue;
      const bool isTip = contour->m_strName.CompareNoCase("TIP") == 0;
      AppendCopies(*contour, isTip ? tip : holder);
      added = added || !contour->m_Spans.IsEmpty();
      // An empty contour called "Tip" does not count as a tip. A contour with any other name goes
      // to the holder.
      tipAdded = tipAdded || (isTip && !contour->m_Spans.IsEmpty());
    }
    if (children.empty()) ErrorMessageBox("There is no Contours, Profiles or Patterns in the XML file");
    // A file that brings no tip is refused whole, even onto a tool that
    // has a tip already.
    if (!tipAdded) {
      ErrorMessageBox(
          "The XML file did not contain the expected geometry\nIt should contain at least one Contour "
          "(called \"Tip\") and\nzero or more Contours that display the tool's holder parts");
    } else {
      MoveStored(tip, tool.m_TipDrawing);
      MoveStored(holder, tool.m_HolderDrawing);
      if (added) tool.m_nDrawingPresent = 1;
      // Tool data and texts are taken only after the tip test, so a refused file changes neither.
      ReadToolData(doc, geometry, tool);
      if (texts) texts->Append(reader.m_Texts);
    }
  }
  // The element pointers in found and children belong to the document and must not be used after
  // this.
  XMLio::DeleteXML(doc);
  if (exchange.m_nError) ErrorMessageBox("Errors exist in the XML tool file");
  return TRUE;
}

// ---------------------------------------------------------------------------
// Tool drawings

bool CTool::LoadNamedDrawing() {
  // Only the base name is used, so "../../etc/EM10" leads to EM10.dra and EM10.xml in the
  // "Drawings" folder.
  const CString name = DrawingBaseName(m_strDrawingName);
  if (name.IsEmpty()) return false;
  CString drawing = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Drawings").GetString(), name.GetString());
  CString xml = drawing;
  CFolder::SetExtension(drawing, ".dra");
  CFolder::SetExtension(xml, ".xml");
  return LoadDrawingFile(drawing, xml);
}

// Without a drawing file or a runner nothing happens, and an XML file already there stays in use.
void RefreshDrawingXml(const CString& drawingPath, const CString& xmlPath) {
  if (CFolder::Exists(drawingPath.GetString()) != CFolder::IsFile) return;
  const bool upToDate = CFolder::Exists(xmlPath.GetString()) == CFolder::IsFile &&
                        CFolder::IsNewer(drawingPath.GetString(), xmlPath.GetString()) != 0;
  if (upToDate) return;
  if (IDrawingExportRunner* runner = GetDrawingExportRunner())
    runner->RunHidden(CFolder::GetProgramFiles("Velder.exe"), {drawingPath, CString("/exportxmltool")});
}

// Stops at the first span that cannot be copied, unlike AppendCopies; spans added before it stay.
void AppendContourCopies(const CGeometry& contour, CGeometry& outline) {
  for (const C3dBase* span : contour.m_Spans) {
    C3dBase* copy = span->CreateCopy();
    if (!copy) return;
    outline.AddTail(copy);
  }
}

BOOL ReadDrawingContoursXml(const char* path, CGeometry& outline) {
  if (CFolder::Exists(path) != CFolder::IsFile) return FALSE;
  // Cleared after the existence check, so a missing file leaves the outline alone while an
  // unreadable one leaves it empty.
  outline.RemoveAllSpans();
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  XML* doc = reader.OpenExchangeFile(
      path, "The XML file is empty, there is nothing to add to (or replace) the drawing");
  if (!doc) return FALSE;
  reader.ReadExchangeHeader(doc);
  std::vector<XMLElement*> found;
  XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "Geometry", found);
  if (found.empty()) {
    ErrorMessageBox("There is no Tessaly <Geometry /> in the XML file");
  } else {
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, found.front(), nullptr, children);
    ReportOutOfMemory([&] {
      for (XMLElement* child : children) {
        CAffine origin;
        const auto* contour = dynamic_cast<const CGeometry*>(reader.ReadGeometryXml(doc, child, TRUE, origin));
        // Contours are taken whatever their name, with no split into tip and holder.
        if (contour && contour->m_nType == CGeometry::kContour) AppendContourCopies(*contour, outline);
      }
    });
  }
  XMLio::DeleteXML(doc);
  return outline.GetCount() > 0 ? TRUE : FALSE;
}

bool CTool::LoadDrawingFile(const CString& drawingPath, const CString& xmlPath) {
  RefreshDrawingXml(drawingPath, xmlPath);
  if (CFolder::Exists(xmlPath.GetString()) != CFolder::IsFile) return false;
  return ReadDrawingXml(xmlPath);
}

bool CTool::ReadDrawingXml(const CString& xmlPath) {
  if (CFolder::Exists(xmlPath.GetString()) != CFolder::IsFile) return false;
  // ReadToolDataXml adds to what is there, so both drawings are emptied first. If the file is then
  // refused, they stay empty and the result is false.
  m_TipDrawing.RemoveAllSpans();
  m_HolderDrawing.RemoveAllSpans();
  CXmlExchange exchange;
  CStringArray texts;
  ReadToolDataXml(exchange, xmlPath.GetString(), *this, &texts);
  // Unit 1 means inches: "<DIAMETER=0.5>" gives 12.7. The scale applies to the text lines only,
  // and these come last, so they override values from the tool data.
  const double scale = exchange.m_nUnits == 1 ? 25.4 : 1.0;
  for (const CString& line : texts) ParseAttributeText(line, scale);
  return !m_TipDrawing.IsEmpty();
}
