/*
 * Builds a LaTeX document in memory from a fixed word list and a seeded generator.
 */
#include "classnotes.h"

#include <iterator>
#include <random>

namespace bench {

std::string classNotes(size_t bytes, unsigned seed, bool sections)
{
    static const char *const words[] = {
        "sea", "la",        "función",       "continua",        "en",
        "el",  "intervalo", "$f(x)=x^2+1$",  "entonces",        "existe",
        "un",  "punto",     "$\\epsilon>0$", "límite",          "teorema",
        "de",  "valor",     "medio",         "\\textbf{serie}", "converge"};
    // The raw generator output is taken modulo a range, since the standard fixes mt19937's
    // sequence but not what its distributions return.
    std::mt19937 random(seed);
    std::string doc = "\\documentclass{article}\n\\begin{document}\n";
    while (doc.size() < bytes) {
        std::string line;
        // 60 to 100 bytes: the line takes whole words until it reaches this width.
        const size_t width = 60 + random() % 41;
        while (line.size() < width) {
            if (!line.empty())
                line += ' ';
            line += words[random() % std::size(words)];
        }
        doc += line + '\n';
        if (sections && random() % 9 == 0)
            doc += "\n\\section{Sección}\n";
    }
    doc += "\\end{document}\n";
    return doc;
}

} // namespace bench
