// Expands the rows of one record family. A family's source defines
// CL_FAMILY_<FAMILY>(name) for its own family and includes this file; the
// rows of the other families expand to nothing:
//
//   CRuntimeClass::Register({
//   #define CL_FAMILY_MODAL(name) RUNTIME_CLASS(CCL_##name),
//   #include "model/ClFamilySelect.h"
//   });
//
// Included once per use; it undefines what it defines.
#ifndef CL_FAMILY_MOTION
#define CL_FAMILY_MOTION(name)
#endif
#ifndef CL_FAMILY_MODAL
#define CL_FAMILY_MODAL(name)
#endif
#ifndef CL_FAMILY_CYCLE
#define CL_FAMILY_CYCLE(name)
#endif
#ifndef CL_FAMILY_MILLCYCLE
#define CL_FAMILY_MILLCYCLE(name)
#endif
#ifndef CL_FAMILY_TURNCYCLE
#define CL_FAMILY_TURNCYCLE(name)
#endif
#ifndef CL_FAMILY_TOOL
#define CL_FAMILY_TOOL(name)
#endif
#ifndef CL_FAMILY_PROGRAM
#define CL_FAMILY_PROGRAM(name)
#endif
#ifndef CL_FAMILY_SETUP
#define CL_FAMILY_SETUP(name)
#endif
#ifndef CL_FAMILY_IMAGE
#define CL_FAMILY_IMAGE(name)
#endif

#define CL_RECORD(type, name, family, keywords, flags) CL_FAMILY_##family(name)
#include "model/ClRecords.def"
#undef CL_RECORD

#undef CL_FAMILY_MOTION
#undef CL_FAMILY_MODAL
#undef CL_FAMILY_CYCLE
#undef CL_FAMILY_MILLCYCLE
#undef CL_FAMILY_TURNCYCLE
#undef CL_FAMILY_TOOL
#undef CL_FAMILY_PROGRAM
#undef CL_FAMILY_SETUP
#undef CL_FAMILY_IMAGE
