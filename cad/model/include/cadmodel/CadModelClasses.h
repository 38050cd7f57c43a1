// The serialisable classes of the drawing model (the entities and the
// layer), registered by name once at start-up so that archives can create
// them. Calling it again does no harm.
#pragma once

void RegisterCadModelClasses();
// The polyline and the point pattern, which RegisterCadModelClasses calls.
void RegisterNcPathClasses();
