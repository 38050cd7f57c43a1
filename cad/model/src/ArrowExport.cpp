/*
 * Turns an arrowhead into drawing output, either as DXF records or as new entities. Both ways read
 * the arrow's spans through helpers that give null for a span of the wrong kind, so round and
 * straight heads can share span 3 without being confused. A filled triangle is written filled to
 * DXF, while Explode yields only its outline.
 */
#include "cadmodel/ArrowExport.h"

#include <memory>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"
#include "core/Collections.h"
#include "display/CArrow.h"
#include "quadrel/C3dArc.h"

namespace velder {

namespace {

// Outline lines 1-4 are spans 0-3; half circle 1 is span 3.
constexpr int kOutlineLines = 4;
constexpr int kHalfCircle1 = 3;

// The kind is checked before the cast, so a missing span or an arc gives null and callers simply
// skip it.
const C3dLine* OutlineLine(const CArrow& arrow, int i) {
  const C3dBase* span = arrow.GetSpan(i);
  return span && span->Identify() == quadrel::kSpanLine ? static_cast<const C3dLine*>(span) : nullptr;
}

const C3dArc* HalfCircle(const CArrow& arrow) {
  const C3dBase* span = arrow.GetSpan(kHalfCircle1);
  return span && span->Identify() == quadrel::kSpanArc ? static_cast<const C3dArc*>(span) : nullptr;
}

bool IsRound(int kind) { return kind == CArrow::ARROW_CIRCLE || kind == CArrow::ARROW_FILLED_CIRCLE; }

}  // namespace

void ExportDXF(const CArrow& arrow, CDXFio* dxf, CVelderLayer* layer, int colour) {
  if (!dxf) return;
  const DxfNames names(dxf, layer, nullptr, colour);
  const int kind = arrow.GetKind();
  // The first half circle already holds the centre and radius, so one full circle replaces both
  // halves.
  if (IsRound(kind)) {
    if (const C3dArc* half = HalfCircle(arrow))
      dxf->WriteCircle(names.layer, names.lineType, names.colour, 0.0, half->radius, half->centre);
    return;
  }
  if (kind == CArrow::ARROW_FILLED_TRIANGLE) {
    const C3dLine* l1 = OutlineLine(arrow, 0);
    const C3dLine* l2 = OutlineLine(arrow, 1);
    const C3dLine* l3 = OutlineLine(arrow, 2);
    if (!l1 || !l2 || !l3) return;
    dxf->WriteGroupString(0, "SOLID");
    dxf->WriteGroupString(8, names.layer);
    if (names.colour >= 0) dxf->WriteGroupInt(62, names.colour);
    // A DXF SOLID takes its corners in zigzag order, so the last two are swapped against the
    // outline; in outline order a four-cornered shape would come out as a bow tie.
    const C3dPoint corners[4] = {l1->start, l1->end, l3->end, l2->end};
    for (int i = 0; i < 4; ++i) {
      dxf->WriteGroupDouble(10 + i, corners[i].x * dxf->m_dScale);
      dxf->WriteGroupDouble(20 + i, corners[i].y * dxf->m_dScale);
      dxf->WriteGroupDouble(30 + i, corners[i].z * dxf->m_dScale);
    }
    return;
  }
  for (int i = 0; i < kOutlineLines; ++i)
    if (const C3dLine* line = OutlineLine(arrow, i))
      dxf->WriteLine(names.layer, names.lineType, names.colour, 0.0, line->start, line->end);
}

void Explode(const CArrow& arrow, CObList& list, CVelderLayer* layer) {
  auto add = [&](std::unique_ptr<CVelderData> entity) {
    entity->SetAttributes(0.0, nullptr, layer, -1);
    // The list holds plain pointers, so whoever empties it must delete the entities.
    list.AddTail(entity.release());
  };
  if (IsRound(arrow.GetKind())) {
    if (const C3dArc* half = HalfCircle(arrow)) add(std::make_unique<CVelderCircle>(half->centre, 2 * half->radius));
    return;
  }
  for (int i = 0; i < kOutlineLines; ++i)
    if (const C3dLine* line = OutlineLine(arrow, i)) add(std::make_unique<CVelderLine>(line->start, line->end));
}

}  // namespace velder
