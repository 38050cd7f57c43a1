#include "model/CamModelClasses.h"

#include "core/CObject.h"
#include "model/ExprString.h"

void RegisterCamModelClasses() {
  CRuntimeClass::Register({
      RUNTIME_CLASS(CExprString),
  });
}
