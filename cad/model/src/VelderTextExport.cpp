// The text's forms outside the drawing archive: DXF TEXT entities, the XML
// "Text" element and its reader, and the listing lines.
#include <cmath>
#include <memory>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderText.h"
#include "core/CFile.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "norvat/StringUtils.h"
#include "sornex/XMLio.h"

using namespace velder;

namespace {

velder::MeasuringContextFactory g_measuringFactory = nullptr;

// Logical units per millimetre of the off-screen measuring device: fine
// enough that rounding to whole units does not show in the widths.
constexpr int kMeasureUnitsPerMm = 100;
constexpr int kMeasureSpan = 100000;

// A device over a context of its own, for measuring without a window.
struct COffscreenView {
  std::unique_ptr<CDC> dc;
  C3dView view;
  COffscreenView() : dc(g_measuringFactory ? g_measuringFactory() : nullptr) {
    if (!dc) dc = std::make_unique<CRecordingDC>(1000, 1000, 96);
    view.m_pDC = dc.get();
    view.SetViewport(0, 0, kMeasureSpan, kMeasureSpan);
    const double span = double(kMeasureSpan) / kMeasureUnitsPerMm;
    view.SetWorldWindow(0.0, 0.0, span, span);
    view.SetClipRect(0, 0, kMeasureSpan, kMeasureSpan);
  }
};

const char* AlignmentName(int alignment) {
  static const char* const kNames[9] = {"Top Left", "Top Center", "Top Right", "Mid Left", "Mid Center",
                                        "Mid Right", "Bot Left",  "Bot Center", "Bot Right"};
  return alignment >= 1 && alignment <= 9 ? kNames[alignment - 1] : "";
}

}  // namespace

namespace velder {

MeasuringContextFactory SetMeasuringContextFactory(MeasuringContextFactory factory) {
  const MeasuringContextFactory previous = g_measuringFactory;
  g_measuringFactory = factory;
  return previous;
}

}  // namespace velder

CVelderText::CVelderText(XML* doc, XMLElement* element, const CAffine* transform, IVelderDocument* document)
    : CVelderData(nullptr, nullptr, -1, kStateLive) {
  Reset();
  m_ptInsert = C3dPoint(0.0, 0.0, 0.0);
  const CXmlEntityReader xml(doc, element);
  xml.Double("X", m_ptInsert.x);
  xml.Double("Y", m_ptInsert.y);
  xml.Double("Z", m_ptInsert.z);
  xml.String("TEXT", m_strText);
  CString name;
  if (xml.String("TEXTSTYLE", name) && document) {
    if (CTextStyle* style = document->FindTextStyle(name)) {
      style->SetName(name);
      m_pStyle = style;
    }
  }
  double angle = 0.0;
  if (xml.Double("TEXTANGLE", angle) && std::isfinite(angle) && std::fabs(angle) < 2e9)
    m_nAngle = static_cast<int32_t>(std::trunc(angle));
  m_dHeight = kDefaultHeight;
  m_dWidthFactor = kDefaultWidthFactor;
  xml.Double("STROKEHEIGHT", m_dHeight);
  xml.Double("STROKESCALE", m_dWidthFactor);
  int packed = 0;
  xml.Int("TEXTALIGN", packed);
  SetPacked(packed);
  int colour = -1;
  if (xml.Int("COLOR", colour)) SetColour(colour);
  if (xml.String("LAYER", name) && document) {
    if (CVelderLayer* layer = document->FindLayer(name)) {
      layer->SetName(name);
      SetLayer(layer);
    }
  }
  Transform(transform);
}

