// The preference pages and the tuning dialog as forms.
#include "camapp/PreferenceForms.h"

#include <algorithm>
#include <cstring>

#include "camapp/DisplaySettings.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "offset/OffsetTuning.h"

namespace {

// Returns the slot itself by reference, so that GetPreferencePrompts and SetPreferencePrompts read
// and write the same pointer. It stays null until a prompts object is installed.
CPreferencePrompts*& InstalledPrompts() {
  static CPreferencePrompts* prompts = nullptr;
  return prompts;
}

// The four folder fields, their browse buttons and titles.
struct FolderField {
  int id;
  int browseId;
  UINT titleId;
  CString CPreferencesFields::*member;
};
// CPrefPage3 walks this table to route edit and browse notifications and to check the folders on
// Apply. Row order is therefore the order in which the folders are checked, and the first one that
// fails stops the rest.
constexpr FolderField kFolderFields[] = {
    {1042, 1008, IDS_BROWSE_IMPORT, &CPreferencesFields::importFolder},
    {1053, 1016, IDS_BROWSE_PROGRAMS, &CPreferencesFields::programsFolder},
    {1054, 1017, IDS_BROWSE_POSTPROCESSORS, &CPreferencesFields::postProcessorsFolder},
    {1055, 1018, IDS_BROWSE_OUTPUT, &CPreferencesFields::outputFolder},
};
constexpr RadioValues kUpdateModes = {{1075, 0}, {1083, 1}, {1084, 2}};
// The values run opposite to the screen order: the upper radio, 1075, stands for 1 (stacked tabs)
// and 1083 for 0.
constexpr RadioValues kTabStyles = {{1075, 1}, {1083, 0}};
constexpr RadioValues kApproaches = {{1075, 0}, {1083, 1}, {1084, 2}, {1085, 3}};

// The colour buttons' tips, in the order of CPrefPage7::kButtons, then the
// two action buttons.
constexpr const char* kColourTips[CPreferencesFields::kColourCount] = {
    "Set the screen background color",
    "Set the color used to draw contours and Profiles",
    "Set the default color for new tools",
    "Set the color used to draw rapid moves",
    "Set the color used to draw feedrate moves",
    "Set the color used to draw markers",
    "Set the color used to draw direction arrows",
    "Set the color used to draw span numbers",
    "Set the color used to draw Contour names",
    "Set the color used to draw the XY/ZX axes",
    "Set the color used to draw the billet/raw material",
    "Set the color used to draw the screen rulers",
    "Set the color used to draw the screen ruler text",
    "Set the color used to identify Contours/Profiles pointed to by the mouse",
};
// The check boxes of the turning page.
struct CheckField {
  int id;
  int CPreferencesFields::*field;
};
// Shared by the exchange and by UpdateControls of CPrefPage15, so a box added here is both read
// and redrawn.
constexpr CheckField kTurningChecks[] = {
    {1024, &CPreferencesFields::saveToolFile},       {1027, &CPreferencesFields::reloadToolFile},
    {1028, &CPreferencesFields::saveMachineSetup},   {1029, &CPreferencesFields::reloadMachineSetup},
    {1030, &CPreferencesFields::extendedTurningCycles}, {1031, &CPreferencesFields::noCentreLineCheck},
};
constexpr int kDefaultsButton = 1010;
constexpr int kResetButton = 1011;
// Both indexes are used for m_f.colors and for kButtons, which have to stay in the same order.
constexpr int kRulerBackground = 11;  // index in the page's colours
constexpr int kRulerText = 12;

}  // namespace

// Falls back to a plain CPreferencePrompts when none is installed, so callers get a usable
// reference and need no null check.
CPreferencePrompts& GetPreferencePrompts() {
  static CPreferencePrompts none;
  return InstalledPrompts() ? *InstalledPrompts() : none;
}

// Hands back the former object so that a caller can put it back later. Nothing is deleted here, so
// the caller keeps ownership and must keep the object alive while it is installed. Passing null
// returns to the fallback.
CPreferencePrompts* SetPreferencePrompts(CPreferencePrompts* prompts) {
  CPreferencePrompts* previous = InstalledPrompts();
  InstalledPrompts() = prompts;
  return previous;
}

// The arrows work with the limits 1 and 7, while the pages that check typed values accept 0 to 10.
void StepDecimalPlaces(CDialogItems& items, int controlId, int step) { SpinIntegerField(items, controlId, step, 1, 7); }

