// rotavix-form-layout FONT.ttf PIXELS_PER_INCH
// Writes the main form's layout on a screen of PIXELS_PER_INCH, with the line
// heights of the font file the page is served with, as a script for the page.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/form1_resource.h"
#include "web/font_metrics.h"
#include "web/form_layout.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: rotavix-form-layout FONT.ttf PIXELS_PER_INCH\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto metrics = rotavix::internal::ReadFontMetrics(font);
    const int pixelsPerInch = std::atoi(argv[2]);
    if (!metrics || pixelsPerInch <= 0) {
        std::fprintf(stderr, "rotavix-form-layout: %s is no TrueType font, or %s no resolution\n", argv[1], argv[2]);
        return 1;
    }
    const std::string script =
        rotavix::internal::FormLayoutScript(rotavix::internal::LayOutForm(rotavix::internal::Form1Resource, pixelsPerInch, *metrics));
    return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() ? 0 : 1;
}
