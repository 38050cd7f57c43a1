// Dialogs from templates: controls found by id, data exchange both ways,
// range and number errors that keep the dialog open with the focus on the
// failing field, and modal loops ending with any result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/ModalDialogScript.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GuiTestSupport.h"
#include "core/Exceptions.h"
#include "core/TempFile.h"
#include "core/MessageService.h"
#include "gui/Bitmap.h"
#include "gui/CommonControls.h"
#include "gui/DataExchange.h"
#include "gui/Dialog.h"

namespace {

// Runs dialogs built from in-memory templates and checks what their controls, data members and
// results hold afterwards. For the sample dialog the fixture registers the template, RunWith hooks
// into OnInitDialog to fill the combo and reload the fields, then queues the test's action for the
// modal loop; DoModal returns the result the action ended with. Error messages go to a recording
// service held by the fixture, so a failed exchange can be checked without a message box. Further
// tests use modeless dialogs, a script in place of the user, or a form state with no window.
enum : UINT { IDD_SAMPLE = 9001, IDC_COUNT = 1001, IDC_DEPTH = 1002, IDC_COOLANT = 1003, IDC_CW = 1004,
              IDC_CCW = 1005, IDC_MODE = 1006, IDC_NAME = 1007, IDC_PICK = 1008 };

DlgTemplate SampleTemplate() {
  DlgTemplate t;
  t.id = IDD_SAMPLE;
  t.caption = "Wiercenie";
  t.cx = 300;
  t.cy = 220;
  // WS_GROUP on CW starts the radio group, so calls given IDC_CW count from there: CW is index 0
  // and CCW index 1.
  t.items = {
      {DlgItemKind::Edit, IDC_COUNT, "", RECT{10, 10, 110, 30}},
      {DlgItemKind::Edit, IDC_DEPTH, "", RECT{10, 40, 110, 60}},
      {DlgItemKind::Check, IDC_COOLANT, "Chłodziwo", RECT{10, 70, 110, 90}},
      {DlgItemKind::Radio, IDC_CW, "CW", RECT{10, 100, 60, 120}, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
      {DlgItemKind::Radio, IDC_CCW, "CCW", RECT{70, 100, 130, 120}},
      {DlgItemKind::ComboList, IDC_MODE, "", RECT{10, 130, 110, 150}},
      {DlgItemKind::Edit, IDC_NAME, "", RECT{120, 10, 280, 30}},
      {DlgItemKind::Button, IDC_PICK, "Wskaż", RECT{120, 40, 200, 60}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{120, 180, 190, 205}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{200, 180, 280, 205}},
  };
  return t;
}

// A dialog whose members start with values that pass its own checks, so a test that changes one
// field sees just that field fail.
class CSampleDlg : public CDialog {
 public:
  CSampleDlg() : CDialog(IDD_SAMPLE) {
    // Ends with 4, a result that is neither IDOK nor IDCANCEL, to show that DoModal passes on
    // other values.
    MapCommand(IDC_PICK, [this] { EndDialog(4); });
  }

  int m_nCount = 5;
  double m_dDepth = 2.5;
  int m_bCoolant = 1;
  int m_nDirection = 1;
  int m_nMode = 2;
  CString m_strName = "Otwór";
  // Optional hook, run at the end of OnInitDialog on each DoModal of this object.
  std::function<void()> m_onInit;

  using CDialog::OnOK;

 protected:
  BOOL OnInitDialog() override {
    // The base call comes first, because the hook looks up controls and these must exist by then.
    CDialog::OnInitDialog();
    if (m_onInit) m_onInit();
    return TRUE;
  }
  // Runs in both directions, members to controls and back. When saving, the order matters: a check
  // follows the read of its own field, and a failure abandons the rest. With a count of 11,
  // m_nCount is already 11 when the range check fails, while the depth and the name keep their old
  // values. Keep each DDV call right after its DDX call, so the failing field gets the focus.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 1, 10);
    DDX_Text(pDX, IDC_DEPTH, m_dDepth);
    DDV_MinMaxDouble(pDX, m_dDepth, 0.0, 100.0);
    DDX_Check(pDX, IDC_COOLANT, m_bCoolant);
    DDX_Radio(pDX, IDC_CW, m_nDirection);
    // A zero-based index into the combo's strings: the initial 2 selects "G83" once RunWith has
    // added the three entries.
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 8);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDialogTemplate(SampleTemplate());
    m_messages.SetEcho(nullptr);
  }