// Joins the names of the set bits with plus signs: flags 3 gives bold, "+", italic. Zero has a
// text of its own, and bits outside 1, 2, 4 and 8 add nothing.
CString FontStyleText(int flags) {
  if (flags == 0) return LoadResString(IDS_STYLE_NORMAL);
  struct Style {
    int bit;
    UINT id;
  };
  // The row order decides the order in the text, which is why bold (2) stands before italic (1).
  constexpr Style kStyles[] = {{2, IDS_STYLE_BOLD}, {1, IDS_STYLE_ITALIC}, {4, IDS_STYLE_UNDERLINE}, {8, IDS_STYLE_STRIKEOUT}};
  CString text;
  for (const Style& s : kStyles) {
    if (!(flags & s.bit)) continue;
    if (!text.IsEmpty()) text += "+";
    text += LoadResString(s.id);
  }
  return text;
}

// ---- number display pages ---------------------------------------------------------

BOOL CPlacesPageForm::OnNotify(UINT id, int code, int value) {
  // Arrow control 1093 steps the count in 1042, and 1094 steps the one in 1054. The second pair
  // exists on the pages that show both millimetres and inches.
  if (code != UDN_DELTAPOS || (id != 1093 && id != 1094)) return FALSE;
  StepDecimalPlaces(Items(), id == 1093 ? 1042 : 1054, SpinStep(value));
  return TRUE;
}

void CPrefPage1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_f.angles.places);
  DDX_Text(pDX, 1053, m_f.angles.descriptor);
}

void CPrefPage9::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_f.spindle.places);
  // By the MFC convention a range check directly follows the transfer of its own control, so that
  // a failure is reported against that control and not a later one.
  DDV_MinMaxInt(pDX, m_f.spindle.places, 0, 10);
  DDX_Text(pDX, 1053, m_f.spindle.descriptor);
  DDV_MaxChars(pDX, m_f.spindle.descriptor, 10);
}

void CUnitPlacesPageForm::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_values.mmPlaces);
  // The range check is optional for each unit. With its flag off, a page takes the transferred
  // count without a limit of its own.
  if (m_bCheckMm) DDV_MinMaxInt(pDX, m_values.mmPlaces, 0, 10);
  DDX_Text(pDX, 1053, m_values.mmDescriptor);
  DDX_Text(pDX, 1055, m_values.inchDescriptor);
  DDX_Text(pDX, 1054, m_values.inchPlaces);
  if (m_bCheckInch) DDV_MinMaxInt(pDX, m_values.inchPlaces, 0, 10);
}

void CPrefPage4::DoDataExchange(CDataExchange* pDX) {
  CUnitPlacesPageForm::DoDataExchange(pDX);
  DDX_Check(pDX, 1024, m_f.useFractions);
}

// ---- general pages ----------------------------------------------------------------

void CPrefPage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_f.userName);
  DDX_Text(pDX, 1053, m_f.company);
  DDX_Check(pDX, 1024, m_f.showNotes);
  DDX_Check(pDX, 1027, m_f.cutPasteMacros);
  DDX_Check(pDX, 1028, m_f.unicode);
  DDX_Check(pDX, 1029, m_f.vistaDialogs);
  DDX_Check(pDX, 1030, m_f.visualSetup);
}

void CPrefPage10::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, 1024, m_f.turningLimits);
  DDX_Check(pDX, 1027, m_f.groovingLimits);
  DDX_Check(pDX, 1029, m_f.keepSimulatorData);
  DDX_Check(pDX, 1030, m_f.simulatorDebug);
  DDX_Check(pDX, 1031, m_f.millingToolImages);
  DDX_Check(pDX, 1032, m_f.turningToolImages);
  DDX_Check(pDX, 1028, m_f.deleteXmlToolData);
  DDX_Text(pDX, 1042, m_f.penWidth);
  DDV_MinMaxInt(pDX, m_f.penWidth, 0, 12);
}

