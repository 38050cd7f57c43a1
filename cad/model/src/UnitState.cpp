/*
 * Keeps one set of unit settings and one document pointer for the whole program. SetUnitSettings
 * replaces the scale, units, decimal places and descriptors together, and GetUnitSettings copies
 * them out, so a caller's copy does not follow later changes. The document is set and read apart
 * from them.
 */
#include "cadmodel/UnitState.h"

namespace {

struct UnitState {
  double scale = 1.0;
  int units = 0;
  int lengthPlaces = 3;
  CString lengthDescriptor;
  int anglePlaces = 3;
  CString angleDescriptor;
  int densityPlaces = 3;
  CString densityDescriptor;
  IVelderDocument* document = nullptr;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
// The document pointer is merely stored; nothing here deletes it.
UnitState& State() {
  static UnitState state;
  return state;
}

}  // namespace

void SetUnitSettings(double scale, int units, int lengthPlaces, const CString& lengthDescriptor, int anglePlaces,
                     const CString& angleDescriptor, int densityPlaces, const CString& densityDescriptor) {
  UnitState& s = State();
  s.scale = scale;
  s.units = units;
  s.lengthPlaces = lengthPlaces;
  s.lengthDescriptor = lengthDescriptor;
  s.anglePlaces = anglePlaces;
  s.angleDescriptor = angleDescriptor;
  s.densityPlaces = densityPlaces;
  s.densityDescriptor = densityDescriptor;
}

void GetUnitSettings(double& scale, int& units, int& lengthPlaces, CString& lengthDescriptor, int& anglePlaces,
                     CString& angleDescriptor, int& densityPlaces, CString& densityDescriptor) {
  const UnitState& s = State();
  scale = s.scale;
  units = s.units;
  lengthPlaces = s.lengthPlaces;
  lengthDescriptor = s.lengthDescriptor;
  anglePlaces = s.anglePlaces;
  angleDescriptor = s.angleDescriptor;
  densityPlaces = s.densityPlaces;
  densityDescriptor = s.densityDescriptor;
}

void SetUnitDocument(IVelderDocument* document) { State().document = document; }

IVelderDocument* GetUnitDocument() { return State().document; }
