#pragma once

#include <QString>

namespace kvl {

// The family that fontconfig chooses for Japanese monospace text (the
// pattern "monospace:lang=ja"), whichever Japanese font is installed: Noto
// Sans Mono CJK, IPAGothic, VL Gothic, TakaoGothic. When the best match does
// not cover Japanese, "monospace", which leaves the choice to the font
// system at every start.
QString JapaneseMonospaceFamily();

} // namespace kvl
