// What every start of the CAM program puts in place before it reads its
// command line: the version text the exchange files carry and the stroke
// font of the views' text. The Ombrix program and its tools call it first.
#pragma once

void InstallOmbrixStartupHooks();

// The one place where the start-up installs the loaders that other
// libraries offer the program (readers of files the document opens through
// a seam, such as tool and tailstock drawings). Called by InitInstance
// after the start hooks.
void InstallOmbrixLoaders();
