// The small prompts of the CAM program: one length (distance to an end
// point, Z value), the geometry group, the dialogs answered by their
// buttons (operation state, Yes / No / Yes to all, tool data), the backup
// name, the choice among several NC program files, the tool-bar
// customising and the Z plane; and the registration of all the job forms.
#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/JobForms.h"
#include "forms/JobFormsInternal.h"
#include "forms/NcForm.h"
#include "forms/ToolForms.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"

// Without bars both flags keep their defaults and the list stays empty. Otherwise they start from
// the bars' present state: icon option 1 ticks large icons, and a text option other than 2 ticks
// the labels.
CCustomiseDlgFields::CCustomiseDlgFields(CToolBarSet* bars) : CNcDialogFields(kDialogId), pToolBars(bars) {
  if (!bars) return;
  bLargeIcons = bars->GetIconOption() == 1;
  bTextLabels = bars->GetTextOption() != 2;
}

namespace {

using jobforms::CJobForm;

// ---- one length in its limits: distance (211), Z value (347) ----------------------

struct LengthPrompt {
  UINT nDialogId;
  double minVal;
  double maxVal;
};
// One row for each dialog that CLengthPromptForm serves. The form finds its row by dialog id, and
// an id without a row leaves the limits at 0 and 0, so another length prompt needs its own row
// here.
constexpr LengthPrompt kLengthPrompts[] = {{IDD_DISTANCE, 0.0, 25.0}, {IDD_ZVALUE, -10000.0, 10000.0}};

// Edits a double that lives in the caller's fields struct, so one class serves both dialogs
// whatever the member is called. The struct must outlive the form.
class CLengthPromptForm : public CJobForm {
 public:
  CLengthPromptForm(CDialogItems& items, CNcDialogFields& f, CNcDocument* pDoc, double& value,
                    const CString* caption)
      : CJobForm(items, f, pDoc, {1042}), m_value(value), m_caption(caption) {
    // Copies the limits of the dialog being opened; ids are unique in the table, so one row
    // matches at most.
    for (const LengthPrompt& p : kLengthPrompts)
      if (p.nDialogId == f.nDialogId) m_prompt = p;
  }

  BOOL OnInitDialog() override {
    // A null caption keeps the title of the template. The distance prompt passes null, the Z value
    // prompt passes its strCaption.
    if (m_caption) Items().SetDialogCaption(m_caption->GetString());
    return CNcForm::OnInitDialog();
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_value);
    // The check must directly follow the exchange of 1042: on saving it tests the value just read,
    // so 25.5 typed in the distance dialog is refused against 25.0.
    DDV_Length(pDX, &m_value, m_prompt.minVal, m_prompt.maxVal);
  }

 private:
  double& m_value;
  const CString* m_caption;
  LengthPrompt m_prompt{};
};

// ---- geometry group filter (212) -------------------------------------------------------

class CShowHideForm : public CNcForm {
 public:
  CShowHideForm(CDialogItems& items, CShowHideGeometryFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.nGroup);
    // -1 is accepted besides the groups 0 to 255; 256 is refused.
    DDV_MinMaxInt(pDX, m_f.nGroup, -1, 255);
    DDX_Check(pDX, 1024, m_f.bOnlyGroup);
  }

 private:
  CShowHideGeometryFields& m_f;
};

// ---- answered by a button: state (321), Yes / No / Yes to all (340), tool data (401) ----

struct ButtonAnswer {
  // Compared with the id of the clicked control; the first matching row decides.
  int id;
  int code;    // the dialog's end code
  int answer;  // what the state dialog stores
};

struct ButtonDialog {
  UINT nDialogId;
  std::vector<ButtonAnswer> buttons;
};

// Built at the first call and constant afterwards. CButtonsForm keeps a pointer into it, so the
// rows must stay where they are for the life of the program.
const std::vector<ButtonDialog>& ButtonDialogs() {
  // In the state dialog, for example, button 1008 ends with code 0 and stores 0, while Cancel ends
  // with IDCANCEL and stores -1. The answer column is 0 in the other dialogs because they are
  // registered without a place to store it; their callers go by the end code.
  static const std::vector<ButtonDialog> table = {
      {IDD_STATE, {{IDOK, IDOK, 1}, {1008, 0, 0}, {IDCANCEL, IDCANCEL, -1}}},
      {IDD_YES_NO_ALL, {{1008, IDYES, 0}, {1016, ID_YES_TO_ALL, 0}, {1017, IDNO, 0}, {IDCANCEL, IDCANCEL, 0}}},
      {IDD_EDIT_TOOLDATA, {{1016, 4, 0}, {1008, 6, 0}, {IDCANCEL, IDCANCEL, 0}}},
      {IDD_TOOL_TIPS, {{1008, 1008, 0}, {1016, 1016, 0}, {1017, 1017, 0}, {IDCANCEL, IDCANCEL, 0}}},
  };
  return table;
}

