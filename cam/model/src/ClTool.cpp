/*
 * Covers the records that pick a tool and set its speed, feed, coolant, stops, dwell and block
 * skip, giving each its post variables, macros, listing text and XML form. Records influence one
 * another through the post context: a tool chooses its dimension set by the machine type flag, and
 * a feed rate is converted with the spindle speed already stored there. They must therefore be
 * posted in program order. Posting a spindle or feed record can also change the record itself, so
 * a listing made afterwards shows the computed rates. Small tables built from .def lists translate
 * tool kinds, approaches and spindle states into post codes.
 */
#include "model/ClTool.h"

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "sornex/XMLio.h"

namespace {

// Lengths only. Angles, speeds and feeds are listed without it.
double L(double v) { return CCLdata::ListLength(v); }

// Post tool-type code by tool kind.
struct KindRow {
  int code;
  int clType;
};
// Each TOOL_KIND line of the .def file becomes one row and the columns not needed here are
// dropped. A kind added to that file is picked up without a change to this code.
constexpr KindRow kKinds[] = {
#define TOOL_KIND(code, ident, nameId, name, typeId, type, turning, clType) {code, clType},
#include "model/ToolKinds.def"
#undef TOOL_KIND
};

// Approach codes of a defined tool: listing text, SETDIR and SETPOS
// (-1: left as it is).
struct ApproachRow {
  int code;
  const char* text;
  int setDir;
  int setPos;
};
// Built in the same way from the approach list, keeping the listing text and the two post codes
// and leaving out the sign columns.
constexpr ApproachRow kApproaches[] = {
#define TOOL_APPROACH(code, ident, nameId, name, xSign, zSign, text, setDir, setPos) {code, text, setDir, setPos},
#include "model/ToolApproaches.def"
#undef TOOL_APPROACH
};

// Returns null for a code that has no row, so callers must test it. The pointer refers to the
// static table and stays valid.
const ApproachRow* FindApproach(int approach) {
  for (const ApproachRow& row : kApproaches)
    if (row.code == approach) return &row;
  return nullptr;
}

// SPIN by spindle state (clockwise 2, anticlockwise 3, stopped 1); other
// codes leave the flag.
void SetSpinFlag(IClPostContext& pp, int direction) {
  struct SpinRow {
    int code;
    int spin;
  };
  static constexpr SpinRow kSpin[] = {
#define SPINDLE_STATE(code, ident, spin) {code, spin},
#include "model/SpindleStates.def"
#undef SPINDLE_STATE
  };
  // The record's direction code is not the SPIN value: clockwise is 0 in the record but 2 in the
  // flag, so the code has to be looked up and not passed through.
  for (const SpinRow& row : kSpin)
    if (row.code == direction) pp.SetPostFlag(PPF_SPIN, row.spin);
}

void SetFeeds(IClPostContext& pp, double perMinute, double perRevolution, double feedZ) {
  pp.SetPostVariable(PPV_FPM, perMinute);
  pp.SetPostVariable(PPV_FPR, perRevolution);
  pp.SetPostVariable(PPV_FZ, feedZ);
  // FZMOD is the ratio of the Z feed to the main feed: 200 per minute with a Z feed of 50 gives
  // 0.25. A main feed of 0 would divide by zero, so the ratio is then 1.
  pp.SetPostVariable(PPV_FZMOD, perMinute == 0.0 ? 1.0 : feedZ / perMinute);
}

}  // namespace

int ClPostToolType(int toolType) {
  for (const KindRow& row : kKinds)
    if (row.code == toolType) return row.clType;
  // A tool kind without a row posts as type 0.
  return 0;
}

const char* ClApproachText(int approach) {
  const ApproachRow* row = FindApproach(approach);
  // Gives an empty string, never null, so the result can go straight to a %s format.
  return row ? row->text : "";
}

void ClSetApproachFlags(IClPostContext& pp, int approach) {
  const ApproachRow* row = FindApproach(approach);
  // A negative setDir stands for the whole row: neither flag is touched. An unknown approach is
  // treated the same way, so the flags of the previous tool stay in force.
  if (!row || row->setDir < 0) return;
  pp.SetPostFlag(PPF_SETDIR, row->setDir);
  pp.SetPostFlag(PPF_SETPOS, row->setPos);
}

const char* ClTurretText(int turret) { return turret == 2 ? "FRONT" : turret == 1 ? "REAR" : "NONE"; }

// ---------------------------------------------------------------------------
// Tool

