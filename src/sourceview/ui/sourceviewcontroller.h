#pragma once
// The source view's commands: "Ver" › "Números de línea" and "Resaltar la sintaxis",
// "Opciones" › "Revisar la ortografía" and "Letra de ancho fijo". Each switches its option
// in the options model, which keeps it in "vista.ini"; every editor's source view follows
// the model. Every editor the workspace makes gets its source view here.

#include <QObject>

class SourceViews;
class Workspace;

class SourceViewController : public QObject
{
    Q_OBJECT
public:
    // Attaches a source view to the workspace's editors, those there now and those to come.
    explicit SourceViewController(Workspace &workspace, QObject *parent = nullptr);

    // Once the data folder is set and the options read: the personal words, the dictionary
    // (a note when there is none).
    void startUp();
    // Whether a Spanish dictionary was found (and, once read, could be read); "Revisar la
    // ortografía" is offered only then.
    bool dictionaryFound() const;

    SourceViews &views() const { return *m_views; }

signals:
    // The dictionary found could not be read: "Revisar la ortografía" is offered no more.
    void dictionaryLost();

private:
    Workspace &m_workspace;
    SourceViews *m_views;
};
