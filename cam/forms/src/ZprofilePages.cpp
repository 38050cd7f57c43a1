/*
 * Edits the options of a ZX profile operation on a sheet of up to five pages. All pages work on
 * one shared CZprofileSheetFields: numbers and boxes pass through each page's exchange, while
 * radio buttons and profile names are stored as soon as they are chosen and accepted. The slot
 * angle appears on pages 2, 3 and 4 and has a member for each, so a page copies its value to the
 * other two when the field or the page is left. The surface kind chosen on page 3 also decides
 * which boxes can be used there and on page 2. RegisterZprofileForms() has to run before the sheet
 * can be opened.
 */
#include "forms/ZprofilePages.h"

#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/UnitFormat.h"

namespace {

using millforms::Box;
using millforms::Control;
using millforms::Field;
using millforms::Frame;
using millforms::Option;
using millforms::PageTemplate;
using millforms::PickButton;
using millforms::Text;

// The numbers run on from 342 to 346, so a page inserted in between would renumber those after it.
enum : UINT { IDD_ZPROFILE_1 = 342, IDD_ZPROFILE_2, IDD_ZPROFILE_3, IDD_ZPROFILE_4, IDD_ZPROFILE_5 };

// Each pair links a radio button to the value stored for it. Button numbers repeat between pages:
// 1085 stores 1 through kSpacings on page 3 but 0 through kDirections on page 4, so a table fits
// its own page only.
constexpr RadioValues kSurfaceOptions = {{1075, 1}, {1083, 2}, {1084, 3}, {1087, 4}};
constexpr RadioValues kSpacings = {{1085, 1}, {1086, 2}};
constexpr RadioValues kOffsetSides = {{1075, 0}, {1083, 1}};
constexpr RadioValues kDirections = {{1084, 1}, {1085, 0}};

// The shared slot angle: the value of one page's field goes into the
// members of the other two pages.
void ShareAngle(CDialogItems& items, int id, double& other1, double& other2) {
  // Only the members of the other pages are written. The calling page's own member follows in its
  // exchange.
  double angle = 0;
  GetAngleField(items, id, angle);
  other1 = other2 = angle;
}

// The combo's text must name a profile, which then becomes the stored
// name; else message 33499 with the text.
bool TakeProfileName(CDialogItems& items, CNcDocument* pDoc, CString& name) {
  const CString text = items.GetItemText(1035);
  // Tested before the name is assigned, so a refused text leaves the last valid name in the
  // fields.
  if (!millforms::IsGeometry(pDoc, text, millforms::kProfiles)) {
    ShowErrorMessage(IDS_CONTOUR_NAME, text.GetString());
    return false;
  }
  name = text;
  return true;
}

// Control numbers are unique within a page only: 1042 is the feed plane on page 1, the slot angle
// on page 2 and the slot distance on page 3. The true at the end of an Option stands at the first
// button of each radio set and has to stay in step with the tables above.
std::vector<DlgTemplate> ZprofileTemplates() {
  return {
      PageTemplate(IDD_ZPROFILE_1, "Profil ZX",
                   {Frame("Nazwa profilu", 10, 6, 450, 62), Control(DlgItemKind::ComboList, 1035, "", 22, 30, 360, 26),
                    PickButton(1008, 400, 26), Text("Naddatek obróbka wykańczająca", 14, 84, 240),
                    Field(1057, 260, 82), Text("Płaszczyzna zmiany posuwu", 14, 118, 240), Field(1042, 260, 116),
                    Text("Powierzchnia robocza", 14, 152, 240), Field(1053, 260, 150),
                    Text("Głębokość początkowa", 14, 186, 240), Field(1056, 260, 184),
                    Frame("Punkt początkowy", 10, 220, 450, 62), Text("oś X", 22, 246, 40), Field(1054, 66, 244),
                    Text("oś Y", 222, 246, 40), Field(1055, 266, 244)}),
      PageTemplate(IDD_ZPROFILE_2, "Kanałek*",
                   {Text("Kąt pomiędzy 1-szym kanałkiem a osią X", 14, 14, 300), Field(1042, 330, 12),
                    Text("Tolerancja wektora", 14, 48, 300), Field(1053, 330, 46),
                    Box(1024, "Obrabiaj w odwrotnym kierunku", 14, 86, 440),
                    Box(1027, "Wycofaj na końcu", 14, 112, 440),
                    Box(1028, "Profil jest linią środkową narzędzia", 14, 138, 440),
                    Box(1029, "Reverse direction when sinking in Z axis", 14, 164, 440),
                    Text("Use the \"Slot\" options to machine a single slot. Combine with the\"Surface\" options to "
                         "machine to create a ruled surface, or a surface of revolution.",
                         14, 210, 440, 60)}),
      PageTemplate(IDD_ZPROFILE_3, "Powierzchnia",
                   {Frame("Opcje powierzchni", 10, 4, 450, 148),
                    Option(1075, "Maszyna pojedyncze gniazdo (domyślne)", 20, 22, 420, true),
                    Option(1083, "Utwórz powierzchnię rozwijalną", 20, 46, 420),
                    Option(1084, "Utwórz płat powierzchni wykorzystując 2-gi profil", 20, 70, 420),
                    Control(DlgItemKind::ComboList, 1035, "", 40, 94, 330, 26), PickButton(1008, 390, 90),
                    Option(1087, "Utwórz powierzchnię obrotową wokół osi X.", 20, 124, 420),
                    Frame("Powierzchnia rozwijalna", 10, 158, 450, 176),
                    Text("Kąt pomiędzy 1-szym kanałkiem a osią X", 20, 180, 300), Field(1055, 330, 178),
                    Option(1085, "Liniowa, odległość między gniazdami", 20, 212, 300, true), Field(1042, 330, 210),
                    Option(1086, "Promieniowa, kąt pomiędzy gniazdami", 20, 244, 300), Field(1053, 330, 242),
                    Text("Łączna liczba gniazd", 20, 276, 300), Field(1054, 330, 274, 92),
                    Control(DlgItemKind::Spin, 1093, "", 422, 274, 18, 24),
                    Box(1024, "Machine alternate slots in the reverse direction", 20, 304, 420)}),
      PageTemplate(IDD_ZPROFILE_4, "Revolved Surface",
                   {Option(1075, "Offset OUTSIDE profile", 14, 12, 220, true),
                    Option(1083, "Offset INSIDE profile", 240, 12, 220),
                    Option(1084, "Machine surface axially.", 14, 44, 220, true),
                    Option(1085, "Machine surface radially.", 240, 44, 220), Frame("Parametry", 10, 80, 450, 150),
                    Text("Oś główna (XY)", 20, 104, 290), Field(1056, 330, 102),
                    Text("Kąt początkowy \nna płaszczyźnie YZ", 20, 136, 290, 40), Field(1042, 330, 140),
                    Text("Kąt końcowy \nna płaszczyźnie YZ", 20, 180, 290, 40), Field(1053, 330, 184)}),
      PageTemplate(IDD_ZPROFILE_5, "Więcej opcji",
                   {Frame("Głębokość skrawania", 10, 6, 450, 66),
                    Text("Enter cut depth value to overide tool setting", 20, 30, 300), Field(1042, 330, 28),
                    Box(1027, "Zignoruj ustawienia głębokości skrawania", 14, 86, 440),
                    Box(1028, "Traverse at clearplane (un-check to traverse at feed change plane)", 14, 112, 440, 40),
                    Box(1024, "Utwórz przejście wykańczające", 14, 156, 440)}),
  };
}

}  // namespace

