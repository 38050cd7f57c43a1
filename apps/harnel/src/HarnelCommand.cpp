/*
 * Compiles a post-processor source or posts a CL data file, as the command line asks, and turns
 * the outcome into the exit code. HarnelMain collects the arguments, ParseHarnelArguments checks
 * them into a HarnelOptions, and RunHarnel takes the compile branch when compileSource is set.
 * Otherwise it clears the error place in the interpreter shared through GetPostProcessor, runs
 * Post, and copies the place the rules left there into the settings. That order keeps each record
 * tied to its own run.
 */
#include "harnel/HarnelCommand.h"

#include <strings.h>

#include <cstdio>
#include <memory>

#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/Settings.h"
#include "model/CLdata.h"
#include "norvat/Folder.h"
#include "post/PPRdata.h"
#include "post/PPRsource.h"
#include "postrun/ClDataFile.h"
#include "postrun/PPErrorPlace.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"

namespace {

constexpr const char* kUsage =
    "usage: Harnel /CLD=<CL data file> /PUN=<NC file> /PPR=<post-processor> /machine=<mill|lathe|edm> [/DEBUG]\n"
    "       Harnel /Compile <post-processor source>";

// The value of "/NAME=value" when the argument has that name.
bool OptionValue(const CString& arg, const char* name, CString& value) {
  const size_t n = std::char_traits<char>::length(name);
  // For "CLD" n is 3: "/CLD" has length 4 and is refused here, which keeps the index n + 1 below
  // in range. "/CLD=" has length 5 and passes with an empty value, which the parser later reports
  // as a missing option.
  if (arg.GetLength() <= static_cast<int>(n) + 1 || arg[0] != '/') return false;
  if (strncasecmp(arg.c_str() + 1, name, n) != 0 || arg[static_cast<int>(n) + 1] != '=') return false;
  value = arg.Mid(static_cast<int>(n) + 2);
  return true;
}

// 0 stands for an unknown word and makes the parser refuse the command line.
int MachineKind(const CString& word) {
  if (strcasecmp(word.c_str(), "mill") == 0) return 1;
  if (strcasecmp(word.c_str(), "lathe") == 0) return 2;
  if (strcasecmp(word.c_str(), "edm") == 0) return 3;
  return 0;
}

// Frees the records on each way out of Post, also when reading the file fails part way.
struct ClList {
  CCLdataList list;
  ~ClList() { DeleteClList(list); }
};

// Posts the file; the rule language's error place is left in the
// interpreter.
HarnelResult Post(const HarnelOptions& options) {
  const CString definitionPath = PostDefinitionPathFor(options.postProcessor);
  if (CFolder::Exists(definitionPath) != CFolder::IsFile) {
    ReportFileException(CFileException::fileNotFound, definitionPath, TRUE);
    return kHarnelFailed;
  }
  std::unique_ptr<CPPRdata> definition = LoadPostDefinition(definitionPath);
  if (!definition) return kHarnelFailed;
  ClList cl;
  if (!ReadClDataFile(options.clDataFile, cl.list)) return kHarnelFailed;

  PostRunSettings settings;
  settings.outputFile = options.ncFile;
  settings.postName = CFolder::GetName(options.postProcessor);
  // The CL data file lies beside the program it comes from.
  settings.sourcePath = options.clDataFile;
  // Only the name is derived, "job/part.cldata" giving "job/part.cnc"; whether that file exists
  // isn't checked here.
  CFolder::SetExtension(settings.sourcePath, "cnc");
  settings.machineKind = options.machineKind;
  settings.listing = options.debug;
  // The definition is given away here and must not be used afterwards, while the CL list stays
  // with `cl` until the return.
  return PostClList(GetPostProcessor(), std::move(definition), cl.list, settings) ? kHarnelDone : kHarnelFailed;
}

// The error place of this run (none when the rules ran clean) for the CAM
// program, in the post-processor's settings.
void RecordErrorPlace() {
  const CPPParseStatus& status = GetPostProcessor().GetInterpreter().GetErrorPlace();
  // Written even when nothing failed, so that the defaults overwrite what an earlier run recorded.
  PPErrorPlace place;
  if (status.Failed()) {
    place.flag = 1;
    place.line = status.GetLine();
    place.place = status.GetName();
  }
  CAppProfile profile("PPR");
  profile.SetRegistryKey("Corvane Tessaly");
  WritePPErrorPlace(profile, place);
}

}  // namespace

bool ParseHarnelArguments(const std::vector<CString>& args, HarnelOptions& options, CString& error) {
  // Starts from the defaults, so nothing from an earlier use of the same object survives.
  options = HarnelOptions{};
  CString machine;
  // Recognised as the first argument only; further along it falls through to the unknown argument
  // error.
  if (!args.empty() && strcasecmp(args[0].c_str(), "/Compile") == 0) {
    if (args.size() != 2 || args[1].IsEmpty()) {
      error = "/Compile takes the post-processor source and nothing else";
      return false;
    }
    options.compileSource = args[1];
    return true;
  }
  // An option given twice keeps its last value.
  for (const CString& arg : args) {
    CString value;
    if (OptionValue(arg, "CLD", value)) {
      options.clDataFile = value;
    } else if (OptionValue(arg, "PUN", value)) {
      options.ncFile = value;
    } else if (OptionValue(arg, "PPR", value)) {
      options.postProcessor = value;
    } else if (OptionValue(arg, "machine", value)) {
      machine = value;
    } else if (strcasecmp(arg.c_str(), "/DEBUG") == 0) {
      options.debug = true;
    } else {
      error = CString::Formatted("unknown argument \"%s\"", arg.c_str());
      return false;
    }
  }
  if (options.clDataFile.IsEmpty() || options.ncFile.IsEmpty() || options.postProcessor.IsEmpty()) {
    error = "/CLD=, /PUN= and /PPR= are needed";
    return false;
  }
  // A missing /machine and an empty "/machine=" both mean mill, so the error below has a word to
  // quote.
  options.machineKind = MachineKind(machine.IsEmpty() ? CString("mill") : machine);
  if (options.machineKind == 0) {
    error = CString::Formatted("unknown machine \"%s\"", machine.c_str());
    return false;
  }
  return true;
}

HarnelResult RunHarnel(const HarnelOptions& options) {
  RegisterPostDefinitionClasses();
  if (!options.compileSource.IsEmpty()) {
    CString error;
    if (CompilePostDefinitionSource(options.compileSource, error)) return kHarnelDone;
    std::fprintf(stderr, "%s\n", error.c_str());
    return kHarnelFailed;
  }
  RegisterClRecordClasses();
  // Must come before Post: a run that fails before any rule is executed, for example on a missing
  // definition, then records no error place.
  GetPostProcessor().GetInterpreter().ClearErrorPlace();
  const HarnelResult result = Post(options);
  RecordErrorPlace();
  return result;
}

int HarnelMain(int argc, char** argv) {
  std::vector<CString> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  HarnelOptions options;
  CString error;
  if (!ParseHarnelArguments(args, options, error)) {
    std::fprintf(stderr, "Harnel: %s\n%s\n", error.c_str(), kUsage);
    // A refused post run ran no rule: the CAM program must not find the
    // error of an older run.
    if (args.empty() || strcasecmp(args[0].c_str(), "/Compile") != 0) RecordErrorPlace();
    return kHarnelUsage;
  }
  return RunHarnel(options);
}
