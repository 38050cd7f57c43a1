// The output commands of the document: post-processing through the
// post-processor program, the simulation data for the 3-D simulator, the CL
// data as XML; the NC program's commands (send to the machine, edit), the
// post-processor's editing, and the replay commands of the on-screen run.
// Outside programs are started with argument vectors through CSpawn, never
// through a shell, so names from documents reach them as they are.
#include <type_traits>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "camapp/Spawn.h"
#include "core/AbortFlag.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "forms/JobForms.h"
#include "forms/PostForms.h"
#include "model/ClXmlExchange.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "norvat/StringUtils.h"
#include "postrun/ClDataFile.h"

namespace {

// These values are the keys of the table in RegisterPostMessages; a number changed here has to be
// changed there as well.
enum : UINT {
  IDS_POST_FILTER = 134,
  IDS_NO_NC_PROGRAM = 33496,
  IDS_CANNOT_FIND_FILE = 33564,
  IDS_NO_POST_PROCESSOR = 33642,
  IDS_NC_PROGRAM_MISSING = 33644,
  IDS_CANNOT_EXECUTE = 33705,
  IDS_UTILITY_MISSING = 33730,
  IDS_NO_POST_EDITOR = 33749,
  IDS_OK_TO_SEND = 34459,
  IDS_POST_ERROR = 34461,
  IDS_SIMULATOR_POST_ERROR = 34484,
  IDS_NO_SIMULATOR_POST = 34549,
  IDS_MACHINE_MILLING = 34550,
  IDS_MACHINE_TURNING = 34551,
  IDS_MACHINE_WIRE = 34552,
};

// Messages and commands to the main window.
enum : UINT {
  WM_SELECT_TAB = 31944,          // the tab of that index comes to the front
  WM_POSTPROCESS_START = 30743,   // the NC file is about to be written again
  kRunTabKind = 1,                // the status panel's tab
};

enum : LPARAM {
  HINT_POSTPROCESSED = 29,
  HINT_SELECTED_OPERATION = 102,
};

constexpr const char* kPostProgram = "Harnel.exe";
constexpr const char* kSimulatorProgram = "Kestrova.exe";
constexpr const char* kCommsProgram = "Linvar.exe";
constexpr const char* kLocalPostQuestion =
    "Do you want to edit the the local postprocessor\n\n%s\n\n(Click NO to edit the version of the postprocessor "
    "within the Tessaly Users Post-Processors folder)";
constexpr const char* kNoSimulator = "Cannot get the Simulator programme \"Kestrova.exe\"";

// The table is a raw string, so the \n in it reaches AddResource as two characters, while the real
// line ends separate the entries. Public commands that show one of these messages call this first.
void RegisterPostMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(R"(134 "Post Processor Files (*.ppr)|.ppr|All Files (*.*)|.*||"
33496 "There is no NC program to edit.\nSelect Execute/Post Process to create an NC program"
33564 "Cannot find file\n\"%1\""
33642 "Post processor \"%1\" does not exist in the current Postprocessor folder,\nand it does not exist in the current Ombrix CNC file folder either"
33644 "The NC program name is invalid, or the file is missing\nSelect Execute/Post Process to create an NC program"
33705 "Cannot execute\n\"%1\"\nThe file is missing."
33730 "Unable to find \"%1\", the utility cannot be run"
33749 "Cannot find the Post Processor Editor \"Harnel.exe\""
34459 "Ok to send\n\"%1\" to\n\"%2\""
34461 "The Post processor\n\\  \"%1\"\ncontains an error(s), please edit and correct the problem before using it again"
34484 "The Simulator Post processor contains error(s).\nDo you want to correct the error(s) now ?"
34549 "There are no suitable machine tool setups available.\nYou need at least one {{machine}} post-processor to generate the simulation data inorder to run the \"Kestrova CNC Simulation\" program."
34550 "Frezowanie"
34551 "Toczenie"
34552 "Wire EDM"
)"));
  (void)registered;
}

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The empty test comes first so that an unset name counts as missing without asking the file
// system.
bool IsFile(const CString& path) { return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFile; }
bool IsFolder(const CString& path) {
  return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFolder;
}
CString Joined(const CString& folder, const CString& name) {
  return CFolder::ChangePathTo(folder.GetString(), name.GetString());
}
// The path is taken by value, so the caller's own string keeps its extension.
CString WithExtension(CString path, const char* extension) {
  CFolder::SetExtension(path, extension);
  return path;
}

