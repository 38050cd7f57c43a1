// The geometry values in one include, and the registration of their
// run-time classes.
#pragma once

#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomHelpers.h"

// Registers the run-time classes of the geometry values (C3dPoint, C3dLine,
// C3dArc, C3dBezier, C3dRect, C3dNote) so archives can create them by name.
// Programs call it once at start-up; calling it again does no harm.
void RegisterQuadrelClasses();
