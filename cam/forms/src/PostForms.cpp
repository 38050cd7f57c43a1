// The post-process, post-processor files and post-processor function
// dialogs, with their templates.
#include "forms/PostForms.h"

#include <array>
#include <strings.h>

#include "core/CFile.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/JobForms.h"
#include "forms/MillingPages.h"
#include "norvat/Folder.h"
#include "norvat/History.h"

namespace {

// Section and name form the key under which the folder history is both loaded and saved, so a
// change to either makes previously saved folders disappear from the list.
constexpr const char* kHistorySection = "FolderHistory";
constexpr const char* kHistoryName = "PostPPR";
constexpr DWORD kListExStyles = 0x21;  // grid lines, full-row select

// The function-local static is built on first use and handed out by reference, so the setter below
// can replace it. Until a source is set it tests false, and callers check that before calling it.
PostPatternSource& PatternSource() {
  static PostPatternSource source;
  return source;
}

PostFolderBrowser& FolderBrowser() {
  static PostFolderBrowser browser;
  return browser;
}

// Trimming comes first so that a leading blank can't hide the point. Only one point is removed: "
// .tap" becomes "tap", while "..tap" becomes ".tap".
CString WithoutLeadingPoint(CString text) {
  text.Trim();
  if (!text.IsEmpty() && text[0] == '.') text = text.Mid(1);
  return text;
}

CString ProgramFolderOf(const CString& path) {
  return path.IsEmpty() ? CString() : CFolder::GetParentFolder(path.GetString());
}

// An empty path matches nothing, not even another empty one, so an unset folder never counts as
// the program's folder. Case and trailing separators are ignored ("C:\Posts\" equals "c:\posts"),
// but separators inside the path are compared as they stand.
bool SameFolder(const CString& a, const CString& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  CString left = a, right = b;
  left.TrimRight("/\\");
  right.TrimRight("/\\");
  return left.CompareNoCase(right) == 0;
}

CString Joined(const CString& folder, const CString& name) {
  return CFolder::ChangePathTo(folder.GetString(), name.GetString());
}

}  // namespace

// Compares without regard to case and expects no leading point: "CNC" is reserved, ".cnc" is not
// found. Callers therefore pass the text through WithoutLeadingPoint first. An empty extension is
// not reserved.
bool IsReservedExtension(const CString& extension) {
  static constexpr std::array kReserved = {"cnc", "cld", "dra", "edm", "geo", "ini", "dxf", "exe",
                                           "dll", "sys", "log", "gif", "bmp", "jpg", "htm", "xml"};
  for (const char* reserved : kReserved)
    if (strcasecmp(extension.GetString(), reserved) == 0) return true;
  return false;
}

// Installs the new source and returns the previous one, so that a caller can put it back later.
PostPatternSource SetPostPatternSource(PostPatternSource source) {
  PostPatternSource previous = std::move(PatternSource());
  PatternSource() = std::move(source);
  return previous;
}

PostFolderBrowser SetPostFolderBrowser(PostFolderBrowser browser) {
  PostFolderBrowser previous = std::move(FolderBrowser());
  FolderBrowser() = std::move(browser);
  return previous;
}

// ---- post-process (265) ---------------------------------------------------------------

BOOL CPostProcessDlg::OnInitDialog() {
  m_f.bFolderChanged = 0;
  if (m_f.strFolder.IsEmpty()) m_f.strFolder = CFolder::GetAppDataFolder("Postprocessors");
  if (SameFolder(m_f.strFolder, ProgramFolderOf(m_f.strProgramPath))) m_f.bSameFolder = 1;
  CNcForm::OnInitDialog();
  // On a newly opened dialog m_history is still empty here, so this first fill skips its history
  // branch and saves nothing. Loading the history before it would record the start folder on every
  // opening.
  FillPostProcessorList(m_f.strFolder);
  m_history = history::Load(kHistorySection, kHistoryName);
  // An empty history is seeded with the current folder. This also switches on recording, because
  // FillPostProcessorList adds folders only when m_history already has an entry.
  if (m_history.empty()) {
    history::Add(m_history, m_f.strFolder);
    history::Save(kHistorySection, kHistoryName, m_history);
  }
  SelectHistory(m_f.strFolder);
  return TRUE;
}

