// The arrowheads of the drawing in the drawing's own forms: an arrow as DXF
// entities and an arrow exploded into line and circle entities. The arrow
// itself belongs to the drawing device; these forms need the DXF writer and
// the entities, so they live with the model as functions taking the arrow.
#pragma once

class CArrow;
class CDXFio;
class CObList;
class CVelderLayer;

namespace velder {

// Open arrowheads, crosses and ticks as LINEs, a filled arrowhead as one
// SOLID, circles and dots as one CIRCLE, on the layer's name with no line
// type; colour -1 writes no colour. No arrow writes nothing.
//
// The SOLID's corners go in DXF's crossed order (the outline runs through
// corners 1, 2, 4, 3): the tip, the first barb, the end of the third
// outline line (the tip again, or the other side of a widened tip) and the
// second barb, so that the head fills whether its tip is sharp or flat.
void ExportDXF(const CArrow& arrow, CDXFio* dxf, CVelderLayer* layer, int colour);

// Appends the arrow's parts to the list as new entities owned by the
// list's owner: the circle of half circle 1 for circles and dots, else a
// line for each outline line in order; each of width 0, no line type, on
// the layer, colour by layer.
void Explode(const CArrow& arrow, CObList& list, CVelderLayer* layer);

}  // namespace velder
