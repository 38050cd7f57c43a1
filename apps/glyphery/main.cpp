// Glyphery: answers the one request it finds on the clipboard and ends.
#include <QApplication>

#include "glyphery/GlypheryApp.h"
#include "gui/QtMessageService.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CQtMessageService messages;
  SetMessageService(&messages);
  glyphery::CGlypheryApp app;
  app.InitInstance();
  const int code = app.ExitInstance();
  SetMessageService(nullptr);
  return code;
}