// Rebuilds the combo in the order of m_history, because the position found in m_history is used
// directly as the combo index.
void CPostProcessDlg::SelectHistory(const CString& folder) {
  CDialogItems& d = Items();
  d.ResetItemStrings(1036);
  for (const CString& entry : m_history) d.AddItemString(1036, entry.GetString());
  d.SetItemSelection(1036, history::Find(m_history, folder));
}

// Lists the post-processors of a folder and brings m_f.strPostProcessor into line with that list.
// Returns TRUE when at least one name was found, whether or not the earlier choice was among them.
BOOL CPostProcessDlg::FillPostProcessorList(const CString& folder) {
  if (!m_history.empty()) {
    // The folder is added before SelectHistory runs, otherwise the lookup there would not find a
    // folder that is new to the history.
    history::Add(m_history, folder);
    SelectHistory(folder);
    history::Save(kHistorySection, kHistoryName, m_history);
  }
  const CString patterns = PatternSource() ? PatternSource()() : CString();
  // Compiled lists hold PPX names, so the remembered name must carry the same extension to be
  // matched: "m_one.ppr" is looked up as "m_one.PPX". An empty name is left alone so that it does
  // not turn into a bare extension.
  if (m_f.bCompiled && !m_f.strPostProcessor.IsEmpty()) CFolder::SetExtension(m_f.strPostProcessor, "PPX");
  CDialogItems& d = Items();
  d.ResetItemStrings(1035);
  const std::vector<CString> names =
      folder.IsEmpty() ? std::vector<CString>()
                       : ListSimulators(patterns.GetString(), m_f.nMachineType, folder.GetString(),
                                        m_f.bCompiled ? "PPX" : nullptr);
  // Holds the index returned by the combo for the first name that matches without regard to case;
  // later matches do not replace it.
  int chosen = -1;
  for (const CString& name : names) {
    const int index = d.AddItemString(1035, name.GetString());
    if (chosen < 0 && name.CompareNoCase(m_f.strPostProcessor) == 0) chosen = index;
  }
  // On a match the list's own spelling is taken over. Without one the name is emptied, so a
  // post-processor of the previous folder cannot stay chosen in a folder that lacks it.
  if (chosen >= 0) {
    d.SetItemSelection(1035, chosen);
    m_f.strPostProcessor = d.GetItemString(1035, chosen);
  } else {
    m_f.strPostProcessor.Empty();
  }
  return names.empty() ? FALSE : TRUE;
}

// The browser receives the current folder as its starting value and overwrites it with the choice.
// With no browser set, a false result or an empty folder, the dialog stays as it was.
void CPostProcessDlg::BrowseForFolder() {
  CString folder = m_f.strFolder;
  if (!FolderBrowser() || !FolderBrowser()(folder) || folder.IsEmpty()) return;
  m_f.strFolder = folder;
  // Needed for an empty history, which FillPostProcessorList would leave untouched. The save and
  // selection after the fill cover that case too.
  if (history::Find(m_history, folder) < 0) history::Add(m_history, folder);
  FillPostProcessorList(folder);
  history::Save(kHistorySection, kHistoryName, m_history);
  SelectHistory(folder);
}

// Takes over the selected name, then derives the settings that depend on it. The NC file name and
// the utility fields are changed in the controls only; their m_f values follow at the next data
// exchange.
void CPostProcessDlg::ChoosePostProcessor() {
  CDialogItems& d = Items();
  const int index = d.GetItemSelection(1035);
  if (index < 0) return;
  m_f.strPostProcessor = d.GetItemString(1035, index);
  if (m_f.bExtensionFromSettings && m_f.extensionOf) {
    m_f.strExtension = m_f.extensionOf(m_f.strPostProcessor);
    // Only the extension of the typed NC name is replaced, so "part.nc" becomes "part.tap" when
    // the post-processor calls for "tap".
    CString nc = d.GetItemText(1053);
    CFolder::SetExtension(nc, m_f.strExtension.GetString());
    d.SetItemText(1053, nc.GetString());
    d.SetItemText(1042, m_f.strExtension.GetString());
  }
  CString program, extension;
  // Program and extension are taken over as a pair. If the lookup fails or either one is empty,
  // whatever the user has typed in both fields stays.
  if (m_f.utilityOf && m_f.utilityOf(m_f.strPostProcessor, program, extension) && !program.IsEmpty() &&
      !extension.IsEmpty()) {
    d.SetItemText(1043, program.GetString());
    d.SetItemText(1044, extension.GetString());
  }
}