IMPLEMENT_SERIAL(CCL_Tool, CCLdata, 1)

CCL_Tool::CCL_Tool(int machine, int toolType, int postToolType, const CString& description) : CClRecord(kValues) {
  // Must run before the assignments, since it puts m_nToolType back to -1. It does not touch the
  // machine, the post type, the texts or m_bTurningData, so those are set here.
  Reset();
  m_nMachine = machine;
  m_nToolType = toolType;
  m_nPostToolType = postToolType;
  m_strDescription = description;
  m_bTurningData = 0;
}

const ClRecordShape& CCL_Tool::GetShape() {
  // The XML table below picks fields by position, for example 15 for the description and 18 for
  // the type text. Inserting a field in the middle shifts those numbers, and they must be changed
  // with it.
  static const ClField archive[] = {
      FieldOf<&CCL_Tool::m_nMachine>(),       FieldOf<&CCL_Tool::m_nToolType>(), FieldOf<&CCL_Tool::m_nPostToolType>(),
      FieldOf<&CCL_Tool::m_bTurningData>(),   FieldOf<&CCL_Tool::m_dDiameter>(), FieldOf<&CCL_Tool::m_dCornerRadius>(),
      FieldOf<&CCL_Tool::m_dLead>(),          FieldOf<&CCL_Tool::m_dLength>(),   FieldOf<&CCL_Tool::m_dTipRadius>(),
      FieldOf<&CCL_Tool::m_dZOffset>(),       FieldOf<&CCL_Tool::m_dXOffset>(),  FieldOf<&CCL_Tool::m_dPrimaryAngle>(),
      FieldOf<&CCL_Tool::m_dIncludedAngle>(), FieldOf<&CCL_Tool::m_dWidth>(),    FieldOf<&CCL_Tool::m_dCutDepth>(),
      FieldOf<&CCL_Tool::m_strDescription>(), FieldOf<&CCL_Tool::m_strName>(),   FieldOf<&CCL_Tool::m_strDrawing>(),
      FieldOf<&CCL_Tool::m_strTypeText>(),
  };
  // The dimensions "T0".."T9" that follow depend on the machine: WriteXml
  // and AfterXmlRead take them.
  static const ClXml xml[] = {
      ClXml::V("TYPE", archive[1]), ClXml::V("TYPESTR", archive[18]), ClXml::V("DESC", archive[15]),
      ClXml::V("MCN", archive[0]),  ClXml::V("DRWG", archive[17]),    ClXml::V("NAME", archive[16]),
  };
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Clears the tool type and the dimensions only. Machine, post tool type, turning flag and texts
// keep their values.
void CCL_Tool::Reset() {
  m_nToolType = -1;
  m_dDiameter = m_dCornerRadius = m_dLead = m_dLength = 0.0;
  m_dTipRadius = m_dZOffset = m_dXOffset = m_dPrimaryAngle = m_dIncludedAngle = m_dWidth = 0.0;
  m_dCutDepth = kNoCutDepth;
}

void CCL_Tool::SetMillData(int machine, double diameter, double lead, double length) {
  m_nMachine = machine;
  m_dDiameter = diameter;
  m_dLead = lead;
  m_dLength = length;
  // Type 1 has a full-radius tip: a diameter of 10 gives a corner radius of 5. The tool type must
  // be set before this call; other types keep the corner radius they had.
  if (m_nToolType == 1) m_dCornerRadius = diameter / 2.0;
}

void CCL_Tool::SetTurningData(int machine, double tipRadius, double zOffset, double xOffset, double primaryAngle,
                              double includedAngle, double width) {
  m_nMachine = machine;
  m_dTipRadius = tipRadius;
  m_dZOffset = zOffset;
  m_dXOffset = xOffset;
  m_dPrimaryAngle = primaryAngle;
  m_dIncludedAngle = includedAngle;
  m_dWidth = width;
  // Marks the turning fields as filled. WriteXml and PostSetVariables use the turning set only
  // when this flag is on and the machine is 2.
  m_bTurningData = 1;
}

// Fixes the slot layout shared by XML, posting and listing. Slot 5 is the corner radius for
// milling but the width for turning, slots 3 and 4 are angles for turning and 0 for milling, and
// slot 7 is the cut depth in both. AfterXmlRead unpacks the same layout, so a change here has to
// be made there too.
void CCL_Tool::GetDimensions(bool turning, double dims[10]) const {
  const double milling[6] = {m_dDiameter, m_dLead, m_dLength, 0.0, 0.0, m_dCornerRadius};
  const double lathe[6] = {m_dTipRadius, m_dZOffset, m_dXOffset, m_dPrimaryAngle, m_dIncludedAngle, m_dWidth};
  const double* six = turning ? lathe : milling;
  for (int i = 0; i < 6; ++i) dims[i] = six[i];
  dims[6] = 0.0;
  dims[7] = m_dCutDepth;
  dims[8] = 0.0;
  dims[9] = 0.0;
}

BOOL CCL_Tool::WriteXml(XML* doc, XMLElement* parent) {
  XMLElement* el = nullptr;
  BOOL made = WriteXmlFields(doc, parent, GetKeyword(), &el);
  // Without an element there is nothing to add to, and a machine other than 1 or 2 has no
  // dimension set, so no T variables are written for it.
  if (!el || (m_nMachine != 1 && m_nMachine != 2)) return made;
  double dims[10];
  GetDimensions(m_nMachine == 2 && m_bTurningData, dims);
  // GetDimensions leaves slot 9 at 0; in the XML it carries the length of the drawing name.
  // Reading takes the name from DRWG and ignores T9.
  dims[9] = m_strDrawing.GetLength();
  for (int i = 0; i < 10; ++i)
    made = XMLio::NewVariable(doc, el, CString::Formatted("T%d", i), static_cast<float>(dims[i]), 0) != nullptr;
  return made;
}

void CCL_Tool::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  // The post type is not stored in the XML, so it is worked out again from the tool type just
  // read.
  m_nPostToolType = ClPostToolType(m_nToolType);
  // With DRWG or NAME missing the text is emptied, so nothing from an earlier use of the record
  // remains.
  if (!vars.GetString("DRWG", m_strDrawing)) m_strDrawing.Empty();
  if (!vars.GetString("NAME", m_strName)) m_strName.Empty();
  if (m_nMachine != 1 && m_nMachine != 2) return;
  double t[10];
  for (int i = 0; i < 10; ++i) vars.GetDouble(CString::Formatted("T%d", i), t[i]);
  // The turning flag is not stored in the XML, so the tool type decides here, and SetTurningData
  // switches the flag back on.
  if (m_nMachine == 2 && IsTurningType(m_nToolType)) {
    SetTurningData(m_nMachine, t[0], t[1], t[2], t[3], t[4], t[5]);
  } else {
    // The milling fields are assigned one by one so that the corner radius comes from T5 as stored
    // and is not derived from the diameter.
    m_dDiameter = t[0];
    m_dLead = t[1];
    m_dLength = t[2];
    m_dCornerRadius = t[5];
  }
  m_dCutDepth = t[7];
}

