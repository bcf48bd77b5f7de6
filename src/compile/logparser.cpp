/*
 * Reads a TeX log line by line and turns it into a list of errors, warnings and box notes with
 * short Spanish explanations, plus counts and pages. The parser is a state machine: run() cuts the
 * lines, take() gives each to the handler of the current mode, and a line that ends a message
 * without belonging to it goes on to takeNormal(). Parentheses in ordinary lines drive a stack of
 * open files, which supplies the file of a message that names none. At the end report() puts the
 * errors first and folds the consequences of a missing "$" under their cause.
 */
#include "compile/logparser.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>

namespace compile {

namespace {

// The part of a message between the first pair of TeX's quotes: `name'.
QString quoted(QStringView text)
{
    const qsizetype open = text.indexOf(u'`');
    if (open < 0)
        return {};
    // The search starts after the opening quote, so an earlier apostrophe does not count:
    // "Reference `fig:a' undefined" gives fig:a.
    const qsizetype close = text.indexOf(u'\'', open + 1);
    if (close < 0)
        return {};
    return text.mid(open + 1, close - open - 1).toString();
}

// The control sequence at the end of a context line ("l.1 Pregunta \foo"): the one TeX
// found undefined.
QString lastControlSequence(QStringView context)
{
    // TeX breaks its context line right after the token it has just read, so the last command on
    // the line is the one it did not know.
    const qsizetype slash = context.lastIndexOf(u'\\');
    if (slash < 0)
        return {};
    QStringView rest = context.mid(slash);
    qsizetype end = 1;
    while (end < rest.size() && (rest.at(end).isLetter() || rest.at(end) == u'@'))
        ++end;
    if (end == 1 && rest.size() > 1)
        end = 2; // a control symbol such as \}
    return rest.left(end).toString();
}

// The errors that a missing "$" sets off: the same paragraph goes on in the wrong mode.
bool mathFollowOn(QStringView text)
{
    static const char *const kinds[] = {
        "Missing $ inserted",
        "Extra }, or forgotten $",
        "Display math should end with $$",
        "Missing } inserted",
        "Missing { inserted",
        "Extra \\right",
        "Missing \\right. inserted",
        "Double superscript",
        "Double subscript",
        "invalid in math mode",
        "Bad math environment delimiter",
        "You can't use `\\eqno' in vertical mode",
    };
    for (const char *k : kinds)
        if (text.contains(QLatin1StringView(k)))
            return true;
    return false;
}

// A short Spanish word on the common messages; empty for the rest.
QString explain(MessageKind kind, QStringView text, QStringView context, bool runaway)
{
    // The kind picks the group of tests, and the first that fits wins. The phrases are TeX's own
    // English, and a message that matches none keeps an empty explanation.
    if (kind == MessageKind::BoxNote) {
        if (text.startsWith(u"Overfull \\hbox")) {
            const qsizetype open = text.indexOf(u'(');
            const qsizetype pt = text.indexOf(u"pt too wide");
            QString by;
            // "(12.34pt too wide)" gives " 12,3 pt". The leading space belongs to the insert, so
            // the sentence also reads right without a measure.
            if (open >= 0 && pt > open)
                by = QStringLiteral(" %1 pt").arg(
                    QString::number(text.mid(open + 1, pt - open - 1).toDouble(), 'f', 1)
                        .replace(u'.', u','));
            return QStringLiteral("Una línea sobresale del margen%1: TeX no encontró dónde "
                                  "cortarla (una palabra larga, una fórmula, una tabla ancha).")
                .arg(by);
        }
        if (text.startsWith(u"Overfull \\vbox"))
            return QStringLiteral("El contenido no cabe en la página: sobresale por abajo.");
        if (text.startsWith(u"Underfull \\hbox"))
            return QStringLiteral("Una línea quedó con demasiado espacio entre las palabras "
                                  "(a menudo por un \\\\ o un salto de línea de más).");
        if (text.startsWith(u"Underfull \\vbox"))
            return QStringLiteral("Una página quedó con demasiado espacio en blanco.");
        return {};
    }
    if (kind == MessageKind::Warning) {
        if (text.contains(u"Reference `") && text.contains(u"undefined"))
            return QStringLiteral("La referencia «%1» no está definida: falta su \\label o hay "
                                  "que compilar otra vez.")
                .arg(quoted(text));
        if (text.contains(u"Citation `") && text.contains(u"undefined"))
            return QStringLiteral("La cita «%1» no está en la bibliografía: revise la clave o "
                                  "su \\bibitem.")
                .arg(quoted(text));
        if (text.contains(u"There were undefined references"))
            return QStringLiteral("Hay referencias o citas sin definir.");
        if (text.contains(u"Rerun to get") || text.contains(u"Label(s) may have changed"))
            return QStringLiteral("Las referencias cambiaron: compile otra vez para que queden "
                                  "bien.");
        if (text.contains(u"multiply defined"))
            return QStringLiteral("Una etiqueta está definida más de una vez.");
        return {};
    }
    // The runaway flag is tested ahead of the other phrases: the unclosed argument explains the
    // error better than the words TeX stopped with.
    if (runaway || text.contains(u"File ended while scanning") ||
        (text.contains(u"Paragraph ended before") && text.contains(u"was complete")))
        return QStringLiteral("Un argumento no se cerró: falta una llave } antes del fin del "
                              "párrafo o del archivo.");
    if (text.contains(u"Undefined control sequence")) {
        const QString cs = lastControlSequence(context);
        if (cs.isEmpty())
            return QStringLiteral("Hay un comando que no está definido: revise cómo está "
                                  "escrito o cargue el paquete que lo define.");
        return QStringLiteral("El comando %1 no está definido: revise cómo está escrito o "
                              "cargue el paquete que lo define.")
            .arg(cs);
    }
    if (text.contains(u"Missing $ inserted"))
        return QStringLiteral("Falta un $: un símbolo de fórmula (como _ o ^) quedó fuera de "
                              "una fórmula, o una fórmula no se cerró.");
    if (text.contains(u"Extra }, or forgotten $"))
        return QStringLiteral("Sobra una llave } o falta un $ que cierre la fórmula.");
    if (text.contains(u"Missing } inserted"))
        return QStringLiteral("Falta una llave de cierre }.");
    if (text.contains(u"Missing { inserted"))
        return QStringLiteral("Falta una llave de apertura {.");
    if (text.contains(u"Too many }'s"))
        return QStringLiteral("Sobra una llave de cierre }: hay más } que {.");
    if (text.contains(u"LaTeX Error: File `") && text.contains(u"not found"))
        return QStringLiteral("No se encuentra el archivo «%1»: revise su nombre, o póngalo "
                              "en la carpeta del documento.")
            .arg(quoted(text));
    // "Environment" has 11 letters, so 12 passes it and the blank after it. The name runs to the
    // next blank: "Environment foo undefined." gives foo.
    if (text.contains(u"LaTeX Error: Environment") && text.contains(u"undefined"))
        return QStringLiteral("El entorno «%1» no existe: revise su nombre o cargue su "
                              "paquete.")
            .arg(text.mid(text.indexOf(u"Environment") + 12).toString().section(u' ', 0, 0));
    if (text.contains(u"LaTeX Error: \\begin{") && text.contains(u"ended by \\end{"))
        return QStringLiteral("Un \\begin se cierra con un \\end de otro nombre.");
    if (text.contains(u"Missing \\begin{document}"))
        return QStringLiteral("Falta \\begin{document}, o hay texto antes de él.");
    if (text.contains(u"Double superscript"))
        return QStringLiteral("Dos exponentes seguidos: agrupe con llaves, como x^{a^b}.");
    if (text.contains(u"Double subscript"))
        return QStringLiteral("Dos subíndices seguidos: agrupe con llaves, como x_{a_b}.");
    if (text.contains(u"Misplaced alignment tab character &"))
        return QStringLiteral("Un & fuera de una tabla o alineación: escriba \\& para el "
                              "signo.");
    if (text.contains(u"Emergency stop"))
        return QStringLiteral("TeX se detuvo sin terminar el documento.");
    return {};
}

// "on input line 12." / "at lines 3--5" / "detected at line 8": the line a warning names.
int lineNamed(QStringView text)
{
    for (const QStringView key :
         {QStringView(u"on input line "), QStringView(u"at lines "), QStringView(u"at line ")}) {
        const qsizetype at = text.lastIndexOf(key);
        if (at < 0)
            continue;
        qsizetype p = at + key.size(), end = p;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (end > p)
            return text.mid(p, end - p).toInt();
    }
    return 0;
}

// "l.12 text": the line TeX was reading; 0 when the line is no such context line.
int contextLine(QStringView line)
{
    if (!line.startsWith(u"l."))
        return 0;
    // The digits start after "l.", so an end still at 2 means there were none: "l.12 text" gives
    // 12, "l.x" gives 0.
    qsizetype end = 2;
    while (end < line.size() && line.at(end).isDigit())
        ++end;
    return end > 2 ? line.mid(2, end - 2).toInt() : 0;
}

// Whether the last part of a path ends in an extension of one to four letters or digits.
bool hasExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder or to "./", so "./mi" has no extension while
    // "./mi tesis.tex" has one.
    if (dot < 0 || dot < name.lastIndexOf(u'/') || name.size() - dot - 1 < 1 ||
        name.size() - dot - 1 > 4)
        return false;
    for (const QChar c : name.mid(dot + 1))
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// Whether a name that follows "(" in the log is a file TeX opened (rather than text in
// parentheses such as "(Font)" or "(paréntesis)").
bool looksLikeFile(QStringView name)
{
    if (name.isEmpty())
        return false;
    // The start of a path is enough, even without an extension, since a name with spaces may
    // arrive here cut at its first word.
    if (name.startsWith(u"./") || name.startsWith(u"../") || name.startsWith(u'/') ||
        name.startsWith(u'"'))
        return true;
    if (name.size() > 2 && name.at(1) == u':' && (name.at(2) == u'/' || name.at(2) == u'\\'))
        return true; // a drive letter
    // A bare name needs a stem, a short extension and plain characters: "article.cls" passes,
    // while "Font" has no dot and "e.g." has nothing after its last one.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || name.size() - dot - 1 < 1 || name.size() - dot - 1 > 4)
        return false;
    for (const QChar c : name.mid(dot + 1))
        if (!c.isLetterOrNumber())
            return false;
    for (const QChar c : name.left(dot))
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u'/'))
            return false;
    return true;
}

