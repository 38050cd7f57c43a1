/*
 * Enters the expression string and work group classes in the runtime class registry.
 */
#include "model/CamModelClasses.h"

#include "core/CObject.h"
#include "model/ExprString.h"
#include "model/WorkGroup.h"

void RegisterCamModelClasses() {
  CRuntimeClass::Register({
      RUNTIME_CLASS(CExprString),
      RUNTIME_CLASS(CWorkGroup),
  });
}
