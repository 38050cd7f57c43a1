// The design commands of the gear document: each asks the shell one
// question, changes the design and builds the profile again.
#include <cmath>

#include "core/StringTable.h"
#include "gears/ProfileSpans.h"
#include "gearsdoc/GearCommands.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/GeomHelpers.h"

namespace zovor {

namespace {

// A refusal of the solver is shown; the caller still builds the profile
// from the thicknesses the design kept.
void ShowRefusal(const CEngineStatus& status) {
  // A failed status whose message id is 0 passes without a word. Otherwise the status's first
  // insert goes along as the text for the message.
  if (status.Failed() && status.GetMessageId() != 0)
    GearsShell().ShowError(status.GetMessageId(), status.GetInsert1().GetString());
}

// Callers that leave out the limits, as the addendum and dedendum commands do, send 0.0 for both.
// The fillet commands pass the largest radius the designer currently holds as the maximum.
GearValueRequest ValueRequest(UINT title, UINT prompt, double value, double minimum = 0.0, double maximum = 0.0) {
  GearValueRequest r;
  r.title = LoadResString(title);
  r.prompt = LoadResString(prompt);
  r.value = value;
  r.minimum = minimum;
  r.maximum = maximum;
  return r;
}

// Fills in the texts alone. Start values and limits are set by each caller afterwards, and those
// it leaves out keep the defaults of the request type.
GearPairRequest PairRequest(UINT title, UINT prompt1, UINT prompt2) {
  GearPairRequest r;
  r.title = LoadResString(title);
  r.prompt1 = LoadResString(prompt1);
  r.prompt2 = LoadResString(prompt2);
  return r;
}

}  // namespace

// The list is built on the first call and then shared by reference. Entries with id 0 and an empty
// text part the groups, so code that walks the list must not treat 0 as a command.
const std::vector<GearMenuItem>& GearDesignMenu() {
  static const std::vector<GearMenuItem> kMenu = {
      {ID_GEAR_FIRST_ANGLE, "Kąt ..."},
      {ID_GEAR_NEW_PROFILE, "&Przekładnia ..."},
      {ID_GEAR_UNITS, "Jednostki miary ..."},
      {0, ""},
      {ID_GEAR_NOMINAL, "Nominal tooth size"},
      {0, ""},
      {ID_GEAR_ADDENDUM, "Wysokość głowy zęb&a"},
      {ID_GEAR_DEDENDUM, "Wysokość stopy &zęba"},
      {ID_GEAR_OVER_TEETH, "Dimension over &Teeth"},
      {ID_GEAR_OVER_PINS, "Dimension over &Pins"},
      {ID_GEAR_TOOTH_THICKNESS, "Grubość zęba"},
      {ID_GEAR_ARC_SEGMENTS, "Tolerancja krzywej ewolwentowej"},
      {ID_GEAR_ROOT_FILLET, "Root Fillet"},
      {ID_GEAR_TIP_FILLET, "Tip Fillet"},
      {ID_GEAR_TIP_RELIEF, "Tip Relief"},
      {0, ""},
      {ID_GEAR_RESET, "Zresetuj"},
  };
  return kMenu;
}

const std::vector<GearMenuItem>& GearSettingsMenuItems() {
  static const std::vector<GearMenuItem> kItems = {
      {ID_GEAR_USE_RADIUS, "Użyj promienia"},
      {ID_GEAR_USE_VELDER_LINE_TYPES, "Use Velder linetypes in XML"},
  };
  return kItems;
}

// Runs for each document through MapDesignCommands, yet adds the strings once per process.
void RegisterGearCommandStrings() {
  // Each entry is a number, a space and a quoted text, closed by a real newline. The doubled
  // backslash inside a text leaves a backslash and an n in the resource, so it does not end the
  // entry early.
  static const char kResource[] =
      "32932 \"Wysokość głowy zęba\"\n"
      "32933 \"Wprowadź nową wysokość głowy zęba\"\n"
      "32934 \"Wysokość stopy zęba\"\n"
      "32935 \"Wprowadź nową wysokość stopy zęba\"\n"
      "32936 \"Tip releif\"\n"
      "32937 \"Enter new releif rad\"\n"
      "32938 \"Tip fillet\"\n"
      "32939 \"Enter new tip fillet rad\"\n"
      "32940 \"Root fillet\"\n"
      "32941 \"Enter new root fillet rad\"\n"
      "32942 \"Enter dist from tip circle\"\n"
      "32943 \"Dimension over teeth\"\n"
      "32944 \"Liczba mierzonych zębów\"\n"
      "32945 \"Observed measurement\"\n"
      "32946 \"Dimension over pins\"\n"
      "32947 \"Measuring pin dia.\"\n"
      "32948 \"Observed measurement\"\n"
      "32949 \"Grubość zęba\"\n"
      "32950 \"Radius at measurement\"\n"
      "32951 \"Observed tooth thickness\"\n"
      "32952 \"Nominal Tooth\"\n"
      "32953 \"Wysokość głowy zęba\"\n"
      "32954 \"Wysokość stopy zęba\"\n"
      "32784 \"Change the tooth Addndum (height of tooth above base circle)\\nAddendum\"\n"
      "32785 \"Specify the angle the first tooth or gap\\nAngle of 1st Tooth or Gap\"\n"
      "32786 \"Change the tooth dedendum (depth below base circle)\\nChange Dedendum\"\n"
      "32787 \"Specify the observed dimension over measuring pins\\nDimension over Pins\"\n"
      "32788 \"Specify the observed dimension measured across two or more teeth\\nDimension over teeth\"\n"
      "32790 \"Design a new Involute gear profile\\nNew Profile\"\n"
      "32791 \"Specify radius of the root fillet\\nRoot Fillet\"\n"
      "32792 \"Specify Tip fillet radius\\nTip Fillet\"\n"
      "32793 \"Specify Tip Relief radius\\nTip Relief\"\n"
      "32794 \"Specify tooth thickness at specific radius\\nTooth Thickness\"\n"
      "32795 \"Change working units\\nUnits\"\n"
      "32962 \"Reset the gear to the default design parameters\\nReset\"\n"
      "32963 \"Reset the Addendum and Dedendum to nominal values\\nNominal Gear\"\n";
  // The initializer of a function static runs on the first call only, so later documents do not
  // add the table again. A refused resource is not tried a second time either.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}

// Called at the end of the constructor. The handlers capture this, so they are valid only as long
// as the document lives.
void CGearsDoc::MapDesignCommands() {
  RegisterGearCommandStrings();
  MapCommand(ID_GEAR_RESET, [this] { OnReset(); });
  MapCommand(ID_GEAR_ADDENDUM, [this] { OnAddendum(); });
  MapCommand(ID_GEAR_DEDENDUM, [this] { OnDedendum(); });
  MapCommand(ID_GEAR_NOMINAL, [this] { OnNominalGear(); });
  MapCommand(ID_GEAR_OVER_PINS, [this] { OnDimensionOverPins(); });
  MapCommand(ID_GEAR_OVER_TEETH, [this] { OnDimensionOverTeeth(); });
  MapCommand(ID_GEAR_ARC_SEGMENTS, [this] { OnArcSegments(); });
  MapCommand(ID_GEAR_ROOT_FILLET, [this] { OnRootFillet(); });
  MapCommand(ID_GEAR_TIP_FILLET, [this] { OnTipFillet(); });
  MapCommand(ID_GEAR_TIP_RELIEF, [this] { OnTipRelief(); });
  MapCommand(ID_GEAR_TOOTH_THICKNESS, [this] { OnToothThickness(); });
  MapCommand(ID_GEAR_FIRST_ANGLE, [this] { OnFirstToothAngle(); });
  MapCommand(ID_GEAR_UNITS, [this] { OnUnits(); });
  MapCommand(ID_GEAR_USE_RADIUS, [this] { OnUseRadius(); });
  MapCommand(ID_GEAR_USE_VELDER_LINE_TYPES, [this] { OnUseVelderLineTypes(); });
  MapCommand(ID_GEAR_NEW_PROFILE, [this] { OnNewProfile(); });
  // Both ticks are read from the shell and not from the document, which is why these two lambdas
  // capture nothing.
  MapUpdateCommandUI(ID_GEAR_USE_RADIUS, [](CCmdUI* ui) { ui->SetCheck(GearsShell().UseRadius() ? 1 : 0); });
  MapUpdateCommandUI(ID_GEAR_USE_VELDER_LINE_TYPES,
                     [](CCmdUI* ui) { ui->SetCheck(GearsShell().UseVelderLineTypes() ? 1 : 0); });
}

// The common path of the commands that alter the design. It marks the document modified and
// deletes the current spans before the change runs, so callers must ask the user first and return
// on cancel. The change is called before this method returns, which lets callers capture their
// local request by reference. Views get the hints in the order given, after the new profile is
// built.
void CGearsDoc::ChangeDesign(const std::function<void(CGearDesigner&)>& change, std::initializer_list<int> hints) {
  SetModifiedFlag(TRUE);
  ClearProfiles(false);
  change(m_Designer);
  m_Designer.BuildProfile(m_ProfileList);
  for (int hint : hints) UpdateAllViews(nullptr, hint);
}

// Goes back to the values ApplyNewDesign stored in the m_Wizard fields, following the same steps:
// fields, pitch relations, Reset, nominal change, build. The previous profile is left in place
// here, while ApplyNewDesign clears it too.
void CGearsDoc::OnReset() {
  ClearProfiles(false);
  SetModifiedFlag(TRUE);
  CGearDesigner& g = m_Designer;
  g.m_FirstAngle = 0.0;
  g.m_PressureAngle = m_WizardPressureAngle;
  g.m_Module = m_WizardModule;
  g.m_DiametralPitch = m_WizardDiametralPitch;
  g.m_CircularPitch = m_WizardCircularPitch;
  g.m_PitchDiameter = m_WizardPitchDiameter;
  g.m_Teeth = m_WizardTeeth;
  m_Units = m_WizardUnits == 2 ? 2 : 1;
  // The numbers follow the units the design is reset to.
  SetGearDisplayFormat(m_Units);
  g.m_External = m_WizardExternal;
  g.m_GearType = m_WizardGear ? kGearWheel : kGearRack;
  // The code tells which of the pitch values were given, for example module and teeth, so the
  // fields above must be filled before this call.
  g.ApplyPitchRelations(m_WizardPitchCode);
  g.Reset();
  ShowRefusal(g.Modify(kModifyNominal, 0.0, 0.0));
  g.BuildProfile(m_ProfileList);
  m_HasDesign = 1;
  UpdateAllViews(nullptr, kHintDrawing);
  UpdateAllViews(nullptr, kHintDataList);
}

void CGearsDoc::OnAddendum() {
  GearValueRequest r = ValueRequest(IDS_GEAR_ADDENDUM_TITLE, IDS_GEAR_ADDENDUM_PROMPT, m_Designer.m_Addendum);
  if (!GearsShell().AskValue(r)) return;
  ChangeDesign([&](CGearDesigner& g) { ShowRefusal(g.Modify(kModifyAddendum, r.value, 0.0)); },
               {kHintDataList, kHintDataValues});
}

// The dedendum field is written before Modify runs, so the solver already finds the entered value
// in the design.
void CGearsDoc::OnDedendum() {
  GearValueRequest r = ValueRequest(IDS_GEAR_DEDENDUM_TITLE, IDS_GEAR_DEDENDUM_PROMPT, m_Designer.m_Dedendum);
  if (!GearsShell().AskValue(r)) return;
  ChangeDesign(
      [&](CGearDesigner& g) {
        g.m_Dedendum = r.value;
        ShowRefusal(g.Modify(kModifyDedendum, r.value, 0.0));
      },
      {kHintDataList, kHintDataValues});
}

// Proposes an addendum of one module and a dedendum of 1.25 modules, each limited to two modules.
// With a module of 4 that is 4 and 5, with 8 as the upper limit.
void CGearsDoc::OnNominalGear() {
  const double m = m_Designer.m_Module;
  GearPairRequest r = PairRequest(IDS_GEAR_NOMINAL_TITLE, IDS_GEAR_NOMINAL_ADDENDUM, IDS_GEAR_NOMINAL_DEDENDUM);
  r.value1 = m;
  r.value2 = 1.25 * m;
  r.maximum1 = r.maximum2 = 2.0 * m;
  if (!GearsShell().AskPair(r)) return;
  ChangeDesign(
      [&](CGearDesigner& g) {
        // The nominal change is passed zeros for both numbers, so the entered heights have to be
        // put into the design before it.
        g.m_Addendum = r.value1;
        g.m_Dedendum = r.value2;
        ShowRefusal(g.Modify(kModifyNominal, 0.0, 0.0));
      },
      {kHintDrawing, kHintDataList});
}

// The space width on a circle is the circumference divided by the tooth count, less the arc
// thickness of the tooth there. The design must therefore have teeth, and its arc thicknesses must
// be up to date: index 1 belongs to the base circle, index 2 to the tip circle.
void CGearsDoc::OnDimensionOverPins() {
  const CGearDesigner& g = m_Designer;
  const double z = g.m_Teeth;
  // The space widths at the base and at the tip circle bound the pin.
  const double eb = g.m_BaseDiameter * kPi / z - g.m_ArcThickness[1];
  const double eo = kPi * g.m_TipDiameter / z - g.m_ArcThickness[2];
  GearPairRequest r = PairRequest(IDS_GEAR_OVER_PINS_TITLE, IDS_GEAR_OVER_PINS_PIN, IDS_GEAR_OVER_PINS_MEASURED);
  // Proposes the mean of both widths in steps of 0.5, since the sum is rounded before it is
  // halved. With 25 teeth, a base diameter of 94 and a thickness of 7, eb is about 4.81. With a
  // tip diameter of 108 and a thickness of 3, eo is about 10.57. The sum 15.38 rounds to 15, which
  // gives a pin of 7.5.
  r.value1 = RoundToInt(eo + eb) * 0.5;
  r.minimum1 = eb;
  r.maximum1 = eo;
  r.value2 = 0.0;
  // The measurement is bounded by the same widths: with the numbers above, from about 98.81 to
  // 118.57.
  r.minimum2 = g.m_BaseDiameter + eb;
  r.maximum2 = g.m_TipDiameter + eo;
  if (!GearsShell().AskPair(r)) return;
  // Modify takes the measurement first and the pin second, the reverse of their order in the
  // request.
  ChangeDesign([&](CGearDesigner& d) { ShowRefusal(d.Modify(kModifyPins, r.value2, r.value1)); },
               {kHintDrawing, kHintDataList});
}

// Starts with three teeth and accepts 2 to 12. Nothing is taken from the present design, so the
// measurement starts at 0.
void CGearsDoc::OnDimensionOverTeeth() {
  GearSpanRequest r;
  r.title = LoadResString(IDS_GEAR_OVER_TEETH_TITLE);
  r.count = 3;
  r.minCount = 2;
  r.maxCount = 12;
  r.measurement = 0.0;
  r.minMeasurement = 0.0;
  r.maxMeasurement = 9999.0;
  if (!GearsShell().AskSpan(r)) return;
  // Here the tooth count comes first and the measurement second, unlike the pin and thickness
  // changes, where the measurement leads.
  ChangeDesign([&](CGearDesigner& g) { ShowRefusal(g.Modify(kModifySpan, r.count, r.measurement)); },
               {kHintDrawing, kHintDataList});
}

// The segment count needs no solver run. It is stored and takes effect when ChangeDesign builds
// the profile.
void CGearsDoc::OnArcSegments() {
  int segments = m_Designer.m_ArcSegments;
  if (!GearsShell().AskArcSegments(segments)) return;
  ChangeDesign([&](CGearDesigner& g) { g.m_ArcSegments = segments; }, {kHintDrawing, kHintDataList});
}

void CGearsDoc::OnRootFillet() {
  GearValueRequest r = ValueRequest(IDS_GEAR_ROOT_FILLET_TITLE, IDS_GEAR_ROOT_FILLET_PROMPT, m_Designer.m_RootFillet,
                                    0.0, m_Designer.m_MaxRootFillet);
  if (!GearsShell().AskValue(r)) return;
  ChangeDesign([&](CGearDesigner& g) { g.m_RootFillet = r.value; }, {kHintDrawing, kHintDataList});
}

// Tip fillet and tip relief exclude each other. Storing a fillet clears the relief radius and its
// distance, so entering 0 leaves the tip with neither.
void CGearsDoc::OnTipFillet() {
  GearValueRequest r = ValueRequest(IDS_GEAR_TIP_FILLET_TITLE, IDS_GEAR_TIP_FILLET_PROMPT, m_Designer.m_TipFillet,
                                    0.0, m_Designer.m_MaxTipFillet);
  if (!GearsShell().AskValue(r)) return;
  ChangeDesign(
      [&](CGearDesigner& g) {
        g.m_TipFillet = r.value;
        g.m_TipRelief = 0.0;
        g.m_ReliefDistance = 0.0;
      },
      {kHintDrawing, kHintDataList});
}

// The counterpart of OnTipFillet: storing a relief clears the fillet. The relief radius shares the
// fillet's upper limit, and its distance from the tip circle may reach the whole addendum.
void CGearsDoc::OnTipRelief() {
  const CGearDesigner& g = m_Designer;
  GearPairRequest r = PairRequest(IDS_GEAR_RELIEF_TITLE, IDS_GEAR_RELIEF_PROMPT, IDS_GEAR_RELIEF_DISTANCE_PROMPT);
  r.value1 = g.m_TipRelief;
  r.maximum1 = g.m_MaxTipFillet;
  r.value2 = g.m_ReliefDistance;
  r.maximum2 = g.m_Addendum;
  if (!GearsShell().AskPair(r)) return;
  ChangeDesign(
      [&](CGearDesigner& d) {
        d.m_TipFillet = 0.0;
        d.m_TipRelief = r.value1;
        d.m_ReliefDistance = r.value2;
      },
      {kHintDrawing, kHintDataList});
}

void CGearsDoc::OnToothThickness() {
  const CGearDesigner& g = m_Designer;
  GearPairRequest r =
      PairRequest(IDS_GEAR_THICKNESS_TITLE, IDS_GEAR_THICKNESS_RADIUS, IDS_GEAR_THICKNESS_MEASURED);
  // The design keeps diameters while the question is about a radius, hence the halves. Diameters
  // of 100, 94 and 108 for pitch, base and tip give a start of 50 within 47 to 54.
  r.value1 = g.m_PitchDiameter / 2.0;
  r.minimum1 = g.m_BaseDiameter / 2.0;
  r.maximum1 = g.m_TipDiameter / 2.0;
  r.value2 = g.m_ChordThickness[0];
  r.maximum2 = 9999.0;
  if (!GearsShell().AskPair(r)) return;
  // The thickness goes first and the radius it was measured at second, again the reverse of the
  // request.
  ChangeDesign([&](CGearDesigner& d) { ShowRefusal(d.Modify(kModifyThickness, r.value2, r.value1)); },
               {kHintDrawing, kHintDataList});
}

// Turns the spans that exist instead of building them again, so it does not go through
// ChangeDesign. The dialog works in degrees, the design in radians.
void CGearsDoc::OnFirstToothAngle() {
  double degrees = m_Designer.m_FirstAngle * kRadToDeg;
  if (!GearsShell().AskFirstAngle(degrees)) return;
  SetModifiedFlag(TRUE);
  // Back to the angle 0 position, then round to the new angle.
  RotateSpans(m_ProfileList, -m_Designer.m_FirstAngle);
  // The field may change only between the two rotations, because the first needs the old angle and
  // the second the new one. Going from 10 to 25 degrees turns the spans by -10 and then by 25.
  m_Designer.m_FirstAngle = degrees * kDegToRad;
  RotateSpans(m_ProfileList, m_Designer.m_FirstAngle);
  UpdateAllViews(nullptr, kHintDrawing);
}

// Switches how numbers are shown and converted. The design's own values and the spans stay as they
// are, but the document counts as modified because the units are saved with it.
void CGearsDoc::OnUnits() {
  int units = m_Units;
  if (!GearsShell().AskUnits(units)) return;
  SetModifiedFlag(TRUE);
  m_Units = units == 2 ? 2 : 1;
  SetGearDisplayFormat(m_Units);
  UpdateAllViews(nullptr, kHintDataList);
}

// A setting of the shell, not of the design, so the document is not marked modified.
void CGearsDoc::OnUseRadius() {
  GearsShell().SetUseRadius(!GearsShell().UseRadius());
  UpdateAllViews(nullptr, kHintRadiusMode);
}

void CGearsDoc::OnUseVelderLineTypes() { GearsShell().SetUseVelderLineTypes(!GearsShell().UseVelderLineTypes()); }

void CGearsDoc::OnNewProfile() {
  CGearDesigner& g = m_Designer;
  g.SetDefaults(m_Units);
  GearWizardValues w;
  // The bits name the values that fix the pitch: diametral pitch and teeth for inches, module and
  // teeth otherwise.
  w.code = m_Units == 2 ? (kGivenDiametralPitch | kGivenTeeth) : (kGivenModule | kGivenTeeth);
  w.module = g.m_Module;
  w.diametralPitch = g.m_DiametralPitch;
  w.circularPitch = g.m_CircularPitch;
  w.pitchDiameter = g.m_PitchDiameter;
  w.pressureAngle = g.m_PressureAngle;
  w.teeth = g.m_Teeth;
  w.gearFlag = 1;
  w.externalFlag = 1;
  w.toothFlag = 1;
  w.units = m_Units;
  // The wizard edits w in place, starting from the designer's defaults.
  if (!GearsShell().RunNewGearWizard(w)) {
    // The wizard shows its units' numbers at once; the document's return.
    SetGearDisplayFormat(m_Units);
    return;
  }
  m_Units = w.units == 2 ? 2 : 1;
  // Must be set before ApplyNewDesign, which builds the profile.
  g.m_ShowTooth = w.toothFlag;
  // The refusal appears after the profile is built and the views are updated, since ApplyNewDesign
  // returns the status instead of showing it.
  ShowRefusal(ApplyNewDesign(w.code, w.module, w.diametralPitch, w.circularPitch, w.pitchDiameter, w.teeth,
                             w.pressureAngle, w.gearFlag, w.externalFlag, w.units));
}

}  // namespace zovor