// The page keeps its state in m_f and redraws the controls from it. A click first saves the two
// turning switches, then is tried against the paired boxes, then against the approach radios, and
// otherwise goes to the base class.
BOOL CPrefPage15::OnCommand(UINT id, UINT code) {
  if (code != BN_CLICKED) return CPreferencePageForm::OnCommand(id, code);
  // The two turning switches change by themselves; what they show now is
  // kept when the page is drawn again below.
  m_f.extendedTurningCycles = Items().GetItemCheck(1030);
  m_f.noCentreLineCheck = Items().GetItemCheck(1031);
  struct Pair {
    int id;
    int CPreferencesFields::*field;
    int CPreferencesFields::*partner;
  };
  // A row names a box, its field and the field it excludes. With saveMachineSetup at 1, a click on
  // 1024 sets saveToolFile to 1 and saveMachineSetup to 0. A second click clears saveToolFile and
  // leaves the partner at 0, so both may be off, but a click never leaves both on.
  constexpr Pair kPairs[] = {
      {1024, &CPreferencesFields::saveToolFile, &CPreferencesFields::saveMachineSetup},
      {1028, &CPreferencesFields::saveMachineSetup, &CPreferencesFields::saveToolFile},
      {1027, &CPreferencesFields::reloadToolFile, &CPreferencesFields::reloadMachineSetup},
      {1029, &CPreferencesFields::reloadMachineSetup, &CPreferencesFields::reloadToolFile},
  };
  for (const Pair& p : kPairs) {
    if (p.id != static_cast<int>(id)) continue;
    // The new state comes from flipping the field, not from reading the box. UpdateControls then
    // brings this box and its partner into line with the fields.
    m_f.*p.field = !(m_f.*p.field);
    if (m_f.*p.field) m_f.*p.partner = 0;
    UpdateControls();
    return TRUE;
  }
  const auto radio = std::find_if(kApproaches.begin(), kApproaches.end(),
                                  [id](const RadioValue& r) { return r.id == static_cast<int>(id); });
  if (radio != kApproaches.end()) {
    // Clicking the approach that is already selected is consumed without a redraw.
    if (m_f.approach != radio->value) {
      m_f.approach = radio->value;
      UpdateControls();
    }
    return TRUE;
  }
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage15::DoDataExchange(CDataExchange* pDX) {
  for (const CheckField& box : kTurningChecks) DDX_Check(pDX, box.id, m_f.*box.field);
}

BOOL CPrefPage15::OnSetActive() {
  // The controls are refilled from the fields whenever the page comes to the front, before the
  // base class handles the activation.
  UpdateControls();
  return CPreferencePageForm::OnSetActive();
}

// Copies fields to controls only. Anything the user changed that has not yet reached m_f would be
// overwritten, so OnCommand picks up boxes 1030 and 1031 before calling this.
void CPrefPage15::UpdateControls() {
  CDialogItems& d = Items();
  for (const CheckField& box : kTurningChecks) d.SetItemCheck(box.id, m_f.*box.field ? 1 : 0);
  CheckRadioValue(d, kApproaches, m_f.approach);
}

// ---- pages with settings of their own ----------------------------------------------

BOOL CPrefPage11::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == 1008) {
    OnEditParameters();
    return TRUE;
  }
  return CPreferencePageForm::OnCommand(id, code);
}

// Edits a local copy of the six parameters. The application is changed only after the dialog ends
// with OK and the question is answered with Yes; the other exits leave it as it was.
void CPrefPage11::OnEditParameters() {
  COmbrixApp* app = m_f.pApp;
  if (!app) return;
  // The length fields show eight decimals while the dialog is up.
  const int decimals = GetLengthDecimals();
  // The setting is shared by the length fields in general, so the old value is saved first. With
  // fewer than six decimals the lower limit of 0.000001 would show as zero.
  SetLengthDecimals(8);
  CTuningFields t;
  t.gapTolerance = app->m_gapTolerance;
  t.minSpanLength = app->m_minSpanLength;
  t.pointCoincident = app->m_pointCoincident;
  t.zero = app->m_zero;
  t.autoCorrect = app->m_autoCorrect;
  t.offsetTolerance = app->m_offsetTolerance;
  const int result = RunNcDialog(nullptr, t);
  // Restored straight after the dialog and ahead of the early returns, so that cancelling or
  // answering No cannot leave eight decimals behind.
  SetLengthDecimals(decimals);
  if (result != NC_DIALOG_OK) return;
  // MB_DEFBUTTON2 makes No the default button, so pressing Enter without reading discards the
  // changes.
  if (AskQuestion(IDS_TUNING_QUESTION, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  app->m_gapTolerance = t.gapTolerance;
  app->m_minSpanLength = t.minSpanLength;
  app->m_pointCoincident = t.pointCoincident;
  app->m_zero = t.zero;
  app->m_autoCorrect = t.autoCorrect;
  app->m_offsetTolerance = t.offsetTolerance;
  // Comes last, when all six members hold their new values, so no half-updated set is applied.
  app->ApplyTuningParameters();
}

BOOL CPrefPage12::OnInitDialog() {
  // This setting lives in the application and not in m_f. It is fetched before the base class
  // initialises the page, so the member is current when the box is filled from it.
  if (m_f.pApp) m_retractToClearPlane = m_f.pApp->GetRetractToClearplane();
  return CPreferencePageForm::OnInitDialog();
}

void CPrefPage12::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, 1024, m_retractToClearPlane); }

