// The job dialogs that work on the document: the turning and milling
// billets, the simulation options, the DXF import options, the display
// options and a geometry's new direction.
#include "forms/JobForms.h"

#include <algorithm>
#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/JobFormsInternal.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "model/NcData.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "norvat/StringUtils.h"
#include "quadrel/C3dRect.h"

namespace {

// The source sits in a function-local static, so it is constructed on first use and can be set
// during another file's static initialisation. It starts empty, which FillSimulators treats as
// having no patterns.
SimulatorPatternSource& PatternSource() {
  static SimulatorPatternSource source;
  return source;
}

}  // namespace

// The old source is handed back so that a caller can install its own for a while and then restore
// the previous one.
SimulatorPatternSource SetSimulatorPatternSource(SimulatorPatternSource source) {
  SimulatorPatternSource previous = std::move(PatternSource());
  PatternSource() = std::move(source);
  return previous;
}

// Builds the list from comma-separated file patterns. With patterns "a*,b*|c*", machine type 1
// searches a* and then b*, while type 2 searches c*. Names keep the order of the patterns and are
// not compared, so a file that matches two patterns is listed twice.
std::vector<CString> ListSimulators(const char* patterns, int machineType, const char* folder,
                                    const char* extension) {
  std::vector<CString> names;
  // Milling reads the first field, turning the second; others none.
  CString field;
  // Null patterns or another machine type leave the field empty, which makes the count zero and
  // the result an empty list.
  if ((machineType == 1 || machineType == 2) && patterns) field = CStringUtils::GetLine(patterns, machineType - 1, '|');
  const int count = field.IsEmpty() ? 0 : CStringUtils::GetLineCount(field.GetString(), ',');
  for (int i = 0; i < count; ++i) {
    CString pattern = CStringUtils::GetLine(field.GetString(), i, ',');
    // Trimming comes before the empty test, so a blank entry, as in "a*, ,b*", is skipped instead
    // of being searched for.
    pattern.Trim();
    if (pattern.IsEmpty()) continue;
    if (extension) CFolder::SetExtension(pattern, extension);
    CStringArray found;
    CFolder::GetAll(found, pattern.GetString(), folder, 1);
    for (int n = 0; n < found.GetSize(); ++n) names.push_back(found[n]);
  }
  return names;
}

namespace jobforms {

// The ids name the edit fields that hold lengths. OnCommand reformats these when they lose the
// focus, so a derived form must list a new length field here to get that.
CJobForm::CJobForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc, std::vector<int> lengthIds)
    : CNcForm(items, fields, pDoc), m_lengthIds(std::move(lengthIds)) {}

// Derived forms test their own controls first and pass the rest on to this method. A listed field
// is reformatted through the virtual LengthKind, which lets a form switch between plain lengths
// and expressions.
BOOL CJobForm::OnCommand(UINT id, UINT code) {
  const int n = static_cast<int>(id);
  if (code == EN_KILLFOCUS && std::find(m_lengthIds.begin(), m_lengthIds.end(), n) != m_lengthIds.end()) {
    ReformatEditField(Items(), n, LengthKind());
    return TRUE;
  }
  return CNcForm::OnCommand(id, code);
}

// When saving, a field the user has not touched is not parsed, so the stored number is kept
// exactly and not replaced by what its displayed text converts to.
void CJobForm::ExchangeTolerance(CDataExchange* pDX, int id, double& value) {
  if (!pDX->m_bSaveAndValidate || Items().GetItemModify(id)) {
    DDX_Length(pDX, id, value);
  } else {
    // The field is still prepared here, because both callers go on to DDV_Length, which is given
    // no control id of its own.
    pDX->PrepareEditCtrl(id);
  }
}

// The result can be null, and the methods that use it test for that before they go on.
CNcToolDocument* CJobForm::Doc() const { return GetNcToolDocument(GetDocument()); }

// Without a document the list is left empty and the stored name is shown as text. Names are
// compared without regard to case, and the first match wins.
void CJobForm::FillGeometryCombo(int id, int kind, const CString& name) {
  std::vector<CString> names;
  if (CNcToolDocument* doc = Doc()) doc->GetGeometryNames(kind, names);
  CDialogItems& d = Items();
  d.ResetItemStrings(id);
  int match = -1;
  for (const CString& entry : names) {
    // The index the combo returns is kept, not the loop position, so the selection stays right
    // even if the combo places entries in another order.
    const int index = d.AddItemString(id, entry.GetString());
    if (match < 0 && entry.CompareNoCase(name) == 0) match = index;
  }
  // A stored name not in the list stands as the combo's text.
  if (match >= 0) {
    d.SetItemSelection(id, match);
  } else {
    d.SetItemText(id, name.GetString());
  }
}

