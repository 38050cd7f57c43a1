/*
 * Asks what to do with profiles that lie across the centre line and leaves the answer in
 * m_nChoice. The template is built in code, the data exchange turns the radio buttons into an
 * index, and the first size message adds the profile's name to the title.
 */
#include "dialogs/ProfileInfoDlg.h"

#include "core/DataExchange.h"
#include "dialogs/DialogHost.h"

CProfileInfoDlg::CProfileInfoDlg(CWnd* pParent) : CDialog(IDD_PROFILE_INFO, pParent) { RegisterCamDialogs(); }

DlgTemplate CProfileInfoDlg::Template() {
  constexpr DWORD kShown = WS_VISIBLE;
  DlgTemplate t;
  t.id = IDD_PROFILE_INFO;
  t.caption = "Informacje o profilu";
  t.cx = 800;
  t.cy = 392;
  // The frames come first, so that the five choices are one run of radio
  // buttons, one group.
  t.items = {
      {DlgItemKind::Static, 0,
       "To zadanie zawiera jeden lub więcej profili, które są rozciągnięte wzdłuż linii środkowej części. CAM "
       "Tessaly musi zmodyfikować te profile, dzieląc je linią środkową.",
       RECT{12, 10, 788, 48}, kShown},
      {DlgItemKind::Static, 0, "Jest to konieczne do poprawnego działania operacji toczenia w Tessaly.",
       RECT{12, 52, 788, 72}, kShown},
      {DlgItemKind::Group, 0, "Nie edytuj ani nie przesuwaj geometrii ...", RECT{12, 80, 788, 140}, kShown},
      {DlgItemKind::Group, 0, "Edytuj geometrię...", RECT{12, 148, 788, 252}, kShown},
      {DlgItemKind::Group, 0, "Lub przenieś geometrię ...", RECT{12, 260, 788, 342}, kShown},
      {DlgItemKind::Radio, IDC_PROFILE_LEAVE,
       "Nie dziel ani nie modyfikuj profilu(ów). Sprawdzę rysunek \ni zmienię geometrię, jeśli zajdzie taka "
       "potrzeba.",
       RECT{24, 98, 780, 134}, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
      {DlgItemKind::Radio, IDC_PROFILE_UPPER, "Podziel profil(e) i zachowaj górną połowę", RECT{24, 166, 780, 188}},
      {DlgItemKind::Radio, IDC_PROFILE_LOWER, "Podziel profil(e) i zachowaj dolną połowę", RECT{24, 192, 780, 214}},
      {DlgItemKind::Radio, IDC_PROFILE_BOTH, "Podziel profil(e) i zachowaj obie, górną i dolną połowę ",
       RECT{24, 218, 780, 240}},
      {DlgItemKind::Radio, IDC_PROFILE_MOVE,
       "Przenieś istniejącą geometrię tak, aby była wyrównana \ndo linii środkowej. (np. geometria nie została "
       "narysowana we właściwej pozycji względem linii środkowej części \nlub położenie punktu odniesienia linii "
       "środkowej znajdowało się w niewłaściwym miejscu).",
       RECT{24, 276, 780, 336}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{712, 354, 788, 380}},
  };
  return t;
}

// The index counts from the first button of the group: 0 leaves the profile, 1 keeps the upper
// half, 2 the lower, 3 both, and 4 moves the geometry. Reordering the radio items in the template
// would change what a stored number means.
void CProfileInfoDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_PROFILE_LEAVE, m_nChoice); }

// Completes the title once, so m_strProfileName has to be set before the window opens; a later
// change would not show.
void CProfileInfoDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_bTitled) return;
  // Set before the title changes, so a size message arriving during SetWindowText finds nothing
  // left to do.
  m_bTitled = true;
  DlgTemplate t;
  GetDialogTemplate(t);
  SetWindowText(t.caption + " : " + m_strProfileName);
}
