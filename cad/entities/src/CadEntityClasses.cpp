/*
 * Enters the entity classes in the run-time class table, after the model and bitmap classes have
 * been registered through their own functions.
 */
#include "cadentities/CadEntityClasses.h"

#include "cadentities/VelderImage.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/CadModelClasses.h"
#include "display/Dib.h"

void RegisterCadEntityClasses() {
  RegisterCadModelClasses();
  RegisterDibClasses();
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderSymbol), RUNTIME_CLASS(CVelderSymCall), RUNTIME_CLASS(CVelderSymCallEx),
                           RUNTIME_CLASS(CVelderImage)});
}