void CPrefPage12::OnPageOK() {
  // Reads the box directly, so the stored value does not depend on an exchange having run
  // beforehand.
  m_retractToClearPlane = Items().GetItemCheck(1024);
  if (m_f.pApp) m_f.pApp->SetRetractToClearplane(m_retractToClearPlane);
}

BOOL CPrefPage13::OnInitDialog() {
  // Reduced to 0 or 1 because kTabStyles has a radio for just those two values. Without it, a
  // stored value such as 2 would match neither.
  if (m_f.pApp) m_stackedTabs = m_f.pApp->GetStackedTabs() != 0 ? 1 : 0;
  CheckRadioValue(Items(), kTabStyles, m_stackedTabs);
  Items().SetItemImage(IDB_STACKED_TABS, IDB_STACKED_TABS);
  Items().SetItemImage(IDB_SCROLLING_TABS, IDB_SCROLLING_TABS);
  return TRUE;
}

BOOL CPrefPage13::OnCommand(UINT id, UINT code) {
  // ClickRadioValue updates m_stackedTabs when the id belongs to one of the two radios. The choice
  // reaches the application only in OnPageOK.
  if (code == BN_CLICKED && ClickRadioValue(Items(), kTabStyles, static_cast<int>(id), m_stackedTabs)) return TRUE;
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage13::OnPageOK() {
  if (m_f.pApp) m_f.pApp->SetStackedTabs(m_stackedTabs);
}

BOOL CPrefPage14::OnInitDialog() {
  if (m_f.pApp) m_negativeZ = m_f.pApp->GetNegativeZplane() != 0 ? 1 : 0;
  return CPreferencePageForm::OnInitDialog();
}

BOOL CPrefPage14::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == 1024) {
    // The member is flipped here, and OnSetActive sets the box from it when the page is shown
    // again, so the member is the value that counts.
    m_negativeZ = !m_negativeZ;
    SetModified();
    return TRUE;
  }
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage14::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, 1024, m_negativeZ); }

BOOL CPrefPage14::OnSetActive() {
  Items().SetItemCheck(1024, m_negativeZ ? 1 : 0);
  return CPreferencePageForm::OnSetActive();
}

BOOL CPrefPage14::OnApply() {
  // Written on Apply, unlike the retract and tab settings, which are stored from OnPageOK.
  if (m_f.pApp) m_f.pApp->SetNegativeZplane(m_negativeZ);
  return TRUE;
}

// ---- folders ---------------------------------------------------------------------------

BOOL CPrefPage3::OnInitDialog() {
  CPreferencePageForm::OnInitDialog();
  CheckRadioValue(Items(), kUpdateModes, m_f.updateMode);
  return TRUE;
}

BOOL CPrefPage3::OnCommand(UINT id, UINT code) {
  const int n = static_cast<int>(id);
  if (code == BN_CLICKED && ClickRadioValue(Items(), kUpdateModes, n, m_f.updateMode)) return TRUE;
  for (const FolderField& field : kFolderFields) {
    if (code == EN_CHANGE && n == field.id) {
      SetModified();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && n == field.id) {
      // The result is ignored here: a refused folder does not keep the user in the field. OnApply
      // repeats the check and is what holds the page back. The member passed along is the last
      // transferred value, used as the text to fall back to.
      ValidateFolderField(field.id, m_f.*field.member);
      return TRUE;
    }
    if (code == BN_CLICKED && n == field.browseId) {
      BrowseForFolderField(field.id);
      return TRUE;
    }
  }
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_f.importFolder);
  DDX_Text(pDX, 1053, m_f.programsFolder);
  DDX_Text(pDX, 1055, m_f.outputFolder);
  DDX_Text(pDX, 1054, m_f.postProcessorsFolder);
}