  // Runs the dialog; while it is open, action runs once.
  int RunWith(CSampleDlg& dlg, std::function<void(CSampleDlg&)> action) {
    dlg.m_onInit = [&dlg, action] {
      auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_MODE)->GetSafeHwnd());
      combo->addItems({"G81", "G82", "G83"});
      // Loads the members again now that the combo has its strings; before that, index 2 had
      // nothing to select.
      dlg.UpdateData(FALSE);
      // Queued rather than called, so the action runs after OnInitDialog has returned and the
      // modal loop is turning. The reference to dlg holds because DoModal blocks until the dialog
      // ends.
      QTimer::singleShot(0, [&dlg, action] { action(dlg); });
    };
    return dlg.DoModal();
  }

  // GetDlgItem gives null for an id that is not in the dialog, so pass just ids of the template's
  // edit fields.
  QLineEdit* Edit(CSampleDlg& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)->GetSafeHwnd()); }

  // Must stay declared before m_scope, which is built from it: members are constructed in this
  // order and destroyed in reverse, so the service outlives its installation.
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scope{m_messages};
};

// A real shown with fifteen digits comes back as it was given while the
// field is left alone; typing, or setting its text from outside, even the
// same text, makes OK read the text.
TEST_F(DialogTest, AnUntouchedNumberComesBackExactlyAndAnEditedOneAsShown) {
  // In binary, 0.1 + 0.2 is 0.30000000000000004, which fifteen digits show as "0.3". Reading that
  // text back gives a different double, so the result tells whether OK kept the member or parsed
  // the field.
  struct Case {
    const char* name;
    std::function<void(CSampleDlg&, QLineEdit*)> act;
    double depth;
  };
  const Case cases[] = {
      {"left alone", [](CSampleDlg&, QLineEdit*) {}, 0.1 + 0.2},
      {"the same text typed", [](CSampleDlg&, QLineEdit* e) { e->selectAll(); e->insert("0.3"); }, 0.3},
      {"the same text set", [](CSampleDlg& d, QLineEdit*) { d.SetDlgItemText(IDC_DEPTH, "0.3"); }, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSampleDlg dlg;
    dlg.m_dDepth = 0.1 + 0.2;
    const int result = RunWith(dlg, [this, &c](CSampleDlg& d) {
      EXPECT_EQ(Edit(d, IDC_DEPTH)->text().toStdString(), "0.3");
      c.act(d, Edit(d, IDC_DEPTH));
      qobject_cast<QPushButton*>(d.GetDlgItem(IDOK)->GetSafeHwnd())->click();
    });
    EXPECT_EQ(result, IDOK);
    // An exact comparison is needed: the two values are neighbouring doubles, and
    // EXPECT_DOUBLE_EQ, which allows four units in the last place, would take them as equal.
    EXPECT_EQ(dlg.m_dDepth, c.depth);
  }
}

TEST_F(DialogTest, LoadsControlsByIdAndSavesThemBack) {
  CSampleDlg dlg;
  const int result = RunWith(dlg, [this](CSampleDlg& d) {
    EXPECT_EQ(Edit(d, IDC_COUNT)->text().toStdString(), "5");
    EXPECT_EQ(Edit(d, IDC_DEPTH)->text().toStdString(), "2.5");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_COOLANT), 1u);
    // m_nDirection starts as 1, the second button of the group, so CW is clear and CCW is set.
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW), 0u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CCW), 1u);
    EXPECT_EQ(d.GetDlgItem(IDC_MODE)->GetWindowText(), "G83");
    EXPECT_EQ(d.GetDlgItem(IDC_NAME)->GetWindowText(), "Otwór");
    // Blanks around a number are accepted; the member becomes 7.
    d.SetDlgItemText(IDC_COUNT, " 7 ");
    d.SetDlgItemText(IDC_DEPTH, "12.75");
    d.CheckDlgButton(IDC_COOLANT, 0);
    d.CheckDlgButton(IDC_CW, 1);
    d.SetDlgItemText(IDC_NAME, "Gwint");
    qobject_cast<QPushButton*>(d.GetDlgItem(IDOK)->GetSafeHwnd())->click();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nCount, 7);
  EXPECT_DOUBLE_EQ(dlg.m_dDepth, 12.75);
  EXPECT_EQ(dlg.m_bCoolant, 0);
  EXPECT_EQ(dlg.m_nDirection, 0);
  EXPECT_EQ(dlg.m_strName, "Gwint");
  EXPECT_TRUE(m_messages.Calls().empty());
  // The window is gone once DoModal returns, but the members keep what was saved.
  EXPECT_FALSE(dlg.IsWindow());
}

