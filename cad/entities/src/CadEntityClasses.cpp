#include "cadentities/CadEntityClasses.h"

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/CadModelClasses.h"

void RegisterCadEntityClasses() {
  RegisterCadModelClasses();
  CRuntimeClass::Register(
      {RUNTIME_CLASS(CVelderSymbol), RUNTIME_CLASS(CVelderSymCall), RUNTIME_CLASS(CVelderSymCallEx)});
}