int CCL_Tool::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetRunText(CLTEXT_MACRONAME, m_strDescription);
    pp.SetText(m_strDescription);
    pp.SetPostFlag(PPF_TOOLTYPE, m_nPostToolType);
    // Uses the machine the post is set to, not m_nMachine of the tool, so the posted dimensions
    // match the current machine.
    const int machine = pp.GetPostFlag(PPF_MACHINETYPE);
    // Leaves only the lambda. The texts and the tool type set above stay set, and the ten
    // dimension variables keep their previous values.
    if (machine != 1 && machine != 2) return;
    double dims[10];
    GetDimensions(machine == 2 && m_bTurningData, dims);
    // Names each variable, so the loop does not rely on the PPV_TDIM values being consecutive.
    static constexpr int kRows[10] = {PPV_TDIM1, PPV_TDIM2, PPV_TDIM3, PPV_TDIM4, PPV_TDIM5,
                                      PPV_TDIM6, PPV_TDIM7, PPV_TDIM8, PPV_TDIM9, PPV_TDIM10};
    for (int i = 0; i < 10; ++i) pp.SetPostVariable(kRows[i], dims[i]);
  });
}

void CCL_Tool::ListLine(IClPostContext& pp) {
  if (!pp.IsListingOn()) return;
  const int machine = pp.GetPostFlag(PPF_MACHINETYPE);
  if (machine != 1 && machine != 2) {
    // An unknown machine still produces a line, though an empty one.
    pp.WriteListingLine(CString());
    return;
  }
  // A turning post lists the turning set even for milling dimensions. The
  // two angles (0 in the milling set) are not lengths.
  double d[10];
  GetDimensions(machine == 2, d);
  CString line;
  // Nine dimensions are printed; the drawing name and its length take the place of the tenth slot.
  line.Format("%10s : %s %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f, \"%s\", %d", GetKeyword(),
              m_strName.GetString(), L(d[0]), L(d[1]), L(d[2]), d[3], d[4], L(d[5]), L(d[6]), L(d[7]), L(d[8]),
              m_strDrawing.GetString(), m_strDrawing.GetLength());
  pp.WriteListingLine(line);
}