// ---- page 1 ----------------------------------------------------------------------

CZprofilePage1::CZprofilePage1(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc)
    : CNcForm(items, f, pDoc), m_f(f) {}

BOOL CZprofilePage1::OnInitDialog() {
  // The names go into the combo before the stored one is selected, since there would be nothing to
  // select in an empty list.
  millforms::FillGeometryNames(Items(), 1035, GetDocument(), millforms::kProfiles);
  millforms::SelectOrSetText(Items(), 1035, m_f.profile);
  return CNcForm::OnInitDialog();
}

BOOL CZprofilePage1::OnSetActive() {
  CNcForm::OnSetActive();
  // Clears the request of an earlier pick, so that it is not taken for a new one after the page is
  // shown again.
  m_f.page1Pick = 0;
  Items().SetItemImage(1008, IDB_PICK);
  return TRUE;
}

// More than a test: on success it also stores the combo's text as the profile.
bool CZprofilePage1::CheckProfile() { return TakeProfileName(Items(), GetDocument(), m_f.profile); }

BOOL CZprofilePage1::OnCommand(UINT id, UINT code) {
  if (id == 1035 && code == CBN_SELCHANGE) {
    // The result is not used here. A wrong name brings up the message, and the refusal itself
    // comes from OnApply() or the saving exchange.
    CheckProfile();
    SetModified();
    return TRUE;
  }
  if (id == 1008 && code == BN_CLICKED) {
    millforms::PickOnScreen(*this, m_f.page1Pick, CZprofileSheetFields::kPickProfile);
    return TRUE;
  }
  millforms::ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1056, 1057});
  return CNcForm::OnCommand(id, code);
}

