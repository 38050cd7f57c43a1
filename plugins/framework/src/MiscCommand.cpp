/*
 * Lets the user set one of five machine actions in a dialog and sends the choice to the host as a
 * structMiscCommand. The MiscKind given at construction picks the table row, layout, exchanged
 * fields, parameter list and record, so one dialog class and one worker class serve all five.
 * SetDefaults fills the worker's members, asking the host first for Rate and Turn; RunDialog
 * copies them into CMiscDlg and takes them back on OK; RouteCommands packs them into a record.
 * Queries and final commands both go out through Route.
 */
#include "plugin/MiscCommand.h"

#include <utility>

#include "core/HandleTable.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/DataExchange.h"

namespace tessaly_plugin {

namespace {

struct MiscRow {
  const char* description;
  const char* title;
  short minimumHost;
};

// The kind's integer value is the row index, so the rows must keep the order of the MiscKind
// enumerators.
const MiscRow& RowOf(MiscKind kind) {
  static const MiscRow kRows[] = {
      {"Feedrate commands", "Feedrate", 256},   {"Feedrate commands", "Spindle speed", 261},
      {"Skip commands", "Block skip", 261},     {"Coolant commands", "Coolant", 256},
      {"Feedrate commands", "Machine Stop", 256},
  };
  return kRows[static_cast<int>(kind)];
}

enum : int {
  // kCheck1007 serves two layouts: in Rate it is the XY feed box bound to m_nCheck1, in Halt the
  // coolant box bound to m_nCheck2. A dialog holds one layout only, so the two uses never meet.
  kCheckSpindle = 1006, kCheck1007 = 1007, kCheckZFeed = 1008, kEditSpeed = 1010, kEditXYFeed = 1020,
  kEditZFeed = 1021, kRadioFirst = 5001, kRadioSecond = 5002, kTextFirst = 1100, kTextSecond = 1101
};


DlgTemplate MiscTemplate(MiscKind kind, const char* title) {
  // Pixels of the skin picture (380 x 250): a title band above y = 56, the
  // controls below it, the buttons at the foot.
  DlgTemplate t;
  t.id = IDD_MISC_COMMAND;
  t.caption = title;
  t.cx = 380;
  t.cy = 250;
  auto& items = t.items;
  // Only the first button carries kGroupStart, so the pair forms one group, which DDX_Radio
  // addresses by its first id: 0 is the first button, 1 the second, -1 neither. With y = 136 the
  // buttons sit at 136 and 160.
  auto radios = [&](const char* off, const char* on, int y) {
    items.push_back(DlgItem(DlgItemKind::Radio, kRadioFirst, off, 20, y, 220, 22, kGroupStart));
    items.push_back(DlgItem(DlgItemKind::Radio, kRadioSecond, on, 20, y + 24, 220, 22));
  };
  switch (kind) {
    case MiscKind::Rate:
      items.push_back(DlgItem(DlgItemKind::Check, kCheck1007, "Ustaw posuw XY", 20, 70, 160, 22));
      items.push_back(DlgItem(DlgItemKind::Edit, kEditXYFeed, "", 190, 69, 170, 24));
      items.push_back(DlgItem(DlgItemKind::Check, kCheckZFeed, "Ustaw posuw Z", 20, 100, 160, 22));
      items.push_back(DlgItem(DlgItemKind::Edit, kEditZFeed, "", 190, 99, 170, 24));
      radios("Posuw na obr.", "Posuw na min.", 136);
      break;
    case MiscKind::Turn:
      radios("CLW", "ACLW", 66);
      items.push_back(DlgItem(DlgItemKind::Static, kTextFirst, "Obroty", 20, 120, 80, 22));
      items.push_back(DlgItem(DlgItemKind::Edit, kEditSpeed, "", 110, 119, 170, 24));
      items.push_back(DlgItem(DlgItemKind::Static, kTextSecond,
                           "Naciśnij przycisk OK, aby ustawić nowe obroty i kierunek wrzeciona. Naciśnij przycisk "
                           "Anuluj, aby pozostawić obroty bez zmian.",
                           20, 150, 340, 48));
      break;
    case MiscKind::Jump:
      radios("Pomiń blok WYŁ.", "Pomiń blok WŁ.", 66);
      items.push_back(DlgItem(DlgItemKind::Static, kTextFirst,
                           "Naciśnij przycisk OK, aby przełączyć pominięcie bloku\nWŁĄCZ lub WYŁĄCZ. Naciśnij przycisk "
                           "Anuluj, aby pozostawić pominięcie bloku bez zmian",
                           20, 120, 340, 76));
      break;
    case MiscKind::Chill:
      radios("Switch coolant OFF", "Switch coolant ON", 66);
      items.push_back(DlgItem(DlgItemKind::Static, kTextFirst,
                           "Press OK to turn the coolant \nON or OFF, press Cancel to leave the coolant unchanged", 20,
                           120, 340, 60));
      break;
    case MiscKind::Halt:
      items.push_back(DlgItem(DlgItemKind::Check, kCheckSpindle, "Stop the spindle", 20, 66, 220, 22));
      items.push_back(DlgItem(DlgItemKind::Check, kCheck1007, "Stop coolant", 20, 90, 220, 22));
      items.push_back(DlgItem(DlgItemKind::Static, kTextFirst,
                           "Naciśnij przycisk OK, aby wykonać bezwarunkowe zatrzymanie maszyny.\nSprawdź również inne "
                           "opcje przed wykonaniem bezwarunkowego zatrzymania programu (M00).",
                           20, 120, 340, 80));
      break;
  }
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 150, 206, 100, 32));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 260, 206, 100, 32));
  return t;
}

}  // namespace