// A modal-dialog script stands in for the user: it sees the set-up
// dialog by its template, its presses run the dialog's own handlers and
// checks, and a dialog it leaves open ends as -1 without ever showing.
TEST_F(DialogTest, AScriptStandsInForTheUser) {
  // Forwards Run to a replaceable function, so one installed script can play two different users
  // in turn.
  struct Script : CModalDialogScript {
    std::function<void(CModalDialogRun&)> act;
    void Run(CModalDialogRun& run) override { act(run); }
  } script;
  CScopedModalDialogScript installed(script);
  CSampleDlg dlg;
  script.act = [](CModalDialogRun& run) {
    EXPECT_EQ(run.TemplateId(), static_cast<UINT>(IDD_SAMPLE));
    EXPECT_EQ(run.ModulePath(), "");
    EXPECT_EQ(run.Items().GetItemText(IDC_COUNT), "5");
    // Above the limit of 10, so the OK press below reports an error and ends nothing; this is the
    // one message counted after the run.
    run.Items().SetItemText(IDC_COUNT, "11");
    run.PressButton(IDOK);  // out of range: the dialog stays
    EXPECT_FALSE(run.IsEnded());
    run.Items().SetItemText(IDC_COUNT, "9");
    run.PressButton(IDC_CW);
    run.PressButton(IDOK);
    EXPECT_TRUE(run.IsEnded());
    EXPECT_EQ(run.Result(), IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nCount, 9);
  EXPECT_EQ(dlg.m_nDirection, 0);
  EXPECT_EQ(m_messages.Calls().size(), 1u);
  // Presses nothing, so the run is left without a result and DoModal answers -1.
  script.act = [](CModalDialogRun&) {};
  CSampleDlg open;
  EXPECT_EQ(open.DoModal(), -1);
  EXPECT_FALSE(open.IsWindow());
}

TEST_F(DialogTest, RangeErrorKeepsDialogOpenWithFocusOnTheField) {
  CSampleDlg dlg;
  bool stayedOpen = false;
  bool focusOnCount = false;
  const int result = RunWith(dlg, [&](CSampleDlg& d) {
    d.SetDlgItemText(IDC_COUNT, "11");
    d.SetDlgItemText(IDC_DEPTH, "50");
    d.SetDlgItemText(IDC_NAME, "Nowy");
    // Calls the handler directly, made public by the using declaration; it returns here because
    // the failed check keeps the dialog open.
    d.OnOK();
    // The modal result reads -1 for as long as no result has been set.
    stayedOpen = d.IsWindowVisible() && d.GetModalResult() == -1;
    // The window's focus child, whether or not the platform made it active.
    focusOnCount = d.GetSafeHwnd()->focusWidget() == Edit(d, IDC_COUNT) && Edit(d, IDC_COUNT)->selectedText() == "11";
    // The command a press of Cancel would send, with the id in the low word and the notification
    // in the high word; without it the loop would go on.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focusOnCount);
  ASSERT_EQ(m_messages.Calls().size(), 1u);
  EXPECT_EQ(m_messages.Calls()[0].text, "Wpisz liczbę całkowitą z przedziału od 1 do 10.");
  // The checked value was read; the fields after it were not.
  EXPECT_EQ(dlg.m_nCount, 11);
  // "50" was in the field and is a valid depth, but the exchange stopped at the count before
  // reaching it.
  EXPECT_DOUBLE_EQ(dlg.m_dDepth, 2.5);
  EXPECT_EQ(dlg.m_strName, "Otwór");
}

TEST_F(DialogTest, FieldsThatAreNotNumbersFailTheExchange) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  // Covers text that does not parse, a number with trailing letters, an empty field, 99999999999,
  // which is above the 32-bit maximum of 2147483647, a decimal comma and infinity. "-0.5" does
  // parse, and so gets the range message instead.
  const Case cases[] = {
      {IDC_COUNT, "abc", "Wpisz liczbę całkowitą."},
      {IDC_COUNT, "12abc", "Wpisz liczbę całkowitą."},
      {IDC_COUNT, "", "Wpisz liczbę całkowitą."},
      {IDC_COUNT, "99999999999", "Wpisz liczbę całkowitą."},
      {IDC_DEPTH, "1,5", "Wpisz liczbę."},
      {IDC_DEPTH, "inf", "Wpisz liczbę."},
      {IDC_DEPTH, "-0.5", "Wpisz liczbę z przedziału od 0 do 100."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so the expected count of one belongs to this case alone.
    m_messages.Clear();
    CSampleDlg dlg;
    BOOL saved = TRUE;
    RunWith(dlg, [&](CSampleDlg& d) {
      d.SetDlgItemText(c.id, c.text);
      // The failure comes back as FALSE, not as an exception, and the dialog stays open, so the
      // action has to end it itself.
      saved = d.UpdateData(TRUE);
      d.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    EXPECT_EQ(m_messages.Calls()[0].text, c.message);
  }
}

TEST_F(DialogTest, TextLimitCountsCharactersNotBytes) {
  CSampleDlg dlg;
  RunWith(dlg, [](CSampleDlg& d) {
    // Nine characters but twelve UTF-8 bytes, since the last three letters take two bytes each.
    // The field keeps eight characters, which are ten bytes; a limit counted in bytes would cut it
    // shorter.
    d.SetDlgItemText(IDC_NAME, "Dziewięćć");
    EXPECT_EQ(d.GetDlgItem(IDC_NAME)->GetWindowText(), "Dziewięć");
    d.EndDialog(IDCANCEL);
  });
  // The field cuts long text itself, so the check would never see nine characters through the
  // dialog. It is called here with a saving exchange that has no window.
  CDataExchange dx(nullptr, TRUE);
  // A separate service, so the single message expected below comes from these two calls.
  CHeadlessMessageService messages;
  CScopedMessageService scope(messages);
  EXPECT_THROW(DDV_MaxChars(&dx, CString("Dziewięćć"), 8), CUserException);
  EXPECT_NO_THROW(DDV_MaxChars(&dx, CString("Dziewięć"), 8));
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Wpisz nie więcej niż 8 znaków.");
}

// The second run builds the window and its combo anew, because RunWith replaces the hook and
// OnInitDialog fires again.
TEST_F(DialogTest, ModalLoopEndsWithAnyResult) {
  CSampleDlg dlg;
  EXPECT_EQ(RunWith(dlg, [](CSampleDlg& d) {
              qobject_cast<QPushButton*>(d.GetDlgItem(IDC_PICK)->GetSafeHwnd())->click();
            }),
            4);
  // The same object runs again.
  EXPECT_EQ(RunWith(dlg, [](CSampleDlg& d) { d.EndDialog(IDCANCEL); }), IDCANCEL);
}

TEST_F(DialogTest, AModelessDialogStaysUsableOverItsDisabledOwner) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "Okno", WS_VISIBLE, 0, 0, 400, 300, nullptr));
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SAMPLE, &owner));
  EXPECT_EQ(CWnd::GetSafeOwner(&owner), &owner);
  // Disables the owner after the dialog is open over it; the dialog and its controls must still
  // accept input.
  owner.EnableWindow(FALSE);
  EXPECT_TRUE(dlg.IsWindowEnabled());
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.GetDlgItem(IDC_COUNT)->IsWindowEnabled());
  // The dialog is destroyed first, while its owner still exists.
  dlg.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(DialogTest, MissingTemplateFailsTheModalRun) {
  // No template is registered under this id, so there are no controls to find and the run fails
  // with -1, which cannot be mistaken for IDCANCEL.
  CDialog dlg(12345u);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(dlg.GetDlgItem(IDOK), nullptr);
}

}  // namespace

