// Support of the GUI layer's tests: the application object (made before
// any test runs, so that widgets can be made) and waiting for events.
#pragma once

#include <functional>

class QImage;

// Processes events until done() answers true or timeoutMs have passed;
// the answer of done() at the end.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Processes the events pending now (deferred deletions included).
void PumpPending();
// Whether any pixel of the image's rectangle differs from the colour.
bool AnyPixelOtherThan(const QImage& image, int x0, int y0, int x1, int y1, unsigned rgb);
