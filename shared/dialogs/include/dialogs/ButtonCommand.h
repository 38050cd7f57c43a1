// Skinned dialogs whose buttons come from an INF file (the start dialog and
// the about box) and the command language of those buttons.
//
// A button's command (its Cmnd value) is tested in a fixed order; the first
// test that holds decides:
//   "ESC", "Escape" (case ignored)      end the dialog with Cancel
//   "Quit" (case ignored)               end the dialog with Cancel
//   "End", "Exit" (case ignored)        post the program's exit command to
//                                       its main window, then Cancel
//   "$PROG:", "$OMBRIX:", "$VELDER:",   handed to the program's handler
//   "$RELLIC:" prefixes (case ignored)  (only when one is set)
//   "$SHELLEXECUTE" (exact)             open the Args file of the program
//                                       folder in its own folder
//   a file of the program folder        run it (its Args are not passed)
//   a name without path separators      run the installed program of that
//   that names an installed program     name with the Args, expanded to a
//                                       path of the program folder
//   "$URL" (exact)                      open the Args text with the desktop
//   anything else                       "Cannot find the command"
// The about box knows only Quit, End/Exit and $URL.
//
// Every launch is a program with an argument vector or a target handed to
// the desktop's opener (core/Process.h): no text of an INF file ever
// reaches a shell.
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/Types.h"
#include "dialogs/SkinDialog.h"
#include "pelmis/PelmisButton.h"
#include "services/InfFile.h"

class CAppProfile;

// The framework's command that closes the program.
constexpr UINT ID_APP_EXIT = 0xE141;
// The first button control of both dialogs is this id + 1.
constexpr UINT IDC_INF_BUTTON_BASE = 7029;

// The program's command handler: (command, arguments) → 1 when it has
// carried the command out and the start dialog is to close.
using ButtonCommandHandler = int (*)(const char* command, const char* arguments);

// What a button's command makes the dialog do.
enum class ButtonAction { Cancel, Exit, Program, ShellExecute, Local, Windows, Url, NotFound };
enum class ButtonDialogKind { Start, About };

// The look of a text area as an INF section gives it, defaults filled in.
struct InfTextLook {
  CString text;
  COLORREF colour = 0;
  UINT position = 0;
  enAlign align = alCentre;
  CString face;
  LONG height = 0;
  InfFontStyle style;
};

// The shared look of every button: [Button] and [ButtonText].
struct InfButtonLook {
  COLORREF shade = 0;
  CString face;
  LONG height = 0;
  InfFontStyle style;
  UINT defaultSize = 0;
};

// Reads a text area's section ("Title", "Copyright", "About") of file; an
// empty or missing file, or a missing section, gives the defaults.
InfTextLook ReadInfTextLook(const char* file, const char* section);
InfButtonLook ReadInfButtonLook(const char* file);

class CButtonDialog : public CSkinDialog {
 public:
  enum eCommand { ecLocal = 1, ecShellExecute = 2, ecExplorer = 3, ecCommandPrompt = 4, ecUrl = 5 };

  ~CButtonDialog() override;

  void SetAppName(LPCSTR name) { m_strAppName = name ? name : ""; }
  const CString& GetAppName() const { return m_strAppName; }
  CInfFile& GetButtonList() { return m_buttonList; }
  // Control n (1 to the dialog's count), null outside.
  CPelmisButton* GetButtonControl(int n) const;
  int GetButtonControlCount() const { return m_nControls; }

  // The command tests; each is FALSE for null or empty text.
  static BOOL IsEscapeCmnd(LPCSTR cmnd);
  static BOOL IsQuitCmnd(LPCSTR cmnd);
  static BOOL IsExitCmnd(LPCSTR cmnd);
  static BOOL IsButtonCmnd(LPCSTR cmnd);
  static BOOL IsShellExecuteCmnd(LPCSTR cmnd);
  static BOOL IsLocalCmnd(LPCSTR cmnd);
  static BOOL IsWindowsCmnd(LPCSTR cmnd);
  static BOOL IsUrlAddressCmnd(LPCSTR cmnd);

  // The program folder (where the suite's programs are installed) followed
  // by name; backslashes of the INF file's form are path separators, and a
  // lone backslash gives the folder with a trailing separator.
  static CString GetLocalName(LPCSTR name);
  // The command line of the installed program of that name (quoted items),
  // empty when there is none.
  static CString GetWindowsName(LPCSTR name);
  // An argument turned into a path of the program folder; "$ROOTDIR" the
  // folder itself with a trailing separator; empty stays empty.
  static CString GetLocalArgs(LPCSTR args);
  // "$ROOTDIR": the program folder with a trailing separator;
  // "$CURRENTDIR": the program's folder; anything else empty.
  static CString GetLocalCmnd(LPCSTR cmnd);

  // The first test that holds for a command in a dialog's dispatch.
  static ButtonAction Classify(ButtonDialogKind kind, LPCSTR cmnd, bool hasHandler);

  // The picture of a distributor (0 → 7000, 1 → 7003, 2 → 7002, 3 → 7001);
  // 0 for any other.
  static UINT BitmapIdOf(int oemId);

 protected:
  CButtonDialog(UINT nIDTemplate, int nControls, CWnd* pParent);

  void DoDataExchange(CDataExchange* pDX) override;
  // Runs button n's command (the button controls' handlers call it).
  virtual void DoButtonTask(int n) = 0;

  // The distributor's picture and the layout style that takes its size.
  void InitGraphics();
  // A file of the "Autorun" folder of the application data.
  static CString AutorunFile(LPCSTR name);
  // Whether the file exists; when not, tells the user which file is
  // missing (shownName) and where, and that the installation may need a
  // repair.
  static bool CheckAutorunFile(const CString& path, LPCSTR shownName);
  // file when it names an existing file (used is then TRUE), else
  // fallback; an empty path gives every key its default.
  static CString ExistingFileOr(LPCSTR file, LPCSTR fallback, BOOL& used);
  // Title and copyright from file, or from fallback when file does not
  // exist; TRUE when file was used.
  BOOL ApplyTitle(LPCSTR file, LPCSTR fallback);
  BOOL ApplyCopyright(LPCSTR file, LPCSTR fallback);
  // Decodes the buttons of file and gives controls 1 to the count their
  // place, caption, tooltip, colours and font; controls without a button
  // are disabled and hidden. readEnable applies the Enable values.
  void SetUpButtons(const char* file, bool readEnable);
  // Places control n by its button's Position and Size.
  void MoveButtons(int n, UINT defaultSize);

  // Launches by kind; TRUE when the program was started. On a failure the
  // system's reason is shown, and after a refused web address also the
  // browser advice when browserAdvice is set.
  BOOL ShellEx(eCommand kind, LPCSTR file, LPCSTR args, LPCSTR dir, bool browserAdvice);
  // Runs button n's command by the dispatch of kind.
  void Dispatch(int n, ButtonDialogKind kind, ButtonCommandHandler handler);

  CString m_strAppName;
  CInfFile m_buttonList;

 private:
  void ApplyEnable(CPelmisButton& control, const CString& enable, COLORREF& textColour);
  void ShowNotFound(const CButtonData& button);

  int m_nControls;
  std::unique_ptr<CPelmisButton[]> m_pControls;
};

// The recent-file list the start dialog's recent-file button looks at: the
// running program's profile (none: the list counts as empty).
void SetStartDialogProfile(const CAppProfile* profile);
const CAppProfile* GetStartDialogProfile();
