// Writes the shipped stroke fonts from Hershey's public-domain glyph files:
//   MakeStrokeFonts <output folder> <name>=<file.jhf>...
// Each pair makes <output folder>/<name>.strk.
#include <cstdio>
#include <string>

#include "quadrel/StrokeFontFiles.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: MakeStrokeFonts <output folder> <name>=<file.jhf>...\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // The first '=' splits the pair, so the file path may contain more of them. An empty name is
    // refused.
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::fprintf(stderr, "bad argument: %s\n", argv[i]);
      return 2;
    }
    const std::string name = arg.substr(0, eq) + ".strk";
    // A new font for each pair, so no glyphs carry over from the one before.
    CTessalyFont font;
    std::string error;
    if (!quadrel::ReadHersheyFont(arg.substr(eq + 1).c_str(), font, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      // Stops at the first failure with 1, while a bad argument gives 2. Fonts already written for
      // earlier pairs stay in the folder.
      return 1;
    }
    font.m_strComment = "Hershey glyphs (public domain)";
    if (!quadrel::WriteStrokeFont(font, (folder + "/" + name).c_str(), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %d characters\n", name.c_str(), static_cast<int>(font.m_charList.size()));
  }
  return 0;
}