// A reserved extension is reported and nothing else changes, so m_f.strExtension keeps its last
// accepted value. An accepted one is shown without its point and carried into the NC file name.
void CPostProcessDlg::LeaveExtension() {
  CDialogItems& d = Items();
  const CString extension = WithoutLeadingPoint(d.GetItemText(1042));
  if (IsReservedExtension(extension)) {
    ShowErrorMessage(IDS_RESERVED_EXTENSION, extension.GetString());
    return;
  }
  m_f.strExtension = extension;
  d.SetItemText(1042, extension.GetString());
  CString nc = d.GetItemText(1053);
  CFolder::SetExtension(nc, extension.GetString());
  d.SetItemText(1053, nc.GetString());
  // Must follow the update of 1053, because LeaveNcFile reads the file name back from that
  // control.
  LeaveNcFile();
}

// Keeps the folder of the current output path and exchanges the file name: with "D:\Out\a.nc" and
// "b.tap" in the field, the result is "D:\Out\b.tap".
void CPostProcessDlg::LeaveNcFile() {
  CDialogItems& d = Items();
  m_f.strOutputPath = Joined(ProgramFolderOf(m_f.strOutputPath), d.GetItemText(1053));
  d.SetItemText(1102, m_f.strOutputPath.GetString());
}

BOOL CPostProcessDlg::OnCommand(UINT id, UINT code) {
  CDialogItems& d = Items();
  if (code == BN_CLICKED && id == 1008) {
    BrowseForFolder();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1024) {
    // The flag in m_f is toggled and then written to the check box, so m_f decides the state.
    // Clearing it goes back to the default data folder, not to the folder used before it was
    // ticked.
    m_f.bSameFolder = !m_f.bSameFolder;
    d.SetItemCheck(1024, m_f.bSameFolder);
    m_f.strFolder =
        m_f.bSameFolder ? ProgramFolderOf(m_f.strProgramPath) : CFolder::GetAppDataFolder("Postprocessors");
    FillPostProcessorList(m_f.strFolder);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1036) {
    const int index = d.GetItemSelection(1036);
    if (index < 0) return TRUE;
    // The text must be read before the fill, since FillPostProcessorList empties and rebuilds this
    // same combo through SelectHistory.
    m_f.strFolder = d.GetItemString(1036, index);
    FillPostProcessorList(m_f.strFolder);
    m_f.bFolderChanged = 1;
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == 1035) {
    ChoosePostProcessor();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && id == 1042) {
    LeaveExtension();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && id == 1053) {
    LeaveNcFile();
    return TRUE;
  }
  return CNcForm::OnCommand(id, code);
}

// Repeats the check of LeaveExtension because OK can be triggered from the keyboard while the
// extension field still has the focus. The text without its point is written back before the base
// class call, so that the exchange reads the cleaned form.
void CPostProcessDlg::OnOK() {
  const CString extension = WithoutLeadingPoint(Items().GetItemText(1042));
  if (IsReservedExtension(extension)) {
    ShowErrorMessage(IDS_RESERVED_EXTENSION, extension.GetString());
    return;
  }
  Items().SetItemText(1042, extension.GetString());
  CNcForm::OnOK();
}

void CPostProcessDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 1053, m_f.strNcFile);
  DDX_Text(pDX, 1042, m_f.strExtension);
  DDX_Text(pDX, 1102, m_f.strOutputPath);
  DDX_Check(pDX, 1024, m_f.bSameFolder);
  DDX_Text(pDX, 1043, m_f.strUtility);
  DDX_Text(pDX, 1044, m_f.strNewExtension);
  DDX_Check(pDX, 1028, m_f.bDebug);
  // The rules below apply only when values are read from the controls; filling the controls must
  // not reject anything.
  if (!pDX->m_bSaveAndValidate) return;
  const auto refuse = [&](UINT message, const CString& insert) {
    pDX->PrepareEditCtrl(1043);
    FailExchange(pDX, message, insert);
  };
  // Compares the text as typed, point included. With extension "nc", a new extension "NC" is
  // refused here, whereas ".NC" gets past and is caught by the second comparison, after its point
  // has been removed.
  if (!m_f.strNewExtension.IsEmpty() && m_f.strNewExtension.CompareNoCase(m_f.strExtension) == 0)
    refuse(IDS_RESERVED_EXTENSION, m_f.strNewExtension);
  if (!m_f.strUtility.IsEmpty() && m_f.strNewExtension.IsEmpty()) refuse(IDS_NEW_EXTENSION_NEEDED, CString());
  // With no utility and no new extension there is nothing further to check. A new extension
  // without a utility is accepted, but still has to pass the rules below.
  if (m_f.strUtility.IsEmpty() && m_f.strNewExtension.IsEmpty()) return;
  m_f.strNewExtension = WithoutLeadingPoint(m_f.strNewExtension);
  if (m_f.strNewExtension.CompareNoCase(m_f.strExtension) == 0 || IsReservedExtension(m_f.strNewExtension))
    refuse(IDS_RESERVED_EXTENSION, m_f.strNewExtension);
}

// ---- post-processor files (387) ---------------------------------------------------------

const char* PostSourcePattern(int machineType) {
  if (machineType == 2) return "t_*.ppr";
  if (machineType == 3) return "w_*.ppr";
  return "m_*.ppr";
}

namespace {

// Pairs each radio button with its value of bInProgramFolder: 0 for the data folder, 1 for the
// program folder. The values passed to ShowFolder must agree with these.
constexpr RadioValues kFileFolders = {{1075, 0}, {1083, 1}};

// An empty folder gives an empty list without any search taking place.
std::vector<CString> SourceFiles(const CString& folder, int machineType) {
  std::vector<CString> names;
  if (folder.IsEmpty()) return names;
  CStringArray found;
  CFolder::GetAll(found, PostSourcePattern(machineType), folder.GetString(), 1);
  for (int i = 0; i < found.GetSize(); ++i) names.push_back(found[i]);
  return names;
}

// The access time counts as well, so a file that was merely read may be reported as different. For
// the caller that costs only a refill of the list.
bool SameStatus(const CFileStatus& a, const CFileStatus& b) {
  return a.m_size == b.m_size && a.m_attribute == b.m_attribute && a.m_mtime == b.m_mtime &&
         a.m_ctime == b.m_ctime && a.m_atime == b.m_atime;
}

}  // namespace

// Rebuilds m_f.names and the rows together. Each row stores its index into m_f.names as row data,
// and OpenRow relies on that link, so neither may be refilled without the other.
void CPostProcessorFilesDlg::Fill() {
  CFormListRows& rows = Rows();
  rows.DeleteAllRows();
  m_f.names = SourceFiles(m_f.strFolder, m_f.nMachineType);
  for (size_t i = 0; i < m_f.names.size(); ++i) {
    const CString& name = m_f.names[i];
    const int row = rows.InsertRow(static_cast<int>(i), name.GetString());
    // The last used file gets image 2, the others image 1.
    rows.SetRowImages(row, 0, name.CompareNoCase(m_f.strLastUsed) == 0 ? 2 : 1);
    rows.SetRowData(row, i);
    CFileStatus status;
    // A file whose status can't be read keeps its row, with the date cell left blank.
    if (CFile::GetStatus(Joined(m_f.strFolder, name).GetString(), status))
      rows.SetCell(row, 1, status.m_mtime.Format("%a, %b %d, %Y").GetString());
  }
}

// Does nothing if the folder is already shown. An empty folder is never equal to the current one,
// so it does go through and clears the list.
void CPostProcessorFilesDlg::ShowFolder(const CString& folder, int inProgramFolder) {
  if (SameFolder(folder, m_f.strFolder)) return;
  m_f.strFolder = folder;
  Fill();
  m_f.bInProgramFolder = inProgramFolder;
  Items().SetItemText(1042, m_f.strFolder.GetString());
  CheckRadioValue(Items(), kFileFolders, m_f.bInProgramFolder);
}

