#include "cadmodel/CadModelClasses.h"

#include "cadmodel/Grid.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderNull.h"
#include "cadmodel/Viewport.h"

void RegisterCadModelClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderLayer), RUNTIME_CLASS(CVelderNull), RUNTIME_CLASS(CTextStyle),
                            RUNTIME_CLASS(CGrid), RUNTIME_CLASS(CViewport)});
}