// ---------------------------------------------------------------------------
// Tool set position

IMPLEMENT_SERIAL(CCL_SetTool, CCLdata, 1)

const ClRecordShape& CCL_SetTool::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_SetTool::m_nApproach>(), FieldOf<&CCL_SetTool::m_nTurret>(),
                                    FieldOf<&CCL_SetTool::m_nToolNo>(),   FieldOf<&CCL_SetTool::m_nIndex>(),
                                    FieldOf<&CCL_SetTool::m_dXSet>(),     FieldOf<&CCL_SetTool::m_dYSet>(),
                                    FieldOf<&CCL_SetTool::m_dZSet>()};
  static const ClXml xml[] = {ClXml::V("XS", archive[4]),     ClXml::V("YS", archive[5]),
                              ClXml::V("ZS", archive[6]),     ClXml::V("TOOLNO", archive[2]),
                              ClXml::V("TURRET", archive[1]), ClXml::V("APPROACH", archive[0]),
                              ClXml::V("INDEX", archive[3])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_SetTool::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_XSET, m_dXSet);
    pp.SetPostVariable(PPV_YSET, m_dYSet);
    pp.SetPostVariable(PPV_ZSET, m_dZSet);
    // Saves the previous station and must come before the next line. In the other order LASTAT
    // would be taken from the new station.
    pp.SetPostVariable(PPV_LASTAT, pp.GetOutputValue(PPV_STATION));
    pp.SetPostVariable(PPV_STATION, m_nToolNo);
    pp.SetPostFlag(PPF_TURRET, m_nTurret);
    ClSetApproachFlags(pp, m_nApproach);
  });
}

void CCL_SetTool::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%d %d XS %.4f YS %.4f ZS %.4f Approach %s Turret %s ", m_nIndex, m_nToolNo,
                                  L(m_dXSet), L(m_dYSet), L(m_dZSet), ClApproachText(m_nApproach),
                                  ClTurretText(m_nTurret)));
}

// ---------------------------------------------------------------------------
// Tool selection

IMPLEMENT_SERIAL(CCL_SelectTool, CCLdata, 1)

const ClRecordShape& CCL_SelectTool::GetShape() {
  // m_nNextTool, at position 1, has no entry in the XML table, so only the archive description
  // includes it.
  static const ClField archive[] = {FieldOf<&CCL_SelectTool::m_nToolNo>(), FieldOf<&CCL_SelectTool::m_nNextTool>(),
                                    FieldOf<&CCL_SelectTool::m_nCrc>(),    FieldOf<&CCL_SelectTool::m_nTlc>(),
                                    FieldOf<&CCL_SelectTool::m_nTurret>(), FieldOf<&CCL_SelectTool::m_ptChange>()};
  static const ClXml xml[] = {ClXml::V("TOOLNO", archive[0]), ClXml::V("CRC", archive[2]),
                              ClXml::V("TLC", archive[3]), ClXml::V("TURRET", archive[4]),
                              CL_XML_XYZ(archive[5], 0, "X", "Y", "Z")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_SelectTool::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_NEXTOOL, m_nNextTool);
    // Must be read before TOOLNO is replaced. If tool 3 was current and this record selects 7,
    // LASTOOL becomes 3 and TOOLNO 7; swapped, both would be 7.
    pp.SetPostVariable(PPV_LASTOOL, pp.GetPostVariable(PPV_TOOLNO));
    pp.SetPostVariable(PPV_TOOLNO, m_nToolNo);
    pp.SetPostVariable(PPV_CRCNO, m_nCrc);
    pp.SetPostVariable(PPV_TLCNO, m_nTlc);
    pp.SetPostFlag(PPF_TURRET, m_nTurret);
    pp.SetPosition(m_ptChange);
    g_PostTurret = m_nTurret;
    // The turret's saved sets become the current ones. A turret without
    // sets of its own leaves set 0 as it is.
    C3dPoint p;
    // Loading set 0 first provides the fallback. If the second read finds a point for the turret
    // it replaces p, and set 0 takes that point; if not, p still holds set 0 and writing it back
    // changes nothing.
    pp.GetOldPoint(p, 0);
    pp.GetOldPoint(p, m_nTurret);
    pp.SetOldPoint(p, 0);
    // p has to be reloaded from set 0 for each kind of point. Without this a turret lacking its
    // own point would get the previous kind's coordinates written into set 0.
    pp.GetSafePosition(p, 0);
    pp.GetSafePosition(p, m_nTurret);
    pp.SetSafePosition(p, 0);
    pp.GetToolLoadPoint(p, 0);
    pp.GetToolLoadPoint(p, m_nTurret);
    pp.SetToolLoadPoint(p, 0);
  });
}

