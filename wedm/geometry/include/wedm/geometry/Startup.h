// Start-up of the wire-EDM geometry: the program-wide tolerances the engine
// reads, and the chord step of arcs cut into lines.
#pragma once

namespace wedm {

class IWireSettings;

// The arc tolerance of the program (g_dArcTolerance) becomes 0.01 mm. With
// settings the tangent tolerance is loaded from them (a stored value not
// above 0 reads as 0.00001); without, it stays as it is (1e-5 at first).
void StartGeometry(const IWireSettings* settings = nullptr);

// Half the length of a chord whose sagitta is the arc tolerance t on a
// circle of radius: √(2·radius·t − t²), or t where that is not positive.
// t is never taken below kMinChordTolerance, so the step is never 0.
double GetArcChordStep(double radius);
// Chords of that step along an arc of the given length: at least 1, at most
// kMaxArcChords.
int GetArcChordCount(double length, double radius);

constexpr double kMinChordTolerance = 1e-6;
constexpr int kMaxArcChords = 1 << 20;

}  // namespace wedm
