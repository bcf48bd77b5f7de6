// Run when the program is built: reads the outlines of the symbol column's characters from
// the fonts of this machine and writes them as a C++ source that holds them, so that the
// program draws those pictures without asking the fonts for them at start-up.
//
// Usage: zembra_glyphoutlines <output.cpp>

#include "app/ui/symbolglyphs.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: zembra_glyphoutlines <archivo.cpp>\n");
        return 1;
    }
    QHash<QString, QPainterPath> outlines;
    // A character no font of this machine has is left out: the program reads it from the
    // fonts of the machine it runs on.
    for (const QString &text : icons::symbolGlyphTexts()) {
        const QPainterPath outline = icons::fontGlyphOutline(text);
        if (!outline.isEmpty())
            outlines.insert(text, outline);
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << outlines;
    }

    QByteArray source =
        "// Written by zembra_glyphoutlines when the program was built: the outlines of the\n"
        "// symbol column's characters as this machine's fonts give them.\n\n"
        "#include \"app/ui/symbolglyphs.h\"\n\n#include <QDataStream>\n\n"
        "namespace {\nconst unsigned char outlineData[] = {";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        source += (i % 16 == 0 ? "\n    " : " ");
        source += QByteArray::number(uchar(bytes[i])) + ',';
    }
    source += "\n};\n} // namespace\n\nnamespace icons {\n\n"
              "const QHash<QString, QPainterPath> &shippedGlyphOutlines()\n{\n"
              "    static const QHash<QString, QPainterPath> outlines = [] {\n"
              "        QHash<QString, QPainterPath> read;\n"
              "        const QByteArray bytes = QByteArray::fromRawData(\n"
              "            reinterpret_cast<const char *>(outlineData), sizeof outlineData);\n"
              "        QDataStream in(bytes);\n"
              "        in.setVersion(QDataStream::Qt_6_0);\n"
              "        in >> read;\n"
              "        return read;\n"
              "    }();\n"
              "    return outlines;\n}\n\n} // namespace icons\n";
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.commit()) {
        std::fprintf(stderr, "zembra_glyphoutlines: no se pudo escribir %s\n", argv[1]);
        return 1;
    }
    return 0;
}
