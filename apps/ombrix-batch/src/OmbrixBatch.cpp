/*
 * Posts one CAM program to an NC file with no user present. OmbrixBatchMain turns the arguments
 * into options, and RunOmbrixBatch calls Run and turns its exceptions into a failed result. Run
 * opens the program, picks and loads a post-processor, regenerates the toolpaths into CL data and
 * posts that list. Each stage needs the one before it, so the first failure ends the run. Messages
 * go to stderr and the NC path alone to stdout, so a script can read it.
 */
#include "ombrixbatch/OmbrixBatch.h"

#include <strings.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixStartup.h"
#include "core/AbortFlag.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "model/CLdata.h"
#include "norvat/Folder.h"
#include "post/PPRdata.h"
#include "postrun/ClDataFile.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"

namespace {

constexpr const char* kUsage = "usage: ombrix-batch [--post NAME] [--save] PROGRAM.cnc";

// The format must hold exactly one %s, since one value is passed with it.
void Fail(const char* format, const char* value) {
  std::fputs("ombrix-batch: ", stderr);
  std::fprintf(stderr, format, value);
  std::fputc('\n', stderr);
}

// A path that exists as something other than a file, such as a folder, does not pass.
bool IsFile(const CString& path) { return CFolder::Exists(path.GetString()) == CFolder::IsFile; }

// The folder and name of the post-processor: its own path when the name
// holds a folder; else the program's folder when that holds it (source or
// compiled), else the "PostProcessors" data folder.
CString PostProcessorPath(const CString& name, const CString& programPath) {
  if (name.Find('/') >= 0) return name;
  const CString here = CFolder::ChangePathTo(CFolder::GetParentFolder(programPath.GetString()).GetString(), name.GetString());
  // SetExtension changes its argument in place, so it works on copies and the path returned keeps
  // the name as given. For /jobs/part.cnc and "mill" the files tried are /jobs/mill.ppr and
  // /jobs/mill.ppx. A source alone settles the folder; Run checks for the compiled definition
  // itself.
  CString source = here, compiled = here;
  CFolder::SetExtension(source, "ppr");
  CFolder::SetExtension(compiled, "ppx");
  if (IsFile(source) || IsFile(compiled)) return here;
  return CFolder::ChangePathTo(CFolder::GetAppDataFolder("PostProcessors").GetString(), name.GetString());
}

OmbrixBatchResult Run(const OmbrixBatchOptions& options, CString* ncFile) {
  RegisterProgramFileClasses();
  RegisterClRecordClasses();
  RegisterPostDefinitionClasses();
  InstallOmbrixStartupHooks();

  // The program's own settings answer, as in the windowed program; nobody
  // is there to answer a question.
  COmbrixApp app;
  app.SetRegistryKey("Corvane Tessaly");
  app.m_bInteractive = FALSE;
  app.m_bBatchRun = TRUE;
  app.InstallOperationSettings();

  if (!IsFile(options.program)) {
    Fail("cannot find the program \"%s\"", options.program.GetString());
    return kOmbrixBatchFailed;
  }
  COmbrixDoc doc;
  if (!doc.OnOpenDocument(options.program.GetString())) {
    Fail("the program \"%s\" could not be read", options.program.GetString());
    return kOmbrixBatchFailed;
  }
  // The post-processor lookup, the CL data file and the save below all take their path from the
  // document.
  doc.SetPathName(options.program.GetString(), FALSE);

  // The option wins over the program's own choice, and the recently used one is asked for only
  // when both are empty. A program that stores "None" therefore stops here instead of falling
  // back.
  CString postName = options.postProcessor.IsEmpty() ? doc.m_strPostProcessor : options.postProcessor;
  if (postName.IsEmpty()) postName = app.GetMruPostProcessor(doc.m_nMachineType);
  if (postName.IsEmpty() || postName.CompareNoCase("None") == 0) {
    Fail("the program \"%s\" names no post-processor: give one with --post", options.program.GetString());
    return kOmbrixBatchFailed;
  }
  const CString postPath = PostProcessorPath(postName, doc.GetPathName());
  const CString definitionPath = PostDefinitionPathFor(postPath.GetString());
  if (!IsFile(definitionPath)) {
    Fail("cannot find the compiled post-processor \"%s\"", definitionPath.GetString());
    return kOmbrixBatchFailed;
  }
  std::unique_ptr<CPPRdata> definition = LoadPostDefinition(definitionPath.GetString());
  if (!definition) return kOmbrixBatchFailed;

  // The flag is global, so a value left by an earlier run in this process must not carry over.
  g_AbortFlag = false;
  if (!doc.RegenerateForOutput(nullptr, FALSE)) {
    Fail("the program \"%s\" stopped on a failing operation; nothing was posted", options.program.GetString());
    return kOmbrixBatchFailed;
  }
  // The CL data goes beside the program: part.cnc gives part.cldata.
  CString clData = doc.GetPathName();
  CFolder::SetExtension(clData, "cldata");
  if (!WriteClDataFile(clData.GetString(), doc.m_MachineTool.clList)) return kOmbrixBatchFailed;

  const CString nc = doc.GetNcOutputPath(doc.GetNcProgramName(CFolder::GetName(postPath.GetString())).GetString());
  PostRunSettings settings;
  settings.outputFile = nc;
  settings.postName = CFolder::GetName(postPath.GetString());
  settings.sourcePath = doc.GetPathName();
  settings.machineKind = doc.m_nMachineType;
  const bool posted = PostClList(GetPostProcessor(), std::move(definition), doc.m_MachineTool.clList, settings);
  // Removal comes before the result is tested, so a failed posting also leaves no CL data behind
  // unless the settings keep it.
  if (app.GetKeepCldata() == 0) CFolder::Remove(clData.GetString());
  if (!posted) {
    Fail("posting stopped; \"%s\" was not written", nc.GetString());
    return kOmbrixBatchFailed;
  }
  // Set before the save, so a caller can hold a written NC file's path even when the result is a
  // failure.
  if (ncFile) *ncFile = nc;

  // The document is marked as modified only when the NC path differs. Without the save option the
  // new path is lost with the document.
  if (doc.m_strNcFile.Compare(nc.GetString()) != 0) {
    doc.m_strNcFile = nc;
    doc.SetModifiedFlag(TRUE);
  }
  if (options.save && !doc.DoSave(doc.GetPathName().GetString(), TRUE)) {
    Fail("the program \"%s\" could not be saved", doc.GetPathName().GetString());
    return kOmbrixBatchFailed;
  }
  return kOmbrixBatchDone;
}

}  // namespace