// Only 2 and 3 have words of their own; every other type, 1 included, is treated as a mill.
// MachineNameId and CountSimulatorPosts divide the types in the same way and should change
// together with this.
const char* MachineWord(int machineType) {
  if (machineType == 2) return "lathe";
  if (machineType == 3) return "edm";
  return "mill";
}

// The post-processor program in the programs folder ("" when missing).
CString PostProgram() { return CFolder::GetProgramFiles(kPostProgram); }

// The argument vector of a post-processor run.
void AddPostArguments(CSpawn& spawn, const CString& clData, const CString& output, const CString& definition,
                      int machineType) {
  // The switches are the same for NC output and simulation data; the callers add "/Sim" and
  // "/DEBUG" afterwards.
  spawn.AddArgument("/CLD=" + clData);
  spawn.AddArgument("/PUN=" + output);
  spawn.AddArgument("/PPR=" + definition);
  spawn.AddArgument(CString("/machine=") + MachineWord(machineType));
}

// Saves a document that has no file yet; FALSE when it still has none.
BOOL EnsurePath(COmbrixDoc& doc) {
  // The result of DoSave is not needed: what counts is whether the document has a path afterwards,
  // since the CL data and output names are built from it.
  if (doc.GetPathName().IsEmpty()) doc.DoSave(nullptr);
  return doc.GetPathName().IsEmpty() ? FALSE : TRUE;
}

void NotifyPostProcessed(COmbrixDoc& doc, const CString& path) {
  // The hint lives on the stack for the length of the call, so a view that needs the path later
  // must copy it.
  CHint hint(path.GetString());
  doc.UpdateAllViews(nullptr, HINT_POSTPROCESSED, &hint);
}

// The status panel's tab to the front, when the main window has one.
void ShowRunTab() {
  COmbrixShell& shell = GetOmbrixShell();
  const int tab = shell.GetTabIndex(kRunTabKind);
  // A negative index means the window has no such tab, and no message is sent.
  if (tab >= 0) shell.SendToDescendants(WM_SELECT_TAB, static_cast<WPARAM>(tab), 0);
}

// The NC file of a numbered series chosen by the user into name and the
// document's index; FALSE when cancelled. Nothing is asked of a single file.
BOOL ChooseNcFile(COmbrixDoc& doc, CString& name) {
  // Answers TRUE with the name untouched, so callers need not treat a single file separately.
  if (doc.m_nNcFileCount == 0) return TRUE;
  CNcIndexDlgFields f;
  f.nFiles = doc.m_nNcFileCount;
  // The dialog counts from 1. A document index of 0, meaning none chosen yet, is therefore shown
  // as 1.
  f.nIndex = doc.m_nNcFileIndex > 0 ? doc.m_nNcFileIndex : 1;
  f.strFile = name;
  if (RunNcDialog(&doc, f) != NC_DIALOG_OK) return FALSE;
  // The choice is stored in the document, so it is proposed the next time and GetNcFileName uses
  // it as well.
  doc.m_nNcFileIndex = f.nIndex;
  CFolder::SetIndex(name, f.nIndex);
  return TRUE;
}

// A plug-in program name: ".com" and no extension become ".exe".
CString PluginProgram(CString program) {
  const CString extension = CFolder::GetExtension(program.GetString());
  // Both spellings of the extension are accepted, with and without the dot. "conv" and "conv.com"
  // become "conv.exe", while "conv.bat" stays as it is.
  if (extension.IsEmpty() || extension.CompareNoCase("com") == 0 || extension.CompareNoCase(".com") == 0)
    CFolder::SetExtension(program, "exe");
  return program;
}

