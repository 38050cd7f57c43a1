// Writes the standard post-processor definitions as compiled definition
// files into the folder named on the command line:
//   tessaly-ppx-generate <folder>
#include <cstdio>

#include "StandardDefinitions.h"
#include "core/CString.h"
#include "post/PPRdata.h"

namespace {

bool Write(const CString& folder, const char* name, CPPRdata& definition) {
  const CString path = folder + "/" + name;
  if (definition.Save(path)) return true;
  std::fprintf(stderr, "tessaly-ppx-generate: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaly-ppx-generate <folder>\n");
    return 2;
  }
  RegisterPostDefinitionClasses();
  const CString folder(argv[1]);
  bool ok = Write(folder, kMillingDefinitionFile, *BuildMillingDefinition());
  ok = Write(folder, kTurningDefinitionFile, *BuildTurningDefinition()) && ok;
  return ok ? 0 : 1;
}
