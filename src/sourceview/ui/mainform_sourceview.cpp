// The source view's menu entries: "Ver" › "Números de línea" and "Resaltar la sintaxis",
// "Opciones" › "Revisar la ortografía" and "Letra de ancho fijo". Each checkable entry has
// switched its own mark when its handler runs; the handler makes the editors follow it.

#include "app/ui/mainwindow.h"
#include "sourceview/ui/sourceview.h"

#include <QAction>

void MainWindow::startSourceView()
{
    SourceViews &v = sourceViews();
    v.start(DataFolder, [this](const QString &text) { showNote(text); });
    const sourceview::ViewOptions &o = v.options();
    action(QStringLiteral("Nmerosdelnea1"))->setChecked(o.lineNumbers);
    action(QStringLiteral("Resaltarlasintaxis1"))->setChecked(o.highlight);
    QAction *spelling = action(QStringLiteral("Revisarlaortografa1"));
    spelling->setEnabled(v.dictionaryFound());
    spelling->setChecked(v.style().spelling);
    action(QStringLiteral("Letradeanchofijo1"))->setChecked(o.fixedFont);
}

void MainWindow::Nmerosdelnea1Click()
{
    sourceViews().setLineNumbers(action(QStringLiteral("Nmerosdelnea1"))->isChecked());
}

void MainWindow::Resaltarlasintaxis1Click()
{
    sourceViews().setHighlight(action(QStringLiteral("Resaltarlasintaxis1"))->isChecked());
}

void MainWindow::Revisarlaortografa1Click()
{
    sourceViews().setSpelling(action(QStringLiteral("Revisarlaortografa1"))->isChecked());
}

void MainWindow::Letradeanchofijo1Click()
{
    sourceViews().setFixedFont(action(QStringLiteral("Letradeanchofijo1"))->isChecked());
}