// One class for four dialogs that differ in their table rows alone. It has no data exchange: the
// text is put in once at the start and the answer is stored at the moment of the click.
class CButtonsForm : public CNcForm {
 public:
  // The text shown read-only in 1042 (none: null); the answer of the
  // pressed button goes into *answer when given.
  CButtonsForm(CDialogItems& items, CNcDialogFields& f, CNcDocument* pDoc, const CString* text, int* answer)
      : CNcForm(items, f, pDoc), m_text(text), m_answer(answer) {
    // An id missing from the table leaves m_buttons null; clicks are then refused and Cancel alone
    // can close the dialog.
    for (const ButtonDialog& d : ButtonDialogs())
      if (d.nDialogId == f.nDialogId) m_buttons = &d.buttons;
  }

  BOOL OnInitDialog() override {
    if (m_text) Items().SetItemText(1042, m_text->GetString());
    // The same number serves as control id and image id. The test is needed because the class runs
    // on several templates, which need not all have the icon.
    if (Items().HasItem(IDI_QUESTION)) Items().SetItemImage(IDI_QUESTION, IDI_QUESTION);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // FALSE tells the caller that the message was not handled, here for notifications other than a
    // click or a dialog without rows.
    if (code != BN_CLICKED || !m_buttons) return FALSE;
    for (const ButtonAnswer& b : *m_buttons) {
      if (b.id != static_cast<int>(id)) continue;
      // Stored before EndDialog, so the answer is in the fields struct when the dialog reports its
      // end.
      if (m_answer) *m_answer = b.answer;
      EndDialog(b.code);
      return TRUE;
    }
    return FALSE;
  }

  // Goes through the table like a click. Only the state dialog has an IDOK row; in the other three
  // OnCommand finds nothing and the dialog stays open.
  void OnOK() override { OnCommand(IDOK, BN_CLICKED); }
  // The table comes first so that cancelling the state dialog stores -1. The plain EndDialog
  // covers a form without an IDCANCEL row, which could otherwise not be closed.
  void OnCancel() override {
    if (!OnCommand(IDCANCEL, BN_CLICKED)) EndDialog(IDCANCEL);
  }

 private:
  const CString* m_text;
  int* m_answer;
  const std::vector<ButtonAnswer>* m_buttons = nullptr;
};

// ---- backup name (194) ---------------------------------------------------------------

class CBackupNameForm : public CNcForm {
 public:
  CBackupNameForm(CDialogItems& items, CBackupNameDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strName);
    // The check runs on saving only, and the length test guards the index: character 1 exists only
    // in a name of two or more.
    if (!pDX->m_bSaveAndValidate || m_f.strName.GetLength() < 2) return;
    // The "~$" of a backup must have gone from the start of the name.
    const char second = m_f.strName[1];
    // For "~$PART" the character at index 1 is '$' and the name is refused; for "PART" it is 'A'
    // and the name passes.
    if (second == '~' || second == '$') FailExchange(pDX, IDS_BACKUP_NAME);
  }

 private:
  CBackupNameDlgFields& m_f;
};

// ---- NC program file (256) -------------------------------------------------------------

