// The define-tool forms (milling and turning) and their shared parts.
#include "forms/ToolForms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/CamFormsInternal.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "tooling/PreviewTool.h"

namespace {

constexpr double kPi = 3.1415926535898;
// Multiply by this to turn degrees into radians, divide by it to go back.
constexpr double kDegree = kPi / 180.0;

// ---- helpers shared by both forms ----------------------------------------------

class CHeadlessToolWindow : public CToolFormWindow {};

// One shared object for all forms that have no window set. It lets Window() return a reference in
// every case, so callers need no null test.
CHeadlessToolWindow& HeadlessWindow() {
  static CHeadlessToolWindow window;
  return window;
}

// The value starts at zero, so zero comes back whenever GetLengthField writes nothing. The caller
// cannot tell that from a typed zero.
double FieldLength(const CDialogItems& d, int id) {
  double value = 0.0;
  GetLengthField(d, id, value);
  return value;
}

double FieldAngle(const CDialogItems& d, int id) {
  double value = 0.0;
  GetAngleField(d, id, value);
  return value;
}

// Zero has a sign of 0 here, and TipRadiusLeft relies on it: an offset of zero stays zero when
// multiplied by the new radius.
int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Free helpers

bool FormatInchFraction(double diameter, CString& out) {
  // Works in 64ths of an inch. 9.525 mm is 24 of them and is written 0.3/8"; 31.75 mm is 80 of
  // them and is written 1.1/4". 10 mm is about 25.197 of them and is refused.
  const double sixtyFourths = diameter / 25.4 * 64.0;
  // Infinity and NaN must be turned away before the cast to an integer below, which is undefined
  // for them. On a false return the caller's string is untouched.
  if (!std::isfinite(sixtyFourths)) return false;
  const double whole64 = std::round(sixtyFourths);
  // Within a ten-thousandth of an inch of a whole number of 64ths.
  if (std::fabs(sixtyFourths - whole64) > 0.0064) return false;
  // The sign is dropped for the division and written back as a leading minus further down.
  long long n = std::llabs(static_cast<long long>(whole64));
  const long long inches = n / 64;
  long long num = n % 64;
  long long den = 64;
  // Halves the fraction until the numerator is odd: 24/64, 12/32, 6/16, 3/8. The test for zero is
  // needed, as zero is even for ever and the loop would not end.
  while (num != 0 && num % 2 == 0) {
    num /= 2;
    den /= 2;
  }
  out.Empty();
  if (whole64 < 0) out += '-';
  out.AppendFormat("%lld", inches);
  if (num != 0) out.AppendFormat(".%lld/%lld", num, den);
  out += "\"";
  return true;
}

CString MillingToolDescription(int kind, double diameter, const CString& fieldText, bool useFractions) {
  // Maps a tool kind to the string id of its name. Kinds 12 and 15 share one name, and a kind not
  // listed leaves the name empty.
  static constexpr std::pair<int, UINT> kNames[] = {
      {0, 33372}, {1, 33360}, {2, 33377}, {3, 33368}, {4, 33375},
      {5, 33378}, {12, 33381}, {13, 33365}, {14, 33364}, {15, 33381},
  };
  CString name;
  for (const auto& [code, id] : kNames)
    if (code == kind) name = LoadResString(id);
  CString size;
  CString fraction;
  // A diameter that is a whole number of 64ths is settled here, whether or not fractions are
  // wanted: 12.7 mm gives 0.1/2" with fractions and the field's own text without. Other sizes try
  // the metric form first and fall back on the field's text.
  if (FormatInchFraction(diameter, fraction)) size = useFractions ? fraction : fieldText;
  else if (!FormatMetricToolSize(diameter, size)) size = fieldText;
  return CString::Formatted("%s (%s Dia)", name.GetString(), size.GetString());
}

// The angle is the full angle of the cone, so each side loses lead times the tangent of half of
// it. Diameter 20, lead 5 and 90 degrees leave 20 - 2 * 5 * 1 = 10.
double ChamferMinimumDiameter(double diameter, double lead, double angle) {
  return diameter - 2.0 * lead * std::tan(angle * kDegree / 2.0);
}

// The inverse of ChamferMinimumDiameter: diameter 20, lead 5 and minimum 10 give half = 5, and
// twice the arc tangent of 1 is 90 degrees.
double ChamferAngle(double diameter, double lead, double minimum) {
  const double half = (diameter - minimum) / 2.0;
  // This test protects the division and comes first, so a lead of zero gives 180 even when both
  // diameters are equal.
  if (lead == 0.0) return 180.0;
  if (half == 0.0) return 0.0;
  return 2.0 * std::atan(half / lead) / kDegree;
}

// The row follows the side and the column the hand: side 2 with hand 1 gives 6. A side other than
// 2 counts as side 1, and a hand other than 1 or 2 counts as none.
int ApproachFromSideAndHand(int side, int hand) {
  static constexpr int kCodes[2][3] = {{3, 4, 2}, {7, 6, 8}};
  const int row = side == 2 ? 1 : 0;
  const int column = hand == 1 || hand == 2 ? hand : 0;
  return kCodes[row][column];
}

// Recovers the side from a code made by ApproachFromSideAndHand: 2, 3 and 4 are its side 1 row, 6,
// 7 and 8 its side 2 row. Code 0 also counts as side 2, and for the remaining codes the caller's
// side stands.
int SideFromApproach(int approach, int side) {
  switch (approach) {
    case 2:
    case 3:
    case 4: return 1;
    case 0:
    case 6:
    case 7:
    case 8: return 2;
    default: return side;
  }
}

std::vector<CString> ListToolDrawings() {
  CStringArray files;
  CFolder::GetAll(files, "*.dra", CFolder::GetAppDataFolder("Drawings").GetString());
  std::vector<CString> names;
  for (int i = 0; i < files.GetSize(); ++i) names.push_back(CFolder::GetName(files[i].GetString()));
  // Sorted without regard to case, in keeping with the comparisons the forms make on drawing
  // names.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return names;
}

// Zero is a real mode, so a code that is none of the three buttons is answered with -1.
int ToolTipModeFromButton(int endCode) {
  switch (endCode) {
    case 1008: return 1;
    case 1016: return 2;
    case 1017: return 0;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// The base of both define-tool forms

CToolFormWindow& CDefineToolFormBase::Window() const { return m_pWindow ? *m_pWindow : HeadlessWindow(); }

void CDefineToolFormBase::FillDrawings() {
  CDialogItems& d = Items();
  d.ResetItemStrings(1035);
  // A sorted list: the empty entry comes first.
  d.AddItemString(1035, "");
  // Index 0 is the empty entry. It stays selected when the tool has no drawing or its drawing is
  // not among the files found.
  int selected = 0;
  for (const CString& name : ListToolDrawings()) {
    // The index comes from the list itself and not from a loop count, as the empty entry already
    // takes a place.
    const int index = d.AddItemString(1035, name.GetString());
    if (name.CompareNoCase(m_f.tool.m_strDrawingName) == 0) selected = index;
  }
  d.SetItemSelection(1035, selected);
}

void CDefineToolFormBase::ChooseColour() {
  // The dialog works on a copy, so a cancelled choice leaves the tool's colour as it was.
  COLORREF colour = m_f.tool.m_crColour;
  if (!Window().ChooseColour(colour)) return;
  m_f.tool.m_crColour = colour;
  Window().ShowColour(colour);
  Window().RedrawPicture();
}

void CDefineToolFormBase::SwitchUnits() {
  CNcToolDocument* doc = GetNcToolDocument(GetDocument());
  if (!doc) return;
  double scale = 1.0;
  int units = 0, decimals = 0, angleDecimals = 0;
  CString lengthText, angleText;
  GetUnitSettings(scale, units, decimals, lengthText, angleDecimals, angleText);
  // Only the first switch records the units, so nUnits keeps those in force before the user
  // changed anything, however often the button is pressed.
  if (m_f.nUnits == -1) m_f.nUnits = units;
  // The fields must be read under the old units and written again under the new ones. If the units
  // changed first, a typed 10 mm would be read as 10 inches, or 254 mm. A field that fails its
  // check stops the switch.
  if (!UpdateData(TRUE)) return;
  doc->SetUnits(units == kUnitsInches ? kUnitsMillimetres : kUnitsInches);
  UpdateData(FALSE);
}

BOOL CDefineToolFormBase::OnNotify(UINT id, int code, int value) {
  if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
  // The arrows keep the number within 1 to 1024, whereas the exchange also accepts a typed 0. The
  // field is given by m_numberId, which is 1057 on the milling form and 1045 on the turning form.
  SpinIntegerField(Items(), m_numberId, SpinStep(value), 1, 1024);
  return TRUE;
}

// The derived forms handle their own controls first and pass on the rest, so this deals with what
// both have in common.
BOOL CDefineToolFormBase::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == IDC_TOOL_COLOUR) {
    ChooseColour();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_SWITCH_UNITS) {
    SwitchUnits();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1035) {
    ChooseDrawing();
    return TRUE;
  }
  return CNcForm::OnCommand(id, code);
}

void CDefineToolFormBase::ExchangeNumberAndTurret(CDataExchange* pDX, bool needTurret, UINT message, int turretId) {
  DDX_Text(pDX, m_numberId, m_f.nToolNumber);
  DDV_MinMaxInt(pDX, m_f.nToolNumber, 0, 1024);
  // The turret has been stored by the radio button's click already, so there is nothing to
  // exchange, only to check, and only when saving. Values other than 1 and 2 mean that none was
  // chosen.
  if (!pDX->m_bSaveAndValidate || !needTurret || m_f.nTurret == 1 || m_f.nTurret == 2) return;
  // Names the turret's button as the control at fault before the failure is reported with the tool
  // number as its argument.
  pDX->PrepareCtrl(turretId);
  FailExchange(pDX, message, CString::Formatted("%d", m_f.nToolNumber));
}

// ---------------------------------------------------------------------------
// Milling tool (329)

namespace {

// The kinds' radio buttons.
constexpr RadioValues kMillingKinds = {{1075, 0}, {1083, 1}, {1088, 2}, {1084, 3}, {1085, 4},
                                       {1086, 5}, {1079, 12}, {1080, 13}, {1087, 14}, {1081, 15}};
constexpr RadioValues kViews = {{1089, 1}, {1090, 2}, {1076, 4}};
// The ids differ between the forms: 1077 is turret 2 here and turret 1 in kTurrets of the turning
// form.
constexpr RadioValues kMillingTurrets = {{1077, 2}, {1078, 1}};
// The label of the shared place (1058, 1044, 1051).
constexpr int kSlotLabel = 1101;

}  // namespace

CDefineMillingToolForm::CDefineMillingToolForm(CDialogItems& items, CDefineToolFields& f, CNcDocument* pDoc)
    : CDefineToolFormBase(items, f, pDoc, 1057) {}

// Copies the tool into the form's working values. m_dSecond takes m_dRadius, whose meaning depends
// on the kind: a corner or ball radius, a tip diameter, a chamfer's smallest diameter or a thread
// angle. The two angles are not set here.
void CDefineMillingToolForm::TakeToolValues() {
  const CTool& tool = m_f.tool;
  m_nKind = tool.m_nKind;
  m_dDiameter = tool.m_dDiameter;
  m_dLead = tool.m_dLead;
  m_dLength = tool.m_dLength;
  m_dCutDepth = tool.m_dCutDepth;
  m_dSecond = tool.m_dRadius;
  m_strDescription = tool.m_strDescription;
}

BOOL CDefineMillingToolForm::OnInitDialog() {
  const CTool& tool = m_f.tool;
  TakeToolValues();
  // For kind 12 the tool keeps the thread angle in its radius member, so it is taken from there.
  if (m_nKind == 12) m_dThread = m_dSecond;
  // A chamfer's angle is not among the values taken from the tool; it is worked out from the two
  // diameters and the lead.
  if (m_nKind == 13) m_dAngle = ChamferAngle(m_dDiameter, m_dLead, m_dSecond);
  LoadFields();
  // The fields have to be loaded first, since the description may quote the text of the diameter
  // field. "<>" counts as no description, and any other text is kept.
  if (m_strDescription.IsEmpty() || m_strDescription == "<>") WriteDescription();
  FillDrawings();
  CDialogItems& d = Items();
  CheckRadioValue(d, kViews, m_nView);
  CheckRadioValue(d, kMillingTurrets, m_f.nTurret);
  // The turret and offset controls are shown only when the tool is for a lathe, the same condition
  // under which DoDataExchange asks for a turret.
  for (int id : {1126, 1127, 1128, 1059, 1060, 1077, 1078}) EnableAndShowDlgItem(d, id, !m_f.bNotLathe);
  EnableAndShowDlgItem(d, 1050, FALSE);
  ShowKind();
  Window().ShowColour(tool.m_crColour);
  UpdateTool();
  return TRUE;
}

void CDefineMillingToolForm::LoadFields() {
  CDialogItems& d = Items();
  SetLengthField(d, 1042, m_dDiameter);
  SetLengthField(d, 1053, m_dLead);
  SetLengthField(d, 1054, m_dLength);
  SetLengthField(d, 1055, m_dCutDepth);
  SetLengthField(d, 1058, m_dSecond);
  SetAngleField(d, 1044, m_dAngle);
  SetAngleField(d, 1051, m_dThread);
  d.SetItemText(1056, m_strDescription.GetString());
  d.SetItemText(1057, CString::Formatted("%d", m_f.nToolNumber).GetString());
  SetLengthField(d, 1059, m_f.dOffset[0]);
  SetLengthField(d, 1060, m_f.dOffset[1]);
}

// Three fields share one place on the form and at most one is visible: 1058 for kinds 0, 1 and 14,
// 1044 for kind 13 and 1051 for kind 12. For other kinds the label is hidden as well.
void CDefineMillingToolForm::ShowKind() {
  CDialogItems& d = Items();
  CheckRadioValue(d, kMillingKinds, m_nKind);
  const bool slot = m_nKind == 0 || m_nKind == 1 || m_nKind == 14;
  EnableAndShowDlgItem(d, 1058, slot);
  EnableAndShowDlgItem(d, 1044, m_nKind == 13);
  EnableAndShowDlgItem(d, 1051, m_nKind == 12);
  const char* label = m_nKind == 0    ? "Tip Rad."
                      : m_nKind == 1  ? "Ball Rad"
                      : m_nKind == 14 ? "Tip Dia."
                                      : "Kąt";
  d.SetItemText(kSlotLabel, label);
  EnableAndShowDlgItem(d, kSlotLabel, slot || m_nKind == 12 || m_nKind == 13);
}

// Derives the dependent values from the diameter. fromDiameter is true when the diameter was
// edited and false when a new kind was chosen; it matters for kinds 12 and 15 only.
void CDefineMillingToolForm::ApplyKindRules(bool fromDiameter) {
  const double d = m_dDiameter;
  switch (m_nKind) {
    case 1: m_dLead = m_dSecond = d / 2.0; break;
    case 3: m_dLead = d / 3.0; m_dSecond = 0.0; break;
    case 12:
    case 15:
      m_dLead = 0.0;
      if (fromDiameter) {
        // After an edit of the diameter the typed thread angle is read back and kept. Choosing the
        // kind afresh starts again at 5 degrees.
        m_dThread = FieldAngle(Items(), 1051);
        m_dSecond = m_dThread;
      } else {
        m_dSecond = 0.0;
        m_dAngle = 180.0;
        m_dThread = 5.0;
      }
      break;
    case 13:
      // With a diameter of 20 this gives lead 5 and smallest diameter 10, which agrees with
      // ChamferMinimumDiameter at 90 degrees. A change to one of the three values has to keep that
      // relation.
      m_dLead = d / 4.0;
      m_dSecond = d - 2.0 * m_dLead;
      m_dAngle = 90.0;
      break;
    case 14:
      // A diameter of 10 gives lead 2, tip diameter 4 and cutting depth 10. The lead is half the
      // tip diameter, the same relation FieldLeft keeps when the tip is edited.
      m_dLead = d * 0.2;
      m_dSecond = d * 0.4;
      m_dCutDepth = d;
      break;
    default: m_dLead = m_dSecond = 0.0; break;
  }
}

void CDefineMillingToolForm::ChooseKind(int kind) {
  // The kind is stored first because the rules, the visible fields, the description and the
  // preview all depend on it.
  m_nKind = kind;
  // Read from the field, so that a diameter just typed is used even if its field has not been
  // handled yet.
  m_dDiameter = FieldLength(Items(), 1042);
  ApplyKindRules(false);
  CDialogItems& d = Items();
  SetLengthField(d, 1053, m_dLead);
  SetLengthField(d, 1058, m_dSecond);
  SetLengthField(d, 1055, m_dCutDepth);
  SetAngleField(d, 1044, m_dAngle);
  SetAngleField(d, 1051, m_dThread);
  ShowKind();
  WriteDescription();
  UpdateTool();
}

// Replaces the description, including one the user typed. The diameter field must already show the
// present value, as its text may become part of the description.
void CDefineMillingToolForm::WriteDescription() {
  m_strDescription = MillingToolDescription(m_nKind, m_dDiameter, Items().GetItemText(1042), Window().UseFractions());
  Items().SetItemText(1056, m_strDescription.GetString());
}

void CDefineMillingToolForm::FieldLeft(int id) {
  CDialogItems& d = Items();
  switch (id) {
    case 1042:
      // The text is brought into standard form before it is read, so the stored value is the one
      // the user sees.
      ReformatEditField(d, 1042, kKindLength);
      m_dDiameter = FieldLength(d, 1042);
      ApplyKindRules(true);
      SetLengthField(d, 1053, m_dLead);
      SetLengthField(d, 1058, m_dSecond);
      SetLengthField(d, 1055, m_dCutDepth);
      WriteDescription();
      break;
    case 1053:
    case 1054:
    case 1055:
    case 1058:
    case 1059:
    case 1060:
      ReformatEditField(d, id, kKindLength);
      // All four lengths are read again whichever field was left. The offsets 1059 and 1060 are
      // merely reformatted here and reach the fields struct in DoDataExchange.
      m_dLead = FieldLength(d, 1053);
      m_dLength = FieldLength(d, 1054);
      m_dCutDepth = FieldLength(d, 1055);
      m_dSecond = FieldLength(d, 1058);
      // On a chamfer tool a new lead keeps the angle and moves the smallest diameter: with
      // diameter 20 and 90 degrees, a lead of 4 gives 12. An edit of the smallest diameter keeps
      // the lead and changes the angle instead.
      if (m_nKind == 13 && id == 1053) m_dSecond = ChamferMinimumDiameter(m_dDiameter, m_dLead, m_dAngle);
      if (m_nKind == 13 && id == 1058) {
        m_dAngle = ChamferAngle(m_dDiameter, m_dLead, m_dSecond);
        SetAngleField(d, 1044, m_dAngle);
      }
      if (m_nKind == 14 && id == 1058) {
        m_dLead = m_dSecond / 2.0;
        SetLengthField(d, 1053, m_dLead);
      }
      SetLengthField(d, 1058, m_dSecond);
      break;
    case 1044:
      ReformatEditField(d, id, kKindAngle);
      m_dAngle = FieldAngle(d, 1044);
      if (m_nKind == 13) {
        m_dSecond = ChamferMinimumDiameter(m_dDiameter, m_dLead, m_dAngle);
        SetLengthField(d, 1058, m_dSecond);
      }
      break;
    case 1051:
      ReformatEditField(d, id, kKindAngle);
      m_dThread = FieldAngle(d, 1051);
      break;
    case 1056: m_strDescription = d.GetItemText(1056); break;
    // Fields without a rule, such as the tool number, leave early: their modified flag stays set
    // and the preview is not rebuilt.
    default: return;
  }
  // OnCommand calls this method only for modified fields, so clearing the flag keeps a mere pass
  // through the field from applying the rules again.
  d.SetItemModify(id, false);
  UpdateTool();
}

void CDefineMillingToolForm::ChooseDrawing() {
  CDialogItems& d = Items();
  const CString name = d.GetItemText(1035);
  // Choosing the same drawing again must not throw away the values edited since.
  if (name.CompareNoCase(m_f.tool.m_strDrawingName) == 0) return;
  CTool& tool = m_f.tool;
  // The tool gets a complete set of starting values and the new name before the drawing is
  // rebuilt. The form then reads everything back from the tool, so it shows what the tool holds
  // after the rebuild.
  tool.m_nKind = 3;
  tool.m_dDiameter = 12.0;
  tool.m_dLead = 3.0;
  tool.m_dLength = 120.0;
  tool.m_dCutDepth = 60.0;
  tool.m_dRadius = 0.0;
  tool.m_strDescription = LoadResString(33368);
  tool.m_strDrawingName = name;
  tool.RebuildDrawing(0);
  TakeToolValues();
  LoadFields();
  ShowKind();
  Window().RedrawPicture();
}

void CDefineMillingToolForm::UpdateTool() {
  MillingToolValues values;
  values.nType = m_nKind;
  values.dDiameter = m_dDiameter;
  values.dLead = m_dLead;
  values.dLength = m_dLength;
  values.dCutDepth = m_dCutDepth;
  // The same choice by kind as for m_dRadius in DoDataExchange. The two must stay alike, or the
  // preview and the saved tool would differ.
  values.dCorner = m_nKind == 12 ? m_dThread : (m_nKind == 15 ? 0.0 : m_dSecond);
  values.crColour = m_f.tool.m_crColour;
  UpdatePreviewTool(m_f.tool, values);
  Window().RedrawPicture();
}

BOOL CDefineMillingToolForm::OnCommand(UINT id, UINT code) {
  CDialogItems& d = Items();
  const int n = static_cast<int>(id);
  if (code == BN_CLICKED) {
    // The click is tried on a copy, and ChooseKind then stores the kind along with all that
    // depends on it.
    int kind = m_nKind;
    if (ClickRadioValue(d, kMillingKinds, n, kind)) {
      ChooseKind(kind);
      return TRUE;
    }
    if (ClickRadioValue(d, kViews, n, m_nView)) {
      Window().RedrawPicture();
      return TRUE;
    }
    if (ClickRadioValue(d, kMillingTurrets, n, m_f.nTurret)) return TRUE;
  }
  // A drill's lead follows the diameter as it is typed.
  if (code == EN_CHANGE && id == 1042 && m_nKind == 3) {
    m_dDiameter = FieldLength(d, 1042);
    m_dLead = m_dDiameter / 3.0;
    // Only the lead is written while the user types; the diameter's own text is left alone so that
    // typing is not disturbed. Typing 12 gives a lead of 4.
    SetLengthField(d, 1053, m_dLead);
    return TRUE;
  }
  if (code == EN_KILLFOCUS && d.GetItemModify(n)) {
    FieldLeft(n);
    return TRUE;
  }
  return CDefineToolFormBase::OnCommand(id, code);
}

void CDefineMillingToolForm::DoDataExchange(CDataExchange* pDX) {
  const bool save = pDX->m_bSaveAndValidate;
  ExchangeNumberAndTurret(pDX, !m_f.bNotLathe, IDS_TOOL_NO_TURRET, 1077);
  DDX_Length(pDX, 1042, m_dDiameter);
  DDX_Length(pDX, 1053, m_dLead);
  DDX_Length(pDX, 1054, m_dLength);
  DDX_Length(pDX, 1055, m_dCutDepth);
  DDX_Angle(pDX, 1044, m_dAngle);
  // The hidden fields are exchanged too, but a range is checked only for the kinds that use the
  // value.
  if (m_nKind == 13) DDV_Angle(pDX, &m_dAngle, 10.0, 180.0);
  DDX_Length(pDX, 1058, m_dSecond);
  // The corner radius may reach half the diameter, 6 on a tool of 12. The diameter must therefore
  // be exchanged before this line.
  if (m_nKind == 0) DDV_Length(pDX, &m_dSecond, 0.0, m_dDiameter / 2.0);
  DDX_Angle(pDX, 1051, m_dThread);
  if (m_nKind == 12 || m_nKind == 15) DDV_Angle(pDX, &m_dThread, 0.0, 30.0);
  DDX_Text(pDX, 1056, m_strDescription);
  DDX_Length(pDX, 1059, m_f.dOffset[0]);
  DDX_Length(pDX, 1060, m_f.dOffset[1]);
  // Up to here the values live in the form's members. The tool is written when saving only, after
  // the checks.
  if (!save) return;
  CTool& tool = m_f.tool;
  // The angle is the leading value for a chamfer tool: the smallest diameter is worked out anew
  // and replaces what was read from field 1058.
  if (m_nKind == 13) m_dSecond = ChamferMinimumDiameter(m_dDiameter, m_dLead, m_dAngle);
  tool.m_nKind = m_nKind;
  tool.m_dDiameter = m_dDiameter;
  tool.m_dLead = m_dLead;
  tool.m_dLength = m_dLength;
  tool.m_dCutDepth = m_dCutDepth;
  tool.m_dRadius = m_nKind == 12 ? m_dThread : (m_nKind == 15 ? 0.0 : m_dSecond);
  tool.m_strDescription = m_strDescription;
  tool.m_strDrawingName = Items().GetItemText(1035);
}

// ---------------------------------------------------------------------------
// Turning tool (332)

namespace {

constexpr RadioValues kTurningKinds = {{1075, 6}, {1083, 7}, {1085, 8}, {1084, 9}, {1078, 10}, {1079, 11}};
constexpr RadioValues kHands = {{1086, 2}, {1087, 1}, {1088, 0}};
constexpr RadioValues kSides = {{1089, 1}, {1090, 2}};
constexpr RadioValues kTurrets = {{1076, 2}, {1077, 1}};

// The starting values of one kind of turning tool, written for a tool on turret 2.
// CDefineTurnToolForm::ChooseKind mirrors them for another turret.
struct TurningInsert {
  int kind;
  double primary, included, tip, z, x, width, depth;
  int side;
  UINT name;  // the description
};
constexpr TurningInsert kInserts[] = {
    {6, 275, 80, 0.8, 0.8, -0.8, 0, 4.0, 1, 33386},   {7, 85, -80, 0.8, 0.8, 0.8, 0, 4.0, 2, 33361},
    {8, 240, 60, 0.2, 0, -0.2, 0, 1.0, 1, 33380},     {9, 270, 0, 0.2, 0.2, -0.2, 5.0, 15.0, 1, 33370},
    {10, 0, 0, 0.2, 0.2, -0.2, 5.0, 15.0, 1, 33384}, {11, 270, 0, 6.0, 6.0, -6.0, 12.0, 2.0, 1, 33363},
};

// Gives null for a kind outside the table, such as a milling kind, and callers test for it.
const TurningInsert* FindInsert(int kind) {
  for (const TurningInsert& insert : kInserts)
    if (insert.kind == kind) return &insert;
  return nullptr;
}

// The turning fields and the tool's values they show.
struct TurnField {
  int id;
  bool angle;
  double CTool::*value;
};
// The order matters: DoDataExchange takes the tip radius as entry 2 and the width as entry 5.
// Insert or move entries only together with those indexes.
constexpr TurnField kTurnFields[] = {
    {1053, true, &CTool::m_dPrimaryAngle}, {1054, true, &CTool::m_dIncludedAngle}, {1055, false, &CTool::m_dTipRadius},
    {1056, false, &CTool::m_dZOffset},     {1057, false, &CTool::m_dXOffset},      {1058, false, &CTool::m_dWidth},
    {1059, false, &CTool::m_dCutDepth},
};

}  // namespace

CDefineTurnToolForm::CDefineTurnToolForm(CDialogItems& items, CDefineToolFields& f, CNcDocument* pDoc)
    : CDefineToolFormBase(items, f, pDoc, 1045) {}

BOOL CDefineTurnToolForm::OnInitDialog() {
  // An unset turret becomes 1, so the form opens with a turret chosen and the check in
  // ExchangeNumberAndTurret can pass.
  if (m_f.nTurret != 1 && m_f.nTurret != 2) m_f.nTurret = 1;
  m_nKind = m_f.tool.m_nKind;
  // The side is not stored by itself; it is recovered from the approach code that DoDataExchange
  // saved.
  m_nSide = SideFromApproach(m_f.nApproach, m_nSide);
  if (m_f.tool.m_strDescription.IsEmpty()) {
    if (const TurningInsert* insert = FindInsert(m_nKind)) m_f.tool.m_strDescription = LoadResString(insert->name);
  }
  CNcForm::OnInitDialog();
  FillDrawings();
  ShowValues();
  Window().ShowColour(m_f.tool.m_crColour);
  Window().RedrawPicture();
  return TRUE;
}

void CDefineTurnToolForm::ShowValues() {
  CDialogItems& d = Items();
  for (const TurnField& field : kTurnFields) {
    if (field.angle) SetAngleField(d, field.id, m_f.tool.*field.value);
    else SetLengthField(d, field.id, m_f.tool.*field.value);
  }
  d.SetItemText(1044, m_f.tool.m_strDescription.GetString());
  CheckRadioValue(d, kTurningKinds, m_nKind);
  CheckRadioValue(d, kHands, m_f.tool.m_nHand);
  CheckRadioValue(d, kSides, m_nSide);
  CheckRadioValue(d, kTurrets, m_f.nTurret);
  // Comes with each showing of the values, since the kind or the presence of a drawing may have
  // changed.
  EnableFields();
}

void CDefineTurnToolForm::EnableFields() {
  CDialogItems& d = Items();
  // A tool with a drawing has its shape fixed, so the kinds and all the shape fields are locked.
  const BOOL free = !m_f.tool.m_nDrawingPresent;
  for (const RadioValue& radio : kTurningKinds) EnableDlgItem(d, radio.id, free);
  const bool grooving = m_nKind == 9 || m_nKind == 10;
  for (const TurnField& field : kTurnFields) {
    BOOL enable = free;
    // On grooving tools TipRadiusLeft derives the offsets from the tip radius, so they are not
    // open to typing. The same goes for the width of kind 11, which is twice the radius.
    if (grooving && (field.id == 1054 || field.id == 1056 || field.id == 1057)) enable = FALSE;
    if (m_nKind == 11 && field.id == 1058) enable = FALSE;
    EnableDlgItem(d, field.id, enable);
  }
}

void CDefineTurnToolForm::ReadFields() {
  CDialogItems& d = Items();
  for (const TurnField& field : kTurnFields) {
    // A disabled field is passed over, so its value in the tool stays as the code set it and is
    // not replaced by the formatted text.
    if (!d.IsItemEnabled(field.id)) continue;
    m_f.tool.*field.value = field.angle ? FieldAngle(d, field.id) : FieldLength(d, field.id);
  }
}

void CDefineTurnToolForm::UpdateTool() {
  CTool& tool = m_f.tool;
  tool.m_nKind = m_nKind;
  // A tool with a drawing keeps it; otherwise the shape is built again from the values, the side
  // and the hand.
  if (!tool.m_nDrawingPresent) tool.RebuildDrawing(ApproachFromSideAndHand(m_nSide, tool.m_nHand));
  Window().RedrawPicture();
}

void CDefineTurnToolForm::ChooseKind(int kind) {
  const TurningInsert* insert = FindInsert(kind);
  if (!insert) return;
  m_nKind = kind;
  CTool& tool = m_f.tool;
  tool.m_dPrimaryAngle = insert->primary;
  tool.m_dIncludedAngle = insert->included;
  tool.m_dTipRadius = insert->tip;
  tool.m_dZOffset = insert->z;
  tool.m_dXOffset = insert->x;
  tool.m_dWidth = insert->width;
  tool.m_dCutDepth = insert->depth;
  tool.m_nHand = TOOL_HAND_RIGHT;
  // Choosing a kind gives up the drawing. The flag must be cleared before ShowValues and
  // UpdateTool, which both look at it.
  tool.m_strDrawingName.Empty();
  tool.m_nDrawingPresent = 0;
  tool.m_strDescription = LoadResString(insert->name);
  m_nSide = insert->side;
  // A tool on any turret but the front one points the other way.
  if (m_f.nTurret != 2) {
    // Kind 6 on turret 1 turns from 275 to 85 degrees, from 80 to -80, from X offset -0.8 to 0.8
    // and from side 1 to side 2. An angle of 0 becomes 360, which is why it is normalised.
    tool.m_dPrimaryAngle = 360.0 - tool.m_dPrimaryAngle;
    CTool::NormaliseAngle(tool.m_dPrimaryAngle);
    tool.m_dIncludedAngle = -tool.m_dIncludedAngle;
    tool.m_dXOffset = -tool.m_dXOffset;
    m_nSide = m_nSide == 1 ? 2 : 1;
  }
  Items().SetItemSelection(1035, 0);
  ShowValues();
  UpdateTool();
}

void CDefineTurnToolForm::ChangeSide(int side) {
  if (side == m_nSide) return;
  // Typed values are taken in before mirroring; otherwise ShowValues would write the old ones over
  // them.
  ReadFields();
  m_nSide = side;
  CTool& tool = m_f.tool;
  // The same mirroring as in ChooseKind; the Z offset does not change. Changing the side back
  // restores the angles and the offset.
  tool.m_dPrimaryAngle = 360.0 - tool.m_dPrimaryAngle;
  CTool::NormaliseAngle(tool.m_dPrimaryAngle);
  tool.m_dIncludedAngle = -tool.m_dIncludedAngle;
  tool.m_dXOffset = -tool.m_dXOffset;
  // UpdateTool does not rebuild a tool that has a drawing, so its two drawings are mirrored here.
  if (tool.m_nDrawingPresent) {
    tool.m_TipDrawing.MirrorY();
    tool.m_HolderDrawing.MirrorY();
  }
  ShowValues();
  UpdateTool();
}

void CDefineTurnToolForm::ChangeHand(int hand) {
  CTool& tool = m_f.tool;
  if (hand == tool.m_nHand) return;
  ReadFields();
  // "None" only clears the hand.
  if (hand != 0 && tool.m_nHand != 0) {
    tool.MirrorZ();
    if (tool.m_nDrawingPresent) {
      tool.m_TipDrawing.MirrorX();
      tool.m_HolderDrawing.MirrorX();
    }
  }
  tool.m_nHand = hand;
  ShowValues();
  UpdateTool();
}

void CDefineTurnToolForm::TipRadiusLeft() {
  CDialogItems& d = Items();
  ReformatEditField(d, 1055, kKindLength);
  ReadFields();
  CTool& tool = m_f.tool;
  const double r = tool.m_dTipRadius;
  const bool left = tool.m_nHand == TOOL_HAND_LEFT;
  // These kinds get their offsets straight from the radius: Z takes its sign from the hand, X from
  // the side. With radius 0.4, right hand and side 1 they are Z 0.4 and X -0.4.
  if (m_nKind == 9 || m_nKind == 10 || m_nKind == 11) {
    if (m_nSide == 2) {
      tool.m_dZOffset = left ? -r : r;
      tool.m_dXOffset = r;
    } else {
      tool.m_dZOffset = left ? -r : r;
      tool.m_dXOffset = -r;
    }
    if (m_nKind == 11) tool.m_dWidth = 2.0 * r;
  } else {
    // The other kinds keep the direction of their offsets and take the new size. Kind 8 with Z 0
    // and X -0.2 becomes Z 0 and X -0.4 for a radius of 0.4.
    tool.m_dZOffset = Sign(tool.m_dZOffset) * r;
    tool.m_dXOffset = Sign(tool.m_dXOffset) * r;
    tool.m_dWidth = 0.0;
  }
  ShowValues();
  d.SetItemModify(1055, false);
  UpdateTool();
}

void CDefineTurnToolForm::ChooseDrawing() {
  const CString name = Items().GetItemText(1035);
  CTool& tool = m_f.tool;
  if (name.CompareNoCase(tool.m_strDrawingName) == 0) return;
  // The tool is reset to kind 6 values for the rebuild, while the form's own kind is kept in
  // m_nKind and put back afterwards.
  tool.m_nKind = 6;
  tool.m_dPrimaryAngle = 275.0;
  tool.m_dIncludedAngle = 80.0;
  tool.m_dTipRadius = 0.8;
  tool.m_dZOffset = 0.8;
  tool.m_dXOffset = -0.8;
  tool.m_dWidth = 0.0;
  tool.m_dCutDepth = 5.0;
  tool.m_nHand = TOOL_HAND_RIGHT;
  tool.m_nDrawingPresent = 0;
  tool.m_strDescription.Empty();
  tool.m_strDrawingName = name;
  tool.RebuildDrawing(0);
  // The side is read from what the rebuilt tool shows: for kind 9 an angle between 0 and 180 means
  // side 2, for kind 10 the turret decides, and for the others a positive X offset means side 2.
  if (m_nKind == 9) m_nSide = tool.m_dPrimaryAngle > 0.0 && tool.m_dPrimaryAngle < 180.0 ? 2 : 1;
  else if (m_nKind == 10) m_nSide = m_f.nTurret == 1 ? 2 : 1;
  else m_nSide = tool.m_dXOffset > 0.0 ? 2 : 1;
  tool.m_nKind = m_nKind;
  ShowValues();
  Window().RedrawPicture();
}

BOOL CDefineTurnToolForm::OnCommand(UINT id, UINT code) {
  CDialogItems& d = Items();
  const int n = static_cast<int>(id);
  if (code == BN_CLICKED) {
    int value = 0;
    if (ClickRadioValue(d, kTurningKinds, n, value)) {
      ChooseKind(value);
      return TRUE;
    }
    if (ClickRadioValue(d, kSides, n, value)) {
      ChangeSide(value);
      return TRUE;
    }
    if (ClickRadioValue(d, kHands, n, value)) {
      ChangeHand(value);
      return TRUE;
    }
    if (ClickRadioValue(d, kTurrets, n, m_f.nTurret)) return TRUE;
  }
  if (code == EN_KILLFOCUS && d.GetItemModify(n)) {
    // The tip radius is also in kTurnFields, so it must be caught before the loop, which would
    // store it without moving the offsets.
    if (id == 1055) {
      TipRadiusLeft();
      return TRUE;
    }
    for (const TurnField& field : kTurnFields) {
      if (field.id != n) continue;
      ReformatEditField(d, n, field.angle ? kKindAngle : kKindLength);
      ReadFields();
      d.SetItemModify(n, false);
      UpdateTool();
      return TRUE;
    }
  }
  return CDefineToolFormBase::OnCommand(id, code);
}

void CDefineTurnToolForm::DoDataExchange(CDataExchange* pDX) {
  const bool save = pDX->m_bSaveAndValidate;
  CTool& tool = m_f.tool;
  ExchangeNumberAndTurret(pDX, true, IDS_TOOL_UNKNOWN_TURRET, 1076);
  // The page can be loaded without a hand but not saved. Control 1086 is named as the place of the
  // error.
  if (save && tool.m_nHand == 0) {
    pDX->PrepareCtrl(1086);
    FailExchange(pDX, IDS_TOOL_NO_HAND);
  }
  // The exchange runs on copies, and the tool receives them only after the checks, at the end of a
  // save.
  double values[std::size(kTurnFields)];
  for (size_t i = 0; i < std::size(kTurnFields); ++i) {
    const TurnField& field = kTurnFields[i];
    values[i] = tool.*field.value;
    if (field.angle) DDX_Angle(pDX, field.id, values[i]);
    else DDX_Length(pDX, field.id, values[i]);
  }
  double& tip = values[2];
  double& width = values[5];
  if (m_nKind == 9 || m_nKind == 10) {
    // All the fields have been exchanged by now, so the control to blame must be named again
    // before each range check. The tip radius may reach half the width, 2.5 on a blade of 5.
    pDX->PrepareEditCtrl(1055);
    DDV_Length(pDX, &tip, 0.0, width / 2.0);
    pDX->PrepareEditCtrl(1058);
    DDV_Length(pDX, &width, 0.0, 10000.0);
  }
  CString description = tool.m_strDescription;
  DDX_Text(pDX, 1044, description);
  DDX_Length(pDX, 1060, m_f.dOffset[0]);
  DDX_Length(pDX, 1043, m_f.dOffset[1]);
  if (!save) return;
  for (size_t i = 0; i < std::size(kTurnFields); ++i) tool.*kTurnFields[i].value = values[i];
  // With an included angle of zero the two edges are parallel, so the width follows from the tip:
  // a radius of 0.8 gives 1.6.
  if ((m_nKind == 6 || m_nKind == 7) && tool.m_dIncludedAngle == 0.0) tool.m_dWidth = std::fabs(2.0 * tool.m_dTipRadius);
  tool.m_nKind = m_nKind;
  tool.m_strDescription = description;
  tool.m_strDrawingName = Items().GetItemText(1035);
  // Packs the side and the hand into one code, from which OnInitDialog recovers the side the next
  // time.
  m_f.nApproach = ApproachFromSideAndHand(m_nSide, tool.m_nHand);
}

// ---------------------------------------------------------------------------

namespace {

// The ids are those that kNames and kInserts refer to, so a new kind needs an entry here too. %1
// takes the tool number.
const char kToolStrings[] = R"strings(
33360 "Ball Nosed End Mill"
33361 "Boring Bar"
33363 "Button tool"
33364 "Centre Drill"
33365 "Narzędzie do fazowania"
33368 "Twist Drill / Center Drill"
33370 "Grooving tool / Partoff blade"
33372 "Frez trzpieniowy"
33375 "Rozwiertak"
33377 "Slot Drill"
33378 "Gwintownik"
33380 "Thread cutting tool"
33381 "Frez do gwintu"
33384 "Axial grooving tool / Trepan"
33386 "Turning tool"
33666 "No turret has been specified."
33685 "I do not know which turret tool no %1 is mounted on."
33737 "The tool must be either left hand or right hand to indicate preferred direction of cut."
)strings";

}  // namespace

void RegisterToolForms() {
  static const bool done = [] {
    for (const DlgTemplate& t : camforms::ToolTemplates()) RegisterDialogTemplate(t);
    RegisterNcFormClass<CDefineMillingToolForm, CDefineToolFields>(IDD_DEFINE_MILLING_TOOL);
    RegisterNcFormClass<CDefineTurnToolForm, CDefineToolFields>(IDD_DEFINE_TURN_TOOL);
    // One fields struct for both: the milling form unless it is a turning tool.
    RegisterNcFormTemplate(CDefineToolFields::kDialogId, [](const CNcDialogFields& fields) {
      // The cast gives null for fields of another type, and these end at the turning template like
      // a turning tool.
      const auto* own = dynamic_cast<const CDefineToolFields*>(&fields);
      return own && !own->bTurning ? static_cast<UINT>(IDD_DEFINE_MILLING_TOOL) : static_cast<UINT>(IDD_DEFINE_TURN_TOOL);
    });
    camforms::RegisterSelectToolForms();
    EnsureNumberFieldStrings();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kToolStrings);
    return true;
  }();
  (void)done;
}