BOOL CZprofilePage1::OnApply() { return CheckProfile(); }

void CZprofilePage1::DoDataExchange(CDataExchange* pDX) {
  DDX_Length(pDX, 1057, m_f.finishAllowance);
  DDX_Length(pDX, 1042, m_f.feedPlane);
  DDX_Length(pDX, 1053, m_f.workSurface);
  DDX_Length(pDX, 1056, m_f.startDepth);
  DDX_Length(pDX, 1054, m_f.startX);
  DDX_Length(pDX, 1055, m_f.startY);
  // The profile has no DDX line; CheckProfile() moves it from the combo to the fields, and only
  // when saving. PrepareCtrl() comes first so that a failure is tied to the combo.
  if (pDX->m_bSaveAndValidate) {
    pDX->PrepareCtrl(1035);
    if (!CheckProfile()) pDX->Fail();
  }
}

// ---- page 2 ----------------------------------------------------------------------

CZprofilePage2::CZprofilePage2(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc)
    : CNcForm(items, f, pDoc), m_f(f) {}

BOOL CZprofilePage2::OnSetActive() {
  CNcForm::OnSetActive();
  // Page 3 or 4 may have changed the angle since this page was last shown, so the field is written
  // again from the member.
  SetAngleField(Items(), 1042, m_f.slotAnglePage2);
  // The reverse-when-sinking box belongs to the single slot.
  EnableDlgItem(Items(), 1029, m_f.extended && m_f.surfaceKind == CNC_Zprofile::kSlot);
  return TRUE;
}

BOOL CZprofilePage2::OnCommand(UINT id, UINT code) {
  if (id == 1042 && code == EN_KILLFOCUS) {
    // Asked before the reformatting, which can rewrite the text, and setting the text of an edit
    // control clears its modified mark. An angle that was merely passed through is not copied to
    // the other pages here.
    const bool changed = Items().GetItemModify(1042);
    ReformatEditField(Items(), 1042, kKindAngle);
    if (changed) ShareAngle(Items(), 1042, m_f.slotAnglePage3, m_f.slotAnglePage4);
  }
  millforms::ReformatOnLeave(Items(), id, code, {1053});
  return CNcForm::OnCommand(id, code);
}

BOOL CZprofilePage2::OnKillActive() {
  // Also catches an angle for which no focus change was reported before the page was left.
  ShareAngle(Items(), 1042, m_f.slotAnglePage3, m_f.slotAnglePage4);
  return CNcForm::OnKillActive();
}

void CZprofilePage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Angle(pDX, 1042, m_f.slotAnglePage2);
  // Accepts -180 to 180 degrees, the same range as on pages 3 and 4, so a value shared between
  // them passes the check on each.
  DDV_Angle(pDX, &m_f.slotAnglePage2, -180.0, 180.0);
  DDX_Length(pDX, 1053, m_f.vectorTol);
  DDV_Length(pDX, &m_f.vectorTol, 0.0, 25.4);
  DDX_Check(pDX, 1024, m_f.reverse);
  DDX_Check(pDX, 1027, m_f.retractAtEnd);
  DDX_Check(pDX, 1028, m_f.centreLine);
  // Page 3 has a similar box with a member of its own, alternatePage3, so neither page overwrites
  // the other's choice.
  DDX_Check(pDX, 1029, m_f.alternatePage2);
}

// ---- page 3 ----------------------------------------------------------------------

CZprofilePage3::CZprofilePage3(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc)
    : CNcForm(items, f, pDoc), m_f(f) {}

BOOL CZprofilePage3::OnInitDialog() {
  millforms::FillGeometryNames(Items(), 1035, GetDocument(), millforms::kProfiles);
  millforms::SelectOrSetText(Items(), 1035, m_f.profile2);
  return CNcForm::OnInitDialog();
}