// ---- The dialog ----

CMiscDlg::CMiscDlg(MiscKind kind, const char* title, CWnd* pParent)
    : CPluginDialog(MiscTemplate(kind, title), pParent), m_kind(kind), m_strTitle(title) {}

BOOL CMiscDlg::OnInitDialog() {
  CPluginDialog::OnInitDialog();
  m_strHelp = LoadResString(IDS_PLUGIN_HELP);
  m_strNext = LoadResString(IDS_PLUGIN_NEXT);
  m_strBack = LoadResString(IDS_PLUGIN_BACK);
  m_strOK = LoadResString(IDS_PLUGIN_OK);
  m_strCancel = LoadResString(IDS_PLUGIN_CANCEL);
  m_strOptions = LoadResString(IDS_PLUGIN_OPTIONS);
  // Holds references, so the list's copies still style the member buttons; the strings must be
  // loaded before this point.
  struct ButtonText {
    CPelmisButton& button;
    const CString& text;
  };
  for (const ButtonText& b : {ButtonText{m_btnCancel, m_strCancel}, ButtonText{m_btnOK, m_strOK}})
    StyleDialogButton(b.button, b.text);
  EnableEasyMove(TRUE);
  SetTransparentColor(RGB(0, 255, 0), TRUE);
  SetBitmap(IDB_MISC_SKIN);
  SetStyle(lsResizeToBitmap);
  SetDialogTitleXY(0, 18);
  SetDialogTitleString(m_strTitle);
  SetDialogCaption(m_strTitle);
  return TRUE;
}

void CMiscDlg::DoDataExchange(CDataExchange* pDX) {
  CPluginDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  switch (m_kind) {
    case MiscKind::Rate:
      DDX_Check(pDX, kCheck1007, m_nCheck1);
      DDX_Check(pDX, kCheckZFeed, m_nCheck2);
      DDX_FeedPerMin(pDX, kEditXYFeed, &m_dValue1);
      DDX_FeedPerMin(pDX, kEditZFeed, &m_dValue2);
      DDX_Radio(pDX, kRadioFirst, m_nRadio);
      break;
    // The speed travels in m_dValue2, not m_dValue1, to match Parameters and the record's second
    // value.
    case MiscKind::Turn:
      DDX_Radio(pDX, kRadioFirst, m_nRadio);
      DDX_SpindleSpeed(pDX, kEditSpeed, &m_dValue2);
      break;
    case MiscKind::Jump:
    case MiscKind::Chill:
      DDX_Radio(pDX, kRadioFirst, m_nRadio);
      break;
    case MiscKind::Halt:
      DDX_Check(pDX, kCheckSpindle, m_nCheck1);
      DDX_Check(pDX, kCheck1007, m_nCheck2);
      break;
  }
}

void CMiscDlg::OnOK() {
  // A number field that cannot be read has already shown its message during the exchange;
  // returning here keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  // A spindle command needs a direction: the host has none to route.
  if (m_kind == MiscKind::Turn && m_nRadio < 0) {
    AfxMessageBox(IDS_MISC_NO_DIRECTION, MB_OK | MB_ICONEXCLAMATION, 0);
    FocusItem(kRadioFirst, false);
    return;
  }
  EndDialog(IDOK);
}

BOOL CMiscDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // For Chill the choice follows the clicks at once, without waiting for UpdateData. The values 0
  // and 1 are the ones DDX_Radio gives for the same buttons, so the exchange in OnOK agrees with
  // them.
  if (m_kind == MiscKind::Chill && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kRadioFirst) m_nRadio = 0;
    if (LOWORD(wParam) == kRadioSecond) m_nRadio = 1;
  }
  return CPluginDialog::OnCommand(wParam, lParam);
}

// ---- The worker ----

CMiscWorker::CMiscWorker(MiscKind kind, int callKind, int storedVersion)
    : CWorkerClass(callKind, storedVersion), m_kind(kind) {
  m_strDescription = RowOf(kind).description;
}

short CMiscWorker::MinimumHostVersion() const { return RowOf(m_kind).minimumHost; }