// The window answers the control seam as a headless form does: writing a
// field clears its modify flag and typing sets it, radio groups and combo
// strings by index, a missing control is simply absent.
TEST_F(DialogTest, TheWindowAnswersTheControlSeam) {
  CSampleDlg dlg;
  RunWith(dlg, [](CSampleDlg& d) {
    // The same dialog through its control interface, so the calls below work on the real widgets.
    CDialogItems& items = d;
    EXPECT_TRUE(items.HasItem(IDC_DEPTH));
    EXPECT_FALSE(items.HasItem(4711));
    EXPECT_EQ(items.GetItemKind(IDC_DEPTH), DlgItemKind::Edit);
    EXPECT_EQ(items.GetItemKind(IDC_MODE), DlgItemKind::ComboList);
    EXPECT_EQ(items.GetItemKind(IDOK), DlgItemKind::DefButton);
    EXPECT_FALSE(items.GetItemModify(IDC_DEPTH));
    auto* depth = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_DEPTH)->GetSafeHwnd());
    depth->setFocus();
    // Selecting first makes the insertion replace the loaded "2.5" instead of adding to it.
    depth->selectAll();
    depth->insert("3.5");  // as typed
    EXPECT_TRUE(items.GetItemModify(IDC_DEPTH));
    // Not a number, yet stored as it is: writing text through this interface involves no data
    // exchange or check.
    items.SetItemText(IDC_DEPTH, "3.5 mm");
    EXPECT_FALSE(items.GetItemModify(IDC_DEPTH));
    items.SetItemModify(IDC_DEPTH, true);
    EXPECT_TRUE(items.GetItemModify(IDC_DEPTH));
    EXPECT_EQ(items.GetRadioIndex(IDC_CW), 1);
    items.SetRadioIndex(IDC_CW, 0);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW), 1u);
    EXPECT_EQ(items.GetItemStringCount(IDC_MODE), 3);
    // Matches the start of a string without regard to case and returns its index: "g82" finds
    // "G82" at 1.
    EXPECT_EQ(items.SelectItemStringPrefix(IDC_MODE, "g82"), 1);
    EXPECT_EQ(items.GetItemText(IDC_MODE), "G82");
    items.EnableItem(IDC_NAME, false);
    EXPECT_FALSE(items.IsItemEnabled(IDC_NAME));
    items.ShowItem(IDC_PICK, false);
    EXPECT_FALSE(items.IsItemVisible(IDC_PICK));
    items.FocusItem(IDC_COUNT, true);
    EXPECT_EQ(items.GetFocusItem(), static_cast<int>(IDC_COUNT));
    d.EndDialog(IDCANCEL);
  });
}