void CCL_SelectTool::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostStandard(pp, GetKeyword());
  // Runs after the record's own posting. An inactive record runs neither.
  pp.RunMacro("PRESEL");
}

void CCL_SelectTool::ListLine(IClPostContext& pp) {
  const char* turret = m_nTurret == 2 ? "Front Turret" : m_nTurret == 1 ? "Rear Turret" : "";
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%d %d %d %s X%.4f Y%.4f Z%.4f", m_nToolNo, m_nCrc, m_nTlc, turret,
                                  L(m_ptChange.x), L(m_ptChange.y), L(m_ptChange.z)));
}

// ---------------------------------------------------------------------------
// Tool-load position

IMPLEMENT_SERIAL(CCL_Tload, CCLdata, 1)

namespace {
// The name is derived from the turret number for people reading the XML. No field takes it back;
// TURRET carries the value.
CString TloadNote(const CCLdata& r) { return ClTurretName(static_cast<const CCL_Tload&>(r).m_nTurret); }
}  // namespace

const ClRecordShape& CCL_Tload::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Tload::m_nTurret>(), FieldOf<&CCL_Tload::m_ptLoad>()};
  static const ClXml xml[] = {ClXml::V("TURRET", archive[0]), CL_XML_XYZ(archive[1], 0, "X", "Y", "Z"),
                              ClXml::N("TURRETNAME", &TloadNote)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Tload::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Stored twice: in set 0, which is the current one, and under the turret's own number, where
    // CCL_SelectTool finds it when that turret is selected again.
    pp.SetToolLoadPoint(m_ptLoad, 0);
    pp.SetToolLoadPoint(m_ptLoad, m_nTurret);
  });
}

void CCL_Tload::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%s X%.4f Y%.4f Z%.4f", ClTurretName(m_nTurret).GetString(), L(m_ptLoad.x),
                                  L(m_ptLoad.y), L(m_ptLoad.z)));
}

// ---------------------------------------------------------------------------
// Spindle with feeds

IMPLEMENT_SERIAL(CCL_Spindle, CCLdata, 1)

const ClRecordShape& CCL_Spindle::GetShape() {
  static const ClField archive[] = {
      FieldOf<&CCL_Spindle::m_nConstSpeed>(),   FieldOf<&CCL_Spindle::m_nDirection>(),
      FieldOf<&CCL_Spindle::m_nFeedType>(),     FieldOf<&CCL_Spindle::m_dRpm>(),
      FieldOf<&CCL_Spindle::m_dMaxSpin>(),      FieldOf<&CCL_Spindle::m_dFeedPerMin>(),
      FieldOf<&CCL_Spindle::m_dFeedPerRev>(),   FieldOf<&CCL_Spindle::m_dFeedZ>(),
      FieldOf<&CCL_Spindle::m_dSurfaceSpeed>(),
  };
  // The XML order differs from the archive order, and the two are tied only by position, so FLAG
  // is the feed type at 2 and DIR the direction at 1.
  static const ClXml xml[] = {
      ClXml::V("RPM", archive[3]),       ClXml::V("FPM", archive[5]),  ClXml::V("FPR", archive[6]),
      ClXml::V("FZ", archive[7]),        ClXml::V("MAXSPIN", archive[4]), ClXml::V("SURFSPEED", archive[8]),
      ClXml::V("CONSTSPEED", archive[0]), ClXml::V("FLAG", archive[2]), ClXml::V("DIR", archive[1]),
  };
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Spindle::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  CString dir;
  if (!vars.GetString("DIR", dir)) {
    // No direction: the sign of the speed gives it.
    if (m_dRpm > 0.0) {
      m_nDirection = 0;
    } else if (m_dRpm < 0.0) {
      // The speed is kept as a magnitude next to a direction code: an RPM of -1200 becomes 1200
      // with direction 1.
      m_nDirection = 1;
      m_dRpm = -m_dRpm;
    } else {
      m_nDirection = 2;
    }
    return;
  }
  dir.Trim();
  // A DIR that is present but empty means clockwise, and the sign of the speed is then not looked
  // at. Only a missing DIR uses the sign.
  if (dir.IsEmpty() || dir.CompareNoCase("clw") == 0) m_nDirection = 0;
  else if (dir.CompareNoCase("aclw") == 0) m_nDirection = 1;
  else if (dir.CompareNoCase("stop") == 0) m_nDirection = 2;
  else {
    // The codes the writer writes (0, 1, 2) come back as they are; -1 is
    // the anticlockwise of older files.
    const int code = textnum::ToInt(dir.str());
    // A number outside the known codes, such as 7, counts as clockwise.
    m_nDirection = code >= 0 && code <= 2 ? code : code == -1 ? 1 : 0;
  }
}

