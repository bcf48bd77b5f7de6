#pragma once
// "Instalar las macros de Zembra": copies macro.tex, setbmp.tex and setwmf.tex into the
// user's own TeX tree (kpsewhich's TEXMFHOME, under tex/latex/zembra), so that documents
// using them compile outside Zembra too. A different file already there is replaced only
// when the user says so.

#include <QObject>
#include <QString>

class Workspace;

class MacrosController : public QObject
{
    Q_OBJECT
public:
    explicit MacrosController(Workspace &workspace, QObject *parent = nullptr);

    void installMacros();

    // The folder the macros go to: <TEXMFHOME>/tex/latex/zembra, asked of kpsewhich; empty
    // when kpsewhich could not be run or gave no tree, with the reason in error.
    static QString installFolder(QString &error);

private:
    Workspace &m_workspace;
};