namespace {

enum : UINT { IDD_CONTROLS = 9002, IDC_SHOWN = 1101, IDC_NAMES = 1102, IDC_STEP = 1103, IDC_PICTURE = 1104,
              IDC_ONE = 1105, IDC_TWO = 1106, IDB_SAMPLE = 9143 };

// A read-only field, a list of several selected strings, a spin, a picture
// button and a pair of radio buttons; the spin's notifications recorded.
class CControlsDlg : public CDialog {
 public:
  CControlsDlg() {
    DlgTemplate t;
    t.id = IDD_CONTROLS;
    t.caption = "Kontrolki";
    t.cx = 300;
    t.cy = 200;
    t.items = {
        {DlgItemKind::Edit, IDC_SHOWN, "12", RECT{10, 10, 110, 30}, WS_VISIBLE | WS_TABSTOP | ES_READONLY},
        {DlgItemKind::ListBox, IDC_NAMES, "", RECT{10, 40, 150, 120}, WS_VISIBLE | WS_TABSTOP | LBS_MULTIPLESEL},
        {DlgItemKind::Spin, IDC_STEP, "", RECT{120, 10, 140, 34}, WS_VISIBLE},
        {DlgItemKind::Button, IDC_PICTURE, "Wybierz", RECT{160, 10, 250, 40}, WS_VISIBLE | WS_TABSTOP | BS_BITMAP},
        {DlgItemKind::Radio, IDC_ONE, "Jeden", RECT{160, 50, 250, 70}, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
        {DlgItemKind::Radio, IDC_TWO, "Dwa", RECT{160, 74, 250, 94}, WS_VISIBLE | WS_TABSTOP},
    };
    // Gives the dialog its template directly, so nothing has to be registered before DoModal.
    SetTemplate(t);
    MapMessage(WM_NOTIFY, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      // For this message lParam carries a pointer to the notification and wParam the control's id.
      // The code is checked before the step is recorded, so other notifications are passed over.
      const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
      if (nm->hdr.code == UDN_DELTAPOS) deltas.push_back({static_cast<int>(wParam), nm->iDelta});
      return 0;
    });
  }
  std::vector<std::pair<int, int>> deltas;
  // Set this before DoModal: it is called without a check for an empty function.
  std::function<void()> onShown;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    QTimer::singleShot(0, [this] { onShown(); });
    return TRUE;
  }
};

}  // namespace