// The utility a post-processor names, run on the NC file it wrote.
void RunPostPlugin(COmbrixApp& app, const CString& postName, const CString& ncFile) {
  CString program, extension;
  bool flag = false;
  // Having no utility is normal for a post-processor, so this and the empty test below return
  // without a message.
  if (!app.GetPostProcessorPlugin(postName.GetString(), program, extension, flag)) return;
  if (program.IsEmpty() || extension.IsEmpty()) return;
  program = PluginProgram(program);
  // A program in the application data folder wins over one of the same name in the Programs
  // subfolder.
  CString path = Joined(CFolder::GetAppDataFolder(), program);
  if (!IsFile(path)) path = CFolder::GetProgramFilesSubFolder("Programs", program.GetString());
  if (!IsFile(path)) {
    ShowErrorMessage(IDS_UTILITY_MISSING, program.GetString());
    return;
  }
  const CString output = WithExtension(ncFile, extension.GetString());
  CFile file;
  CFileException error;
  // Creating the file here, empty, shows before the utility starts whether the output can be
  // written; the user then gets the file error itself. An older output of that name is emptied by
  // this.
  if (!file.Open(output.GetString(), CFile::modeCreate | CFile::modeWrite, &error)) {
    ReportFileException(error.m_cause, output.GetString(), TRUE);
    return;
  }
  // Must be closed before the run, because the utility has to open the same file.
  file.Close();
  CSpawn spawn;
  spawn.AddArgument(ncFile.GetString());
  spawn.AddArgument(output.GetString());
  spawn.Run(CWinApp::kShowNormal, path.GetString(), TRUE);
}

// The simulator's name for the machine type in message 34549.
UINT MachineNameId(int machineType) {
  if (machineType == 2) return IDS_MACHINE_TURNING;
  if (machineType == 3) return IDS_MACHINE_WIRE;
  return IDS_MACHINE_MILLING;
}

int CountSimulatorPosts(const CString& folder, int machineType) {
  // The file name prefix tells the machine: for type 2 the count is that of "ST_*.PPR" plus
  // "ST_*.PPX".
  const char* prefix = machineType == 2 ? "ST_*" : machineType == 3 ? "SW_*" : "SM_*";
  return CFolder::CountGetAll((CString(prefix) + ".PPR").GetString(), folder.GetString()) +
         CFolder::CountGetAll((CString(prefix) + ".PPX").GetString(), folder.GetString());
}

// The simulator program: its own data folder, else "Simulator" beside the
// programs folder; "" when neither holds it.
CString FindSimulator(const CString& program) {
  CString path = Joined(CFolder::GetAppDataSimFolder(), program);
  if (IsFile(path)) return path;
  const CString programs = CFolder::GetProgramFiles("");
  const CString parent = CFolder::GetParentFolder(programs.GetString());
  // The second place is a sibling of the programs folder, not a folder inside it.
  path = Joined(Joined(parent, "Simulator"), program);
  return IsFile(path) ? path : CString();
}

}  // namespace

// ---------------------------------------------------------------------------
// NC file names

CString COmbrixDoc::GetNcProgramName(const char* postProcessor) {
  COmbrixApp* app = App();
  // A name used before is kept as the base, so running another post-processor changes the
  // extension only. Without one the document's title serves.
  CString name = m_strNcFile.IsEmpty() ? GetTitle() : CFolder::GetName(m_strNcFile.GetString());
  const CString post = postProcessor ? postProcessor : "";
  // "pun" stands in when no post-processor is named or there is no application object to look up
  // its extension.
  CString extension = post.IsEmpty() || !app ? CString("pun") : app->GetPostProcessorString(post.GetString());
  CFolder::SetExtension(name, extension.GetString());
  return name;
}

CString COmbrixDoc::GetNcOutputPath(const char* ncProgramName) {
  COmbrixApp* app = App();
  const CString output = app ? app->GetOutputFolder() : CString();
  // An output folder that is unset or no longer exists is passed over, and the file goes beside
  // the program instead.
  const CString folder = IsFolder(output) ? output : CFolder::GetParentFolder(GetPathName().GetString());
  return Joined(folder, ncProgramName ? ncProgramName : "");
}

// ---------------------------------------------------------------------------
// Post-process

