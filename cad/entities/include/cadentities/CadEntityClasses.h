// The serialisable classes of the symbols (the definition and the two
// inserts), registered by name once at start-up beside the drawing
// model's. Calling it again does no harm.
#pragma once

void RegisterCadEntityClasses();
