// What every start of the CAM program puts in place before it reads its
// command line: the version text the exchange files carry and the stroke
// font of the views' text. The Ombrix program and its tools call it first.
#pragma once

void InstallOmbrixStartupHooks();