int CCL_Spindle::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Feed types 0 and 4 both post as 2 and type 1 posts as 1. Other types leave the flag from an
    // earlier record.
    if (m_nFeedType == 0 || m_nFeedType == 4) pp.SetPostFlag(PPF_FEEDTYPE, 2);
    else if (m_nFeedType == 1) pp.SetPostFlag(PPF_FEEDTYPE, 1);
    // The flag counts from 1, so 0 becomes 1 and 1 becomes 2. A value outside these two leaves it
    // alone.
    if (m_nConstSpeed == 0 || m_nConstSpeed == 1) pp.SetPostFlag(PPF_SPINTYPE, m_nConstSpeed + 1);
    SetSpinFlag(pp, m_nDirection);
    // Without a positive Z feed the main feed is used. The negated test also catches NaN. The
    // record itself is changed, so ListFeedLine shows the value: a Z feed of 0 with 300 per minute
    // becomes 300, and FZMOD comes out as 1.
    if (!(m_dFeedZ > 0.0)) m_dFeedZ = m_dFeedPerMin;
    SetFeeds(pp, m_dFeedPerMin, m_dFeedPerRev, m_dFeedZ);
    pp.SetPostVariable(PPV_SPINDLE, m_dRpm);
    pp.SetPostVariable(PPV_MAXSPIN, m_dMaxSpin);
    pp.SetPostVariable(PPV_SURF, m_dSurfaceSpeed);
  });
}

void CCL_Spindle::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostStandard(pp, GetKeyword());
  // One record stands for both a spindle and a feed command, so after its own posting it adds a
  // feed line to the listing and runs the feed macro.
  ListFeedLine(pp);
  pp.RunMacro("FEDRAT");
}

void CCL_Spindle::ListLine(IClPostContext& pp) {
  const char* dir = m_nDirection == 0 ? "Spin CLW" : m_nDirection == 1 ? "Spin ACLW" : "Spin STOPPED";
  CString rest = CString::Formatted("%.4f %s", m_dRpm, dir);
  // The surface speed is listed only in constant surface speed mode.
  if (m_nConstSpeed == 1) rest.AppendFormat(" %10.4f ConstSurfSpeed", ToListingUnits(m_dSurfaceSpeed, 5));
  WriteListing(pp, GetKeyword(), rest);
}

void CCL_Spindle::ListFeedLine(IClPostContext& pp) {
  const bool perRev = m_nFeedType == 0;
  // Borrows the keyword of the feed rate record, so the line reads as a feed line and not as a
  // second spindle line.
  WriteListing(pp, GetClKeyword(CLT_Feedrate),
               CString::Formatted("XY %.4f %s Z %.4f",
                                  perRev ? ToListingUnits(m_dFeedPerRev, 3) : ToListingUnits(m_dFeedPerMin, 2),
                                  perRev ? "FeedPerRev" : "FeedPerMin", m_dFeedZ));
}

// ---------------------------------------------------------------------------
// Spindle speed alone

IMPLEMENT_SERIAL(CCL_SpindleSpeed, CCLdata, 1)

