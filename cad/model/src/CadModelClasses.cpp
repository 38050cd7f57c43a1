/*
 * Registers the runtime classes of the drawing model in one call: entities, layer, text style,
 * grid and viewport, together with the path classes that RegisterNcPathClasses adds.
 */
#include "cadmodel/CadModelClasses.h"

#include "cadmodel/Grid.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderNote.h"
#include "cadmodel/VelderNull.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderSpline.h"
#include "cadmodel/VelderText.h"
#include "cadmodel/Viewport.h"

// A new class of this model needs an entry here and its header above, since RUNTIME_CLASS refers
// to a member of the class and so needs its full declaration.
void RegisterCadModelClasses() {
  RegisterNcPathClasses();
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderLayer), RUNTIME_CLASS(CVelderNull), RUNTIME_CLASS(CTextStyle),
                            RUNTIME_CLASS(CGrid), RUNTIME_CLASS(CViewport), RUNTIME_CLASS(CVelderLine),
                            RUNTIME_CLASS(CVelderArc), RUNTIME_CLASS(CVelderCircle), RUNTIME_CLASS(CVelderPoint)});
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderText)});
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderNote), RUNTIME_CLASS(CVelderAttribute)});
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderDimension)});
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderSpline), RUNTIME_CLASS(CVelderCurve)});
  CRuntimeClass::Register({RUNTIME_CLASS(CVelderHatch)});
}