BOOL CPostProcessorFilesDlg::OnInitDialog() {
  CFormListRows& rows = Rows();
  rows.AddExtendedStyle(kListExStyles);
  const int width = rows.GetListWidth();
  // The columns must exist before Fill writes the date into column 1. They share the width two to
  // one: 600 gives 400 and 200.
  rows.InsertColumn(0, LoadResString(IDS_POST_FILE_NAME).GetString(), width * 2 / 3);
  rows.InsertColumn(1, LoadResString(IDS_POST_FILE_DATE).GetString(), width / 3);
  Fill();
  // The program's folder takes precedence when it holds at least one matching source file.
  // Otherwise the folder and the flag stay as the caller set them.
  if (!SourceFiles(m_f.strProgramFolder, m_f.nMachineType).empty()) {
    m_f.bInProgramFolder = 1;
    m_f.strFolder = m_f.strProgramFolder;
    Fill();
  }
  CNcForm::OnInitDialog();
  Items().SetItemText(1042, m_f.strFolder.GetString());
  CheckRadioValue(Items(), kFileFolders, m_f.bInProgramFolder);
  CString wanted = m_f.strPostProcessor;
  // The list holds ppr sources, while the chosen post-processor may carry another extension, so
  // "m_one.PPX" is looked up as "m_one.ppr". If no row matches, none is selected.
  CFolder::SetExtension(wanted, "ppr");
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    if (rows.GetCell(row, 0).CompareNoCase(wanted) != 0) continue;
    rows.SelectRow(row, true);
    rows.FocusRow(row);
    break;
  }
  return TRUE;
}

BOOL CPostProcessorFilesDlg::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == 1075) {
    ShowFolder(m_f.strDataFolder, 0);
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1083) {
    ShowFolder(m_f.strProgramFolder, 1);
    return TRUE;
  }
  return CNcForm::OnCommand(id, code);
}

// Hands the file to the edit callback and refills the list only if the file changed or vanished
// meanwhile. The comparison sees only what has happened by the time the callback returns. A file
// whose status can't be read beforehand is not opened.
void CPostProcessorFilesDlg::OpenRow(int row) {
  const size_t index = Rows().GetRowData(row);
  if (index >= m_f.names.size()) return;
  const CString path = Joined(m_f.strFolder, m_f.names[index]);
  CFileStatus before;
  if (!CFile::GetStatus(path.GetString(), before)) return;
  if (m_f.edit) m_f.edit(path);
  CFileStatus after;
  if (!CFile::GetStatus(path.GetString(), after) || !SameStatus(before, after)) Fill();
}

// A single click opens the file. A click that hits no row is still reported as handled, but the
// range check keeps it from reaching OpenRow.
BOOL CPostProcessorFilesDlg::OnNotify(UINT id, int code, int value) {
  if (id != 1066 || code != NM_CLICK) return FALSE;
  if (value >= 0 && value < Rows().GetRowCount()) OpenRow(value);
  return TRUE;
}

// ---- post-processor functions (266) ---------------------------------------------------------

namespace {
// The three tables run in parallel: index i links a function number field, its spin button and its
// value field. The value ids are not consecutive, since the last is 1043, so they have to be
// looked up rather than calculated.
constexpr int kNumberIds[CNC_Ppfun::kPairs] = {1042, 1053, 1054, 1055, 1056};
constexpr int kSpinIds[CNC_Ppfun::kPairs] = {1093, 1094, 1095, 1096, 1097};
constexpr int kValueIds[CNC_Ppfun::kPairs] = {1057, 1058, 1059, 1060, 1043};
}  // namespace

BOOL CPpfunDlg::OnNotify(UINT id, int code, int value) {
  if (code != UDN_DELTAPOS) return FALSE;
  for (int i = 0; i < CNC_Ppfun::kPairs; ++i) {
    if (static_cast<int>(id) != kSpinIds[i]) continue;
    // The limits 0 and 999 match the range check in DoDataExchange; if one is changed, the other
    // must follow, or the spin buttons could produce numbers that are refused.
    SpinIntegerField(Items(), kNumberIds[i], SpinStep(value), 0, 999);
    return TRUE;
  }
  return FALSE;
}