const ClRecordShape& CCL_SpindleSpeed::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_SpindleSpeed::m_nDirection>(), FieldOf<&CCL_SpindleSpeed::m_dRpm>()};
  static const ClXml xml[] = {ClXml::V("DIR", archive[0]), ClXml::V("RPM", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_SpindleSpeed::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // The value CCL_Spindle posts when m_nConstSpeed is 0, so this record ends constant surface
    // speed.
    pp.SetPostFlag(PPF_SPINTYPE, 1);
    SetSpinFlag(pp, m_nDirection);
    pp.SetPostVariable(PPV_SPINDLE, m_dRpm);
    // The per-minute feed stays and the per-revolution feed follows the new speed: 500 per minute
    // at 1000 rpm gives 0.5. A stopped spindle gives 0, which avoids a division by zero.
    pp.SetPostVariable(PPV_FPR, m_dRpm == 0.0 ? 0.0 : pp.GetPostVariable(PPV_FPM) / m_dRpm);
  });
}

void CCL_SpindleSpeed::PostProcess(IClPostContext& pp) {
  // A post definition without a SPINSPEED macro gets SPINDLE instead.
  PostStandard(pp, pp.IsPostMacroDefined("SPINSPEED") ? "SPINSPEED" : "SPINDLE");
}

void CCL_SpindleSpeed::ListLine(IClPostContext& pp) {
  const char* dir = m_nDirection == 0 ? "CLW" : m_nDirection == 1 ? "ACLW" : "";
  WriteListing(pp, GetKeyword(), CString::Formatted("%.4f %s", m_dRpm, dir));
}

// ---------------------------------------------------------------------------
// Feed rate

IMPLEMENT_SERIAL(CCL_Feedrate, CCLdata, 1)

const ClRecordShape& CCL_Feedrate::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Feedrate::m_nMode>(), FieldOf<&CCL_Feedrate::m_dFeedPerMin>(),
                                    FieldOf<&CCL_Feedrate::m_dFeedPerRev>(), FieldOf<&CCL_Feedrate::m_dFeedZ>()};
  static const ClXml xml[] = {ClXml::V("FPM", archive[1]), ClXml::V("FPR", archive[2]), ClXml::V("Z", archive[3]),
                              ClXml::V("OPT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Feedrate::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  // With both rates present the record stays as read, including the mode from OPT.
  if (vars.Has("FPM") && vars.Has("FPR")) return;
  // One rate alone: the one given, by its own mode, so that no given rate
  // is lost; neither: a per-minute rate of 0.
  const bool perRevolution = vars.Has("FPR");
  const double rate = perRevolution ? m_dFeedPerRev : m_dFeedPerMin;
  // The mode records which rate was given, and PostSetVariables works out the other from it. FPR
  // 0.2 alone gives mode 5 with 0.2 per revolution and 0 per minute until posting.
  m_nMode = perRevolution ? 5 : 6;
  m_dFeedPerMin = perRevolution ? 0.0 : rate;
  m_dFeedPerRev = perRevolution ? rate : 0.0;
  // Modes 5 and 6 carry no Z feed of their own; posting sets it to 0 as well.
  m_dFeedZ = 0.0;
}

int CCL_Feedrate::PostSetVariables(IClPostContext& pp) {
  // The other rate follows from the current spindle speed.
  const double rpm = pp.GetPostVariable(PPV_SPINDLE);
  // Mode 5 derives the per-minute rate, so 0.2 per revolution at 1000 rpm gives 200. Mode 6 goes
  // the other way. Any other mode posts the stored rates unchanged.
  if (m_nMode == 5) {
    m_dFeedPerMin = rpm * m_dFeedPerRev;
    m_dFeedZ = 0.0;
  } else if (m_nMode == 6) {
    // With the spindle at 0 the division is skipped and the record keeps the per-revolution rate
    // it had.
    if (rpm != 0.0) m_dFeedPerRev = m_dFeedPerMin / rpm;
    m_dFeedZ = 0.0;
  }
  return PostVariables(pp, kType, [&] { SetFeeds(pp, m_dFeedPerMin, m_dFeedPerRev, m_dFeedZ); });
}

void CCL_Feedrate::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  // Listed after posting, so that the listing shows the computed rate.
  PostSetVariables(pp);
  ListWhenOn(pp);
  // Runs last, when the feed variables already hold the computed rates.
  pp.RunMacro(GetKeyword());
}

void CCL_Feedrate::ListLine(IClPostContext& pp) {
  // Only mode 0 lists the per-revolution rate. A mode 5 record lists the per-minute rate computed
  // in posting, such as 200.0000 fpm for 0.2 at 1000 rpm.
  const bool perRev = m_nMode == 0;
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%.4f %s", perRev ? m_dFeedPerRev : m_dFeedPerMin, perRev ? "fpr" : "fpm"));
}

