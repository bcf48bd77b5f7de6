#pragma once
// The text conversions of the "Editar" menu: the three that rewrite the whole text, the case
// toggle and the copy as one line; the option "Convertir acentos al pegar" and the conversion
// that Paste runs after pasting while it is on.

#include <QObject>

class Workspace;

class ConvertController : public QObject
{
    Q_OBJECT
public:
    ConvertController(Workspace &workspace, QObject *parent);

    // "Cambiar caracteres de español a TeX": the whole text, the caret at the selection's start.
    void spanishToTex();
    // "Cambiar de Tex a Windows": asks first, as it cannot be taken back.
    void texToPlain();
    // "Cambiar el punto por comas en los números".
    void decimalComma();
    // "Convertir a Mayúscula/Minúscula": the selection, when there is one.
    void toggleCase();
    // "Copiar como una línea": the selection on the clipboard as one line, for Paste.
    void copyAsOneLine();
    // Spanish letters to TeX at the end of Paste: only the stretches that change are edited,
    // and the caret stays after the pasted text. joinPaste: in the paste's undo step.
    void pasteConversion(bool joinPaste);

private:
    Workspace &m_workspace;
};
