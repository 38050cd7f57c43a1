/*
 * Routes the stroke font's messages to ErrorMessage, through a hook that works only once
 * InstallDrawingMessages has run.
 */
#include "cadmodel/DrawingMessages.h"

#include "cadmodel/VelderMessages.h"
#include "display/StrokeFont.h"

namespace velder {

namespace {

void ShowStrokeFontMessage(unsigned id, const char* fontName) { ErrorMessage(id, fontName); }

}  // namespace

void InstallDrawingMessages() { SetStrokeFontMessageHook(&ShowStrokeFontMessage); }

}  // namespace velder
