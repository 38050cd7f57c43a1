// The post-processor dialogs as forms: the post-process dialog (the
// post-processor, the NC file and its extension, a utility program that
// converts the output), the post-processor files dialog (the definition
// sources of the document's machine type, one opened for editing by a
// click) and the post-processor function dialog of CNC_Ppfun. Each caller
// fills the dialog's fields struct, runs it through the edit host and reads
// it back on OK.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "forms/WorkGroupForms.h"
#include "ncops/NcProgramControl.h"

enum : UINT {
  IDD_POST_PROCESS = 265,
  IDD_POST_FILES = 387,
  IDS_RESERVED_EXTENSION = 33495,
  IDS_NEW_EXTENSION_NEEDED = 33736,
  IDS_POST_FILE_NAME = 33829,
  IDS_POST_FILE_DATE = 33830,
};

// Registers the templates, forms and texts of these dialogs; once per
// process.
void RegisterPostForms();

// Whether an extension (without its leading point) may not be given to an
// NC file or a utility's output: it would overwrite the suite's own files.
bool IsReservedExtension(const CString& extension);

// The distributor's post-processor file patterns: one field of
// comma-separated patterns per machine type, separated by '|'. The program
// installs the suite services' source; without one no post-processor is
// listed.
using PostPatternSource = std::function<CString()>;
PostPatternSource SetPostPatternSource(PostPatternSource source);
// The folder browser of the post-process dialog: the folder to open at in,
// the chosen one out; false when cancelled. Without one nothing is chosen.
using PostFolderBrowser = std::function<bool(CString& folder)>;
PostFolderBrowser SetPostFolderBrowser(PostFolderBrowser browser);

struct CPostProcessDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_POST_PROCESS;
  CPostProcessDlgFields() : CNcDialogFields(kDialogId) {}
  CString strNcFile;          // 1053
  CString strExtension;       // 1042
  CString strOutputPath;      // 1102
  int bSameFolder = 0;        // 1024: the post-processors of the CNC program's folder
  CString strUtility;         // 1043
  CString strNewExtension;    // 1044
  int bDebug = 0;             // 1028
  int bExtensionFromSettings = 1;
  int nMachineType = 0;       // 1 milling, 2 turning
  CString strFolder;          // whose post-processors are listed
  CString strPostProcessor;   // 1035
  CString strProgramPath;     // the CNC program
  int bFolderChanged = 0;
  int bCompiled = 1;          // compiled definitions (".PPX") are listed
  // The settings of a post-processor the dialog shows when one is chosen:
  // its NC file extension, and its utility program and extension (false
  // when it has none).
  std::function<CString(const CString& name)> extensionOf;
  std::function<bool(const CString& name, CString& program, CString& extension)> utilityOf;
};

class CPostProcessDlg : public CNcForm {
 public:
  CPostProcessDlg(CDialogItems& items, CPostProcessDlgFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // Lists the folder's post-processors for the machine type and keeps the
  // folder at the top of the history; TRUE when at least one is listed.
  BOOL FillPostProcessorList(const CString& folder);
  void BrowseForFolder();

 private:
  void ChoosePostProcessor();
  void LeaveExtension();
  void LeaveNcFile();
  void SelectHistory(const CString& folder);
  std::vector<CString> m_history;
  CPostProcessDlgFields& m_f;
};

// ---- post-processor files ------------------------------------------------------

struct CPostProcessorFilesDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_POST_FILES;
  CPostProcessorFilesDlgFields() : CNcDialogFields(kDialogId) {}
  CString strFolder;          // listed, shown in 1042
  CString strDataFolder;      // the "PostProcessors" data folder
  CString strProgramFolder;   // the CNC program's folder
  CString strPostProcessor;   // the document's
  CString strLastUsed;        // the last post-processor of the machine type
  int nMachineType = 0;
  int bInProgramFolder = 0;   // 0: 1075, 1: 1083
  std::vector<CString> names;
  // Opens the file in the post-processor editor and waits for it.
  std::function<void(const CString& path)> edit;
};

// Where the dialog's report list (1066) stands; its window makes it there.
constexpr RECT kPostFilesListRect{12, 106, 608, 406};

// "m_*.ppr" for milling and any other type, "t_*.ppr" for turning (2),
// "w_*.ppr" for wire (3).
const char* PostSourcePattern(int machineType);

class CPostProcessorFilesDlg : public CNcForm {
 public:
  CPostProcessorFilesDlg(CDialogItems& items, CPostProcessorFilesDlgFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnNotify(UINT id, int code, int value) override;
  // The window's list control; the rows are kept in memory without one.
  void SetRows(CFormListRows* rows) { m_pRows = rows ? rows : &m_memory; }
  CFormListRows& Rows() { return *m_pRows; }

 private:
  void Fill();
  void ShowFolder(const CString& folder, int inProgramFolder);
  void OpenRow(int row);
  CPostProcessorFilesDlgFields& m_f;
  CFormListRowMemory m_memory;
  CFormListRows* m_pRows = &m_memory;
};

// ---- post-processor functions ------------------------------------------------------

class CPpfunDlg : public CNcForm {
 public:
  CPpfunDlg(CDialogItems& items, CPpfunFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  BOOL OnNotify(UINT id, int code, int value) override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CPpfunFields& m_f;
};