BOOL CPrefPage3::OnApply() {
  for (const FolderField& field : kFolderFields) {
    // Returning at the first refusal skips SetModified(false), so the page still counts as
    // changed.
    if (!ValidateFolderField(field.id, m_f.*field.member)) return FALSE;
  }
  SetModified(false);
  return TRUE;
}

// Decides whether the folder typed in a field can be accepted, offering to create it if it is
// missing. Refusing the offer, or a creation failure of some other kind, puts the previous text
// back. When the name belongs to a file or the path is invalid, a message is shown and the typed
// text stays so that it can be corrected.
BOOL CPrefPage3::ValidateFolderField(int controlId, const CString& previous) {
  // A copy: putting previous back may change the member it refers to.
  const CString before = previous;
  const CString text = Items().GetItemText(controlId);
  // Empty is a valid choice: the page tells the user that a blank field means the folder of the NC
  // program.
  if (text.IsEmpty()) return TRUE;
  if (CFolder::Exists(text.GetString()) != CFolder::NotFound) return TRUE;
  if (AskQuestionArg(IDS_FOLDER_CREATE, text.GetString(), MB_YESNO) != IDYES) {
    Items().SetItemText(controlId, before.GetString());
    return FALSE;
  }
  switch (CFolder::Create(text.GetString())) {
    case CFolder::Created:
      return TRUE;
    case CFolder::IsFile:
      ShowErrorMessage(IDS_FOLDER_FILE_EXISTS, text.GetString());
      return FALSE;
    case CFolder::InvalidPath:
      ShowErrorMessage(IDS_FOLDER_INVALID_PATH, text.GetString());
      return FALSE;
    default:
      Items().SetItemText(controlId, before.GetString());
      return FALSE;
  }
}

void CPrefPage3::BrowseForFolderField(int controlId) {
  const auto field = std::find_if(std::begin(kFolderFields), std::end(kFolderFields),
                                  [controlId](const FolderField& f) { return f.id == controlId; });
  if (field == std::end(kFolderFields)) return;
  CString folder = Items().GetItemText(controlId);
  // A cancelled prompt or an empty result leaves the field alone. An accepted folder goes into the
  // control only, and reaches m_f through the exchange.
  if (Prompts().BrowseForFolder(LoadResString(field->titleId), folder) && !folder.IsEmpty()) {
    Items().SetItemText(controlId, folder.GetString());
  }
}

// ---- colours ------------------------------------------------------------------------------

BOOL CPrefPage7::OnCommand(UINT id, UINT code) {
  if (code != BN_CLICKED) return CPreferencePageForm::OnCommand(id, code);
  const int n = static_cast<int>(id);
  // The button's position in kButtons is also the index of its colour in m_f.colors and of its tip
  // in kColourTips, so these three must keep one order.
  const int* button = std::find(std::begin(kButtons), std::end(kButtons), n);
  if (button != std::end(kButtons)) {
    const int i = static_cast<int>(button - std::begin(kButtons));
    COLORREF colour = m_f.colors[i];
    if (ChooseColour(colour)) {
      m_f.colors[i] = colour;
      Prompts().ShadeButton(n, 7, 15, 50, 200, colour);
      // The rulers show the new colours at once.
      if (i == kRulerBackground || i == kRulerText) {
        // Both ruler colours are sent even if just one changed, since the message carries the
        // pair.
        GetOmbrixShell().SendToDescendants(WM_RULER_COLOURS, m_f.colors[kRulerBackground], m_f.colors[kRulerText]);
      }
    }
    return TRUE;
  }
  if (n == kDefaultsButton) {
    if (AskQuestion(IDS_COLOURS_DEFAULTS, MB_YESNO) == IDYES) {
      // GetDefaultScreenColor counts from 1 while the array counts from 0: index 0 asks for colour
      // 1 and index 13 for colour 14.
      for (int i = 0; i < CPreferencesFields::kColourCount; ++i) m_f.colors[i] = GetDefaultScreenColor(i + 1);
      UpdateColourButtons();
      SetModified(false);
    }
    return TRUE;
  }
  if (n == kResetButton) {
    if (AskQuestion(IDS_COLOURS_RESET, MB_YESNO) == IDYES) {
      // Goes back to the snapshot taken in OnSetActive, that is, to the colours as they were when
      // the page was last brought to the front. Leaving the page and returning to it moves that
      // point.
      std::copy(std::begin(m_savedColors), std::end(m_savedColors), m_f.colors);
      UpdateColourButtons();
    }
    return TRUE;
  }
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage7::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, 1024, m_f.drawRapidMoves);
  // Ruler text in the ruler's own colour could not be read.
  if (pDX->m_bSaveAndValidate && m_f.colors[kRulerBackground] == m_f.colors[kRulerText]) {
    pDX->PrepareCtrl(kButtons[kRulerBackground]);
    pDX->Fail();
  }
}

