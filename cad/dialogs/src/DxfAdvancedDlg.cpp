/*
 * Shows the advanced DXF import options and moves them between a CDxfImportOptions and the
 * dialog's controls. The caller sets the options before running the dialog and reads them back
 * after OK; in between, the values live in the dialog's members. DoDataExchange carries the check
 * boxes and the template path both ways and refuses a template path that is not a file. The unit
 * buttons stand apart from that exchange: OnInitDialog sets them and their own command handlers
 * follow the clicks.
 */
#include "caddialogs/DxfAdvancedDlg.h"

#include <string>

#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/DataExchange.h"
#include "gui/FileDialog.h"
#include "norvat/Folder.h"

namespace {

// For frames and labels, which the Tab key should pass over.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr UINT kTemplateMissing = 34268;

DlgItemTemplate Item(DlgItemKind kind, int id, const char* text, RECT rect, DWORD style = kTab) {
  return DlgItemTemplate{kind, static_cast<UINT>(id), text, rect, style};
}

// One option row across the dialog. A row at 100 ends at 122, so the next one at 126 leaves a gap
// of four. A caption of more than one line needs a larger height.
DlgItemTemplate Check(int id, const char* text, int top, int height = 22) {
  return Item(DlgItemKind::Check, id, text, RECT{24, top, 596, top + height});
}

DlgTemplate AdvancedTemplate() {
  using D = CDxfAdvancedDlg;
  DlgTemplate t{D::IDD, "", "Zaawansowane opcje DXF", 620, 560, {}};
  // WS_GROUP on the first unit button opens the radio group that the second one joins. The
  // rectangles are absolute, so a new row means moving the rows below it and enlarging its frame.
  t.items = {
      Item(DlgItemKind::Group, 0, "Jednostki miary", RECT{12, 8, 608, 70}, kShown),
      Item(DlgItemKind::Static, 0, "Import jednostek miary pliku DXF", RECT{24, 34, 300, 56}, kShown),
      Item(DlgItemKind::Radio, D::IDC_UNITS_MM, "mm", RECT{320, 34, 400, 56}, kTab | WS_GROUP),
      Item(DlgItemKind::Radio, D::IDC_UNITS_INCH, "cale", RECT{410, 34, 500, 56}),
      Item(DlgItemKind::Group, 0, "Szablon", RECT{12, 78, 608, 212}, kShown),
      Check(D::IDC_APPLY_TEMPLATE, "Zastosuj szablon dla importowanego rysunku", 100),
      Check(D::IDC_CENTRE, "Wypośrodkuj rysunek na papierze", 126),
      Item(DlgItemKind::Static, 0, "Scieżka szablonu", RECT{24, 156, 160, 178}, kShown),
      Item(DlgItemKind::Edit, D::IDC_TEMPLATE, "", RECT{24, 178, 480, 202}),
      Item(DlgItemKind::Button, D::IDC_BROWSE, "Przeglądaj", RECT{490, 176, 596, 204}),
      Item(DlgItemKind::Group, 0, "Warstwy &i Kolory", RECT{12, 220, 608, 330}, kShown),
      Check(D::IDC_NOT_PRINTED, "Warstwy zdefiniowane w DXF nie są drukowane", 242),
      Check(D::IDC_SINGLE_LAYER, "Utwórz tylko jedną warstwę dla wszystkich DXF", 268),
      Check(D::IDC_RETAIN_COLOUR, "Zachowaj oryginalne informacje o kolorach, gdy jest to możliwe", 294),
      Item(DlgItemKind::Group, 0, "Więcej opcji", RECT{12, 338, 608, 506}, kShown),
      Check(D::IDC_USE_EXTENTS, "Użyj limitów/zakresów plików DXF do ustawienia rozmiaru papieru", 360),
      Check(D::IDC_EXPAND_POLYLINES, "Konwertuj polilinie na linie i łuki", 386),
      Check(D::IDC_FITTED, "Konwertuj splajn Polilinii na Dopasowaną krzywą", 412),
      Check(D::IDC_EXPAND_BLOCKS, "Rozwiń BLOKI (symbole rozbicia)", 438),
      Check(D::IDC_FULL_CIRCLES,
            "Łuki, które zaczynają się i kończą pod tym samym kątem, \nsą Okręgami. Jeśli NIE zaznaczono, są to "
            "łuki o zerowej długości, które należy zignorować.",
            462, 40),
      Item(DlgItemKind::DefButton, IDOK, "OK", RECT{516, 520, 608, 548}),
  };
  return t;
}

}  // namespace

void CDxfAdvancedDlg::RegisterTemplate() {
  // The static's initialiser runs once per process, so opening the dialog again doesn't register
  // the template twice.
  static const bool registered = [] {
    velder::RegisterDxfImportStrings();
    RegisterDialogTemplate(AdvancedTemplate());
    return true;
  }();
  (void)registered;
}

CDxfAdvancedDlg::CDxfAdvancedDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // The base class has only received the template's number so far; the template itself has to be
  // registered before the dialog is run.
  RegisterTemplate();
  MapCommand(IDC_UNITS_MM, [this] { OnUnitsMm(); });
  MapCommand(IDC_UNITS_INCH, [this] { OnUnitsInch(); });
  MapCommand(IDC_BROWSE, [this] { OnBrowseTemplate(); });
}

