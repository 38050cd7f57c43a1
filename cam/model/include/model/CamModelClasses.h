// The serialisable classes of the NC program model, registered once at
// start-up so that archives can create them by name.
#pragma once

void RegisterCamModelClasses();
