// The attribute: its display text, user variables and linked values, its
// archive record and its XML, DXF and listing forms.
#include "cadmodel/VelderAttribute.h"

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/UnitValues.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "norvat/StringUtils.h"
#include "sornex/XMLio.h"

using namespace velder;

namespace {

constexpr UINT kUntitled = 34053;
constexpr UINT kMissingLink = 34422;
constexpr UINT kUnresolvedLink = 34423;
constexpr UINT kUserVariableKind = 34462;

constexpr const char* kTexts = R"texts(; attributes
34053 "Un-titled"
34422 "Znacznik atrybutu <%1> wymaga brakującego atrybutu <%2>"
34423 "Attribute tag <%1> cannot be resolved."
34462 "Typ atrybutu dla tego znacznika \"%1\" musi być zdefiniowany jako Długość lub Kąt, aby zapewnić poprawną konwersję jednostek miary."
)texts";

void RegisterAttributeTexts() {
  static const bool added = static_cast<bool>(VelderStrings().AddResource(kTexts));
  (void)added;
}

CString AttributeText(UINT id) {
  RegisterAttributeTexts();
  return LoadVelderString(id);
}

// The message text of a link that cannot be followed.
CString LinkMessage(UINT id, const CString& tag, const CString& linked) {
  const char* inserts[] = {tag.c_str(), linked.c_str()};
  return FormatInserts(AttributeText(id).str(), inserts, 2);
}

bool Enclosed(const CString& text, char open, char close) {
  const int n = text.GetLength();
  return n >= 2 && text[0] == open && text[n - 1] == close;
}

velder::DrawingTitlePrompt g_titlePrompt = nullptr;

}  // namespace

namespace velder {

DrawingTitlePrompt SetDrawingTitlePrompt(DrawingTitlePrompt prompt) {
  const DrawingTitlePrompt previous = g_titlePrompt;
  g_titlePrompt = prompt;
  return previous;
}

}  // namespace velder

IMPLEMENT_SERIAL(CVelderAttribute, CVelderText, 0)

// ---- Construction ------------------------------------------------------------------

CVelderAttribute::CVelderAttribute() = default;

CVelderAttribute::CVelderAttribute(const C3dPoint& point, const char* text, int angle, int packed, int flags,
                                   int valueKind)
    : CVelderText(point, text, angle, packed), m_nFlags(flags), m_nValueKind(valueKind) {
  CString* fields[] = {&m_strTag, &m_strPrompt, &m_strValue};
  for (int k = 0; k < 3; ++k) {
    CString piece;
    if (!CStringUtils::GetLine(GetText().c_str(), k, piece, '|')) break;
    *fields[k] = piece.Trim();
  }
}

CVelderAttribute::CVelderAttribute(XML* doc, XMLElement* element, const CAffine* /*transform*/,
                                   IVelderDocument* document) {
  SetAlignment(4);
  SetAngleTenths(0);
  const CXmlEntityReader xml(doc, element);
  xml.String("TAG", m_strTag);
  xml.String("PROMPT", m_strPrompt);
  xml.String("DEFAULT", m_strValue);
  int number = 0;
  if (xml.Int("ATTRIB", number)) m_nFlags = number;
  if (xml.Int("FIELDWIDTH", number)) m_nFieldWidth = number;
  if (xml.Int("DDXTYPE", number)) m_nValueKind = number;
  C3dPoint insert = GetInsertionPoint();
  xml.Double("X", insert.x);
  xml.Double("Y", insert.y);
  SetInsertionPoint(insert);
  if (xml.Int("ANGLE", number)) SetAngleTenths(number);
  if (xml.Int("COLOR", number)) SetColour(number);
  CString name;
  if (xml.String("LAYER", name) && document) {
    if (CVelderLayer* layer = document->FindLayer(name)) {
      layer->SetName(name);
      SetLayer(layer);
    }
  }
  if (document) SetTextStyle(document->GetTextStyle(7), document->GetCurrentLayer());
  if (GetAlignment() < 1 || GetAlignment() > 11) SetAlignment(4);
  if (GetAngleTenths() <= 0 || GetAngleTenths() >= 3600) SetAngleTenths(0);
  if (IsEmpty()) SetText(m_strPrompt);
}