// The clearance is added on both sides of every axis: an extent of 0 to 50 with a clearance of 2
// becomes -2 to 52, so each dimension grows by twice the clearance. On false the callers leave
// their billet values as they were.
bool CJobForm::GrownExtent(const CString& name, int kind, C3dRect& extent) const {
  CNcToolDocument* doc = Doc();
  if (!doc || !doc->GetGeometryExtent(name.GetString(), kind, extent)) return false;
  const double c = doc->GetClearanceDistance();
  extent.low = C3dPoint(extent.low.x - c, extent.low.y - c, extent.low.z - c);
  extent.high = C3dPoint(extent.high.x + c, extent.high.y + c, extent.high.z + c);
  return true;
}

}  // namespace jobforms

namespace {

using jobforms::CJobForm;

// Mode 0 means typed dimensions and mode 1 means dimensions taken from a profile. The milling form
// has its own table, in which the same two buttons carry the opposite values.
constexpr RadioValues kTwoModes = {{1075, 0}, {1083, 1}};

// ---- turning billet (197) -------------------------------------------------------

class CBilletForm : public CJobForm {
 public:
  CBilletForm(CDialogItems& items, CBilletDlgFields& f, CNcDocument* pDoc)
      : CJobForm(items, f, pDoc, {1042, 1053, 1054, 1055}), m_f(f) {}

  // The combo and the radio buttons are set up from the stored fields first. Apply comes last and
  // enables the controls that belong to the mode.
  BOOL OnInitDialog() override {
    if (m_f.bExpressions) Items().SetDialogCaption(Items().GetDialogCaption() + " : Using variables");
    FillGeometryCombo(1035, kJobProfiles, m_f.strProfile);
    CheckRadioValue(Items(), kTwoModes, m_f.nMode);
    CNcForm::OnInitDialog();
    Apply();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kTwoModes, static_cast<int>(id), m_f.nMode)) {
      Apply();
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == 1035) {
      TakeProfile();
      return TRUE;
    }
    return CJobForm::OnCommand(id, code);
  }

  // The dialog works either on expressions or on plain numbers, and just one of the two sets is
  // exchanged. LengthKind must follow the same flag, or a field would be reformatted as the wrong
  // kind when it loses the focus.
  void DoDataExchange(CDataExchange* pDX) override {
    if (m_f.bExpressions) {
      DDX_LengthExpr(pDX, 1042, m_f.exprDiameter);
      DDX_LengthExpr(pDX, 1053, m_f.exprLength);
      DDX_LengthExpr(pDX, 1054, m_f.exprBore);
      // The numbers are taken after both expressions have been exchanged, so the bore is checked
      // against the diameter just entered. With a diameter of 100 the bore must lie between 0 and
      // 100.
      const double diameter = m_f.exprDiameter.GetValue();
      const double bore = m_f.exprBore.GetValue();
      DDV_Length(pDX, &bore, 0.0, diameter);
      DDX_LengthExpr(pDX, 1055, m_f.exprZPosition);
      return;
    }
    DDX_Length(pDX, 1042, m_f.dDiameter);
    DDX_Length(pDX, 1053, m_f.dLength);
    DDX_Length(pDX, 1054, m_f.dBore);
    DDV_Length(pDX, &m_f.dBore, 0.0, m_f.dDiameter);
    DDX_Length(pDX, 1055, m_f.dZPosition);
  }

 protected:
  int LengthKind() const override { return m_f.bExpressions ? kKindLengthExpression : kKindLength; }

 private:
  // The typed fields and the profile combo are enabled in turn, never together.
  void Apply() {
    const BOOL typed = m_f.nMode == 0;
    for (int id : {1042, 1053, 1054, 1055}) EnableDlgItem(Items(), id, typed);
    EnableDlgItem(Items(), 1035, !typed);
  }

  // The profile's extent grown by the clearance, in lathe coordinates (Z
  // along x, the radius along y), gives the four values.
  void TakeProfile() {
    // The name is stored before the extent is looked up, so the choice is kept even when the
    // profile has no extent and the dimensions stay unchanged.
    m_f.strProfile = Items().GetItemText(1035);
    C3dRect r;
    if (!GrownExtent(m_f.strProfile, kJobProfiles, r)) return;
    // Y holds a radius and is doubled. A grown extent of x -102 to 2 and y 8 to 52 gives diameter
    // 104, length 104, bore 16 and Z position 2.
    m_f.dDiameter = 2.0 * r.high.y;
    m_f.dLength = r.high.x - r.low.x;
    m_f.dBore = 2.0 * r.low.y;
    m_f.dZPosition = r.high.x;
    // The expressions are refreshed along with the numbers, because in expression mode
    // DoDataExchange shows only those. Without this, UpdateData would put the old dimensions back
    // on the screen.
    for (auto [expr, value] : {std::pair{&m_f.exprDiameter, m_f.dDiameter}, {&m_f.exprLength, m_f.dLength},
                               {&m_f.exprBore, m_f.dBore}, {&m_f.exprZPosition, m_f.dZPosition}}) {
      *expr = CExprString(value, 0);
      expr->m_strText = CString::Formatted("%.3f", value);
    }
    UpdateData(FALSE);
  }

  CBilletDlgFields& m_f;
};

