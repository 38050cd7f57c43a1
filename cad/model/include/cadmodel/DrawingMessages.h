// The drawing layer's reports to the user in the CAD program: a stroke font
// that cannot be loaded is shown with the program's error messages (a
// missing file or an unusable one, with the font name). The program calls
// InstallDrawingMessages once at start-up; until then the drawing layer
// stays silent.
#pragma once

namespace velder {

void InstallDrawingMessages();

}  // namespace velder