void COmbrixDoc::PostProcess(C3dView* view) {
  RegisterPostMessages();
  COmbrixApp* app = App();
  // A user who cancels the save dialog of an unnamed document ends the command here, before
  // anything is changed.
  if (!app || !EnsurePath(*this)) return;
  const CString programFolder = CFolder::GetParentFolder(GetPathName().GetString());

  CPostProcessDlgFields f;
  f.strProgramPath = GetPathName();
  f.strPostProcessor = m_strPostProcessor.IsEmpty() ? app->GetMruPostProcessor(m_nMachineType) : m_strPostProcessor;
  f.nMachineType = m_nMachineType;
  f.strFolder = CFolder::GetAppDataFolder("PostProcessors");
  // A post-processor lying beside the program is preferred to the one of that name in the data
  // folder. This is only the proposal; the folder held in the fields after the dialog is the one
  // used.
  if (!f.strPostProcessor.IsEmpty() && IsFile(WithExtension(Joined(programFolder, f.strPostProcessor), "ppr")))
    f.strFolder = programFolder;
  f.bDebug = 0;
  f.strNcFile = GetNcProgramName(f.strPostProcessor.GetString());
  f.strExtension = CFolder::GetExtension(f.strNcFile.GetString());
  f.strOutputPath = GetNcOutputPath(f.strNcFile.GetString());
  // The dialog has no field for this flag. It is read here so that SetPostProcessorPlugin below
  // can write it back unchanged with the utility the user entered.
  bool pluginFlag = false;
  app->GetPostProcessorPlugin(f.strPostProcessor.GetString(), f.strUtility, f.strNewExtension, pluginFlag);
  // These let the dialog look up the extension and the utility when the user picks another
  // post-processor, without knowing the application class.
  f.extensionOf = [app](const CString& name) { return app->GetPostProcessorString(name.GetString()); };
  f.utilityOf = [app](const CString& name, CString& program, CString& extension) {
    bool flag = false;
    return app->GetPostProcessorPlugin(name.GetString(), program, extension, flag);
  };
  // Settings are stored only below this line, so cancelling keeps the former post-processor and
  // extension.
  if (RunNcDialog(this, f) != NC_DIALOG_OK || f.strPostProcessor.IsEmpty()) return;

  const CString postName = f.strPostProcessor;
  app->SetPostProcessorPlugin(postName.GetString(), f.strUtility.GetString(), f.strNewExtension.GetString(),
                              pluginFlag);
  // The name is compared without case, so choosing "mill3" where "MILL3" is stored does not mark
  // the document as modified.
  if (postName.CompareNoCase(m_strPostProcessor) != 0) {
    m_strPostProcessor = postName;
    SetModifiedFlag(TRUE);
  }
  app->SetMruPostProcessor(m_nMachineType, postName.GetString());
  app->SetNcFileExtension(postName.GetString(), f.strExtension.GetString());

  // Must come before the CL data is written: the list in m_MachineTool is what goes into the file,
  // and it has to match the present program.
  if (!RegenerateForOutput(view, FALSE)) return;
  const CString clData = WithExtension(GetPathName(), "cldata");
  // The NC file would come from older CL data, or none: nothing is posted.
  if (!WriteClDataFile(clData.GetString(), m_MachineTool.clList)) return;

  // Worked out again because the user may have changed the NC file name in the dialog.
  const CString ncFile = GetNcOutputPath(f.strNcFile.GetString());
  if (IsFile(ncFile)) {
    // With the old file gone, a run that writes nothing cannot leave earlier output to be taken
    // for the new. The main window's children are told only when there was a file to remove.
    CFolder::Remove(ncFile.GetString());
    GetOmbrixShell().SendToDescendants(WM_POSTPROCESS_START, 0, 0);
  }
  CSpawn spawn;
  AddPostArguments(spawn, clData, ncFile, Joined(f.strFolder, postName), m_nMachineType);
  if (f.bDebug) spawn.AddArgument("/DEBUG");
  // Reset ahead of the run, so that what is found afterwards was reported by this run.
  app->SetPostProcessorResults(0);
  spawn.Run(CWinApp::kShowNormal, PostProgram().GetString(), TRUE);

  const int keep = app->GetKeepCldata();
  app->SetKeepCldata(keep);
  // The CL data is only an intermediate file; it stays on disk when the keep setting is anything
  // but 0.
  if (keep == 0) CFolder::Remove(clData.GetString());

  // Stored before the views are notified, so a view that asks the document for its NC file already
  // gets the new name.
  m_strNcFile = ncFile;
  NotifyPostProcessed(*this, ncFile);
  // An error ends the command before the utility runs, so output of a faulty post-processor is not
  // converted further.
  if (app->GetPPErrorPlace().flag) {
    ShowErrorMessage(IDS_POST_ERROR, postName.GetString());
    return;
  }
  RunPostPlugin(*app, postName, ncFile);
}