class CNcIndexForm : public CNcForm {
 public:
  CNcIndexForm(CDialogItems& items, CNcIndexDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  // Fills the list itself and does not call the base, which is why the exchange below has nothing
  // to do when loading.
  BOOL OnInitDialog() override {
    CDialogItems& d = Items();
    CString text;
    AfxFormatString1(text, IDS_NC_FILES, CString::Formatted("%d", m_f.nFiles).GetString());
    d.SetItemText(1070, text.GetString());
    d.ResetItemStrings(1035);
    for (int i = 1; i <= m_f.nFiles; ++i) {
      // SetIndex rewrites the path it is given, so each round works on a fresh copy and strFile
      // stays as it came in.
      CString path = m_f.strFile;
      CFolder::SetIndex(path, i);
      d.AddItemString(1035, CFolder::GetName(path.GetString()).GetString());
    }
    // nIndex counts from 1 and the list from 0: file 3 is row 2. OnCommand adds the 1 back.
    d.SetItemSelection(1035, m_f.nIndex - 1);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == CBN_SELCHANGE && id == 1035) {
      // Written as soon as the choice changes, not on OK, so nIndex keeps the new choice even if
      // the dialog is then cancelled.
      m_f.nIndex = Items().GetItemSelection(1035) + 1;
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // On OK strFile receives the text shown in 1035. The list was filled with the names GetName
    // returned, so what comes out is such a name and not the path that went in.
    if (pDX->m_bSaveAndValidate) m_f.strFile = Items().GetItemText(1035);
  }

 private:
  CNcIndexDlgFields& m_f;
};

// ---- tool-bar customising (206) ----------------------------------------------------------

class CCustomiseForm : public CNcForm {
 public:
  CCustomiseForm(CDialogItems& items, CCustomiseDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CDialogItems& d = Items();
    d.ResetItemStrings(1035);
    // Without bars the count is 0, so the loop never touches the null pointer and no row is
    // selected.
    const int count = m_f.pToolBars ? m_f.pToolBars->GetToolBarCount() : 0;
    for (int i = 0; i < count; ++i) d.AddItemString(1035, m_f.pToolBars->GetToolBarText(i).GetString());
    if (count > 0) d.SetItemSelection(1035, 0);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    // The two check boxes take effect at once: the flag is turned, the box redrawn and the command
    // sent to the bars within the click, so Cancel does not take it back.
    if (code == BN_CLICKED && (id == 1024 || id == 1027)) {
      // A reference to the member itself, so turning it below changes the fields struct directly.
      int& flag = id == 1024 ? m_f.bLargeIcons : m_f.bTextLabels;
      flag = !flag;
      Items().SetItemCheck(static_cast<int>(id), flag);
      // With small icons showing, bLargeIcons is 0; a click on 1024 makes it 1 and sends
      // ID_TOOLBAR_LARGE_ICONS. The next click makes it 0 and sends ID_TOOLBAR_SMALL_ICONS.
      const UINT command = id == 1024 ? (flag ? ID_TOOLBAR_LARGE_ICONS : ID_TOOLBAR_SMALL_ICONS)
                                      : (flag ? ID_TOOLBAR_TEXT_ON : ID_TOOLBAR_TEXT_OFF);
      if (m_f.pToolBars) m_f.pToolBars->SendCommand(command);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bLargeIcons);
    DDX_Check(pDX, 1027, m_f.bTextLabels);
  }

  // "Dostosuj" customises the chosen bar and the dialog stays open.
  void OnOK() override {
    // A negative index means that no bar is chosen; the button then does nothing. EndDialog is not
    // called here, so the dialog is left by Cancel.
    const int index = Items().GetItemSelection(1035);
    if (index >= 0 && m_f.pToolBars) m_f.pToolBars->Customize(index);
  }

 private:
  CCustomiseDlgFields& m_f;
};

// ---- Z plane (341) ------------------------------------------------------------------------

class CZplaneForm : public CJobForm {
 public:
  CZplaneForm(CDialogItems& items, CZplaneDlgFields& f, CNcDocument* pDoc) : CJobForm(items, f, pDoc, {1042}), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dValue);
    DDX_Text(pDX, 1102, m_f.strPrompt);
    // 1075 is the first button of the group; nScope is the position in the group counted from 0,
    // as with MFC's DDX_Radio.
    DDX_Radio(pDX, 1075, m_f.nScope);
  }

 private:
  CZplaneDlgFields& m_f;
};

// Registers a form made by a function of the dialog's own fields struct.
template <class T, class Make>
void RegisterFormOf(UINT nDialogId, Make make) {
  // The maker is captured by value because the lambda is kept and runs long after RegisterFormOf
  // has returned.
  RegisterNcForm(nDialogId, [make](CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) -> std::unique_ptr<CNcForm> {
    // Fields of another type under this dialog id give a null form instead of a wrong cast;
    // CScriptedFormHost answers that with NC_DIALOG_CANCEL.
    auto* own = dynamic_cast<T*>(&fields);
    if (!own) return nullptr;
    return make(items, *own, pDoc);
  });
}

