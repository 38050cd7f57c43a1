// The shared helpers of the fuzz targets (see the header).
#include "FuzzSupport.h"

#include "display/CLineType.h"
#include "machine/MachineTools.h"
#include "model/CLdata.h"
#include "model/CamModelClasses.h"
#include "model/NcData.h"
#include "ncops/NcOperation.h"
#include "quadrel/Quadrel.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

namespace fuzz {

// Safe to call for every input, because the initializer of a function-local static runs only once:
// the first call registers the classes and later calls fall straight through.
void RegisterAllClasses() {
  static const bool done = [] {
    RegisterQuadrelClasses();
    RegisterDisplayClasses();
    RegisterPostDefinitionClasses();
    RegisterCamModelClasses();
    RegisterClRecordClasses();
    RegisterNcDataClasses();
    RegisterGeometryClasses();
    RegisterToolingClasses();
    RegisterMachineToolClasses();
    RegisterNcOpsClasses();
    return true;
  }();
  (void)done;
}

// Builds a fresh definition on each call and hands its ownership to the caller. A run takes the
// definition over by unique_ptr, so one object could not serve two inputs.
std::unique_ptr<CPPRdata> SmallDefinition() {
  auto d = std::make_unique<CPPRdata>();
  d->m_Words.push_back(std::make_unique<CPPRword>("X", "\"X\"DDDD.ddd", "\"X\"DD.dddd"));
  d->m_Words.push_back(std::make_unique<CPPRword>("Y", "\"Y\"DDDD.ddd", "\"Y\"DD.dddd"));
  d->m_Words.push_back(std::make_unique<CPPRword>("Z", "\"Z\"DDDD.ddd", "\"Z\"DD.dddd"));
  d->m_Words.push_back(std::make_unique<CPPRword>("F", "\"F\"DDDD", "\"F\"DDDD"));
  d->m_Groups.push_back(std::make_unique<CPPRgroup>("MOTION", "G00 G01 G02 G03"));
  // The same text serves all eight motion rules below. Its :X, :Y and :Z name words added above,
  // as :F in the FEEDRATE rule does, so a word renamed there must be renamed here too.
  const char* const moves = "$X :X $Y :Y $Z :Z EOB";
  for (const char* name : {"GOTO", "RAPID", "RETRACT", "GOCIRC", "GOCLW", "GOACLW", "HELIX", "GOHOME"})
    d->m_Rules.push_back(std::make_unique<CPPRrule>(name, moves));
  d->m_Rules.push_back(std::make_unique<CPPRrule>("START", "\"%\" EOB"));
  d->m_Rules.push_back(std::make_unique<CPPRrule>("END", "\"M30\" EOB"));
  d->m_Rules.push_back(std::make_unique<CPPRrule>("FEEDRATE", "$FEED :F EOB"));
  d->m_Rules.push_back(std::make_unique<CPPRrule>("LOADTOOL", "\"T\" EOB"));
  return d;
}

}  // namespace fuzz