// ---------------------------------------------------------------------------
// Simulate

void COmbrixDoc::Simulate(C3dView* view) {
  RegisterPostMessages();
  COmbrixApp* app = App();
  if (!app || !EnsurePath(*this)) return;
  const CString simFolder = CFolder::GetAppDataSimFolder("PostProcessors");
  // Checked before the dialog, which would have nothing to offer for this machine type.
  if (CountSimulatorPosts(simFolder, m_nMachineType) == 0) {
    CString text = LoadResString(IDS_NO_SIMULATOR_POST);
    // The message serves all machine types; the type's own name is filled in here, which is why
    // the text is shown directly and not by its number.
    text.Replace("{{machine}}", LoadResString(MachineNameId(m_nMachineType)).GetString());
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONERROR);
    return;
  }
  const int options = app->GetSimulatorOptions();

  CSimulationDlgFields f;
  // The post-processor used last wins, whatever machine it was for; the one remembered for this
  // machine type is the fallback.
  f.strSimulator = app->GetSimulatorLastPostProcessor();
  if (f.strSimulator.IsEmpty()) f.strSimulator = app->GetSimulatorMruPostProcessor(m_nMachineType);
  f.nMachineType = m_nMachineType;
  f.dArcTolerance = app->GetToolImageArctol();
  // Two option bits are used in this method: 2 presets the debug box, and 1 keeps the data file
  // after the simulation.
  f.bDebugInfo = (options & 2) ? 1 : 0;
  const CString programFolder = CFolder::GetParentFolder(GetPathName().GetString());
  if (!f.strSimulator.IsEmpty() && IsFile(WithExtension(Joined(programFolder, f.strSimulator), "ppr"))) {
    f.bUseLocalMachine = 1;
    f.strFolder = programFolder;
  }
  if (RunNcDialog(this, f) != NC_DIALOG_OK || f.strSimulator.IsEmpty()) return;

  const CString postName = f.strSimulator;
  app->SetToolImageArctol(f.dArcTolerance);
  // Records the simulator as this post-processor's utility; it is read back below to find the
  // program to start. "NULL" is ordinary text used as the extension, not a null pointer.
  app->SetSimulatorPostProcessorPlugin(postName.GetString(), kSimulatorProgram, "NULL", true);
  if (app->GetSimulatorLastPostProcessor().CompareNoCase(postName) != 0)
    app->SetSimulatorLastPostProcessor(postName.GetString());
  app->SetSimulatorMruPostProcessor(m_nMachineType, postName.GetString());
  app->SetSimulatorPostProcessorString(postName.GetString(), "SIMDATA");

  const UINT displayOptions = m_nDisplayOptions;
  // Clears the two bits of 0xC0 and sets 0x20, leaving the others alone: 0xC1 becomes 0x21.
  SetDisplayOptions((displayOptions & ~0xC0u) | 0x20u);
  // The NC files of the last output are deleted and the count goes to 0, since m_strNcFile is
  // about to name a single simulation data file.
  DeleteNcFiles();
  if (!RegenerateForOutput(view, TRUE)) return;
  SetDisplayOptions(displayOptions);

  const CString clData = WithExtension(GetPathName(), "cldata");
  if (!WriteClDataFile(clData.GetString(), m_MachineTool.clList)) return;
  // The dialog's folder counts when it has one, for instance the program's own folder for a local
  // machine; otherwise the simulator's post-processor folder is used.
  const CString folder = f.strFolder.IsEmpty() ? simFolder : f.strFolder;
  const CString simData = Joined(CFolder::GetParentFolder(clData.GetString()), f.strDataFile);
  CSpawn spawn;
  AddPostArguments(spawn, clData, simData, Joined(folder, postName), m_nMachineType);
  spawn.AddArgument("/Sim");
  if (f.bDebugInfo) spawn.AddArgument("/DEBUG");
  app->SetPostProcessorResults(0);
  // Removed before the run so that data of an earlier simulation cannot be shown as the result of
  // this one.
  if (IsFile(simData)) CFolder::Remove(simData.GetString());
  spawn.Run(CWinApp::kShowNormal, PostProgram().GetString(), TRUE);
  // Unlike PostProcess, this deletes the CL data without consulting the keep setting.
  CFolder::Remove(clData.GetString());

  m_strNcFile = simData;
  NotifyPostProcessed(*this, simData);
  if (app->GetPPErrorPlace().flag) {
    // Answering No ends the simulation as well, since the data came from a post-processor with
    // errors.
    if (AskQuestion(IDS_SIMULATOR_POST_ERROR, MB_YESNO) != IDYES) return;
    const CString editor = PostProgram();
    if (!IsFile(editor)) {
      // PostProgram gives an empty string when the program is missing, so the bare program name is
      // shown instead.
      ShowErrorMessage(IDS_CANNOT_EXECUTE, editor.IsEmpty() ? kPostProgram : editor.GetString());
      return;
    }
    CSpawn edit;
    // The same folder and name as in the run above, so the editor opens the very definition that
    // failed.
    edit.AddArgument(Joined(folder, postName).GetString());
    edit.Run(CWinApp::kShowNormal, editor.GetString(), TRUE);
    return;
  }

  CString program, extension;
  bool flag = false;
  app->GetSimulatorPostProcessorPlugin(postName.GetString(), program, extension, flag);
  if (program.IsEmpty() || extension.IsEmpty()) {
    AfxMessageBox(kNoSimulator, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Only a missing extension is filled in here; unlike in PluginProgram, ".com" is left alone.
  if (CFolder::GetExtension(program.GetString()).IsEmpty()) CFolder::SetExtension(program, "exe");
  const CString simulator = FindSimulator(program);
  if (simulator.IsEmpty()) {
    ShowErrorMessage(IDS_UTILITY_MISSING, program.GetString());
    return;
  }
  const CString pluginFile = WithExtension(simData, extension.GetString());
  CSpawn simulate;
  simulate.AddArgument(simData.GetString());
  simulate.AddArgument(pluginFile.GetString());
  simulate.Run(CWinApp::kShowNormal, simulator.GetString(), TRUE);
  // Without the data file there is nothing to keep or tidy up.
  if (!IsFile(simData)) return;
  if (options & 1) {
    // ".TXT" is added to the whole name and replaces nothing, so "part.sim" is kept as
    // "part.sim.TXT".
    CFolder::Rename(simData.GetString(), (simData + ".TXT").GetString());
  } else {
    CFolder::Remove(simData.GetString());
    CFolder::Remove(pluginFile.GetString());
    // The views were given this path before the simulator ran; the second notice lets them see
    // that the file is gone.
    NotifyPostProcessed(*this, simData);
  }
}

// ---------------------------------------------------------------------------
// CL data as XML

void COmbrixDoc::ExportClData(C3dView* view) {
  if (!EnsurePath(*this)) return;
  // The export also discards the NC files written earlier, before the program is regenerated.
  DeleteNcFiles();
  if (!RegenerateForOutput(view, FALSE)) return;
  // The first step replaces the extension and the second adds one: "part.cnc" gives
  // "part.cldata.xml". The name thus differs from the plain CL data file of PostProcess.
  const CString path = WithExtension(GetPathName(), "cldata") + ".xml";
  WriteClDataXml(path.GetString(), m_MachineTool.clList, "Cl Data Export");
}

// ---------------------------------------------------------------------------
// The post-processor and the NC program

void COmbrixDoc::EditPostProcessor() {
  RegisterPostMessages();
  const CString name = m_strPostProcessor;
  const CString dataFolder = CFolder::GetAppDataFolder("PostProcessors");
  // For a document without a post-processor this is not a usable name; the uses below are all
  // guarded by the test for an empty name.
  const CString sourceName = WithExtension(name, "ppr");
  CString file;
  bool chosen = false;
  // The search has three stages: the copy beside the program, if the user agrees, then the data
  // folder, then a file dialog. The first needs a program that really is on disk.
  if (!name.IsEmpty() && IsFile(GetPathName())) {
    const CString local = Joined(CFolder::GetParentFolder(GetPathName().GetString()), sourceName);
    if (IsFile(local)) {
      const CString question = CString::Formatted(kLocalPostQuestion, local.GetString());
      // No is the default button, so pressing Enter leads to the version in the data folder.
      if (AfxMessageBox(question.GetString(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
        file = local;
        chosen = true;
      }
    }
  }
  if (!chosen && !name.IsEmpty() && IsFile(Joined(dataFolder, sourceName))) {
    file = Joined(dataFolder, sourceName);
    chosen = true;
  }
  if (!chosen) {
    // The message is for a named post-processor that was not taken from either folder. With no
    // name set, the dialog opens without comment.
    if (!name.IsEmpty()) ShowErrorMessage(IDS_NO_POST_PROCESSOR, name.GetString());
    const CString filter = LoadResString(IDS_POST_FILTER);
    COmbrixFileRequest request;
    request.open = TRUE;
    request.filter = filter;
    CString defaultExtension;
    // The extension is taken out of the filter text, so changing the message also changes the
    // dialog's default.
    defaultExtension = CStringUtils::GetLine(filter.GetString(), 1, '|');
    request.defaultExtension = "*" + defaultExtension;
    request.file = IsFolder(dataFolder) ? dataFolder + "/" + request.defaultExtension : dataFolder;
    const CString programFolder = CFolder::GetParentFolder(GetPathName().GetString());
    // The program's folder is offered as an extra place only when it holds at least one .ppr file.
    if (!programFolder.IsEmpty() && CFolder::CountGetAll("*.ppr", programFolder.GetString()) > 0)
      request.placesFolder = programFolder;
    if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return;
    file = request.file;
  }
  const CString editor = PostProgram();
  if (!IsFile(editor)) {
    ShowErrorMessage(IDS_NO_POST_EDITOR);
    return;
  }
  COmbrixApp* app = App();
  const PPErrorPlace place = app ? app->GetPPErrorPlace() : PPErrorPlace();
  CSpawn spawn;
  spawn.AddArgument(place.flag ? CString::Formatted("/L:%d,%s", place.line, place.place.GetString())
                               : CString("/L:-1,void"));
  spawn.AddArgument(file.GetString());
  spawn.Run(CWinApp::kShowNormal, editor.GetString(), TRUE);
}

void COmbrixDoc::EditCommsSettings() {
  RegisterPostMessages();
  const CString comms = CFolder::GetProgramFiles(kCommsProgram);
  if (!IsFile(comms)) {
    ShowErrorMessage(IDS_CANNOT_FIND_FILE, kCommsProgram);
    return;
  }
  if (m_strNcFile.IsEmpty()) {
    ShowErrorMessage(IDS_NO_NC_PROGRAM);
    return;
  }
  // A copy, because ChooseNcFile puts the chosen number into it; the document must keep the name
  // from which the whole series is built.
  CString ncFile = m_strNcFile;
  if (!ChooseNcFile(*this, ncFile)) return;
  COmbrixApp* app = App();
  if (!app) return;
  COmbrixFileRequest request;
  request.open = TRUE;
  request.filter = "Linvar configuration files (*.cfg)|*.cfg|";
  request.defaultExtension = "*.cfg";
  const CString setup = CFolder::GetAppDataFolder("Setup");
  // The configuration used last is proposed, looked for in the Setup folder with the extension
  // "cfg".
  request.file = WithExtension(Joined(setup, app->GetPortConfig()), "cfg");
  request.placesFolder = setup;
  if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return;
  // Stored before the question about sending, so the chosen configuration is remembered even when
  // the user answers No.
  app->SetPortConfig(request.file.GetString());
  if (AskQuestionArgs(IDS_OK_TO_SEND, CFolder::GetNameEx(ncFile.GetString()).GetString(),
                      CFolder::GetNameEx(request.file.GetString()).GetString(), MB_YESNO) != IDYES)
    return;
  CSpawn spawn;
  // The order of the three arguments is fixed: the NC file, the "/tx" switch, then the
  // configuration.
  spawn.AddArgument(ncFile.GetString());
  spawn.AddArgument("/tx");
  spawn.AddArgument(request.file.GetString());
  spawn.Run(CWinApp::kShowNormal, comms.GetString(), TRUE);
}

void COmbrixDoc::EditNcProgram() {
  RegisterPostMessages();
  CString ncFile = m_strNcFile;
  // The number is asked for only when there is a name. Cancelling that dialog ends the command
  // silently, while an empty name goes on to the message below.
  if (!ncFile.IsEmpty() && !ChooseNcFile(*this, ncFile)) return;
  if (ncFile.IsEmpty()) {
    ShowErrorMessage(IDS_NO_NC_PROGRAM);
    return;
  }
  // The name can outlive the file, for example after DeleteNcFiles, so the disk is checked before
  // the editor starts.
  if (!IsFile(ncFile)) {
    ShowErrorMessage(IDS_NC_PROGRAM_MISSING);
    return;
  }
  CNotePad notepad;
  notepad.Edit(ncFile.GetString(), FALSE, TRUE);
}

void COmbrixDoc::OnPostProcessorFiles() {
  COmbrixApp* app = App();
  CPostProcessorFilesDlgFields f;
  f.strDataFolder = CFolder::GetAppDataFolder("PostProcessors");
  f.strFolder = f.strDataFolder;
  // An unsaved document has no folder of its own, and the field then stays empty.
  f.strProgramFolder = GetPathName().IsEmpty() ? CString() : CFolder::GetParentFolder(GetPathName().GetString());
  f.strPostProcessor = m_strPostProcessor;
  f.strLastUsed = app ? app->GetMruPostProcessor(m_nMachineType) : CString();
  f.nMachineType = m_nMachineType;
  // Captures nothing from this method, so it holds no reference to the document; the program is
  // looked up afresh at each use.
  f.edit = [](const CString& path) {
    CSpawn spawn;
    spawn.AddArgument(path.GetString());
    spawn.Run(CWinApp::kShowNormal, PostProgram().GetString(), TRUE);
  };
  RunNcDialog(this, f);
}

// ---------------------------------------------------------------------------
// Replay

void COmbrixDoc::OnReplayRun(C3dView* view) {
  ShowRunTab();
  // Clearing both limits makes this a run of the whole program, whatever an earlier Continue has
  // left in m_posRunStart.
  m_posRunStart = nullptr;
  m_posRunStop = nullptr;
  // The switch is set by OnReplaySingleStep: while it is on, the Run command executes a single
  // step.
  if (g_StepOperations) {
    ExecuteSingleStep(view);
  } else {
    ExecuteProgram(view, TRUE);
  }
}

void COmbrixDoc::OnReplayContinue(C3dView* view) {
  ShowRunTab();
  // Continue leaves single-step mode, so the rest is executed in one go from the current item.
  // With no current item the start is null, as in OnReplayRun.
  g_StepOperations = 0;
  m_posRunStart = m_posCurrent;
  m_posRunStop = nullptr;
  ExecuteProgram(view, TRUE);
}

void COmbrixDoc::OnReplayStop() {
  // Without a run in progress nothing is touched; a cancel flag set now could be taken up by a
  // later run.
  if (!g_Running) return;
  // Only flags are changed here; the running code has to notice them. Pause and move stepping are
  // cleared as well, but g_StepOperations keeps its value, so the stepping mode survives a stop.
  g_Running = 0;
  g_UserCancel = 1;
  g_Paused = 0;
  g_StepMoves = 0;
  GetOmbrixShell().UpdateStatusPanel();
}

void COmbrixDoc::OnReplaySingleStep() {
  g_StepOperations = !g_StepOperations;
  GetOmbrixShell().UpdateStatusPanel();
  // Switching the mode off needs no more than the refreshed panel; the steps below prepare for
  // stepping.
  if (!g_StepOperations) return;
  g_DrawMoves = 1;
  // An item that is already current stays the starting point; only without one is the views'
  // selection asked for.
  if (m_posCurrent) return;
  CHint hint;
  // Here the hint works the other way round: it goes out empty and a view may put its selected
  // operation into it. If none does, First gives null and the current item stays unset.
  UpdateAllViews(nullptr, HINT_SELECTED_OPERATION, &hint);
  if (POSITION pos = hint.First<std::remove_pointer_t<POSITION>>()) SetCurrentItem(pos);
}

// Pausing works through move stepping. Switching it off also clears g_Paused so that a held run
// can go on; switching it on leaves g_Paused as it is.
void COmbrixDoc::OnReplayPause() {
  g_StepMoves = !g_StepMoves;
  if (!g_StepMoves) g_Paused = 0;
}