void CPpfunDlg::DoDataExchange(CDataExchange* pDX) {
  for (int i = 0; i < CNC_Ppfun::kPairs; ++i) {
    DDX_Text(pDX, kNumberIds[i], m_f.nFunction[i]);
    // MFC expects a range check directly after the DDX call of the same control, because a failure
    // returns the focus to the control exchanged last. The value field below has no range check.
    DDV_MinMaxInt(pDX, m_f.nFunction[i], 0, 999);
    DDX_Text(pDX, kValueIds[i], m_f.dValue[i]);
  }
}

// ---- templates ----------------------------------------------------------------------------

void RegisterPostForms() {
  // The lambda runs once, when the static is initialised; later calls find it done and register
  // nothing again.
  static const bool done = [] {
    using namespace millforms;
    // The control ids here are the ones that the handlers and DoDataExchange of CPostProcessDlg
    // use as plain numbers, so they must be changed together.
    RegisterDialogTemplate(DialogTemplate(
        IDD_POST_PROCESS, "Post-Process", 620, 470,
        {Text("Folder postprocesorów", 12, 12, 300), Control(DlgItemKind::ComboEdit, 1036, "", 12, 36, 480, 24),
         Push(1008, "Przeglądaj", 502, 35, 106),
         Box(1024, "Postprocesory z folderu programu CNC", 12, 68, 596),
         Text("Postprocesor", 12, 100, 300), Control(DlgItemKind::ComboEdit, 1035, "", 12, 124, 596, 24),
         Frame("Plik NC", 12, 160, 596, 126), Text("Nazwa pliku", 24, 184, 120), Field(1053, 150, 182, 300),
         Text("Rozszerzenie", 24, 216, 120), Field(1042, 150, 214, 100),
         Control(DlgItemKind::Static, 1102, "", 24, 248, 572, 24),
         Frame("Program narzędziowy", 12, 294, 596, 92), Text("Program", 24, 318, 120), Field(1043, 150, 316, 300),
         Text("Nowe rozszerzenie", 24, 350, 124), Field(1044, 150, 348, 100),
         Box(1028, "Informacje do debugowania", 12, 396, 596)}));
    RegisterDialogTemplate(DialogTemplate(
        IDD_POST_FILES, "Dostępny Postprocesor", 620, 460,
        {Option(1075, "Plik PPR w danych programu", 12, 12, 596, true),
         Option(1083, "Plik PPR przechowywany w bieżącym pliku CNC", 12, 40, 596),
         Field(1042, 12, 72, 596, 24, ES_READONLY)}));  // the list 1066 below: kPostFilesListRect
    DlgTemplate functions = DialogTemplate(CPpfunFields::kDialogId, "Funkcje postprocesora", 400, 300,
                                           {Text("Funkcja", 20, 12, 120), Text("Wartość", 190, 12, 180)});
    for (int i = 0; i < CNC_Ppfun::kPairs; ++i) {
      // Rows are 40 units apart and start below the headings: i = 0 gives y = 40, i = 2 gives y =
      // 120.
      const int y = 40 + i * 40;
      functions.items.push_back(Field(kNumberIds[i], 20, y, 110));
      functions.items.push_back(Control(DlgItemKind::Spin, kSpinIds[i], "", 132, y, 20, 24));
      functions.items.push_back(Field(kValueIds[i], 190, y, 180));
    }
    // Registered only after the loop, when the template holds the controls of all pairs.
    RegisterDialogTemplate(functions);
    RegisterNcFormClass<CPostProcessDlg, CPostProcessDlgFields>(IDD_POST_PROCESS);
    RegisterNcFormClass<CPostProcessorFilesDlg, CPostProcessorFilesDlgFields>(IDD_POST_FILES);
    RegisterNcFormClass<CPpfunDlg, CPpfunFields>(CPpfunFields::kDialogId);
    // Each entry is one line with a number and a quoted text. The doubled backslashes leave \" and
    // \n in the string for the resource reader to interpret, and %1 marks the place for the
    // inserted text.
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "33495 \"\\\"%1\\\" is not an acceptable file extension\\n(It could cause Tessaly document files to be "
        "overwriten)\\nPlease choose an alternate file extension\"\n"
        "33736 \"Należy wprowadzić nowe rozszerzenie pliku.\"\n"
        "33829 \"Nazwa pliku\"\n"
        "33830 \"Data modyfikacji\"\n");
    return true;
  }();
  (void)done;
}