// Brings buttons and boxes in line with the fields. Called when the page is shown and after each
// radio click, because the surface kind decides whether box 1024 can be used.
void CZprofilePage3::MarkRadios() {
  CheckRadioValue(Items(), kSurfaceOptions, m_f.surfaceKind);
  CheckRadioValue(Items(), kSpacings, m_f.spacing);
  // The alternate-slots box belongs to the developable surface; the plain
  // operation has only this one.
  EnableDlgItem(Items(), 1024, !m_f.extended || m_f.surfaceKind == CNC_Zprofile::kRuled);
}

BOOL CZprofilePage3::OnSetActive() {
  CNcForm::OnSetActive();
  m_f.page3Pick = 0;
  Items().SetItemImage(1008, IDB_PICK);
  MarkRadios();
  return TRUE;
}

bool CZprofilePage3::CheckSecondProfile() {
  // Only a patch between two profiles needs the second one.
  if (Items().GetItemText(1035).IsEmpty() && m_f.surfaceKind != CNC_Zprofile::kPatch) return true;
  return TakeProfileName(Items(), GetDocument(), m_f.profile2);
}

BOOL CZprofilePage3::OnCommand(UINT id, UINT code) {
  const int n = static_cast<int>(id);
  // The second table is tried only if the button is not in the first. The click itself stores the
  // new value, so the radio sets need no line in DoDataExchange().
  if (code == BN_CLICKED &&
      (ClickRadioValue(Items(), kSurfaceOptions, n, m_f.surfaceKind) || ClickRadioValue(Items(), kSpacings, n, m_f.spacing))) {
    MarkRadios();
    return TRUE;
  }
  if (id == 1035 && code == CBN_SELCHANGE) {
    CheckSecondProfile();
    SetModified();
    return TRUE;
  }
  if (id == 1008 && code == BN_CLICKED) {
    millforms::PickOnScreen(*this, m_f.page3Pick, CZprofileSheetFields::kPickSecondProfile);
    return TRUE;
  }
  if (id == 1055 && code == EN_KILLFOCUS) {
    ReformatEditField(Items(), 1055, kKindAngle);
    ShareAngle(Items(), 1055, m_f.slotAnglePage2, m_f.slotAnglePage4);
  }
  millforms::ReformatOnLeave(Items(), id, code, {1042}, {1053});
  return CNcForm::OnCommand(id, code);
}

BOOL CZprofilePage3::OnNotify(UINT id, int code, int value) {
  if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
  // Steps the number of slots in field 1054; the member follows with the next saving exchange.
  IncrementEditInt(Items(), 1054, SpinStep(value));
  return TRUE;
}

BOOL CZprofilePage3::OnKillActive() {
  // Comes first, so that a missing or unknown second profile keeps the user on this page before
  // the angle is handed on.
  if (!CheckSecondProfile()) return FALSE;
  ShareAngle(Items(), 1055, m_f.slotAnglePage2, m_f.slotAnglePage4);
  return CNcForm::OnKillActive();
}

BOOL CZprofilePage3::OnApply() { return CheckSecondProfile(); }

void CZprofilePage3::DoDataExchange(CDataExchange* pDX) {
  DDX_Angle(pDX, 1055, m_f.slotAnglePage3);
  DDV_Angle(pDX, &m_f.slotAnglePage3, -180.0, 180.0);
  DDX_Length(pDX, 1042, m_f.slotDistance);
  DDX_Angle(pDX, 1053, m_f.slotAngleStep);
  // The step between radial slots may be negative, which the slot distance above is not checked
  // for.
  DDV_Angle(pDX, &m_f.slotAngleStep, -180.0, 180.0);
  DDX_Text(pDX, 1054, m_f.slotCount);
  DDX_Check(pDX, 1024, m_f.alternatePage3);
}

// ---- page 4 ----------------------------------------------------------------------

CZprofilePage4::CZprofilePage4(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc)
    : CNcForm(items, f, pDoc), m_f(f) {}

BOOL CZprofilePage4::OnSetActive() {
  CNcForm::OnSetActive();
  // Shows the angle last entered on page 2 or 3; the radio buttons are then set from the fields.
  SetAngleField(Items(), 1056, m_f.slotAnglePage4);
  CheckRadioValue(Items(), kOffsetSides, m_f.offsetInside);
  CheckRadioValue(Items(), kDirections, m_f.axial);
  return TRUE;
}

