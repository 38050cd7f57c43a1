#include "cadmodel/CadModelClasses.h"

#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderNull.h"

void RegisterCadModelClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderLayer), RUNTIME_CLASS(CVelderNull), RUNTIME_CLASS(CTextStyle)});
}
