// CGeometryXML: writes single geometry elements of the suite's XML exchange
// files -- "Circle", "Arc" and "Line" -- with values rounded to single
// precision; with the attributes flag every element also carries its
// width, colour, layer and line type.
#pragma once

#include "quadrel/C3dPoint.h"

class XML;
struct XMLElement;

namespace zovor {

class CGeometryXML {
 public:
  int m_Colour = 0;
  double m_Width = 0.0;
  int m_Flag = 1;
  int m_Attributes = 0;

  // "X", "Y", "Z" the centre and "R" half the diameter.
  XMLElement* WriteCircle(XML* doc, XMLElement* parent, const C3dPoint& centre, double diameter);
  // Start, centre, end and "DIR" "clw" for direction 1, else "aclw".
  XMLElement* WriteArc(XML* doc, XMLElement* parent, const C3dPoint& start, const C3dPoint& centre,
                       const C3dPoint& end, int direction);
  XMLElement* WriteLine(XML* doc, XMLElement* parent, const C3dPoint& start, const C3dPoint& end);

 private:
  void AddAttributes(XML* doc, XMLElement* element, const char* lineType);
};

}  // namespace zovor
