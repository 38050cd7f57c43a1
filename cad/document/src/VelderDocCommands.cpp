// Commands of the drawing that the exchange and the tools share: the tool
// sub-modes, the export commands' states, emptying the drawing, the notes,
// attributes made from a text and centring the paper on the drawing.
#include <memory>

#include "caddocument/VelderDoc.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderAttribute.h"
#include "core/CmdTarget.h"

namespace {
constexpr int kAllEntityTypes = 0x1FFFF;
constexpr int kAttributeAlignment = 4;
}  // namespace

void CVelderDoc::StoreToolMode(int tool, int mode) {
  if (tool >= 0 && tool < velder::kToolCount) m_ToolMode[tool] = mode;
}

void CVelderDoc::OnUpdateNeedsEntities(CCmdUI* ui) const {
  if (ui) ui->Enable(!m_Entities.IsEmpty());
}

void CVelderDoc::OnUpdateNeedsSymbols(CCmdUI* ui) const {
  if (ui) ui->Enable(!m_Symbols.IsEmpty());
}

void CVelderDoc::OnQueryAllTypes() { StoreToolMode(velder::kToolQueryChange, kAllEntityTypes); }

void CVelderDoc::ResetDrawing() {
  DeleteContents();
  InitDefaults();
  CreateNewDrawingContents();
  SetModifiedFlag();
}

void CVelderDoc::ResetCurrentLayer() {
  if (m_Layers.IsEmpty()) CreateDefaultLayers(1);
  if (!m_Layers.IsEmpty()) SetCurrentLayer(m_Layers.GetHead());
}

void CVelderDoc::AddNotes(const char* text) {
  if (!m_strNotes.IsEmpty()) m_strNotes += "\n";
  m_strNotes += text ? text : "";
}

CVelderAttribute* CVelderDoc::CreateAttributeFromText(const C3dPoint& point, const char* text, int flags,
                                                     int valueKind) {
  std::unique_ptr<CVelderAttribute> attribute;
  try {
    attribute = std::make_unique<CVelderAttribute>(point, text ? text : "", 0, kAttributeAlignment, flags, valueKind);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (CTextStyle* style = GetTextStyle(0)) attribute->SetStyleEx(style, 0);
  attribute->SetAttributes(GetValue(0), GetCurrentLineType(), GetCurrentLayer(), GetCurrentColour());
  if (!AddEntity(attribute.get())) return nullptr;
  return attribute.release();
}

void CVelderDoc::OnCentreDrawing() {
  const C3dRect extent = GetEntitiesExtent();
  if (extent.IsInvalid()) return;
  const double w = m_rcLimits.Width(), h = m_rcLimits.Height();
  const C3dPoint c = extent.Centroid();
  m_rcLimits = C3dRect(C3dPoint(c.x - w / 2, c.y - h / 2, 0), C3dPoint(c.x + w / 2, c.y + h / 2, 0));
  SetModifiedFlag();
  UpdateAllViews(1, nullptr);
}
