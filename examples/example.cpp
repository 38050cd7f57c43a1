// Shows the framework core at work: Polish text through the file code page.
#include <cstdio>

#include "core/CString.h"
#include "core/CodePage.h"

int main() {
  CString text("Frezowanie kieszeni: głębokość");
  CString line;
  line.Format("%s = %.3f mm", text.GetString(), 12.5);
  std::printf("%s\n", line.GetString());
  std::printf("8-bit file form: %d bytes for %d bytes of text\n",
              static_cast<int>(codepage::ToAnsi(line.str()).size()), line.GetLength());
  return 0;
}