// ---- milling billet (196) ---------------------------------------------------------

constexpr RadioValues kMillModes = {{1075, 1}, {1083, 0}};
// Both id arrays run in the order x, y, z and share their index with dLow and dHigh, so one loop
// can serve a field and its value.
constexpr int kLowIds[3] = {1054, 1055, 1056};
constexpr int kHighIds[3] = {1057, 1058, 1059};

// The margin in m_f.dMargin is the one already contained in the corners on display. TakeContour,
// MarginLeft and Reset each keep the two in step, and any new code that changes one must do the
// same.
class CBilletMillForm : public CJobForm {
 public:
  CBilletMillForm(CDialogItems& items, CBilletMillDlgFields& f, CNcDocument* pDoc)
      : CJobForm(items, f, pDoc, {1054, 1055, 1056, 1057, 1058, 1059}), m_f(f) {}

  BOOL OnInitDialog() override {
    FillGeometryCombo(1035, kJobContours, m_f.strContour);
    // The dialog opens with typed corners whatever mode was stored. The contour name is still
    // shown in the combo.
    m_f.nMode = 0;
    CNcForm::OnInitDialog();
    Apply();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kMillModes, static_cast<int>(id), m_f.nMode)) {
      Apply();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      Reset();
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == 1035) {
      TakeContour();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id == 1053) {
      MarginLeft();
      return TRUE;
    }
    return CJobForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // The name is read only in contour mode. With typed corners the combo is disabled and the
    // stored name stays.
    if (pDX->m_bSaveAndValidate && m_f.nMode == 1) m_f.strContour = Items().GetItemText(1035);
    DDX_Length(pDX, 1053, m_f.dMargin);
    DDV_Length(pDX, &m_f.dMargin, 0.0, 1000.0);
    for (int i = 0; i < 3; ++i) DDX_Length(pDX, kLowIds[i], m_f.dLow[i]);
    for (int i = 0; i < 3; ++i) DDX_Length(pDX, kHighIds[i], m_f.dHigh[i]);
  }

 private:
  void Apply() {
    CheckRadioValue(Items(), kMillModes, m_f.nMode);
    const BOOL typed = m_f.nMode == 0;
    for (int i = 0; i < 3; ++i) {
      EnableDlgItem(Items(), kLowIds[i], typed);
      EnableDlgItem(Items(), kHighIds[i], typed);
    }
    EnableDlgItem(Items(), 1035, !typed);
  }

  // The corners as the fields show them now, so that values typed and not
  // yet read survive a refresh.
  void ReadCorners() {
    for (int i = 0; i < 3; ++i) {
      GetLengthField(Items(), kLowIds[i], m_f.dLow[i]);
      GetLengthField(Items(), kHighIds[i], m_f.dHigh[i]);
    }
  }

  void ShowCorners() {
    for (int i = 0; i < 3; ++i) {
      SetLengthField(Items(), kLowIds[i], m_f.dLow[i]);
      SetLengthField(Items(), kHighIds[i], m_f.dHigh[i]);
    }
  }

  // The six fields are written directly and not through UpdateData, so the margin field is left
  // alone.
  void SetCorners(const C3dPoint& low, const C3dPoint& high) {
    const double l[3] = {low.x, low.y, low.z};
    const double h[3] = {high.x, high.y, high.z};
    std::copy(l, l + 3, m_f.dLow);
    std::copy(h, h + 3, m_f.dHigh);
    ShowCorners();
  }

  // Clearance and margin add up. A contour from 0 to 50 with clearance 2 and margin 5 gives
  // corners at -7 and 57 on that axis.
  void TakeContour() {
    m_f.strContour = Items().GetItemText(1035);
    C3dRect r;
    if (!GrownExtent(m_f.strContour, kJobContours, r)) return;
    const double m = m_f.dMargin;
    SetCorners(C3dPoint(r.low.x - m, r.low.y - m, r.low.z - m), C3dPoint(r.high.x + m, r.high.y + m, r.high.z + m));
  }

  // A changed margin moves both corners outwards by the change.
  void MarginLeft() {
    // Merely passing through the field does nothing. Only an edited margin is reformatted and
    // compared with the stored one.
    if (!Items().GetItemModify(1053)) return;
    ReformatEditField(Items(), 1053, kKindLength);
    // Starting from the stored margin means that a read which leaves the variable untouched gives
    // a change of zero, and the corners stay put.
    double margin = m_f.dMargin;
    GetLengthField(Items(), 1053, margin);
    // Only the difference is applied, since the old margin is already in the corners. Going from 5
    // to 8 moves -7 to -10 and 57 to 60, and going back to 5 moves them inwards again.
    const double change = margin - m_f.dMargin;
    m_f.dMargin = margin;
    if (change == 0.0) return;
    // The corners must be read before they are shifted, or ShowCorners would overwrite values
    // typed since the last exchange.
    ReadCorners();
    for (int i = 0; i < 3; ++i) {
      m_f.dLow[i] -= change;
      m_f.dHigh[i] += change;
    }
    ShowCorners();
  }

  // After confirmation the billet becomes the extents of the whole geometry, with neither
  // clearance nor margin added. Without a document or any extents, both corners go to the origin.
  // The mode is not changed.
  void Reset() {
    if (AfxMessageBox(IDS_BILLET_RESET, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_f.strContour = Items().GetItemText(1035);
    m_f.dMargin = 0.0;
    SetLengthField(Items(), 1053, 0.0);
    C3dRect all;
    CNcToolDocument* doc = Doc();
    if (doc && doc->GetGeometryExtents(all)) {
      SetCorners(all.low, all.high);
    } else {
      SetCorners(C3dPoint(0, 0, 0), C3dPoint(0, 0, 0));
    }
  }

  CBilletMillDlgFields& m_f;
};

// ---- simulation options (315) --------------------------------------------------------

class CSimulationForm : public CJobForm {
 public:
  CSimulationForm(CDialogItems& items, CSimulationDlgFields& f, CNcDocument* pDoc)
      : CJobForm(items, f, pDoc, {1042}), m_f(f) {}

  // The list and the data file name are prepared before the base class call. A document with a
  // title replaces the stored data file name, while an untitled one leaves it as it was.
  BOOL OnInitDialog() override {
    FillSimulators();
    if (CNcToolDocument* doc = Doc()) {
      CString name = doc->GetDocumentTitle();
      if (!name.IsEmpty()) {
        CFolder::SetExtension(name, "SIMDATA");
        m_f.strDataFile = name;
      }
    }
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1024) {
      // The flag is the master and the box is set from it. The folder depends on the flag, so the
      // list has to be filled again afterwards.
      m_f.bUseLocalMachine = !m_f.bUseLocalMachine;
      Items().SetItemCheck(1024, m_f.bUseLocalMachine);
      FillSimulators();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1027) {
      m_f.bDebugInfo = !m_f.bDebugInfo;
      Items().SetItemCheck(1027, m_f.bDebugInfo);
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == 1035) {
      m_f.strSimulator = Items().GetItemText(1035);
      m_f.strFullPath = CFolder::MakePathName(m_f.strFolder.GetString(), m_f.strSimulator.GetString());
      return TRUE;
    }
    return CJobForm::OnCommand(id, code);
  }

  // Showing the values ends at the early return. The lines after it run only when saving, where an
  // empty data file name fails the exchange.
  void DoDataExchange(CDataExchange* pDX) override {
    ExchangeTolerance(pDX, 1042, m_f.dArcTolerance);
    DDV_Length(pDX, &m_f.dArcTolerance, 0.001, 1.0);
    DDX_Text(pDX, 1053, m_f.strDataFile);
    DDX_Check(pDX, 1024, m_f.bUseLocalMachine);
    DDX_Check(pDX, 1027, m_f.bDebugInfo);
    if (!pDX->m_bSaveAndValidate) return;
    if (m_f.strDataFile.IsEmpty()) {
      pDX->PrepareEditCtrl(1053);
      FailExchange(pDX, IDS_SIMULATOR_DATA);
    }
    // The folder is worked out again here, after the local machine box has been read, so that
    // folder and path agree with the flag being saved.
    m_f.strFolder = Folder();
    m_f.strFullPath = CFolder::MakePathName(m_f.strFolder.GetString(), m_f.strDataFile.GetString());
  }

 private:
  // A local machine is looked for beside the document. Without a document the result is empty,
  // which FillSimulators takes as nothing to search.
  CString Folder() const {
    if (!m_f.bUseLocalMachine) return CFolder::GetAppDataFolder("Postprocessors");
    CNcToolDocument* doc = Doc();
    return doc ? doc->GetDocumentFolder() : CString();
  }

  // The list of the folder's simulators; the first that begins with the
  // stored name is selected. When none does, nothing is and the name stays.
  void FillSimulators() {
    // The folder is stored as well as used, because the combo's handler in OnCommand builds the
    // full path from it.
    m_f.strFolder = Folder();
    const CString patterns = PatternSource() ? PatternSource()() : CString();
    CDialogItems& d = Items();
    d.ResetItemStrings(1035);
    const std::vector<CString> names =
        m_f.strFolder.IsEmpty() ? std::vector<CString>()
                                : ListSimulators(patterns.GetString(), m_f.nMachineType, m_f.strFolder.GetString());
    for (const CString& name : names) d.AddItemString(1035, name.GetString());
    // Any name begins with an empty prefix, so an empty stored name is kept out to avoid selecting
    // an entry nobody chose.
    if (!m_f.strSimulator.IsEmpty()) d.SelectItemStringPrefix(1035, m_f.strSimulator.GetString());
  }

  CSimulationDlgFields& m_f;
};

