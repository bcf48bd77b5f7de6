#pragma once
// Exam tools as text: shuffling the options of a multiple-choice question, letter-renaming
// variants of an exercise, and the answer sheet built from a glossary. Qt Core only.

#include <QString>
#include <QStringList>
#include <optional>

namespace exam {

// ---- shuffling ----

// The leading brace group of text: its first character (whatever it is) opens the group,
// then "{" and "}" raise and lower the depth until it is back to 0 or the text ends.
QString braceGroup(const QString &text);

// The question selected ("\sm", "\dsm", "\sol" or "\dsol", five option groups, four for the
// "d" forms, and an answer group) with its options reordered by the answer letter and the
// answer rewritten to follow the correct option. Blanks around it are dropped, and so is
// anything after the answer group. Nothing when the selection is blanks only or its answer
// group holds no letter from "a" to "e".
std::optional<QString> shuffleQuestion(const QString &selection);

// ---- variants ----

inline constexpr int schemeCount = 5;
// The image of c under letter-exchange scheme k (1 to 5): nine lower-case pairs shared by
// every scheme, and x paired with a, t, g, h or nothing. Every other character stays.
QChar schemeImage(int k, QChar c);
// The command names that a variant leaves as they are, in the order they are treated (a
// name that begins another comes after it).
const QStringList &protectedNames();
// The variant of text under scheme k: every character mapped, the protected names excepted.
QString variant(const QString &text, int k);
// The next scheme of the right-button cycle 1, 2, 3, 4, 5, 1.
int nextScheme(int k);

// ---- answer sheet ----

// The glossary TeX writes beside the exam: the document's name with its first ".tex" (any
// case) and up to six characters after it removed, then ".glo". Folders and case are kept.
QString glossaryPath(const QString &examName);
// The answer sheet's file name, without folder: "I-" and the exam's bare name in lower case
// without its first ".tex" and up to six characters after it, cut to eight characters, then
// ".tex" ("Parcial1.tex" gives "I-parcia.tex").
QString answerSheetName(const QString &examName);
// The answer sheet from the glossary's text ('\n' line ends): the preamble line, every line
// of the glossary with its "glossaryentry" commands become "pana", and "\end{document}",
// every line ended by '\n'.
QString answerSheet(const QString &glossary);

} // namespace exam
