// A plug-in's wizard: skinned pages run modally one at a time. The contour
// and pocket plug-ins show a main page and an options page that the main
// page's Options button opens and the options page's OK leaves back to the
// main page; only OK on the main page finishes.
//
// Each page window exists only while its DoModal runs, so a page shown
// again runs OnInitDialog again and shows its members as last saved.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "pelmis/PelmisButton.h"
#include "plugin/PluginDialog.h"

class CDialogItems;

namespace tessaly_plugin {

// A page's result besides IDOK and IDCANCEL: show the options page (main
// page mode) or go back one page (a plain sequence).
inline constexpr int WIZARD_OPTIONS = 4;

// The ids of the standard page buttons and texts.
enum : UINT {
  IDC_PAGE_HELP = 1001,
  IDC_PAGE_OPTIONS = 1003,
  IDS_PLUGIN_FINISH = 17002,
  IDS_PLUGIN_HELP_MISSING = 17040,  // "Nie można odnaleźć %1"
};

class CSkinDialogPage : public CPluginDialog {
 public:
  explicit CSkinDialogPage(const DlgTemplate& dlgTemplate, CWnd* pParent = nullptr);

  // Each stores the show flag and, for a string id other than 0, takes
  // that button's "caption\ntooltip" text from the string table.
  virtual void SetHelpButton(BOOL show, UINT stringId);
  virtual void SetNextButton(BOOL show, UINT stringId);
  virtual void SetBackButton(BOOL show, UINT stringId);
  virtual void SetOptionsButton(BOOL show, UINT stringId);

  CString m_strHelp, m_strNext, m_strBack, m_strOK, m_strCancel, m_strOptions;
  BOOL m_bHelpShown = FALSE;
  BOOL m_bNextShown = FALSE;
  BOOL m_bBackShown = FALSE;
  BOOL m_bOptionsShown = FALSE;
  // The control id of the page's Options button.
  int m_nOptionsId = IDC_PAGE_OPTIONS;

 protected:
  // The standard buttons (Cancel, Help, Options when the page has it, OK)
  // with their captions, tooltips, shade and font, Help and Options shown
  // by their flags; then the skin: the page's picture and caption, the
  // caption at (0, 7) unless placeTitle is false.
  void SetUpPage(UINT bitmapId, const char* caption, bool placeTitle = true);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Options (or Back): saves the fields (a failed check is shown and the
  // page is left all the same) and ends the page with WIZARD_OPTIONS.
  virtual void OnOptions();
  virtual void OnHelp();
  // The page's topic in the plug-in's help folder.
  virtual const char* HelpTopic() const { return "index.htm"; }

  CPelmisButton m_btnHelp;
  CPelmisButton m_btnOptions;
  CPelmisButton m_btnOK;
  CPelmisButton m_btnCancel;
};

class CWizardManager {
 public:
  CWizardManager() = default;
  virtual ~CWizardManager();
  CWizardManager(const CWizardManager&) = delete;
  CWizardManager& operator=(const CWizardManager&) = delete;

  // Appends a page (not owned); FALSE when memory runs out.
  BOOL AddPage(CSkinDialogPage* page);
  void RemoveAllPages() { m_pages.clear(); }
  // IDOK or IDCANCEL.
  int DoWizard();
  int RunWithOptionsPage();
  int RunSequence();

  int m_nSequential = 0;
  // The free-shape pocket's contour name as its main page last saved it:
  // its options page offers every other contour as an island.
  CString m_strContourName;

 private:
  // The page at i; an index outside the list throws std::out_of_range.
  CSkinDialogPage* Page(size_t i) const;
  std::vector<CSkinDialogPage*> m_pages;
};

// Kinds of ReformatEditField: 0 length, 1 diameter, 2 unscaled length,
// 3 angle, 4 feed per minute, 5 feed per revolution, 6 spindle speed,
// 7 surface speed, 8 plain real.
// A modified number field that lost the focus is shown again in its kind's
// format when its text reads as a number; the modify flag stays set.
void ReformatEditField(CDialogItems& items, int id, int kind);

// The help folder beside the plug-in's module: "Quickaid" in the module's
// folder.
CString HelpFolder();
// Ends pop-ups and mouse and keyboard grabs, then opens the topic of the
// help folder with the desktop's opener when its file is there and not
// empty; otherwise the message (17040 unless given) names the folder.
// TRUE when opened.
BOOL ShowHelpTopic(const char* topic, UINT missingMessage = IDS_PLUGIN_HELP_MISSING);

}  // namespace tessaly_plugin

// The wizard texts every plug-in with pages adds to its string table.
#define TESSALY_WIZARD_TEXTS                                                                  \
  "17002 \"Zakończ\\nZapisz dane i wykonaj polecenie\"\n"                                     \
  "17006 \"Tytuł okna dialogowego\"\n"                                                        \
  "17040 \"Nie można odnaleźć %1\"\n"
