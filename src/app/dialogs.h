#pragma once
// Every message, question, input box and file dialog of the program goes through this
// interface, so that tests answer them from a script. Qt Core types only.

#include <QString>
#include <optional>

class QPrinter;

class Dialogs
{
public:
    // The button that answered a three-way question.
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    // A message with an "Aceptar" button; the title is "Zembra".
    virtual void ShowMessage(const QString &text) = 0;
    // A question with "Sí" and "No"; true only for "Sí". The title is "Confirmación". Return
    // answers the default button, Escape answers "No". A question whose "Sí" can destroy
    // data defaults to "No" (defaultYes false), so a hurried Return keeps the data.
    virtual bool MessageDlg(const QString &question, bool defaultYes = true) = 0;
    // A question with "Sí", "No" and "Cancelar"; the title is "Confirmación", the default
    // "Sí", and Escape answers "Cancelar".
    virtual Answer MessageDlgYesNoCancel(const QString &question) = 0;
    // Asks for a text; gives back def when cancelled.
    virtual QString InputBox(const QString &caption, const QString &prompt, const QString &def) = 0;
    // A file to open or to save to, or nothing when cancelled. filter is Qt's form,
    // "Archivos tEx (*.tex)". The save dialog asks before overwriting.
    virtual std::optional<QString> openFile(const QString &title, const QString &dir,
                                            const QString &filter) = 0;
    virtual std::optional<QString> saveFile(const QString &title, const QString &dir,
                                            const QString &filter) = 0;
    // The print dialog and the printer set-up dialog; true when confirmed.
    virtual bool printDialog(QPrinter &printer) = 0;
    virtual bool printSetupDialog(QPrinter &printer) = 0;
};