BOOL CPrefPage7::OnSetActive() {
  // Must run before the user can change anything, because the reset button restores exactly this
  // copy.
  std::copy(m_f.colors, m_f.colors + CPreferencesFields::kColourCount, m_savedColors);
  UpdateColourButtons();
  for (int i = 0; i < CPreferencesFields::kColourCount; ++i) Prompts().SetButtonTip(kButtons[i], kColourTips[i]);
  Prompts().SetButtonTip(kDefaultsButton, "Reset all colors to their default values");
  Prompts().SetButtonTip(kResetButton, "Reset all colors to their original values");
  return CPreferencePageForm::OnSetActive();
}

BOOL CPrefPage7::OnApply() {
  if (DisplaySettings* s = m_f.pDisplay) {
    // The page has 14 colours but the settings keep the two ruler colours apart. Indexes 0 to 10
    // go to the same slots, 11 and 12 go to the ruler members, and 13 moves down to slot 11.
    // Adding a colour means adjusting this mapping as well as the button order.
    std::copy(m_f.colors, m_f.colors + 11, s->colors);
    s->rulerBackground = m_f.colors[kRulerBackground];
    s->rulerText = m_f.colors[kRulerText];
    s->colors[11] = m_f.colors[13];
  }
  SetModified(false);
  // Follows the store, so that documents refreshed by the call can pick up the new colours.
  if (m_f.pApp) m_f.pApp->UpdateAllDocuments(0, nullptr);
  return TRUE;
}

void CPrefPage7::UpdateColourButtons() {
  for (int i = 0; i < CPreferencesFields::kColourCount; ++i) Prompts().ShadeButton(kButtons[i], 7, 15, 50, 200, m_f.colors[i]);
  // The defaults and reset buttons stand for no colour of their own, so they are shaded with the
  // system's button face.
  const COLORREF face = GetOmbrixShell().GetSysColor(COmbrixShell::kButtonFace);
  Prompts().ShadeButton(kDefaultsButton, 2, 0, 50, 100, face);
  Prompts().ShadeButton(kResetButton, 2, 0, 50, 100, face);
}

bool CPrefPage7::ChooseColour(COLORREF& colour) {
  COLORREF scratch[DisplaySettings::kCustomColorCount] = {};
  // With display settings present the prompt works directly on their custom palette, so additions
  // to it are kept. Otherwise it gets a zeroed local array that is dropped on return.
  COLORREF* custom = m_f.pDisplay ? m_f.pDisplay->customColors : scratch;
  // A copy goes to the prompt, so cancelling cannot disturb the caller's colour. The page is
  // marked as modified only after a choice.
  COLORREF chosen = colour;
  if (!Prompts().ChooseColour(chosen, custom)) return false;
  colour = chosen;
  SetModified();
  return true;
}

// ---- fonts ----------------------------------------------------------------------------------

BOOL CPrefPage8::OnInitDialog() {
  // The style texts are derived from the flags and have to exist before the base class fills the
  // controls.
  m_f.screenStyleText = FontStyleText(m_f.screenFontFlags);
  m_f.printerStyleText = FontStyleText(m_f.printerFontFlags);
  return CPreferencePageForm::OnInitDialog();
}

BOOL CPrefPage8::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == 1008) {
    OnModifyScreenFont();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1016) {
    OnModifyPrinterFont();
    return TRUE;
  }
  return CPreferencePageForm::OnCommand(id, code);
}

void CPrefPage8::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1042, m_f.screenFontName);
  DDX_Text(pDX, 1055, m_f.printerFontName);
  DDX_Text(pDX, 1053, m_f.screenFontSize);
  DDX_Text(pDX, 1056, m_f.printerFontSize);
  DDX_Text(pDX, 1054, m_f.screenStyleText);
  DDX_Text(pDX, 1057, m_f.printerStyleText);
}

