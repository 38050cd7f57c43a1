/*
 * Posts the records that describe a tool picture to a simulator: the tool's name and drawing, its
 * picture lines, its mounting on the turret, its bounding box and the end mark. Each record has a
 * shape that ties its fields to archive and XML entries, and a PostSetVariables that hands the
 * fields to the context. All but the turret record post through PostVariablesFirst, which sets
 * variables, lists and then runs the macro named by the record's keyword. The records share the
 * context's text, which the name and line records set and the end record clears.
 */
#include "model/ClImage.h"

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "model/ClTool.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"

namespace {

double L(double v) { return CCLdata::ListLength(v); }

// The picture records other than the turret set their variables before
// they list, so that the listing follows what the simulator is given.
void PostVariablesFirst(CCLdata& record, IClPostContext& pp) {
  // An inactive record leaves no trace: no variables, no listing line and no macro.
  if (record.m_wActive == 0) return;
  record.PostSetVariables(pp);
  record.ListWhenOn(pp);
  // The macro runs last because it works from the variables set above.
  pp.RunMacro(record.GetKeyword());
}

}  // namespace

// ---------------------------------------------------------------------------
// Tool names

IMPLEMENT_SERIAL(CCL_ImageName, CCLdata, 1)

const ClRecordShape& CCL_ImageName::GetShape() {
  // Archive order and XML order differ: NAME is third in the archive but first in XML. The XML
  // entries point into this array by index, so moving a field here without renumbering them would
  // tie a name to the wrong field.
  static const ClField archive[] = {FieldOf<&CCL_ImageName::m_nToolIndex>(),
                                    FieldOf<&CCL_ImageName::m_nDrawingLength>(), FieldOf<&CCL_ImageName::m_strName>(),
                                    FieldOf<&CCL_ImageName::m_strDrawing>()};
  static const ClXml xml[] = {ClXml::V("NAME", archive[2]), ClXml::V("DWG", archive[3]),
                              ClXml::V("NDX", archive[0]), ClXml::V("BTD", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_ImageName::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetToolIndex(m_nToolIndex);
    pp.SetRunText(CLTEXT_TOOLDRAWING, m_strDrawing);
    // The tool name goes out twice, as the current text and as the run's tool name. A later
    // picture line replaces the first but does not touch the second.
    pp.SetText(m_strName);
    pp.SetRunText(CLTEXT_TOOLNAME, m_strName);
    pp.SetPostVariable(PPV_TOOLNO, m_nToolIndex);
    // Tells the macro whether a drawing is named: 1 if there is one, 0 if the string is empty.
    // ListLine repeats the same test, so both must change together.
    pp.SetPostVariable(PPV_TDIM10, m_strDrawing.IsEmpty() ? 0.0 : 1.0);
  });
}

void CCL_ImageName::PostProcess(IClPostContext& pp) { PostVariablesFirst(*this, pp); }

void CCL_ImageName::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("Tool = %.2d; \"%s\", ToolDrawing = \"%s\" TDIM10 = %d", m_nToolIndex,
                                  m_strName.GetString(), m_strDrawing.GetString(), m_strDrawing.IsEmpty() ? 0 : 1));
}

// ---------------------------------------------------------------------------
// Picture lines

IMPLEMENT_SERIAL(CCL_ImageData, CCLdata, 1)

const ClRecordShape& CCL_ImageData::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_ImageData::m_nId>(), FieldOf<&CCL_ImageData::m_strText>()};
  static const ClXml xml[] = {ClXml::V("TXT", archive[1]), ClXml::V("ID", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Counts comma-separated fields. Each comma closes a field, even an empty one, and text after the
// last comma adds one more. "1,2,3,4" gives 4, "1,2," gives 2, "1,,2" gives 3 and an empty text
// gives 0.
int CCL_ImageData::CountFields(const CString& text) {
  int fields = 0;
  int start = 0;
  for (int comma = text.Find(','); comma >= 0; comma = text.Find(',', start)) {
    ++fields;
    // The next search starts behind this comma; without the step the loop would find the same one
    // for ever.
    start = comma + 1;
  }
  if (start < text.GetLength()) ++fields;
  return fields;
}

int CCL_ImageData::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetText(m_strText);
    pp.SetPostVariable(PPV_IMAGETYPE, m_nId);
    // Two fields make one entry, and the integer division drops an odd one: five fields give 2.
    pp.SetPostVariable(PPV_IMAGEINDEX, CountFields(m_strText) / 2);
  });
}

void CCL_ImageData::PostProcess(IClPostContext& pp) { PostVariablesFirst(*this, pp); }

void CCL_ImageData::ListLine(IClPostContext& pp) {
  // The names serve the listing alone. The macro gets the number itself, also when it is neither 0
  // nor 1.
  const char* part = m_nId == 0 ? "TIP" : m_nId == 1 ? "HOLDER" : "Unknown type";
  WriteListing(pp, GetKeyword(), CString::Formatted("%s \"%s\" ", part, m_strText.GetString()));
}

// ---------------------------------------------------------------------------
// Mounting on the turret

IMPLEMENT_SERIAL(CCL_ImageTurret, CCLdata, 1)

