/*
 * Holds a layer's name, colour, kind, line type, width and a word of flags, and writes them to the
 * archive, a text listing and XML. Constructors with arguments and the default one both go through
 * SetData, which sets the flags by way of the setters. Those setters keep one rule: an editable
 * layer is also visible.
 */
#include "cadmodel/VelderLayer.h"

#include "ListingText.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "sornex/XMLio.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderLayer, CObject, 0)

CVelderLayer::CVelderLayer() { SetData(CString(), RGB(0, 0, 0), 1, kKindNone, 0, 0, 1, 1, 0, 0.0f); }

CVelderLayer::CVelderLayer(const CString& name, COLORREF colour, int visible, int kind, int useWidth,
                           int useLineType, int printable, int editable, int lineType, float width) {
  SetData(name, colour, visible, kind, useWidth, useLineType, printable, editable, lineType, width);
}

CVelderLayer::CVelderLayer(const CVelderLayer& other) = default;

CVelderLayer& CVelderLayer::operator=(const CVelderLayer& other) = default;

CVelderLayer::~CVelderLayer() = default;

void CVelderLayer::SetData(const CString& name, COLORREF colour, int visible, int kind, int useWidth,
                           int useLineType, int printable, int editable, int lineType, float width) {
  m_strName = name;
  m_crColour = colour;
  m_nKind = kind;
  m_nLineType = lineType;
  m_fWidth = width;
  // Clears the flags before the setters build them up. Their order counts: with visible 0 and
  // editable 1, SetVisible(0) clears both, then SetEditable(1) turns both on, so the layer ends up
  // visible.
  m_nFlags = 0;
  SetVisible(visible);
  SetUseWidth(useWidth);
  SetUseLineType(useLineType);
  SetPrintable(printable);
  SetEditable(editable);
  SetInUse(0);
}

// Hiding a layer also locks it. The two setters call each other only in opposite cases, off here
// and on in SetEditable, so the calls cannot go round in a circle.
void CVelderLayer::SetVisible(int on) {
  SetFlag(kLayerVisible, on);
  if (!on) SetEditable(0);
}

void CVelderLayer::SetEditable(int on) {
  SetFlag(kLayerEditable, on);
  if (on) SetVisible(1);
}

void CVelderLayer::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kArchiveVersion << m_strName << m_nFlags << static_cast<int32_t>(m_crColour) << m_nKind << m_nLineType
       << m_fWidth;
    return;
  }
  // Read into locals so that an exception midway leaves the layer unchanged.
  int32_t version = 0, flags = 0, colour = 0, kind = 0, lineType = 0;
  CString name;
  float width = 0.0f;
  ar >> version >> name >> flags >> colour >> kind >> lineType >> width;
  m_strName = name;
  // The flags come back as one word, without passing through the setters.
  m_nFlags = flags;
  m_crColour = static_cast<COLORREF>(colour);
  m_nKind = kind;
  m_nLineType = lineType;
  m_fWidth = width;
}

void CVelderLayer::AssertValid() const {}

void CVelderLayer::ExportAscii(CStdioFile& file, int indent) const {
  CString line = ListingLineStart(indent, "Layer", m_strName);
  // Each component is padded to three digits, so RGB(255, 7, 0) is listed as R=255 G=007 B=000.
  line.AppendFormat(" Color R=%.3d G=%.3d B=%.3d\n", GetRValue(m_crColour), GetGValue(m_crColour),
                    GetBValue(m_crColour));
  file.WriteString(line);
}

void CVelderLayer::ExportVBS(CScriptio* /*script*/) const {}

void CVelderLayer::ExportXML(XML* doc, XMLElement* parent) const {
  XMLElement* el = XMLio::NewElement(doc, parent, "Layer", nullptr);
  XMLio::NewVariable(doc, el, "NAME", m_strName.GetString(), 0);
  XMLio::NewVariable(doc, el, "R", static_cast<int>(GetRValue(m_crColour)), 0);
  XMLio::NewVariable(doc, el, "G", static_cast<int>(GetGValue(m_crColour)), 0);
  XMLio::NewVariable(doc, el, "B", static_cast<int>(GetBValue(m_crColour)), 0);
}