CVelderAttribute::CVelderAttribute(const CVelderAttribute& other)
    : CVelderText(other),
      m_strValue(other.m_strValue),
      m_strPrompt(other.m_strPrompt),
      m_strTag(other.m_strTag),
      m_nFlags(other.m_nFlags),
      m_nFieldWidth(other.m_nFieldWidth),
      m_nValueKind(other.m_nValueKind) {}

CVelderAttribute::~CVelderAttribute() = default;

CVelderData* CVelderAttribute::CreateCopy() const {
  CVelderData* copy = nullptr;
  if (!ReportOutOfMemory([&] { copy = new CVelderAttribute(*this); })) return nullptr;
  return copy;
}

// ---- Archive ---------------------------------------------------------------------------

void CVelderAttribute::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CVelderText::Serialize(ar);
    ar << m_strValue << m_strPrompt << m_strTag << m_nFlags << m_nFieldWidth << m_nValueKind;
    return;
  }
  CVelderText::Serialize(ar);
  CString value, prompt, tag;
  int32_t flags = 0, width = 0, kind = 0;
  ar >> value >> prompt >> tag >> flags >> width >> kind;
  m_strValue = value;
  m_strPrompt = prompt;
  m_strTag = tag;
  m_nFlags = flags;
  m_nFieldWidth = width;
  // Length without the drawing scale is no longer offered: such values are
  // read as scaled lengths.
  m_nValueKind = kind == kUnitLength ? kUnitScaledLength : kind;
}

// ---- Drawing ----------------------------------------------------------------------------

void CVelderAttribute::UpdateDisplayText() {
  if (m_nFlags & (kAttributeDefinition | kAttributeEmbeddedScript)) {
    SetText(m_strTag);
    return;
  }
  CString value = m_strValue;
  if (m_nValueKind != kAttributeText)
    value = FormatUnitValue(StringToUnitValue(m_strValue, m_nValueKind), m_nValueKind);
  if (m_nFlags & kAttributeShowPrompt) {
    CString shown;
    shown.Format("%s = %s", m_strPrompt.c_str(), value.c_str());
    SetText(shown);
  } else {
    SetText(value);
  }
}

void CVelderAttribute::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view) return;
  // The drawn text is a product of the fields and lives in the text part.
  const_cast<CVelderAttribute*>(this)->UpdateDisplayText();
  if (!IsHidden()) CVelderText::Draw(view, transform, mode, printing, colour);
}

void CVelderAttribute::InvalidateExtent(C3dView* view) const {
  if (!IsHidden()) CVelderText::InvalidateExtent(view);
}

void CVelderAttribute::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!IsHidden()) CVelderText::DrawGrips(view, transform);
}

// ---- Values ------------------------------------------------------------------------------

int CVelderAttribute::ApplyUserVariable(IVelderDocument* document) {
  if (m_strTag.IsEmpty() || IsScript() || !Enclosed(m_strTag, '{', '}')) return 0;
  if (!document) return 1;
  if (m_nValueKind != kAttributeText) {
    document->StoreUserVariable(m_strTag, textnum::ToDouble(m_strValue.str()));
  } else {
    RegisterAttributeTexts();
    ErrorMessage(kUserVariableKind, m_strTag);
  }
  return 1;
}

void CVelderAttribute::ResolveValue(IVelderDocument* document, CVelderSettings* application, int depth) {
  ResolveValueAt(document, application, depth, CTime::GetCurrentTime());
}