// Serves one log: run() resets nothing, so a second call would add to the messages and counts of
// the first.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    LogReport run()
    {
        qsizetype start = 0;
        const qsizetype size = m_text.size();
        // The "<=" lets the text after the last newline count as a line even when it is empty, so
        // an empty log also passes through once.
        while (start <= size) {
            qsizetype end = m_text.indexOf(u'\n', start);
            if (end < 0)
                end = size;
            QStringView line = QStringView(m_text).mid(start, end - start);
            if (line.endsWith(u'\r'))
                line.chop(1);
            take(line);
            if (end == size)
                break;
            start = end + 1;
        }
        // A log cut short may end inside a message. Each call does nothing outside its own mode,
        // so at most one of them adds a message.
        finishError();
        finishWarning();
        return report();
    }

private:
    // Tells what the next line belongs to: Error and Warning gather a message over several lines,
    // Box skips up to a blank line, and RunawayText skips a single line.
    enum class Mode { Normal, Error, Warning, Box, RunawayText };

    // The error being gathered. takeNormal() starts it afresh, and finishError() stores its
    // message once the context has been read.
    struct Pending
    {
        LogMessage message;
        QString context;       // the first context line after the message
        bool sawLine = false;  // the "l.N" line was read
        bool skipNext = false; // the line after "l.N" (the rest of the source line)
        int lines = 0;
        bool runaway = false;
    };

    QString currentFile() const
    {
        // The innermost file comes first, stepping over the empty entries of text parentheses; the
        // result is empty when no file is open.
        for (qsizetype i = m_files.size() - 1; i >= 0; --i)
            if (!m_files.at(i).isEmpty())
                return m_files.at(i);
        return {};
    }

    void take(QStringView line)
    {
        switch (m_mode) {
        // The lines after a box note show the typeset text, whose parentheses would upset the file
        // stack; a blank line ends them.
        case Mode::Box:
            if (line.trimmed().isEmpty())
                m_mode = Mode::Normal;
            return;
        case Mode::RunawayText:
            m_mode = Mode::Normal; // the argument's text, which may hold any parenthesis
            return;
        case Mode::Error:
            // A handler that returns false has already finished its message and set the mode to
            // Normal, so takeNormal() can start another one in its place.
            if (takeErrorLine(line))
                return;
            break; // the error ended without its blank line: the line is read afresh
        case Mode::Warning:
            if (takeWarningLine(line))
                return;
            break;
        case Mode::Normal:
            break;
        }
        takeNormal(line);
    }

    // A line inside an error's context and help; false when the line belongs to what
    // follows the error.
    bool takeErrorLine(QStringView line)
    {
        Pending &p = m_error;
        ++p.lines;
        // This goes before the other tests, because the rest of a source line may be blank or look
        // like anything, even a new error.
        if (p.skipNext) {
            p.skipNext = false;
            return true;
        }
        // The first context line is kept, be it one that begins with "<", such as "<argument>
        // \foo", or "l.N" itself. explain() looks there for the undefined command.
        if (p.context.isEmpty() && (line.startsWith(u'<') || contextLine(line) > 0))
            p.context = line.toString();
        if (const int n = contextLine(line); n > 0) {
            // A line number that came with the message stands; "l.N" fills it in for the "! "
            // form.
            if (p.message.line == 0)
                p.message.line = n;
            p.sawLine = true;
            p.skipNext = true;
            return true;
        }
        // A blank line before "l.N" does not end the error, as LaTeX's own errors print some ahead
        // of it.
        if (p.sawLine && line.isEmpty()) {
            finishError();
            return true;
        }
        ErrorStart start;
        // Another error closes the one in hand, and returning false hands the same line to
        // takeNormal(), which starts the new one.
        if (errorStart(line, start)) {
            // "File `x' not found" has its place in the "Emergency stop" that follows it.
            if (!p.sawLine && start.text.contains(u"Emergency stop") && p.message.line == 0) {
                // The earlier message keeps its text and takes over the file and line, so the stop
                // is not listed as a second error.
                p.message.file = start.file;
                p.message.line = start.line;
                return true;
            }
            finishError();
            return false;
        }
        if (line.contains(u"==> Fatal error occurred"))
            return true;
        // An error whose help never ends in a blank line: past a bound, its lines are the
        // log's again.
        if (p.lines > 60) {
            finishError();
            return false;
        }
        return true;
    }

    bool takeWarningLine(QStringView line)
    {
        if (line.isEmpty()) {
            finishWarning();
            return true;
        }
        // A package's warning goes on in lines that start with its name in parentheses; the
        // kernel's in lines indented with spaces.
        const QString tag = QLatin1Char('(') + m_warningPackage + QLatin1Char(')');
        // An empty package name would make the tag "()", hence the first test. With "hyperref",
        // the line "(hyperref)   more" adds " more" to the text.
        if (!m_warningPackage.isEmpty() && line.startsWith(tag)) {
            m_warning.text += u' ' + line.mid(tag.size()).trimmed().toString();
            return true;
        }
        if (line.startsWith(u' ') && !line.trimmed().isEmpty()) {
            m_warning.text += u' ' + line.trimmed().toString();
            return true;
        }
        finishWarning();
        return false;
    }

    struct ErrorStart
    {
        QString file;
        int line = 0;
        QString text;
    };

    // "./file.tex:12: message" or "! message".
    bool errorStart(QStringView line, ErrorStart &out) const
    {
        // This form gives no place of its own: the file comes from the stack, and the line later
        // from "l.N".
        if (line.startsWith(u"! ")) {
            if (line.contains(u"==> Fatal error occurred"))
                return false;
            out.file = currentFile();
            out.line = 0;
            out.text = line.mid(2).toString();
            return true;
        }
        if (line.isEmpty() || line.at(0) == u' ')
            return false;
        qsizetype colon = line.indexOf(u':');
        while (colon > 0) {
            qsizetype p = colon + 1, end = p;
            while (end < line.size() && line.at(end).isDigit())
                ++end;
            if (end > p && end + 1 < line.size() && line.at(end) == u':' &&
                line.at(end + 1) == u' ') {
                const QStringView file = line.left(colon);
                // A name that does not look like a file still passes when it is open, such as one
                // with spaces that the log gave in quotes.
                if (!looksLikeFile(file) && !m_files.contains(file.toString()))
                    return false;
                const QStringView text = line.mid(end + 2);
                if (text.contains(u"==> Fatal error occurred"))
                    return false;
                out.file = file.toString();
                out.line = line.mid(p, end - p).toInt();
                out.text = text.toString();
                return true;
            }
            colon = line.indexOf(u':', colon + 1);
        }
        return false;
    }

    // The order of the tests matters: messages are recognised before followFiles() sees the line,
    // so parentheses in their text leave the stack alone.
    void takeNormal(QStringView line)
    {
        if (line.isEmpty())
            return;
        ErrorStart start;
        if (errorStart(line, start)) {
            m_error = Pending{};
            m_error.message.kind = MessageKind::Error;
            m_error.message.file = start.file;
            m_error.message.line = start.line;
            m_error.message.text = start.text;
            // The flag passes to the first error after the runaway notice and is then cleared, so
            // it marks that error alone.
            m_error.runaway = m_runaway;
            m_runaway = false;
            m_mode = Mode::Error;
            return;
        }
        // TeX prints this notice ahead of the error it belongs to, so it is remembered here and
        // not reported by itself.
        if (line == u"Runaway argument?" || line == u"Runaway definition?" ||
            line == u"Runaway text?" || line == u"Runaway preamble?") {
            m_runaway = true;
            m_mode = Mode::RunawayText;
            return;
        }
        if (line.startsWith(u"Overfull \\") || line.startsWith(u"Underfull \\")) {
            LogMessage m;
            m.kind = MessageKind::BoxNote;
            m.file = currentFile();
            m.line = lineNamed(line);
            m.text = line.toString();
            m.explanation = explain(m.kind, line, {}, false);
            m_others.append(m);
            ++m_boxes;
            m_mode = Mode::Box;
            return;
        }
        if (startWarning(line))
            return;
        if (line.startsWith(u"Output written on ")) {
            // The last " (" opens the page count, as the file name may hold one too: "a (1).pdf (3
            // pages, 900 bytes)" gives 3.
            const qsizetype open = line.lastIndexOf(u" (");
            if (open > 0) {
                qsizetype p = open + 2, end = p;
                while (end < line.size() && line.at(end).isDigit())
                    ++end;
                if (end > p)
                    m_pages = line.mid(p, end - p).toInt();
            }
            return;
        }
        // Zero differs from the initial -1, which means that the log said nothing about pages.
        if (line.startsWith(u"No pages of output.")) {
            m_pages = 0;
            return;
        }
        followFiles(line);
    }

    bool startWarning(QStringView line)
    {
        qsizetype at = line.indexOf(u"Warning: ");
        QString package;
        if (at < 0) {
            at = line.indexOf(u"pdfTeX warning");
            // A phrase not found gives -1 and fails here too, so it counts just at the very start
            // of a line.
            if (at != 0)
                return false;
        } else {
            // The words before "Warning: " tell who warns, and so which tag continues the text:
            // "LaTeX Font" gives "Font", "Package hyperref" gives "hyperref", and plain "LaTeX"
            // gives none, which leaves indentation as the sign.
            const QStringView who = line.left(at).trimmed();
            if (who == u"LaTeX" || who == u"LaTeX Font" || who == u"LaTeX3") {
                if (who == u"LaTeX Font")
                    package = QStringLiteral("Font");
            } else if (who.startsWith(u"Package ") || who.startsWith(u"Class ") ||
                       who.startsWith(u"Module ")) {
                package = who.mid(who.indexOf(u' ') + 1).toString();
                if (package.contains(u' '))
                    return false;
            } else {
                return false;
            }
            if (line.at(0) == u' ' || line.at(0) == u'(')
                return false;
        }
        m_warning = LogMessage{};
        m_warning.kind = MessageKind::Warning;
        m_warning.file = currentFile();
        m_warning.text = line.toString();
        m_warningPackage = package;
        m_mode = Mode::Warning;
        return true;
    }

    // Each "(name" opens a file (or a parenthesis of text), each ")" closes what was last
    // opened.
    void followFiles(QStringView line)
    {
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            const qsizetype open = line.indexOf(u'(', i);
            const qsizetype close = line.indexOf(u')', i);
            if (open < 0 && close < 0)
                return;
            if (close >= 0 && (open < 0 || close < open)) {
                if (!m_files.isEmpty())
                    m_files.removeLast();
                i = close + 1;
                continue;
            }
            qsizetype end = open + 1;
            QString name;
            if (end < n && line.at(end) == u'"') {
                const qsizetype q = line.indexOf(u'"', end + 1);
                if (q > 0) {
                    name = line.mid(end + 1, q - end - 1).toString();
                    end = q + 1;
                }
            }
            if (name.isEmpty()) {
                while (end < n && line.at(end) != u' ' && line.at(end) != u'(' &&
                       line.at(end) != u')')
                    ++end;
                QStringView candidate = line.mid(open + 1, end - open - 1);
                // A path with spaces is not quoted: the name goes on, word by word, to the
                // word that ends in an extension.
                if (looksLikeFile(candidate) && !hasExtension(candidate)) {
                    qsizetype more = end;
                    // For "(./mi tesis.tex" the first word "./mi" has no extension; one word more
                    // gives "./mi tesis.tex" and ends the search. When eight more words bring no
                    // extension, the first word stands.
                    for (int words = 0; words < 8 && more < n && line.at(more) == u' '; ++words) {
                        ++more;
                        while (more < n && line.at(more) != u' ' && line.at(more) != u'(' &&
                               line.at(more) != u')')
                            ++more;
                        if (hasExtension(line.mid(open + 1, more - open - 1))) {
                            end = more;
                            candidate = line.mid(open + 1, end - open - 1);
                            break;
                        }
                    }
                }
                if (looksLikeFile(candidate))
                    name = candidate.toString();
            }
            // Each "(" pushes one entry, file or not, so that its ")" removes that entry and not
            // the file around it.
            m_files.append(name); // empty: a parenthesis of text
            i = end;
        }
    }

    void finishError()
    {
        if (m_mode != Mode::Error)
            return;
        LogMessage &m = m_error.message;
        // The explanation waits until now because the context line that names the command arrives
        // after the message.
        m.explanation = explain(m.kind, m.text, m_error.context, m_error.runaway);
        m_errors.append(m);
        m_mode = Mode::Normal;
    }

    void finishWarning()
    {
        if (m_mode != Mode::Warning)
            return;
        m_warning.line = lineNamed(m_warning.text);
        m_warning.explanation = explain(MessageKind::Warning, m_warning.text, {}, false);
        m_others.append(m_warning);
        ++m_warnings;
        m_mode = Mode::Normal;
    }

    LogReport report()
    {
        LogReport r;
        // The follow-ons of a missing "$": the math errors soon after it in the same file.
        constexpr int followReach = 20;
        for (const LogMessage &e : std::as_const(m_errors)) {
            if (!r.messages.isEmpty()) {
                LogMessage &first = r.messages.last();
                if (first.text.contains(u"Missing $ inserted") && first.file == e.file &&
                    e.line >= first.line && e.line - first.line <= followReach &&
                    mathFollowOn(e.text)) {
                    first.followOns.append(e);
                    continue;
                }
            }
            r.messages.append(e);
        }
        // Counted before the other messages join the list, and without the follow-ons, so one
        // missing "$" counts as one error.
        r.errors = int(r.messages.size());
        r.messages.append(m_others);
        r.warnings = m_warnings;
        r.boxNotes = m_boxes;
        r.pages = m_pages;
        return r;
    }

    // A reference, so the text must outlive the parser, as it does within parseLog().
    const QString &m_text;
    Mode m_mode = Mode::Normal;
    QStringList m_files; // the files open at this point of the log; "" for a parenthesis
    Pending m_error;
    LogMessage m_warning;
    QString m_warningPackage;
    bool m_runaway = false;
    // m_others holds warnings and box notes together in log order; report() places them after the
    // errors.
    QList<LogMessage> m_errors, m_others;
    int m_warnings = 0, m_boxes = 0, m_pages = -1;
};

} // namespace

LogReport parseLog(const QString &logText)
{
    return Parser(logText).run();
}

QString resolveLogFile(const QString &rootFile, const QString &logName)
{
    if (logName.isEmpty())
        return {};
    if (QFileInfo(logName).isAbsolute())
        return QDir::cleanPath(logName);
    // A relative name is read from the root document's folder, where latexmk runs: with
    // /d/tesis.tex, "./cap/uno.tex" gives /d/cap/uno.tex.
    return QDir::cleanPath(QFileInfo(rootFile).absolutePath() + u'/' + logName);
}

} // namespace compile