// In a raw string the \n and \" stay as two characters each, so it is AddResource that receives
// the escapes. Each entry is an id and a quoted text on a line of its own.
const char kJobStrings[] = R"strings(
33248 "Tak dla wszystkich"
33472 "TESSALY"
33703 "You should check one of\n \"Draw geometry at the Worksurface\" or\n\"Draw Geometry at the Depth plane\"\notherwise there will be no graphics displayed."
33732 "You must change the ~$ characters at the start of the filename."
34040 "The post processor has created %1 NC program files. Please choose a file from the list for editing."
34422 "Wprowadź nową wartość powierzchni roboczej"
34423 "Wprowadź nową wartość głębokości"
34485 "Zresetuj bieżące limity półfabrykatu (XYZmin = 0, XYZmax = 0, nie wybrano konturu)?"
34548 "You must specify the name of the data file to be used"
)strings";

}  // namespace

namespace jobforms {

// Two ways of registering: RegisterFormOf with a lambda where the constructor needs more than
// items, fields and document, RegisterNcFormClass where those three are enough.
void RegisterPromptForms() {
  RegisterFormOf<CDistanceDlgFields>(IDD_DISTANCE, [](CDialogItems& items, CDistanceDlgFields& f, CNcDocument* pDoc) {
    return std::make_unique<CLengthPromptForm>(items, f, pDoc, f.dDistance, nullptr);
  });
  RegisterFormOf<CZvalueDlgFields>(IDD_ZVALUE, [](CDialogItems& items, CZvalueDlgFields& f, CNcDocument* pDoc) {
    // Both the value and the caption are passed as places inside f, not as copies, so the edited
    // value lands in the caller's struct.
    return std::make_unique<CLengthPromptForm>(items, f, pDoc, f.dValue, &f.strCaption);
  });
  RegisterFormOf<CStateDlgFields>(IDD_STATE, [](CDialogItems& items, CStateDlgFields& f, CNcDocument* pDoc) {
    return std::make_unique<CButtonsForm>(items, f, pDoc, nullptr, &f.nState);
  });
  RegisterFormOf<CYesNoAllDlgFields>(IDD_YES_NO_ALL, [](CDialogItems& items, CYesNoAllDlgFields& f, CNcDocument* pDoc) {
    return std::make_unique<CButtonsForm>(items, f, pDoc, &f.strMessage, nullptr);
  });
  RegisterFormOf<CEditTooldataDlgFields>(IDD_EDIT_TOOLDATA,
                                         [](CDialogItems& items, CEditTooldataDlgFields& f, CNcDocument* pDoc) {
                                           return std::make_unique<CButtonsForm>(items, f, pDoc, &f.strText, nullptr);
                                         });
  RegisterFormOf<CToolTipsDlgFields>(IDD_TOOL_TIPS, [](CDialogItems& items, CToolTipsDlgFields& f, CNcDocument* pDoc) {
    // Neither text nor answer: the end code, which here equals the id of the button, is the whole
    // result.
    return std::make_unique<CButtonsForm>(items, f, pDoc, nullptr, nullptr);
  });
  RegisterNcFormClass<CShowHideForm, CShowHideGeometryFields>(IDD_SHOW_HIDE);
  RegisterNcFormClass<CBackupNameForm, CBackupNameDlgFields>(IDD_BACKUP_NAME);
  RegisterNcFormClass<CNcIndexForm, CNcIndexDlgFields>(IDD_NC_INDEX);
  RegisterNcFormClass<CCustomiseForm, CCustomiseDlgFields>(IDD_CUSTOMISE);
  RegisterNcFormClass<CZplaneForm, CZplaneDlgFields>(IDD_ZPLANE);
}

}  // namespace jobforms

// May be called repeatedly. The work sits in the initialiser of a local static, which C++ runs
// once even with several threads; the returned true merely gives the static a value.
void RegisterJobForms() {
  static const bool done = [] {
    for (const DlgTemplate& t : jobforms::JobTemplates()) RegisterDialogTemplate(t);
    jobforms::RegisterDocumentForms();
    jobforms::RegisterPromptForms();
    EnsureNumberFieldStrings();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kJobStrings);
    return true;
  }();
  (void)done;
}