TEST_F(DialogTest, ReadOnlyFieldsListsOfSeveralSpinsPicturesAndRadios) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  CTempFolder folder("dialogpicture", std::getenv("TEST_TMPDIR"));
  const QString path = QString::fromUtf8(folder.Child("pick.png").c_str());
  ASSERT_TRUE(picture.save(path));
  // Registered before the dialog runs, as SetItemImage below finds the picture by this id.
  RegisterBitmapResource(IDB_SAMPLE, path.toUtf8().constData());

  CControlsDlg dlg;
  dlg.onShown = [&dlg] {
    CDialogItems& items = dlg;
    EXPECT_TRUE(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SHOWN)->GetSafeHwnd())->isReadOnly());

    for (const char* name : {"GORA", "DOL", "BOK"}) items.AddItemString(IDC_NAMES, name);
    // Selects entries 0 and 2 and leaves 1 out, so the checks tell separate selections from a
    // range or from the last one alone.
    items.SelectItemString(IDC_NAMES, 0, true);
    items.SelectItemString(IDC_NAMES, 2, true);
    EXPECT_TRUE(items.IsItemStringSelected(IDC_NAMES, 0));
    EXPECT_FALSE(items.IsItemStringSelected(IDC_NAMES, 1));
    EXPECT_TRUE(items.IsItemStringSelected(IDC_NAMES, 2));

    EXPECT_EQ(items.GetItemKind(IDC_STEP), DlgItemKind::Spin);
    // Clicks the spin's two arrows in the order they are found. One click is one step, reported as
    // -1 for up and 1 for down.
    for (QToolButton* arrow : dlg.GetDlgItem(IDC_STEP)->GetSafeHwnd()->findChildren<QToolButton*>()) arrow->click();
    EXPECT_EQ(dlg.deltas, (std::vector<std::pair<int, int>>{{IDC_STEP, -1}, {IDC_STEP, 1}}));  // up, then down

    items.SetItemImage(IDC_PICTURE, IDB_SAMPLE);
    auto* button = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_PICTURE)->GetSafeHwnd());
    // The picture takes the place of the caption "Wybierz", so the text must be empty as well.
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(items.GetItemImage(IDC_PICTURE), static_cast<UINT>(IDB_SAMPLE));

    // A checked radio button is cleared alone too.
    items.SetItemCheck(IDC_TWO, 1);
    items.SetItemCheck(IDC_TWO, 0);
    EXPECT_EQ(items.GetItemCheck(IDC_TWO), 0);
    // Neither button of the group is checked now, which the index reports as -1.
    EXPECT_EQ(items.GetRadioIndex(IDC_ONE), -1);
    dlg.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The headless form keeps the same state: a read-only field takes no typing,