BOOL CPrefPage8::OnSetActive() {
  Items().SetItemText(1054, m_f.screenStyleText.GetString());
  Items().SetItemText(1057, m_f.printerStyleText.GetString());
  return CPreferencePageForm::OnSetActive();
}

void CPrefPage8::OnModifyScreenFont() {
  ModifyFont(m_f.screenFontName, m_f.screenFontSize, m_f.screenFontFlags, m_f.screenStyleText, 1042, 1053, 1054);
}

void CPrefPage8::OnModifyPrinterFont() {
  ModifyFont(m_f.printerFontName, m_f.printerFontSize, m_f.printerFontFlags, m_f.printerStyleText, 1055, 1056, 1057);
}

// Runs the font prompt starting from the current font and returns without changes if it is
// cancelled. An accepted font is written to the fields and to the controls alike; with only the
// fields updated, the next exchange would read the old texts back over them.
void CPrefPage8::ModifyFont(CString& name, int& size, int& flags, CString& styleText, int nameId, int sizeId,
                            int styleId) {
  LOGFONT font;
  BuildDisplayFont(font, name, size, flags);
  int tenths = 0;
  if (!Prompts().ChooseFont(font, tenths)) return;
  name = font.lfFaceName;
  // The prompt reports tenths of a point, and the division drops the fraction: 120 gives 12 and
  // 105 gives 10.
  size = tenths / 10;
  // Rebuilds the bits that FontStyleText reads: a font of weight 700 that is also italic gives 3.
  // Only the exact weight FW_BOLD counts as bold, so other heavy weights do not set the bit.
  flags = (font.lfWeight == FW_BOLD ? 2 : 0) | (font.lfItalic ? 1 : 0) | (font.lfUnderline ? 4 : 0) |
          (font.lfStrikeOut ? 8 : 0);
  styleText = FontStyleText(flags);
  Items().SetItemText(nameId, name.GetString());
  Items().SetItemText(sizeId, CString::Formatted("%d", size).GetString());
  Items().SetItemText(styleId, styleText.GetString());
}

// ---- the tuning dialog -------------------------------------------------------------------

BOOL CTuningDlg::OnCommand(UINT id, UINT code) {
  // These four hold lengths and are rewritten in the length format on leaving them. Field 1055 is
  // left out because its value is a plain number with no unit.
  if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054 || id == 1056)) {
    ReformatEditField(Items(), static_cast<int>(id), kKindLength);
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1008) {
    OnReset();
    return TRUE;
  }
  return CNcForm::OnCommand(id, code);
}

// Lengths must lie between 0.000001 and 0.1, while the zero threshold has the lower ceiling of
// 0.01. Zero itself is refused for all five numbers. Each check follows the transfer of its own
// field.
void CTuningDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Length(pDX, 1053, m_f.gapTolerance);
  DDV_Length(pDX, &m_f.gapTolerance, 1e-6, 0.1);
  DDX_Length(pDX, 1042, m_f.minSpanLength);
  DDV_Length(pDX, &m_f.minSpanLength, 1e-6, 0.1);
  DDX_Length(pDX, 1054, m_f.pointCoincident);
  DDV_Length(pDX, &m_f.pointCoincident, 1e-6, 0.1);
  DDX_Text(pDX, 1055, m_f.zero);
  DDV_MinMaxDouble(pDX, m_f.zero, 1e-6, 0.01);
  DDX_Check(pDX, 1024, m_f.autoCorrect);
  DDX_Length(pDX, 1056, m_f.offsetTolerance);
  DDV_Length(pDX, &m_f.offsetTolerance, 1e-6, 0.1);
}

void CTuningDlg::OnReset() {
  // The defaults come from a freshly constructed COffsetTuning, so there is no second list of
  // numbers to maintain here. The five numbers are put into the controls only and reach m_f with
  // the next exchange.
  const COffsetTuning defaults;
  SetLengthField(Items(), 1042, defaults.minSpanLength);
  SetLengthField(Items(), 1053, defaults.gapTolerance);
  SetLengthField(Items(), 1054, defaults.pointCoincident);
  // Eight decimals keep a value as small as the lower limit of 0.000001 visible.
  Items().SetItemText(1055, CString::Formatted("%.8f", defaults.zero).GetString());
  SetLengthField(Items(), 1056, defaults.offsetTolerance);
  m_f.autoCorrect = 1;
  Items().SetItemCheck(1024, 1);
}