// Resets the options first, then reads left to right; a repeated --post keeps the last name. On
// false, error is set and options may be partly filled.
bool ParseOmbrixBatchArguments(const std::vector<CString>& args, OmbrixBatchOptions& options, CString& error) {
  options = OmbrixBatchOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const CString& arg = args[i];
    if (arg == "--save") {
      options.save = true;
    } else if (arg == "--post") {
      if (i + 1 >= args.size() || args[i + 1].IsEmpty()) {
        error = "--post needs the post-processor's name";
        return false;
      }
      // The increment steps over the name: with --post at index 0 and the name at 1, the loop goes
      // on at 2.
      options.postProcessor = args[++i];
    } else if (arg.GetLength() > 1 && arg[0] == '-') {
      error = CString::Formatted("unknown option \"%s\"", arg.GetString());
      return false;
    } else if (options.program.IsEmpty()) {
      options.program = arg;
    } else {
      error = "only one program is posted at a time";
      return false;
    }
  }
  if (options.program.IsEmpty()) {
    error = "no program named";
    return false;
  }
  return true;
}

OmbrixBatchResult RunOmbrixBatch(const OmbrixBatchOptions& options, CString* ncFile) {
  try {
    return Run(options, ncFile);
  } catch (const CException& e) {
    Fail("%s", e.what());
  } catch (const std::exception& e) {
    // The text goes in as a value, not as the format, so a percent sign in it prints as it is.
    Fail("%s", e.what());
  }
  return kOmbrixBatchFailed;
}

int OmbrixBatchMain(int argc, char** argv) {
  std::vector<CString> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  OmbrixBatchOptions options;
  CString error;
  if (!ParseOmbrixBatchArguments(args, options, error)) {
    std::fprintf(stderr, "ombrix-batch: %s\n%s\n", error.GetString(), kUsage);
    return kOmbrixBatchUsage;
  }
  CString nc;
  const OmbrixBatchResult result = RunOmbrixBatch(options, &nc);
  if (result == kOmbrixBatchDone) std::printf("%s\n", nc.GetString());
  return result;
}