// a list of several keeps each selection.
TEST_F(DialogTest, OwnerDrawnButtonsAreDrawnByTheirDialogOrAsPlainOnes) {
  enum : UINT { IDD_DRAWN = 9003, IDC_DRAWN = 1201, IDC_LEFT = 1202 };
  DlgTemplate t;
  t.id = IDD_DRAWN;
  t.caption = "Rysowane";
  t.cx = 200;
  t.cy = 60;
  t.items = {
      {DlgItemKind::Button, IDC_DRAWN, "", RECT{10, 10, 90, 40}, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {DlgItemKind::Button, IDC_LEFT, "Zwykły", RECT{100, 10, 190, 40}, WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW},
  };
  // Makes MapMessage public, so the handler can be set from the test body.
  struct CDrawingDlg : CDialog {
    using CDialog::MapMessage;
  } dlg;
  dlg.SetTemplate(t);
  struct Call {
    WPARAM id;
    DRAWITEMSTRUCT dis;
  };
  std::vector<Call> calls;
  // Records each drawing request but paints just one button. Returning FALSE leaves the other to
  // be drawn as a plain button, which is why it must not turn out red.
  dlg.MapMessage(WM_DRAWITEM, [&calls](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The structure is copied, so it can still be checked after the message has been handled.
    calls.push_back({wParam, *dis});
    if (wParam != IDC_DRAWN) return FALSE;
    FillSolidRect(dis->pDC, dis->rcItem, RGB(255, 0, 0));
    return TRUE;
  });
  ASSERT_TRUE(dlg.Create(IDD_DRAWN, nullptr));
  // grab() paints the button at once into a picture, so no event loop is needed for the drawing
  // request to arrive.
  const QImage drawn = dlg.GetDlgItem(IDC_DRAWN)->GetSafeHwnd()->grab().toImage();
  const QImage left = dlg.GetDlgItem(IDC_LEFT)->GetSafeHwnd()->grab().toImage();
  EXPECT_EQ(drawn.pixel(40, 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(drawn.pixel(79, 29) & 0xFFFFFF, 0xFF0000u);  // the whole area
  EXPECT_NE(left.pixel(45, 15) & 0xFFFFFF, 0xFF0000u);
  // At least one request per grabbed button; a lower bound, because a widget may be painted more
  // than once.
  ASSERT_GE(calls.size(), 2u);
  for (const Call& call : calls) {
    EXPECT_EQ(call.dis.CtlType, ODT_BUTTON);
    EXPECT_EQ(call.dis.CtlID, call.id);
    EXPECT_EQ(call.dis.hwndItem, dlg.GetDlgItem(static_cast<int>(call.id)));
    // The area is in the button's own coordinates, starting at 0: 90 - 10 = 80 wide for the first
    // button, 190 - 100 = 90 for the second, and 40 - 10 = 30 high for both.
    EXPECT_EQ(call.dis.rcItem.right, call.id == IDC_DRAWN ? 80 : 90);
    EXPECT_EQ(call.dis.rcItem.bottom, 30);
    EXPECT_EQ((call.dis.itemState & ODS_DISABLED) != 0, call.id == IDC_LEFT) << call.id;
  }
  dlg.DestroyWindow();
}

// A check box, a radio button or a BS_MULTILINE push button too narrow for
// its text shows it on further lines inside the control, not cut off at its
// edges.
TEST_F(DialogTest, LongButtonTextsWrapInsideTheButton) {
  enum : UINT { IDD_LONG = 9004, IDC_LONG_CHECK = 1301, IDC_LONG_RADIO = 1302, IDC_SHORT = 1303, IDC_LONG_PUSH = 1304,
                IDC_SHORT_PUSH = 1305 };
  const char* longText = "Przemieszczaj na Płaszczyźnie wycofania po zmianie narzędzia";
  DlgTemplate t;
  t.id = IDD_LONG;
  t.caption = "Długie";
  t.cx = 400;
  t.cy = 200;
  // Push buttons wrap just with BS_MULTILINE, so they get it here; the check boxes and the radio
  // button below wrap without it.
  const DWORD multiLine = WS_VISIBLE | WS_TABSTOP | BS_MULTILINE;
  t.items = {
      {DlgItemKind::Check, IDC_LONG_CHECK, longText, RECT{10, 10, 190, 60}},
      {DlgItemKind::Radio, IDC_LONG_RADIO, longText, RECT{200, 10, 380, 60}},
      {DlgItemKind::Check, IDC_SHORT, "Chłodziwo", RECT{10, 70, 190, 120}},
      {DlgItemKind::Button, IDC_LONG_PUSH, longText, RECT{10, 130, 190, 190}, multiLine},
      {DlgItemKind::Button, IDC_SHORT_PUSH, "Wskaż", RECT{200, 130, 380, 190}, multiLine},
  };
  CDialog dlg;
  dlg.SetTemplate(t);
  ASSERT_TRUE(dlg.Create(IDD_LONG, nullptr));
  dlg.ShowWindow(SW_SHOW);
  // Lets the pending show and layout events run before the controls are grabbed.
  QApplication::processEvents();
  // The rows of the control that hold dark text pixels right of the mark
  // (a push button: inside its frame).
  const auto inkedRows = [&dlg](UINT id, int left, int inset) {
    const QImage image = dlg.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()->grab().toImage();
    std::vector<int> rows;
    int right = 0;
    for (int y = inset; y < image.height() - inset; ++y) {
      bool inked = false;
      for (int x = left; x < image.width() - inset; ++x) {
        // Grey values under 100 count as text; lighter pixels such as the background are skipped.
        if (qGray(image.pixel(x, y)) >= 100) continue;
        inked = true;
        right = std::max(right, x);
      }
      if (inked) rows.push_back(y);
    }
    // The last two columns inside the inset must stay free of text. A check box 180 wide with
    // inset 0 may have ink up to column 177, a push button with inset 5 up to column 172.
    EXPECT_LT(right, image.width() - inset - 2) << id;  // nothing runs into the edge
    return rows;
  };
  struct Case {
    UINT id;
    int left, inset;
    bool wraps;
  };
  // A left of 24 skips the check or radio mark, and an inset of 5 skips a push button's frame;
  // otherwise these would count as text. The short captions show that text which fits stays on one
  // line.
  for (const Case& c : {Case{IDC_LONG_CHECK, 24, 0, true}, Case{IDC_LONG_RADIO, 24, 0, true},
                        Case{IDC_SHORT, 24, 0, false}, Case{IDC_LONG_PUSH, 5, 5, true},
                        Case{IDC_SHORT_PUSH, 5, 5, false}}) {
    SCOPED_TRACE(c.id);
    const std::vector<int> rows = inkedRows(c.id, c.left, c.inset);
    // Stops here when no text was found, since front() and back() need a row.
    ASSERT_FALSE(rows.empty());
    // Measures from the first inked row to the last: one line of text spans fewer than 16 rows,
    // two or more span over 24.
    if (c.wraps) EXPECT_GT(rows.back() - rows.front(), 24);  // two lines at least
    else EXPECT_LT(rows.back() - rows.front(), 16);
  }
  dlg.DestroyWindow();
}

TEST(FormStateControls, ReadOnlyFieldsAndListsOfSeveral) {
  DlgTemplate t;
  t.items = {{DlgItemKind::Edit, IDC_SHOWN, "12", RECT(), WS_VISIBLE | ES_READONLY},
             {DlgItemKind::ListBox, IDC_NAMES, "", RECT(), WS_VISIBLE | LBS_MULTIPLESEL},
             {DlgItemKind::ComboList, 1200, "", RECT(), WS_VISIBLE}};
  CFormState form(t);
  // Typing into the read-only field is ignored, so both the text and the modify flag stay as they
  // were.
  form.TypeText(IDC_SHOWN, "13");
  EXPECT_EQ(form.GetItemText(IDC_SHOWN), "12");
  EXPECT_FALSE(form.GetItemModify(IDC_SHOWN));
  // The same calls go to both lists: the multiple-selection one keeps 0 and 2, while in the combo
  // selecting 2 replaces 0.
  for (int id : {static_cast<int>(IDC_NAMES), 1200}) {
    for (const char* name : {"A", "B", "C"}) form.AddItemString(id, name);
    form.SelectItemString(id, 0, true);
    form.SelectItemString(id, 2, true);
  }
  EXPECT_TRUE(form.IsItemStringSelected(IDC_NAMES, 0));
  EXPECT_TRUE(form.IsItemStringSelected(IDC_NAMES, 2));
  // Clears one entry by its index, the way a selection is taken back in a list of several.
  form.SelectItemString(IDC_NAMES, 0, false);
  EXPECT_FALSE(form.IsItemStringSelected(IDC_NAMES, 0));
  // A list of one selection keeps the last.
  EXPECT_FALSE(form.IsItemStringSelected(1200, 0));
  EXPECT_EQ(form.GetItemSelection(1200), 2);
}