BOOL CZprofilePage4::OnCommand(UINT id, UINT code) {
  const int n = static_cast<int>(id);
  // Nothing on this page is enabled or disabled by these choices, so storing the value is enough
  // and no refresh follows as on page 3.
  if (code == BN_CLICKED &&
      (ClickRadioValue(Items(), kOffsetSides, n, m_f.offsetInside) || ClickRadioValue(Items(), kDirections, n, m_f.axial))) {
    return TRUE;
  }
  if (id == 1056 && code == EN_KILLFOCUS) {
    ReformatEditField(Items(), 1056, kKindAngle);
    ShareAngle(Items(), 1056, m_f.slotAnglePage2, m_f.slotAnglePage3);
  }
  millforms::ReformatOnLeave(Items(), id, code, {}, {1042, 1053});
  return CNcForm::OnCommand(id, code);
}

BOOL CZprofilePage4::OnKillActive() {
  // Hands the angle on before the base class handles the page change, so pages 2 and 3 find it in
  // their members.
  ShareAngle(Items(), 1056, m_f.slotAnglePage2, m_f.slotAnglePage3);
  return CNcForm::OnKillActive();
}

void CZprofilePage4::DoDataExchange(CDataExchange* pDX) {
  DDX_Angle(pDX, 1056, m_f.slotAnglePage4);
  DDV_Angle(pDX, &m_f.slotAnglePage4, -180.0, 180.0);
  DDX_Angle(pDX, 1042, m_f.startAngleYZ);
  // Start and end are each held to -180 to 180 degrees on their own; their order is not compared.
  DDV_Angle(pDX, &m_f.startAngleYZ, -180.0, 180.0);
  DDX_Angle(pDX, 1053, m_f.endAngleYZ);
  DDV_Angle(pDX, &m_f.endAngleYZ, -180.0, 180.0);
}

// ---- page 5 ----------------------------------------------------------------------

void CZprofilePage5::DoDataExchange(CDataExchange* pDX) {
  DDX_Length(pDX, 1042, m_f.cutDepth);
  // The depth has to lie between 0 and 127. Zero is accepted.
  DDV_Length(pDX, &m_f.cutDepth, 0.0, 127.0);
  DDX_Check(pDX, 1027, m_f.ignoreCutDepth);
  DDX_Check(pDX, 1028, m_f.traverseAtClear);
  DDX_Check(pDX, 1024, m_f.finishPass);
}

void RegisterZprofileForms() {
  // Runs once, on the first call. The order inside is messages, templates, page classes and then
  // the sheet, which refers to the pages by number.
  static const bool done = [] {
    RegisterZprofileMessages();
    for (const DlgTemplate& t : ZprofileTemplates()) RegisterDialogTemplate(t);
    using F = CZprofileSheetFields;
    RegisterNcFormClass<CZprofilePage1, F>(IDD_ZPROFILE_1);
    RegisterNcFormClass<CZprofilePage2, F>(IDD_ZPROFILE_2);
    RegisterNcFormClass<CZprofilePage3, F>(IDD_ZPROFILE_3);
    RegisterNcFormClass<CZprofilePage4, F>(IDD_ZPROFILE_4);
    RegisterNcFormClass<CZprofilePage5, F>(IDD_ZPROFILE_5);
    CNcSheetInfo sheet{IDS_ZPROFILE_NAME,
                       {IDD_ZPROFILE_1, IDD_ZPROFILE_2, IDD_ZPROFILE_3, IDD_ZPROFILE_4, IDD_ZPROFILE_5}};
    // The plain operation has no cut depth options.
    sheet.pageShown = [](const CNcDialogFields& fields, UINT page) {
      // The cast gives null for fields of another type, and page 5 is then hidden just as for the
      // plain operation. Pages 1 to 4 are shown in either case: 342 passes whatever the fields
      // are, 346 only with extended set.
      const auto* f = dynamic_cast<const F*>(&fields);
      return page != IDD_ZPROFILE_5 || (f && f->extended);
    };
    RegisterNcSheet(F::kDialogId, std::move(sheet));
    return true;
  }();
  (void)done;
}