// ---------------------------------------------------------------------------
// Coolant

IMPLEMENT_SERIAL(CCL_Coolant, CCLdata, 1)

namespace {
// A fixed legend for the OPT codes, the same for every record, so the record passed in is not
// used.
CString CoolantNote(const CCLdata&) { return CString("0 = OFF, 1 = FLOOD, 2 = THRU the TOOL"); }
}  // namespace

const ClRecordShape& CCL_Coolant::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Coolant::m_nCoolant>()};
  static const ClXml xml[] = {ClXml::V("OPT", archive[0]), ClXml::N("Note", &CoolantNote)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Coolant::PostSetVariables(IClPostContext& pp) {
  // The flag counts from 1: off 0 posts as 1, flood 1 as 2 and through-tool 2 as 3. Any other code
  // posts as 2.
  return PostVariables(pp, kType,
                       [&] { pp.SetPostFlag(PPF_COOLANT, m_nCoolant == 0 ? 1 : m_nCoolant == 2 ? 3 : 2); });
}

void CCL_Coolant::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), m_nCoolant == 0 ? "OFF" : m_nCoolant == 1 ? "FLOOD" : "THRU TOOL");
}

// ---------------------------------------------------------------------------
// Stops

IMPLEMENT_SERIAL(CCL_Stop, CCLdata, 1)

const ClRecordShape& CCL_Stop::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Stop::m_bStop>()};
  // No XML fields are needed, because the element name itself tells the two kinds of stop apart.
  static const ClRecordShape shape{archive, {}};
  return shape;
}

BOOL CCL_Stop::WriteXml(XML* doc, XMLElement* parent) { return WriteXmlFields(doc, parent, StopKeyword()); }

void CCL_Stop::AfterXmlRead(CXmlVariableSet&, const CString& elementName) {
  // Recovers the flag from the element name that WriteXml chose through StopKeyword. STOP in any
  // letter case gives 1 and any other name gives 0.
  m_bStop = elementName.CompareNoCase("STOP") == 0 ? 1 : 0;
}

int CCL_Stop::PostSetVariables(IClPostContext&) {
  // A stop has no values to hand over, so only the record type is noted. The macro named in
  // PostProcess does the rest.
  g_LastPostRecordType = kType;
  return kType;
}

void CCL_Stop::PostProcess(IClPostContext& pp) { PostStandard(pp, StopKeyword()); }

void CCL_Stop::ListLine(IClPostContext& pp) {
  // Tests the listing switch itself because it writes the line directly and not through
  // WriteListing.
  if (!pp.IsListingOn()) return;
  pp.WriteListingLine(CString::Formatted("%10s :", StopKeyword()));
}

// ---------------------------------------------------------------------------
// Dwell

IMPLEMENT_SERIAL(CCL_Dwell, CCLdata, 1)

const ClRecordShape& CCL_Dwell::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Dwell::m_dTime>()};
  static const ClXml xml[] = {ClXml::V("TIME", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Dwell::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] { pp.SetPostVariable(PPV_DELAY, m_dTime); });
}

void CCL_Dwell::PostProcess(IClPostContext& pp) {
  // DELAY is the fallback for a post definition without a DWELL macro. The time is in PPV_DELAY in
  // both cases.
  PostStandard(pp, pp.IsPostMacroDefined("DWELL") ? "DWELL" : "DELAY");
}

// One decimal only, so a dwell of 0.04 lists as 0.0 although the post receives the full value.
void CCL_Dwell::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), CString::Formatted("%.1f", m_dTime)); }

// ---------------------------------------------------------------------------
// Block skip

IMPLEMENT_SERIAL(CCL_Skip, CCLdata, 1)

const ClRecordShape& CCL_Skip::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Skip::m_bSkip>()};
  static const ClXml xml[] = {ClXml::V("OPT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Skip::PostSetVariables(IClPostContext& pp) {
  // Two-state flags use 2 for on and 1 for off, as the chuck and tailstock records do.
  return PostVariables(pp, kType, [&] { pp.SetPostFlag(PPF_OPSKIP, m_bSkip ? 2 : 1); });
}

void CCL_Skip::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_bSkip ? "ON" : "OFF"); }

// ---------------------------------------------------------------------------

void RegisterClToolClasses() {
  // Works like the setup registration: the included list supplies the names for this family, and a
  // class left out of it is not registered here.
  CRuntimeClass::Register({
#define CL_FAMILY_TOOL(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
