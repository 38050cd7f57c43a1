// The standard post-processor definitions shipped with the suite: an ISO
// milling controller ("m_standard") and an ISO lathe controller
// ("t_standard"), built through the definition model. The generator program
// writes them as compiled definitions (".ppx"); the copies kept beside this
// file are what the generator gives, byte for byte.
#pragma once

#include <memory>

class CPPRdata;

std::unique_ptr<CPPRdata> BuildMillingDefinition();
std::unique_ptr<CPPRdata> BuildTurningDefinition();

// The file names of the compiled definitions.
inline constexpr const char* kMillingDefinitionFile = "m_standard.ppx";
inline constexpr const char* kTurningDefinitionFile = "t_standard.ppx";
