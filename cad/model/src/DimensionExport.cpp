// The dimension's forms outside the drawing archive: a DXF block of its
// pieces, arrows and texts with one INSERT of it, the XML "Dimension"
// element and the listing lines.
#include "DimensionCommon.h"
#include "EntityCommon.h"
#include "cadmodel/ArrowExport.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderLayer.h"
#include "core/CFile.h"
#include "display/CArrow.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "sornex/XMLio.h"

using namespace velder;
using namespace velder::dim;

namespace {

// Writes the dimension from its stored fields and generated pieces, changing only the block
// number. DXF output takes two calls in a fixed order. ExportDXFBlock takes the next number from
// the file's counter, writes the pieces under that name and leaves the number in m_nBlock;
// ExportDXF then uses it up to write the INSERT with the same name. The XML element and the
// listing need no earlier call, since they read the definition points, sizes and texts directly.
CString BlockName(int block) {
  CString name;
  name.Format("_Dim_%d", block);
  return name;
}

// Group codes 10, 20 and 30 carry x, y and z. The block's base point and the insert's position
// both pass through here, so they get the same scale and stay equal.
void WriteDxfPoint(CDXFio* dxf, const C3dPoint& p) {
  dxf->WriteGroupDouble(10, p.x * dxf->m_dScale);
  dxf->WriteGroupDouble(20, p.y * dxf->m_dScale);
  dxf->WriteGroupDouble(30, p.z * dxf->m_dScale);
}

// The kinds whose direction is not kept in the angle.
bool HasNoAlignment(int kind) {
  // A kind listed here exports A1 as 0 whatever m_fAngle holds; the aligned kind falls to the
  // default and exports its angle.
  switch (kind) {
    case kDimHorizontal:
    case kDimVertical:
    case kDimParallel:
    case kDimRadius:
    case kDimDiameter:
    case kDimAngle:
    case kDimXDatum:
    case kDimYDatum:
    case kDimPosition:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CVelderDimension::ExportDXFBlock(CDXFio* dxf) const {
  if (!dxf) return;
  // Counted up before use, so a counter starting at 0 gives 1 first; ExportDXF takes 0 to mean
  // that no block was written.
  const int block = ++dxf->m_nDimensionCounter;
  const_cast<CVelderDimension*>(this)->m_nBlock = block;
  const DxfNames names(dxf, GetLayer(), nullptr, GetColour());
  dxf->WriteGroupString(0, "BLOCK");
  dxf->WriteGroupString(8, names.layer);
  dxf->WriteGroupString(2, BlockName(block));
  dxf->WriteGroupInt(70, 0);
  // The base point is the point at which ExportDXF inserts the block, so pieces written in drawing
  // co-ordinates land where they were drawn.
  WriteDxfPoint(dxf, m_ptDef1);

  // The drawing's arrows, without the turn of a turned device; a position
  // dimension exports none.
  const int arrowKind = ArrowKind(m_nFlags);
  if (arrowKind != 0 && m_fArrowSize >= kSmallestArrow && m_nKind != kDimPosition) {
    const double length = m_fArrowSize;
    // The scale field goes in as the second angle, beside m_fAngle as the first.
    const ArrowSet set = MakeArrows(m_nKind, m_nFlags, m_ptArrow1, m_ptArrow2, m_fAngle, m_fScale, false);
    for (int i = 0; i < set.count; ++i) {
      // The second measure follows the first at 0.4, so an arrow size of 5 gives 2.
      const CArrow arrow(set.tip[i], length, 0.4 * length, set.angle[i], 0.0, static_cast<unsigned>(arrowKind),
                         GetEffectiveColour(-1, 0));
      velder::ExportDXF(arrow, dxf, GetLayer(), GetColour());
    }
  }
  // Only lines and arcs are written; a piece of another type is passed over without a message.
  for (const C3dBase* piece : m_geometry) {
    if (const auto* line = dynamic_cast<const C3dLine*>(piece)) {
      dxf->WriteLine(names.layer, names.lineType, names.colour, 0.0, line->start, line->end);
    } else if (const auto* arc = dynamic_cast<const C3dArc*>(piece)) {
      dxf->WriteArc(names.layer, names.lineType, names.colour, 0.0, arc->dir, arc->radius, arc->start, arc->centre,
                    arc->end);
    }
  }
  m_valueText.ExportDXF(dxf);
  if (m_extraText.GetLength() != 0) m_extraText.ExportDXF(dxf);
  dxf->WriteGroupString(0, "ENDBLK");
}

void CVelderDimension::ExportDXF(CDXFio* dxf) const {
  auto* self = const_cast<CVelderDimension*>(this);
  const int block = m_nBlock;
  // Cleared before any test, so a number serves one call at most and a second insert needs a new
  // ExportDXFBlock first.
  self->m_nBlock = 0;
  // Without its block the insert would name one the file does not have.
  if (!dxf || !IsLive() || block == 0) return;
  dxf->WriteGroupString(0, "INSERT");
  dxf->WriteGroupString(2, BlockName(block));
  dxf->WriteGroupString(8, dxf->GetLayerName(GetLayer()));
  // Colour -1 writes no group 62, which in DXF leaves the insert coloured by its layer.
  if (GetColour() != -1) dxf->WriteGroupInt(62, ColorToAci(GetColour()));
  WriteDxfPoint(dxf, m_ptDef1);
}

void CVelderDimension::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/,
                                 int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Dimension");
  if (!el) return;
  if (withAttributes) {
    XMLio::NewVariable(doc, el, "COLOR", GetColour(), 0);
    XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().c_str() : "", 0);
  }
  XMLio::NewVariable(doc, el, "A1", HasNoAlignment(m_nKind) ? 0.0f : m_fAngle, 0);
  XMLio::NewVariable(doc, el, "A2", m_nKind == kDimAngle ? 0.0f : m_fScale, 0);
  XMLio::NewVariable(doc, el, "LEADER", m_fLeader, 0);
  XMLio::NewVariable(doc, el, "STNDFF", m_fStandoff, 0);
  XMLio::NewVariable(doc, el, "OFFSET", m_fTextOffset, 0);
  XMLio::NewVariable(doc, el, "ARROW", m_fArrowSize, 0);
  const CTextStyle* style = m_valueText.GetStyle();
  XMLio::NewVariable(doc, el, "FONT", style ? style->GetName().c_str() : "", 0);

  XMLElement* pos = NewEntityElement(doc, el, "Pos");
  // On failure the element stays in the document with the variables written so far, but without
  // points or texts.
  if (!pos) return;
  // A radial dimension starts at its point on the circle, from which the
  // circle is found again.
  WriteXmlPoint(doc, pos, IsRadialKind(m_nKind) ? m_ptDef2 : m_ptDef1, "X1", "Y1", "Z1");
  // For a radial kind this repeats the first point, because its layout keeps the centre in
  // m_ptDef1 and the point on the circle in m_ptDef2.
  WriteXmlPoint(doc, pos, m_ptDef2, "X2", "Y2", "Z2");
  // The layouts store this point before applying the text offset, which goes out separately as
  // OFFSET.
  WriteXmlPoint(doc, pos, m_ptText, "X3", "Y3", "Z3");
  XMLio::NewVariable(doc, pos, "TEXT", m_valueText.GetTextPtr(), 0);
  XMLio::NewVariable(doc, pos, "DIMT", m_extraText.GetTextPtr(), 0);
}

void CVelderDimension::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString name;
  GetKindName(name);
  CString line;
  line.Format("%sDIMN : %s @ %9.4f %9.4f to %9.4f %9.4f Text pos %9.4f %9.4f\n", ListingIndent(indent).c_str(),
              name.c_str(), m_ptDef1.x, m_ptDef1.y, m_ptDef2.x, m_ptDef2.y, m_ptText.x, m_ptText.y);
  file.WriteString(line);
  // The texts are listed four deeper than their dimension: at indent 2 they start at 6.
  m_valueText.ExportAscii(file, indent + 4);
  if (m_extraText.GetLength() != 0) m_extraText.ExportAscii(file, indent + 4);
}