void CVelderText::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int withAttributes) const {
  if (!IsLive() || m_strText.IsEmpty()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Text");
  if (!el) return;
  WriteXmlPoint(doc, el, m_ptInsert, "X", "Y", "Z");
  XMLio::NewVariable(doc, el, "TEXT", m_strText.c_str(), 0);
  XMLio::NewVariable(doc, el, "TEXTSTYLE", m_pStyle ? m_pStyle->GetName().c_str() : "Unknown", 0);
  XMLio::NewVariable(doc, el, "TEXTANGLE", static_cast<float>(m_nAngle), 0);
  XMLio::NewVariable(doc, el, "STROKEHEIGHT", static_cast<float>(m_dHeight), 0);
  XMLio::NewVariable(doc, el, "STROKESCALE", static_cast<float>(m_dWidthFactor), 0);
  XMLio::NewVariable(doc, el, "TEXTALIGN", GetPacked(), 0);
  if (!withAttributes) return;
  XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
  XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().c_str() : "", 0);
}

void CVelderText::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  const CString lead = ListingIndent(indent);
  CString out;
  out.Format("%sTEXT : Style = \"%s\", Height = %9.4f, Align %s, Angle = %9.4f @ %9.4f %9.4f\n", lead.c_str(),
             m_pStyle ? m_pStyle->GetName().c_str() : "", m_dHeight, AlignmentName(m_nAlignment),
             GetAngle() * kDegrees, m_ptInsert.x, m_ptInsert.y);
  file.WriteString(out);
  CString line;
  for (int k = 0; CStringUtils::GetLine(m_strText.c_str(), k, line); ++k) {
    out.Format("%s  \"%s\"\n", lead.c_str(), line.c_str());
    file.WriteString(out);
  }
}

void CVelderText::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  // Measured on a device of the text's own, so that the export needs no
  // window.
  COffscreenView device;
  auto* self = const_cast<CVelderText*>(this);
  double dx = 0.0, dy = 0.0;
  self->SelectFont(&device.view, nullptr, &dx, &dy, 0, 0, 0);
  const int n = GetLineCount();
  C3dPoint p = m_ptInsert;
  if (m_nAlignment >= 7 && m_nAlignment <= 9) p.Translate((n - 1) * dx, (n - 1) * dy, 0.0);
  else if (m_nAlignment >= 4 && m_nAlignment <= 6) p.Translate((n - 1) * 0.5 * dx, (n - 1) * 0.5 * dy, 0.0);
  const double angle = GetAngle();
  const double s = dxf->m_dScale;
  const int colour = DxfColourNumber(GetColour());
  const CString layer = dxf->GetLayerName(GetLayer());
  const CString style = dxf->GetStyleName(m_pStyle);
  const int row = m_nAlignment >= 7 && m_nAlignment <= 9 ? 1 : m_nAlignment >= 4 && m_nAlignment <= 6 ? 2 : 3;
  CString line;
  for (int k = 0; CStringUtils::GetLine(m_strText.c_str(), k, line); ++k) {
    if (dxf->ConvertText(line, 1, FALSE) > 0) {
      const double w = device.view.GetStringWidth(line);
      C3dPoint left = p, right = p;
      if (IsCentre()) {
        left.OffsetPoint(angle, -w / 2);
        right.OffsetPoint(angle, w / 2);
      } else if (IsRight()) {
        left.OffsetPoint(angle, -w);
      } else {
        right.OffsetPoint(angle, w);
      }
      dxf->WriteGroupString(0, "TEXT");
      dxf->WriteGroupString(8, layer);
      if (colour >= 0) dxf->WriteGroupInt(62, colour);
      dxf->WriteGroupDouble(10, left.x * s);
      dxf->WriteGroupDouble(20, left.y * s);
      dxf->WriteGroupDouble(30, left.z * s);
      dxf->WriteGroupInt(72, 5);
      dxf->WriteGroupDouble(11, right.x * s);
      dxf->WriteGroupDouble(21, right.y * s);
      dxf->WriteGroupDouble(31, right.z * s);
      dxf->WriteGroupDouble(40, GetTextHeight() * s);
      dxf->WriteGroupDouble(41, 1.0);
      dxf->WriteGroupString(1, line);
      dxf->WriteGroupDouble(50, angle * kDegrees);
      if (m_byItalic) dxf->WriteGroupDouble(51, 15.0);
      dxf->WriteGroupString(7, style);
      dxf->WriteGroupInt(73, row);
    }
    p.Translate(-dx, -dy, 0.0);
  }
  self->ReleaseFont(&device.view);
}