// ---- DXF import options (223) ---------------------------------------------------------

constexpr RadioValues kLayerOnly = {{1075, 1}, {1083, 0}};
// The stored methods count from 1, so they go through this table in OnInitDialog and OnCommand and
// not through DDX_Radio in DoDataExchange.
constexpr RadioValues kDxfMethods = {{1084, 1}, {1085, 2}, {1086, 3}};

class CDxfOptionForm : public CJobForm {
 public:
  CDxfOptionForm(CDialogItems& items, CDxfOptionDlgFields& f, CNcDocument* pDoc)
      : CJobForm(items, f, pDoc, {1053}), m_f(f) {}

  BOOL OnInitDialog() override {
    m_f.strLayer = LoadResString(IDS_DXF_LAYER);
    // The form edits a working copy. The stored tolerance is only read here, never written.
    m_f.dGapTolerance = m_f.dStoredGapTolerance;
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kDxfMethods, m_f.nMethod);
    ApplyLayer();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && ClickRadioValue(Items(), kLayerOnly, n, m_f.bLayerOnly)) {
      ApplyLayer();
      return TRUE;
    }
    if (code == BN_CLICKED && ClickRadioValue(Items(), kDxfMethods, n, m_f.nMethod)) return TRUE;
    return CJobForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strLayer);
    DDX_Check(pDX, 1024, m_f.bExplodeBlocks);
    // These two values are positions within a radio group, counted from 0: 1089 (mm) is 0 and 1090
    // (inches) is 1. The order of the buttons in the template therefore matters.
    DDX_Radio(pDX, 1089, m_f.nUnits);
    DDX_Radio(pDX, 1087, m_f.nImportAs);
    ExchangeTolerance(pDX, 1053, m_f.dGapTolerance);
    // The limits apply to the stored tolerance too, even when ExchangeTolerance has skipped an
    // untouched field.
    DDV_Length(pDX, &m_f.dGapTolerance, 0.00001, 1.0);
  }

 private:
  void ApplyLayer() {
    CheckRadioValue(Items(), kLayerOnly, m_f.bLayerOnly);
    EnableDlgItem(Items(), 1042, m_f.bLayerOnly);
  }

  CDxfOptionDlgFields& m_f;
};