const ClRecordShape& CCL_ImageTurret::GetShape() {
  // The first three fields are whole numbers and the last three are offsets. The XML entries below
  // follow the same order, index for index.
  static const ClField archive[] = {FieldOf<&CCL_ImageTurret::m_nApproach>(), FieldOf<&CCL_ImageTurret::m_nTurret>(),
                                    FieldOf<&CCL_ImageTurret::m_nStation>(),  FieldOf<&CCL_ImageTurret::m_dOffsetX>(),
                                    FieldOf<&CCL_ImageTurret::m_dOffsetY>(),  FieldOf<&CCL_ImageTurret::m_dOffsetZ>()};
  static const ClXml xml[] = {ClXml::V("APPROACH", archive[0]), ClXml::V("TURRET", archive[1]),
                              ClXml::V("STATION", archive[2]),  ClXml::V("X", archive[3]),
                              ClXml::V("Y", archive[4]),        ClXml::V("Z", archive[5])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_ImageTurret::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Offsets are sent as stored, while ListLine passes them through ListLength first, so the
    // listed figures can differ from the variables.
    pp.SetPostVariable(PPV_XSET, m_dOffsetX);
    pp.SetPostVariable(PPV_YSET, m_dOffsetY);
    pp.SetPostVariable(PPV_ZSET, m_dOffsetZ);
    pp.SetPostVariable(PPV_STATION, m_nStation);
    pp.SetPostFlag(PPF_TURRET, m_nTurret);
    // The approach is not sent as a number of its own here; the shared helper turns it into flags.
    ClSetApproachFlags(pp, m_nApproach);
  });
}

void CCL_ImageTurret::ListLine(IClPostContext& pp) {
  // The picture names approach 1 (no text in the tool change listing).
  const char* approach = m_nApproach == 1 ? "CENTRE tool" : ClApproachText(m_nApproach);
  WriteListing(pp, GetKeyword(),
               CString::Formatted("Turret pos = %d, Tool Offset XYZ= %.4f %.4f %.4f Tool Approach = \"%s\" "
                                  "Turret = \"%s\" ",
                                  m_nStation, L(m_dOffsetX), L(m_dOffsetY), L(m_dOffsetZ), approach,
                                  ClTurretText(m_nTurret)));
}

// ---------------------------------------------------------------------------
// Box of the picture

IMPLEMENT_SERIAL(CCL_ImageExtent, CCLdata, 1)

const ClRecordShape& CCL_ImageExtent::GetShape() {
  // The whole box is one archive field, yet XML spreads it over six values. The second argument
  // picks the corner: 0 for low with XS, YS and ZS, 1 for high with XE, YE and ZE.
  static const ClField archive[] = {FieldOf<&CCL_ImageExtent::m_rcExtent>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[0], 0, "XS", "YS", "ZS"), CL_XML_XYZ(archive[0], 1, "XE", "YE", "ZE")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_ImageExtent::AfterXmlRead(CXmlVariableSet&, const CString&) {
  // XML fills the two corners value by value, so the box is built again from them through its
  // constructor once both are complete.
  m_rcExtent = C3dRect(m_rcExtent.low, m_rcExtent.high);
}

int CCL_ImageExtent::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_XMIN, m_rcExtent.low.x);
    pp.SetPostVariable(PPV_YMIN, m_rcExtent.low.y);
    pp.SetPostVariable(PPV_ZMIN, m_rcExtent.low.z);
    pp.SetPostVariable(PPV_XMAX, m_rcExtent.high.x);
    pp.SetPostVariable(PPV_YMAX, m_rcExtent.high.y);
    pp.SetPostVariable(PPV_ZMAX, m_rcExtent.high.z);
  });
}

void CCL_ImageExtent::PostProcess(IClPostContext& pp) { PostVariablesFirst(*this, pp); }

void CCL_ImageExtent::ListLine(IClPostContext& pp) {
  // References are enough here, since the box is not changed while the line is formatted.
  const C3dPoint& lo = m_rcExtent.low;
  const C3dPoint& hi = m_rcExtent.high;
  WriteListing(pp, GetKeyword(),
               CString::Formatted("XYZmin = %.4f %.4f %.4f ; XYZmax = %.4f %.4f %.4f", L(lo.x), L(lo.y), L(lo.z),
                                  L(hi.x), L(hi.y), L(hi.z)));
}

// ---------------------------------------------------------------------------
// End of a picture

IMPLEMENT_SERIAL(CCL_ImageEnd, CCLdata, 1)

const ClRecordShape& CCL_ImageEnd::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_ImageEnd::m_strText>()};
  static const ClXml xml[] = {ClXml::V("TXT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Text found in XML is dropped after reading, so a record read that way always ends up with an
// empty string.
void CCL_ImageEnd::AfterXmlRead(CXmlVariableSet&, const CString&) { m_strText.Empty(); }

int CCL_ImageEnd::PostSetVariables(IClPostContext& pp) {
  // Sends an empty text whatever m_strText holds, so the text of the last name or picture line
  // does not linger after the picture ends.
  return PostVariables(pp, kType, [&] { pp.SetText(CString()); });
}

void CCL_ImageEnd::PostProcess(IClPostContext& pp) { PostVariablesFirst(*this, pp); }

void CCL_ImageEnd::ListLine(IClPostContext& pp) {
  // Writes the keyword and a colon with no values, and therefore checks the listing switch itself
  // instead of going through WriteListing.
  if (pp.IsListingOn()) pp.WriteListingLine(CString::Formatted("%10s :", GetKeyword()));
}

// ---------------------------------------------------------------------------

void RegisterClImageClasses() {
  // The macro turns each name in the included list into a runtime class entry. The comma it leaves
  // after the last one is allowed in a braced list.
  CRuntimeClass::Register({
#define CL_FAMILY_IMAGE(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