void CVelderAttribute::ResolveValueAt(IVelderDocument* document, CVelderSettings* application, int depth,
                                      const CTime& now) {
  if (ApplyUserVariable(document) == 1 || IsScript()) return;
  if (!m_strPrompt.IsEmpty() && Enclosed(m_strPrompt, '<', '>')) {
    const CString linked = m_strPrompt.Mid(1, m_strPrompt.GetLength() - 2);
    if (!linked.IsEmpty()) {
      CVelderAttribute* target = document ? document->FindAttribute(linked) : nullptr;
      if (!target || (target->m_nFlags & kAttributeDefinition)) {
        m_strValue = LinkMessage(kMissingLink, m_strTag, linked);
      } else if (depth >= kMostLinkDepth) {
        m_strValue = LinkMessage(kUnresolvedLink, m_strTag, linked);
      } else {
        target->ResolveValueAt(document, application, depth + 1, now);
        m_strValue = target->m_strValue;
      }
      m_nFlags |= kAttributePreset;
      return;
    }
  }
  if (m_strValue.CompareNoCase("$DRAWINGTITLE") == 0) {
    CString title = AttributeText(kUntitled);
    if (g_titlePrompt && g_titlePrompt(title)) m_strValue = title;
  } else if (m_strValue.CompareNoCase("$USERNAME") == 0) {
    if (application) m_strValue = application->GetUserName();
  } else if (m_strValue.CompareNoCase("$COMPANYNAME") == 0) {
    if (application) m_strValue = application->GetUserCompany();
  } else if (m_strValue == "$date") {
    m_strValue = FormatDrawingTime(now, TimeForm::kShortDate);
  } else if (m_strValue == "$DATE") {
    m_strValue = FormatDrawingTime(now, TimeForm::kLongDate);
  } else if (m_strValue == "$time" || m_strValue == "$TIME") {
    m_strValue = FormatDrawingTime(now, TimeForm::kTime);
  }
}

// ---- Outside forms ----------------------------------------------------------------------------

void CVelderAttribute::ExportDXF(CDXFio* dxf) const {
  if (m_nFlags & kAttributeEmbeddedScript) return;
  CVelderText::ExportDXF(dxf);
}

void CVelderAttribute::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/,
                                 int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Attribute");
  if (!el) return;
  XMLio::NewVariable(doc, el, "TAG", m_strTag.c_str(), 0);
  XMLio::NewVariable(doc, el, "PROMPT", m_strPrompt.c_str(), 0);
  XMLio::NewVariable(doc, el, "DEFAULT", m_strValue.c_str(), 0);
  XMLio::NewVariable(doc, el, "ATTRIB", static_cast<int>(m_nFlags), 0);
  XMLio::NewVariable(doc, el, "FIELDWIDTH", static_cast<int>(m_nFieldWidth), 0);
  XMLio::NewVariable(doc, el, "DDXTYPE", static_cast<int>(m_nValueKind), 0);
  XMLio::NewVariable(doc, el, "X", static_cast<float>(GetInsertionPoint().x), 0);
  XMLio::NewVariable(doc, el, "Y", static_cast<float>(GetInsertionPoint().y), 0);
  XMLio::NewVariable(doc, el, "ANGLE", GetAngleTenths(), 0);
  if (!withAttributes) return;
  XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
  XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().c_str() : "", 0);
}

void CVelderAttribute::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  const CString lead = ListingIndent(indent);
  const CString inner = ListingIndent(indent + 4);
  CString out;
  if (m_nFlags & kAttributeEmbeddedScript) {
    out.Format("%sEMBEDDED VBscript : %s\n", lead.c_str(), m_strTag.c_str());
    file.WriteString(out);
    CString line;
    for (int k = 0; CStringUtils::GetLine(m_strValue.c_str(), k, line); ++k) {
      line.Remove('\r');
      line.Remove('\n');
      out.Format("%s%s\n", inner.c_str(), line.c_str());
      file.WriteString(out);
    }
    return;
  }
  out.Format("%s%s : Style = \"%s\", Angle = %9.4f @ %9.4f %9.4f\n", lead.c_str(),
             (m_nFlags & kAttributeDefinition) ? "ATTDEF" : "ATTRIB",
             GetStyle() ? GetStyle()->GetName().c_str() : "", GetAngle() * kDegrees, GetInsertionPoint().x,
             GetInsertionPoint().y);
  file.WriteString(out);
  out.Format("%s<%s|%s|%s>\n", inner.c_str(), m_strTag.c_str(), m_strPrompt.c_str(), m_strValue.c_str());
  file.WriteString(out);
}