// Call it before the dialog opens, because the controls are filled from these members. A new
// option needs a line here, in GetOptions and in DoDataExchange.
void CDxfAdvancedDlg::SetOptions(const CDxfImportOptions& o) {
  m_bUseExtents = o.useExtents;
  m_bExpandPolylines = o.expandPolylines;
  m_bFittedCurves = o.fittedCurves;
  m_bExpandBlocks = o.expandBlocks;
  m_bApplyTemplate = o.applyTemplate;
  m_bCentreDrawing = o.centreDrawing;
  m_strTemplatePath = o.templatePath;
  m_bLayersPrintable = o.layersPrintable;
  m_bSingleLayer = o.singleLayer;
  m_bRetainColour = o.retainColour;
  m_bFullCircles = o.arcToCircle;
  m_nUnits = o.units;
}

// Mirrors SetOptions. Note that m_bFullCircles travels as arcToCircle.
void CDxfAdvancedDlg::GetOptions(CDxfImportOptions& o) const {
  o.useExtents = m_bUseExtents;
  o.expandPolylines = m_bExpandPolylines;
  o.fittedCurves = m_bFittedCurves;
  o.expandBlocks = m_bExpandBlocks;
  o.applyTemplate = m_bApplyTemplate;
  o.centreDrawing = m_bCentreDrawing;
  o.templatePath = m_strTemplatePath;
  o.layersPrintable = m_bLayersPrintable;
  o.singleLayer = m_bSingleLayer;
  o.retainColour = m_bRetainColour;
  o.arcToCircle = m_bFullCircles;
  o.units = m_nUnits;
}

BOOL CDxfAdvancedDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Units 0 is millimetres and 1 is inches; with another value neither button is checked.
  if (m_nUnits == 0) CheckDlgButton(IDC_UNITS_MM, 1);
  if (m_nUnits == 1) CheckDlgButton(IDC_UNITS_INCH, 1);
  return result;
}

void CDxfAdvancedDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_USE_EXTENTS, m_bUseExtents);
  DDX_Check(pDX, IDC_EXPAND_POLYLINES, m_bExpandPolylines);
  DDX_Check(pDX, IDC_FITTED, m_bFittedCurves);
  DDX_Check(pDX, IDC_EXPAND_BLOCKS, m_bExpandBlocks);
  DDX_Check(pDX, IDC_APPLY_TEMPLATE, m_bApplyTemplate);
  DDX_Check(pDX, IDC_CENTRE, m_bCentreDrawing);
  DDX_Text(pDX, IDC_TEMPLATE, m_strTemplatePath);
  // The box asks the opposite of the stored flag. Printable 1 shows it unchecked; ticking it gives
  // notPrinted 1, which is stored as printable 0. The local is turned back only when saving, as it
  // holds the user's answer only then.
  int notPrinted = m_bLayersPrintable ? 0 : 1;
  DDX_Check(pDX, IDC_NOT_PRINTED, notPrinted);
  if (pDX->m_bSaveAndValidate) m_bLayersPrintable = notPrinted ? 0 : 1;
  DDX_Check(pDX, IDC_SINGLE_LAYER, m_bSingleLayer);
  DDX_Check(pDX, IDC_RETAIN_COLOUR, m_bRetainColour);
  DDX_Check(pDX, IDC_FULL_CIRCLES, m_bFullCircles);
  // Checked last and only when saving with the template option on, so an unused path may be empty
  // or out of date. A folder is refused just like a missing path. The message comes before Fail,
  // which abandons the exchange; PrepareEditCtrl names the field to return to.
  if (pDX->m_bSaveAndValidate && m_bApplyTemplate &&
      CFolder::Exists(m_strTemplatePath) != CFolder::FolderError::IsFile) {
    velder::ErrorMessage(kTemplateMissing, m_strTemplatePath);
    pDX->PrepareEditCtrl(IDC_TEMPLATE);
    pDX->Fail();
  }
}

void CDxfAdvancedDlg::OnBrowseTemplate() {
  CAppProfile& profile = VelderSettings().Profile();
  std::string start = profile.GetProfileString("Folders", "Templates", VelderSettings().GetDrawingsFolder()).str();
  // An empty folder gets no slash, which would otherwise point at the root.
  if (!start.empty() && start.back() != '/') start += '/';
  const CString recent = profile.GetProfileString("Folders", "MRU Template", "");
  start += recent.IsEmpty() ? std::string("*.dra") : recent.str();
  CFileDialog dialog(TRUE, ".dra", start.c_str(),
                     CFileDialog::OFN_FILEMUSTEXIST | CFileDialog::OFN_PATHMUSTEXIST | CFileDialog::OFN_NOCHANGEDIR,
                     "Template files (*.dra)|*.dra||", this);
  // Only the edit field changes here; m_strTemplatePath follows with the next saving exchange.
  if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_TEMPLATE, dialog.GetPathName());
}
