// The unit state of the drawing program: one for the whole program, not per
// drawing. The document loads it (CVelderDoc::ApplyUnits) whenever a
// drawing is reset or read and before a dialog that depends on a drawing
// opens; the value formatting and the dialogs' edit boxes read it. Used by
// the user-interface thread only.
#pragma once

#include "core/CString.h"

class IVelderDocument;

// Drawing scale, units (1 inch, any other value millimetre) and, per
// quantity, the decimal places and the unit text appended to a value.
void SetUnitSettings(double scale, int units, int lengthPlaces, const CString& lengthDescriptor, int anglePlaces,
                     const CString& angleDescriptor, int densityPlaces, const CString& densityDescriptor);
void GetUnitSettings(double& scale, int& units, int& lengthPlaces, CString& lengthDescriptor, int& anglePlaces,
                     CString& angleDescriptor, int& densityPlaces, CString& densityDescriptor);

// The drawing whose user variables an expression typed into an edit box
// may use; null for none.
void SetUnitDocument(IVelderDocument* document);
IVelderDocument* GetUnitDocument();