// ---- display options (221) --------------------------------------------------------------

constexpr RadioValues kToolDrawing = {{1075, kDrawCentreLine}, {1083, kDrawToolEnvelope}, {1084, kDrawToolAnimated}};
// The view numbers do not follow the order of the buttons, so a table maps them.
constexpr RadioValues kViews = {{1089, 1}, {1090, 4}, {1076, 2}, {1077, 3}};
// This mask must cover each value in kToolDrawing, or choosing one drawing would leave another's
// bit set.
constexpr DWORD kToolDrawingBits = kDrawCentreLine | kDrawToolEnvelope | kDrawToolAnimated;

class CDisplayForm : public CNcForm {
 public:
  CDisplayForm(CDialogItems& items, CDisplayDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kToolDrawing, ToolDrawing());
    CheckRadioValue(Items(), kViews, m_f.nView);
    // Only the view of button 1089 stays available when not milling. The stored view is not
    // altered by this.
    for (int id : {1090, 1076, 1077}) EnableDlgItem(Items(), id, m_f.bMilling);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // The click needs a plain int to write to, so the bits are copied out of dwFlags and merged
    // back after a hit, leaving the other flags as they were.
    int bit = ToolDrawing();
    if (code == BN_CLICKED && ClickRadioValue(Items(), kToolDrawing, n, bit)) {
      // One tool-drawing bit at a time.
      m_f.dwFlags = (m_f.dwFlags & ~kToolDrawingBits) | static_cast<DWORD>(bit);
      return TRUE;
    }
    if (code == BN_CLICKED && ClickRadioValue(Items(), kViews, n, m_f.nView)) return TRUE;
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bWorkSurface);
    DDX_Check(pDX, 1027, m_f.bDepthPlane);
    DDX_Check(pDX, 1028, m_f.bNames);
    DDX_Check(pDX, 1029, m_f.bSpanNumbers);
    DDX_Check(pDX, 1030, m_f.bSpanDirections);
    DDX_Check(pDX, 1031, m_f.bEnhanceProfiles);
    DDX_Check(pDX, 1032, m_f.bIdentify);
    // At least one of the two planes must be ticked. The test follows the exchanges so that it
    // sees the boxes as they are now.
    if (pDX->m_bSaveAndValidate && !m_f.bWorkSurface && !m_f.bDepthPlane) {
      pDX->PrepareCtrl(1024);
      FailExchange(pDX, IDS_DISPLAY_NO_PLANE);
    }
  }

 private:
  int ToolDrawing() const { return static_cast<int>(m_f.dwFlags & kToolDrawingBits); }

  CDisplayDlgFields& m_f;
};