// The rows point at the worker's own members, so they are valid only while it lives, and a write
// through one changes what RunDialog shows and RouteCommands sends. Numbering restarts for each
// kind: row 0 is m_nCheck1 for Rate but m_nChoice for Turn.
std::vector<ParamRow> CMiscWorker::Parameters() {
  switch (m_kind) {
    case MiscKind::Rate:
      return {{0, ParamRow::kInt, &m_nCheck1},
              {1, ParamRow::kInt, &m_nCheck2},
              {2, ParamRow::kReal, &m_dValue1},
              {3, ParamRow::kReal, &m_dValue2},
              {4, ParamRow::kInt, &m_nChoice}};
    case MiscKind::Turn:
      return {{0, ParamRow::kInt, &m_nChoice}, {1, ParamRow::kReal, &m_dValue2}};
    case MiscKind::Jump:
    case MiscKind::Chill:
      return {{0, ParamRow::kInt, &m_nChoice}};
    case MiscKind::Halt:
      return {{0, ParamRow::kInt, &m_nCheck1}, {1, ParamRow::kInt, &m_nCheck2}};
  }
  return {};
}

// The handle is declared first so that it outlives the driver and the RouteCommand call that use
// it. The record is not const because SetDefaults reads the host's answer out of it afterwards.
short CMiscWorker::Route(structMiscCommand& record) {
  CScopedHandle handle(&record, static_cast<size_t>(record.length), kMiscRecordKind);
  COmbrixOleMiscCommandDriver command(Operation());
  command.SetlpData(handle.Get());
  return Host().RouteCommand(Operation());
}

void CMiscWorker::SetDefaults() {
  CWorkerClass::SetDefaults();
  // The feed and spindle commands start from the host's current values.
  if (m_kind == MiscKind::Rate) {
    // The third field is -1 in both queries, where RouteCommands sends 0, 1 or 1001 under the same
    // first number. The zeros behind it are what the members receive if the host fills nothing in.
    structMiscCommand query{1011, 24, -1, 0, 0.0, 0.0};
    Route(query);
    m_nChoice = query.mode;
    m_dValue1 = query.first;
    m_dValue2 = query.second;
    m_nCheck1 = m_nCheck2 = 0;
  } else if (m_kind == MiscKind::Turn) {
    structMiscCommand query{1010, 24, -1, 0, 0.0, 0.0};
    Route(query);
    m_nChoice = query.mode;
    m_dValue2 = query.second;
  }
}

int CMiscWorker::RunDialog() {
  CMiscDlg dialog(m_kind, RowOf(m_kind).title);
  dialog.m_nCheck1 = m_nCheck1;
  dialog.m_nCheck2 = m_nCheck2;
  dialog.m_dValue1 = m_dValue1;
  dialog.m_dValue2 = m_dValue2;
  // A choice the radio group does not offer (a stopped spindle: 2) selects
  // neither button.
  dialog.m_nRadio = m_nChoice == 0 || m_nChoice == 1 ? m_nChoice : -1;
  const int result = dialog.DoModal();
  // On any other result the worker keeps the values it had before the dialog opened.
  if (result == IDOK) {
    m_nCheck1 = dialog.m_nCheck1;
    m_nCheck2 = dialog.m_nCheck2;
    m_dValue1 = dialog.m_dValue1;
    m_dValue2 = dialog.m_dValue2;
    m_nChoice = dialog.m_nRadio;
  }
  return result;
}

int CMiscWorker::RouteCommands() {
  Host().DeleteCommands();
  // Each case must fill the record before Route reads it. The second number is the length handed
  // to the handle: 24 where the doubles are sent, 6 where they are not, since the two doubles
  // alone take 16 bytes.
  structMiscCommand record;
  switch (m_kind) {
    case MiscKind::Rate:
      record = {1011, 24, 0, static_cast<int16_t>(m_nChoice), m_dValue1, m_dValue2};
      break;
    case MiscKind::Turn:
      // A speed of exactly zero, which an emptied field also gives, sends 1001 instead of 1; the
      // direction goes along either way. Speed 1500 with the second button sends {1010, 24, 1, 1,
      // 0.0, 1500.0}.
      record = {1010, 24, static_cast<int16_t>(m_dValue2 == 0.0 ? 1001 : 1), static_cast<int16_t>(m_nChoice), 0.0,
                m_dValue2};
      break;
    case MiscKind::Jump:
      record = {1003, 6, static_cast<int16_t>(m_nChoice), 0, 0.0, 0.0};
      break;
    case MiscKind::Chill:
      record = {1000, 6, static_cast<int16_t>(m_nChoice), 0, 0.0, 0.0};
      break;
    case MiscKind::Halt:
      // Bit 0 stops the spindle and bit 1 the coolant, so both boxes ticked send 3 and neither
      // sends 0.
      record = {1001, 6, static_cast<int16_t>((m_nCheck2 ? 2 : 0) | (m_nCheck1 ? 1 : 0)), 0, 0.0, 0.0};
      break;
  }
  Route(record);
  return 1;
}

}  // namespace tessaly_plugin
