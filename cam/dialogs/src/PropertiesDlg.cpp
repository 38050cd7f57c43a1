/*
 * Shows the properties of a file, of which the notes can be edited. The caller fills the members
 * beforehand; DoDataExchange moves the texts and the modified mark, while OnInitDialog sets the
 * radio buttons from the units and machine type. m_bNotesChanged tells the caller whether the
 * notes were touched.
 */
#include "dialogs/PropertiesDlg.h"

#include "core/DataExchange.h"
#include "dialogs/DialogHost.h"

CPropertiesDlg::CPropertiesDlg(CWnd* pParent) : CDialog(IDD_PROPERTIES, pParent) {
  RegisterCamDialogs();
  // The flag marks an edit, not a difference: typing a letter and deleting it again still leaves
  // it TRUE. It is also raised if the dialog is then cancelled, so the result of DoModal matters
  // too.
  MapNotify(IDC_PROP_NOTES, EN_CHANGE, [this] { m_bNotesChanged = TRUE; });
}

// Items with kOff are visible but disabled, because units and machine type are changed through the
// menu named at the bottom. WS_GROUP on the first button of each pair keeps the two choices
// independent.
DlgTemplate CPropertiesDlg::Template() {
  constexpr DWORD kShown = WS_VISIBLE;
  constexpr DWORD kOff = WS_VISIBLE | WS_DISABLED;
  DlgTemplate t;
  t.id = IDD_PROPERTIES;
  t.caption = "Właściwości";
  t.cx = 440;
  t.cy = 390;
  t.items = {
      {DlgItemKind::Static, 0, "Nazwa pliku", RECT{12, 14, 184, 32}, kShown},
      {DlgItemKind::Static, IDC_PROP_FILENAME, "", RECT{188, 14, 428, 32}, kShown},
      {DlgItemKind::Static, 0, "Katalog", RECT{12, 38, 184, 56}, kShown},
      {DlgItemKind::Static, IDC_PROP_FOLDER, "", RECT{188, 38, 428, 56}, kShown},
      {DlgItemKind::Static, 0, "Data pierwszego utworzenia", RECT{12, 62, 184, 80}, kShown},
      {DlgItemKind::Static, IDC_PROP_CREATED, "", RECT{188, 62, 428, 80}, kShown},
      {DlgItemKind::Static, 0, "Data modyfikacji", RECT{12, 86, 184, 104}, kShown},
      {DlgItemKind::Static, IDC_PROP_MODIFIED_DATE, "", RECT{188, 86, 428, 104}, kShown},
      {DlgItemKind::Check, IDC_PROP_MODIFIED, "Ten plik został zmodyfikowany", RECT{12, 110, 428, 130}, kOff},
      {DlgItemKind::Static, 0, "Notatki", RECT{12, 138, 428, 156}, kShown},
      {DlgItemKind::MultiEdit, IDC_PROP_NOTES, "", RECT{12, 158, 428, 248}},
      {DlgItemKind::Group, 0, "Obróbka w tym pliku jest :-", RECT{12, 256, 216, 314}, kShown},
      {DlgItemKind::Radio, IDC_PROP_INCH, "Cale", RECT{24, 278, 110, 298}, kOff | WS_GROUP},
      {DlgItemKind::Radio, IDC_PROP_MM, "mm", RECT{120, 278, 206, 298}, kOff},
      {DlgItemKind::Group, 0, "Typ maszyny", RECT{224, 256, 428, 314}, kShown},
      {DlgItemKind::Radio, IDC_PROP_MILL, "Frezarka", RECT{236, 278, 326, 298}, kOff | WS_GROUP},
      {DlgItemKind::Radio, IDC_PROP_LATHE, "Tokarka", RECT{332, 278, 420, 298}, kOff},
      {DlgItemKind::Static, 0, "Aby zmienić te ustawienia, przejdź do", RECT{12, 322, 250, 340}, kShown},
      {DlgItemKind::Static, 0, "Menu | Ustawienia | Typ maszyny", RECT{12, 340, 250, 358}, kShown},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{268, 354, 344, 380}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{352, 354, 428, 380}},
  };
  return t;
}

BOOL CPropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Units of 1 mean inches, and every other value shows as millimetres.
  CheckDlgButton(IDC_PROP_INCH, m_nUnits == 1 ? 1 : 0);
  CheckDlgButton(IDC_PROP_MM, m_nUnits == 1 ? 0 : 1);
  // Here there is no fallback: 1 is a mill, 2 a lathe, and another value leaves both buttons
  // clear.
  CheckDlgButton(IDC_PROP_MILL, m_nMachineType == 1 ? 1 : 0);
  CheckDlgButton(IDC_PROP_LATHE, m_nMachineType == 2 ? 1 : 0);
  // Filling the notes was no edit.
  m_bNotesChanged = FALSE;
  return TRUE;
}

// Units and machine type are absent because their buttons cannot be changed, so those members keep
// what the caller put in.
void CPropertiesDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PROP_FILENAME, m_strFileName);
  DDX_Text(pDX, IDC_PROP_FOLDER, m_strFolder);
  DDX_Text(pDX, IDC_PROP_NOTES, m_strNotes);
  DDX_Text(pDX, IDC_PROP_CREATED, m_strCreated);
  DDX_Text(pDX, IDC_PROP_MODIFIED_DATE, m_strModified);
  DDX_Check(pDX, IDC_PROP_MODIFIED, m_bModified);
}