// ---- a geometry's new direction (220) -----------------------------------------------------

class CDirectionForm : public CNcForm {
 public:
  CDirectionForm(CDialogItems& items, CDirectionDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    // "Unspecified" is never chosen here; a geometry without a direction
    // keeps it.
    EnableDlgItem(Items(), 1084, FALSE);
    // Direction 2 is the third button, "Unspecified". Such a geometry has all three buttons
    // disabled, so its direction cannot be changed here.
    if (m_f.nDirection == 2) {
      EnableDlgItem(Items(), 1075, FALSE);
      EnableDlgItem(Items(), 1083, FALSE);
    }
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strName);
    // The direction is the button's position in its group: 1075 is 0, 1083 is 1 and 1084 is 2. The
    // test in OnInitDialog relies on this.
    DDX_Radio(pDX, 1075, m_f.nDirection);
    DDX_Text(pDX, 1053, m_f.strText);
  }

 private:
  CDirectionDlgFields& m_f;
};

}  // namespace

namespace jobforms {

// Ties each dialog id to its form class and to the fields structure that form is built on. Each id
// here also has a template in JobTemplates, whose control ids the form uses.
void RegisterDocumentForms() {
  RegisterNcFormClass<CBilletForm, CBilletDlgFields>(IDD_BILLET);
  RegisterNcFormClass<CBilletMillForm, CBilletMillDlgFields>(IDD_BILLET_MILL);
  RegisterNcFormClass<CSimulationForm, CSimulationDlgFields>(IDD_SIMULATION);
  RegisterNcFormClass<CDxfOptionForm, CDxfOptionDlgFields>(IDD_DXF_OPTIONS);
  RegisterNcFormClass<CDisplayForm, CDisplayDlgFields>(IDD_DISPLAY);
  RegisterNcFormClass<CDirectionForm, CDirectionDlgFields>(IDD_DIRECTION);
}

}  // namespace jobforms
