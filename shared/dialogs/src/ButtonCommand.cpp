/*
 * Builds INF-described button dialogs and carries out their commands. The constructor registers a
 * template and maps the button ids to DoButtonTask; SetUpButtons decodes the file into
 * m_buttonList and dresses the controls from it. On a click Dispatch reads the same list, lets
 * Classify choose an action from the ordered rule table and starts programs or files through
 * ShellEx. The list must therefore be decoded before buttons are placed or clicked. Control
 * numbers start at 1, list indexes at 0.
 */
#include "dialogs/ButtonCommand.h"

#include <QCursor>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "gui/DataExchange.h"
#include "norvat/Folder.h"
#include "services/Cv32Exports.h"

namespace {

// Replaces the INF file's text colour on a button that ApplyEnable has disabled.
constexpr COLORREF kGreyedText = RGB(16, 16, 16);
// An Enable value of this number makes the button depend on the recent-file list instead of being
// a plain on or off.
constexpr UINT kRecentFileButton = 0x100;

constexpr char kBrowserAdvice[] =
    "Visit the \"Control Panel\" and make sure you have set a default browser using \"Set your default "
    "programs\"\nIf using XP, go to \"Internet options\" and select,\"Programs\" to set Internet Explorer as your "
    "default, or, go to the \"Start | Programs\"and select your browser and follow the procedure used to set it as "
    "\"default\"";

// Borrowed, not owned: the profile has to stay alive while a dialog may read it in ApplyEnable.
const CAppProfile* g_profile = nullptr;

bool IsEmptyText(LPCSTR text) { return !text || !*text; }

// Null and empty text match no word, so the command tests built on this need no null check of
// their own.
bool EqualsNoCase(LPCSTR text, const char* word) { return !IsEmptyText(text) && CString(text).CompareNoCase(word) == 0; }

bool Equals(LPCSTR text, const char* word) { return !IsEmptyText(text) && std::strcmp(text, word) == 0; }

// The application's wait cursor for a scope.
class CWaitCursor {
 public:
  // Qt keeps override cursors on a stack. m_on records whether one was pushed, so the destructor
  // pops exactly what this object pushed, even if the application object appears in between.
  CWaitCursor() : m_on(QGuiApplication::instance() != nullptr) {
    if (m_on) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~CWaitCursor() {
    if (m_on) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time and pop somebody else's override.
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  bool m_on;
};

// The order in which a dispatch tests a command; the first test that
// holds decides. A program command counts only when a handler is set.
struct CommandRule {
  ButtonAction action;
  BOOL (*test)(LPCSTR);
  // Whether the rule takes part in the start dialog and, below, in the about box; Classify passes
  // over a rule whose flag is false.
  bool inStart;
  bool inAbout;
};

// Row order is behaviour. Local stands before Windows, so a file in the program folder wins over
// an installed program of the same name. A new row must go where its test cannot hide a later one.
const CommandRule kCommandRules[] = {
    {ButtonAction::Cancel, &CButtonDialog::IsEscapeCmnd, true, false},
    {ButtonAction::Cancel, &CButtonDialog::IsQuitCmnd, true, true},
    {ButtonAction::Exit, &CButtonDialog::IsExitCmnd, true, true},
    {ButtonAction::Program, &CButtonDialog::IsButtonCmnd, true, false},
    {ButtonAction::ShellExecute, &CButtonDialog::IsShellExecuteCmnd, true, false},
    {ButtonAction::Local, &CButtonDialog::IsLocalCmnd, true, false},
    {ButtonAction::Windows, &CButtonDialog::IsWindowsCmnd, true, false},
    {ButtonAction::Url, &CButtonDialog::IsUrlAddressCmnd, true, true},
};

// A file that is a program runs with the arguments; any other file is
// opened by the desktop's opener. A text that names no file is the command
// line of an installed program (GetWindowsName).
process::LaunchResult RunFileOrProgram(LPCSTR file, const process::ArgList& args, LPCSTR dir) {
  process::LaunchOptions options;
  options.workingFolder = dir ? dir : "";
  // Nothing to run is reported as "no such file", which lets ShellEx show it like a failed launch.
  if (IsEmptyText(file)) {
    process::LaunchResult none;
    none.error = ENOENT;
    return none;
  }
  if (CFolder::Exists(file) == CFolder::IsFile) {
    // An existing path is passed whole and not split, so blanks in it do no harm. When the file is
    // not executable, args are dropped.
    if (!process::FindExecutable(file).IsEmpty()) return process::Launch(file, args, options);
    return process::OpenWithDesktop(file);
  }
  // GetWindowsName quoted each item of this line; splitting it gives the items back, and the
  // caller's arguments follow them.
  process::ArgList argv = process::SplitCommandLine(file);
  argv.insert(argv.end(), args.begin(), args.end());
  return process::Launch(argv, options);
}

// The template of a dialog with count buttons, registered once per id: a
// captionless popup whose buttons the INF file places, sizes and names.
void RegisterButtonTemplate(UINT id, int count) {
  static std::set<UINT> registered;
  // insert reports false for an id already present, so a second dialog of the same kind reuses the
  // first template, with the button count given then.
  if (!registered.insert(id).second) return;
  DlgTemplate t;
  t.id = id;
  t.cx = 400;
  t.cy = 300;
  for (int n = 1; n <= count; ++n) {
    DlgItemTemplate item;
    item.kind = DlgItemKind::Button;
    item.id = IDC_INF_BUTTON_BASE + static_cast<UINT>(n);
    item.text = CString::Formatted("Button %d", n);
    // Provisional rows 26 units apart: button 1 spans 20 to 37 from the top, button 10 spans 254
    // to 271. MoveButtons later replaces the place of each button the INF file describes.
    item.rect = RECT{20, 20 + 26 * (n - 1), 220, 37 + 26 * (n - 1)};
    t.items.push_back(item);
  }
  RegisterDialogTemplate(t);
}

}  // namespace

void SetStartDialogProfile(const CAppProfile* profile) { g_profile = profile; }
const CAppProfile* GetStartDialogProfile() { return g_profile; }

InfTextLook ReadInfTextLook(const char* file, const char* section) {
  CInfFile inf;
  const char* path = file ? file : "";
  // Every key is read with its section's default at hand, so a null file, read as an empty path,
  // still fills the whole record.
  auto get = [&](const char* key) { return inf.DecodeVarious(path, section, key, CInfFile::Default(section, key)); };
  InfTextLook look;
  look.text = get("Text");
  look.colour = CInfFile::GetColor(get("Color"));
  look.position = CInfFile::GetXY(get("Position"));
  look.align = CInfFile::GetAlign(get("Align"));
  look.face = get("Font");
  look.height = textnum::ToInt(get("Size").str());
  look.style = CInfFile::GetStyle(get("Style"), CInfFile::NormalWeight(section));
  return look;
}

InfButtonLook ReadInfButtonLook(const char* file) {
  CInfFile inf;
  const char* path = file ? file : "";
  auto get = [&](const char* section, const char* key) {
    return inf.DecodeVarious(path, section, key, CInfFile::Default(section, key));
  };
  InfButtonLook look;
  look.shade = CInfFile::GetColor(get("Button", "Color"));
  look.face = get("ButtonText", "Font");
  look.height = textnum::ToInt(get("ButtonText", "Size").str());
  look.style = CInfFile::GetStyle(get("ButtonText", "Style"), CInfFile::NormalWeight("ButtonText"));
  // Packed width and height, used by MoveButtons for buttons that give no Size themselves.
  look.defaultSize = CInfFile::GetXY(get("Button", "Size"));
  return look;
}

CButtonDialog::CButtonDialog(UINT nIDTemplate, int nControls, CWnd* pParent)
    : CSkinDialog(nIDTemplate, pParent), m_nControls(nControls), m_pControls(new CPelmisButton[nControls]) {
  RegisterButtonTemplate(nIDTemplate, nControls);
  // Turns a control id back into its button number: 7031 - 7029 gives button 2. DoButtonTask is
  // virtual, so the call reaches the derived dialog.
  MapCommandRange(IDC_INF_BUTTON_BASE + 1, IDC_INF_BUTTON_BASE + static_cast<UINT>(nControls),
                  [this](UINT id) { DoButtonTask(static_cast<int>(id - IDC_INF_BUTTON_BASE)); });
}

CButtonDialog::~CButtonDialog() = default;

CPelmisButton* CButtonDialog::GetButtonControl(int n) const {
  // Button n lives at index n - 1; the range test keeps 0 and count + 1 from reaching outside the
  // array.
  return n >= 1 && n <= m_nControls ? &m_pControls[n - 1] : nullptr;
}

void CButtonDialog::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  // Uses the same ids as RegisterButtonTemplate, so both must be changed together.
  for (int n = 1; n <= m_nControls; ++n) DDX_Control(pDX, static_cast<int>(IDC_INF_BUTTON_BASE) + n, m_pControls[n - 1]);
}

// ------------------------------------------------------------ command tests

BOOL CButtonDialog::IsEscapeCmnd(LPCSTR cmnd) { return EqualsNoCase(cmnd, "ESC") || EqualsNoCase(cmnd, "Escape"); }

BOOL CButtonDialog::IsQuitCmnd(LPCSTR cmnd) { return EqualsNoCase(cmnd, "Quit"); }

BOOL CButtonDialog::IsExitCmnd(LPCSTR cmnd) { return EqualsNoCase(cmnd, "End") || EqualsNoCase(cmnd, "Exit"); }

BOOL CButtonDialog::IsButtonCmnd(LPCSTR cmnd) {
  if (IsEmptyText(cmnd)) return FALSE;
  for (const char* prefix : {"$PROG:", "$OMBRIX:", "$VELDER:", "$RELLIC:"}) {
    const size_t n = std::strlen(prefix);
    // Only the prefix is compared: "$prog:open" passes by its first six characters, while "$PROG"
    // is too short without its colon.
    if (std::strlen(cmnd) >= n && CString(cmnd, static_cast<int>(n)).CompareNoCase(prefix) == 0) return TRUE;
  }
  return FALSE;
}

BOOL CButtonDialog::IsShellExecuteCmnd(LPCSTR cmnd) { return Equals(cmnd, "$SHELLEXECUTE"); }

BOOL CButtonDialog::IsLocalCmnd(LPCSTR cmnd) {
  // A folder of that name does not count, only a file.
  return !IsEmptyText(cmnd) && CFolder::Exists(GetLocalName(cmnd)) == CFolder::IsFile;
}

BOOL CButtonDialog::IsWindowsCmnd(LPCSTR cmnd) {
  // A path, of either platform's form, is never an installed program's
  // name: a full path in a command is not launched.
  if (IsEmptyText(cmnd) || std::strpbrk(cmnd, "\\/")) return FALSE;
  // The name is resolved just to learn whether a program exists; Dispatch resolves it again for
  // the launch.
  return !GetWindowsName(cmnd).IsEmpty();
}

BOOL CButtonDialog::IsUrlAddressCmnd(LPCSTR cmnd) { return Equals(cmnd, "$URL"); }

ButtonAction CButtonDialog::Classify(ButtonDialogKind kind, LPCSTR cmnd, bool hasHandler) {
  for (const CommandRule& rule : kCommandRules) {
    if (!(kind == ButtonDialogKind::Start ? rule.inStart : rule.inAbout)) continue;
    // Without a handler the command is not refused here but goes on to the remaining tests. This
    // also guarantees Dispatch a non-null handler whenever Program is returned.
    if (rule.action == ButtonAction::Program && !hasHandler) continue;
    if (rule.test(cmnd)) return rule.action;
  }
  return ButtonAction::NotFound;
}

// ------------------------------------------------------------ names

CString CButtonDialog::GetLocalName(LPCSTR name) {
  const CString folder = folders::InstallFolder();
  // Works on a copy, with null read as empty text. "Help\Guide.pdf" becomes "Help/Guide.pdf" below
  // the program folder.
  std::string relative(name ? name : "");
  for (char& c : relative)
    if (c == '\\') c = '/';
  // A lone separator is answered before the path is joined and resolved, which keeps the trailing
  // "/" that "$ROOTDIR" relies on.
  if (relative == "/") return folder + "/";
  return folders::ResolvePath(folders::JoinPath(folder.str(), relative).str());
}

CString CButtonDialog::GetWindowsName(LPCSTR name) {
  // No resolved program gives no items and so an empty line, which IsWindowsCmnd takes as "not
  // installed".
  const process::ArgList argv = process::ResolveProgram(name);
  CString line;
  for (const CString& item : argv) {
    if (!line.IsEmpty()) line += ' ';
    line += CFolder::Quote(item);
  }
  return line;
}

CString CButtonDialog::GetLocalArgs(LPCSTR args) {
  // Otherwise a button without Args would hand its program a path made from the folder alone.
  if (IsEmptyText(args)) return {};
  if (std::strcmp(args, "$ROOTDIR") == 0) return GetLocalName("\\");
  return GetLocalName(args);
}

CString CButtonDialog::GetLocalCmnd(LPCSTR cmnd) {
  if (Equals(cmnd, "$ROOTDIR")) return GetLocalName("\\");
  if (Equals(cmnd, "$CURRENTDIR")) return folders::InstallFolder();
  return {};
}

UINT CButtonDialog::BitmapIdOf(int oemId) {
  static constexpr UINT kIds[] = {7000, 7003, 7002, 7001};
  // The range test guards the table index; 0 tells InitGraphics to set no picture.
  return oemId >= 0 && oemId <= 3 ? kIds[oemId] : 0;
}

// ------------------------------------------------------------ skin

void CButtonDialog::InitGraphics() {
  // The initialiser of a local static runs once per process, so further dialogs do not register
  // the pictures again. Id 7000 maps to ":/fennic/start7000.png".
  static const bool registered = [] {
    for (UINT id : {7000u, 7001u, 7002u, 7003u})
      RegisterBitmapResource(id, CString::Formatted(":/fennic/start%u.png", id));
    return true;
  }();
  (void)registered;
  const UINT id = BitmapIdOf(Cv32_GetOemID());
  if (id != 0) SetBitmap(static_cast<int>(id));
  SetStyle(lsResizeToBitmap);
}

CString CButtonDialog::AutorunFile(LPCSTR name) {
  return CFolder::ChangePathTo(CFolder::GetAppDataFolder("Autorun"), name);
}

bool CButtonDialog::CheckAutorunFile(const CString& path, LPCSTR shownName) {
  if (CFolder::Exists(path) == CFolder::IsFile) return true;
  AfxMessageBox(CString::Formatted("The \"%s\" file is missing from\n\"%s\"\nYou may need to visit the \"Control "
                                   "Panel\" and repair \"Tessaly V14\"",
                                   shownName, path.c_str()),
                MB_OK);
  return false;
}

CString CButtonDialog::ExistingFileOr(LPCSTR file, LPCSTR fallback, BOOL& used) {
  // Tells the caller which source was taken. The fallback is returned without a check that it
  // exists.
  used = file && *file && CFolder::Exists(file) == CFolder::IsFile;
  return used ? CString(file) : CString(fallback);
}

BOOL CButtonDialog::ApplyTitle(LPCSTR file, LPCSTR fallback) {
  BOOL used = FALSE;
  const InfTextLook look = ReadInfTextLook(ExistingFileOr(file, fallback, used), "Title");
  // The message does not stop the set-up; with an empty name the placeholder is simply removed
  // from the title.
  if (m_strAppName.IsEmpty()) AfxMessageBox("The Application Name is missing in Norvat.dll", MB_ICONERROR);
  CString text = look.text;
  text.Replace("{AppName}", m_strAppName);
  SetTitleString(text);
  SetTitleColor(look.colour);
  SetTitleXY(look.position);
  SetTitleAlign(static_cast<CSkinDialog::enAlign>(look.align));
  SetTitleFont(look.face, look.height, look.style.weight, look.style.italic, look.style.underline);
  return used;
}

BOOL CButtonDialog::ApplyCopyright(LPCSTR file, LPCSTR fallback) {
  BOOL used = FALSE;
  const InfTextLook look = ReadInfTextLook(ExistingFileOr(file, fallback, used), "Copyright");
  SetCopyrightString(look.text);
  SetCopyrightColor(look.colour);
  SetCopyrightXY(look.position);
  SetCopyrightAlign(static_cast<CSkinDialog::enAlign>(look.align));
  SetCopyrightFont(look.face, look.height, look.style.weight, look.style.italic, look.style.underline);
  return used;
}

// ------------------------------------------------------------ buttons

void CButtonDialog::SetUpButtons(const char* file, bool readEnable) {
  // Fills the list that MoveButtons and Dispatch read later, so it has to come first.
  m_buttonList.DecodeFile(file ? file : "");
  const InfButtonLook look = ReadInfButtonLook(file);
  for (int n = 1; n <= m_nControls; ++n) {
    CPelmisButton& control = m_pControls[n - 1];
    // Controls not yet attached to a window are passed over, since the calls below need one.
    if (!control.IsWindow()) continue;
    CButtonData* button = m_buttonList.GetButton(n - 1);
    if (!button) {
      control.EnableWindow(FALSE);
      control.ShowWindow(SW_HIDE);
      continue;
    }
    button->HardNewLine();
    MoveButtons(n, look.defaultSize);
    control.SetWindowText(button->m_strText);
    control.SetToolTipText(button->m_strHelp, "");
    COLORREF textColour = CInfFile::GetColor(button->m_strColor);
    control.EnableWindow(TRUE);
    control.ShowWindow(SW_SHOW);
    // Must follow EnableWindow(TRUE), which would undo a disabling, and precede SetTextColor,
    // because it may change textColour to grey.
    if (readEnable && !button->m_strEnable.IsEmpty()) ApplyEnable(control, button->m_strEnable, textColour);
    control.SetTextColor(textColour);
    control.SetShade(CPelmisButton::SHS_HSHADE, 0, 255, 16, look.shade);
    control.SetFont(look.face, 0, look.height, look.style.weight, look.style.italic, look.style.underline);
  }
}

void CButtonDialog::ApplyEnable(CPelmisButton& control, const CString& enable, COLORREF& textColour) {
  // A number as strtol reads it: hexadecimal when the text holds "0x".
  const int base = enable.Find("0x") >= 0 ? 16 : 10;
  // "0x100" and "256" both give 256. Text without a leading number gives 0 and disables the
  // button.
  const long value = std::strtol(enable, nullptr, base);
  bool enabled = value != 0;
  if (value == kRecentFileButton) {
    // With no profile set the list counts as empty, so the button is disabled.
    const CString recent = g_profile ? g_profile->GetProfileString("Recent File List", "File1", "") : CString();
    enabled = !recent.IsEmpty();
  }
  control.EnableWindow(enabled ? TRUE : FALSE);
  if (!enabled) textColour = kGreyedText;
}

void CButtonDialog::MoveButtons(int n, UINT defaultSize) {
  CButtonData* button = m_buttonList.GetButton(n - 1);
  CPelmisButton* control = GetButtonControl(n);
  if (!button || !control || !control->IsWindow()) return;
  const UINT position = CInfFile::GetXY(button->m_strPosition);
  const UINT size = button->m_strSize.IsEmpty() ? defaultSize : CInfFile::GetXY(button->m_strSize);
  // Low words hold x and width, high words y and height: a position of 0x00280014 means x 20, y
  // 40.
  control->MoveWindow(LOWORD(position), HIWORD(position), LOWORD(size), HIWORD(size), TRUE);
}

// ------------------------------------------------------------ commands

BOOL CButtonDialog::ShellEx(eCommand kind, LPCSTR file, LPCSTR args, LPCSTR dir, bool browserAdvice) {
  process::LaunchResult result;
  const CString parameter(args ? args : "");
  switch (kind) {
    case ecLocal:
      // The parameter travels as one argument even when it holds blanks; an empty one gives no
      // argument at all, not an empty one.
      result = RunFileOrProgram(file, parameter.IsEmpty() ? process::ArgList() : process::ArgList{parameter}, dir);
      break;
    case ecShellExecute:
    case ecCommandPrompt:
      result = RunFileOrProgram(file, {}, dir);
      break;
    case ecExplorer:
    case ecUrl:
      // Here the parameter is the target and file is ignored.
      result = process::OpenWithDesktop(parameter);
      break;
    default:
      AfxMessageBox("Error: Cannot determine what command to use", MB_ICONEXCLAMATION);
      return FALSE;
  }
  if (result.started) return TRUE;
  AfxMessageBox(process::ErrorText(result.error), MB_ICONINFORMATION);
  // Comes as a second message after the system's reason.
  if (kind == ecUrl && browserAdvice) AfxMessageBox(kBrowserAdvice, MB_ICONINFORMATION);
  return FALSE;
}

void CButtonDialog::ShowNotFound(const CButtonData& button) {
  const CString args = button.m_strArgs.IsEmpty() ? CString("no arguments") : button.m_strArgs;
  AfxMessageBox(CString::Formatted("The \"%s\"\n\nCannot find the command \"%s\"\nwith %s", button.m_strText.c_str(),
                                   button.m_strCmnd.c_str(), args.c_str()),
                MB_ICONEXCLAMATION);
}

void CButtonDialog::Dispatch(int n, ButtonDialogKind kind, ButtonCommandHandler handler) {
  const CButtonData* button = m_buttonList.GetButton(n - 1);
  if (!button) return;
  const CString cmnd = button->m_strCmnd;
  const CString args = button->m_strArgs;
  const bool browserAdvice = kind == ButtonDialogKind::Start;
  switch (Classify(kind, cmnd, handler != nullptr)) {
    case ButtonAction::Cancel:
      // The qualified call goes straight to CDialog and bypasses overrides in derived dialogs.
      CDialog::OnCancel();
      return;
    case ButtonAction::Exit:
      // Posted, so that the program closes after the dialog has ended.
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
      // Without a main window nothing is posted and the dialog merely closes.
      CDialog::OnCancel();
      return;
    case ButtonAction::Program:
      // A result other than 1 leaves the dialog open for another choice.
      if (handler(cmnd, args) == 1) CDialog::OnOK();
      return;
    case ButtonAction::ShellExecute: {
      CWaitCursor wait;
      // The file is named by Args, as the command itself is only the keyword.
      const CString path = GetLocalName(args);
      if (CFolder::Exists(path) == CFolder::IsFile) ShellEx(ecShellExecute, path, nullptr, CFolder::GetParentFolder(path), browserAdvice);
      else AfxMessageBox(CString::Formatted("Cannot find \"%s\"", path.c_str()), MB_ICONERROR);
      return;
    }
    case ButtonAction::Local: {
      CWaitCursor wait;
      const CString path = GetLocalName(cmnd);
      ShellEx(ecLocal, path, nullptr, CFolder::GetParentFolder(path), browserAdvice);
      return;
    }
    case ButtonAction::Windows: {
      CWaitCursor wait;
      // Two names get special treatment. "Explorer.exe" with "$ROOTDIR" opens the program folder
      // on the desktop instead of running a program; "Cmd.exe" runs with the argument as its
      // working folder.
      eCommand launch = ecLocal;
      if (cmnd.CompareNoCase("Explorer.exe") == 0) launch = ecExplorer;
      else if (cmnd.CompareNoCase("Cmd.exe") == 0) launch = ecCommandPrompt;
      const CString program = GetWindowsName(cmnd);
      const CString argument = GetLocalArgs(args);
      ShellEx(launch, program, argument, launch == ecCommandPrompt ? argument.c_str() : "", browserAdvice);
      return;
    }
    case ButtonAction::Url: {
      CWaitCursor wait;
      // Args go on unchanged, because GetLocalArgs would turn an address into a path of the
      // program folder.
      ShellEx(ecUrl, nullptr, args, nullptr, browserAdvice);
      return;
    }
    case ButtonAction::NotFound:
      ShowNotFound(*button);
      return;
  }
}
