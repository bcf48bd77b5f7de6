#pragma once
// Generated LaTeX class notes for the document benchmarks: ASCII and UTF-8 accents, lines of
// 60 to 100 characters, the same bytes for the same seed on every machine.

#include <cstddef>
#include <string>

namespace bench {

// At least `bytes` bytes of notes between \begin{document} and \end{document}; with
// `sections`, a \section heading follows about one line in nine.
std::string classNotes(size_t bytes, unsigned seed, bool sections);

} // namespace bench
