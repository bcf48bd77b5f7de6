#pragma once
// What the tests of the main window share: the clipboard's text, the name a screen reader
// reads, the window's controls by object name, the help window and the search panel.

#include "app/ui/application.h"
#include "search/ui/searchpanel.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

inline QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// What a screen reader reads as the control's name.
inline QString spokenName(QObject *control)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
    return a ? a->text(QAccessible::Name) : QStringLiteral("(sin interfaz)");
}

// A control of the window by its object name, in the panels made when first opened too
// (they are made for it); there must be one.
template <class W = QWidget> W &named(const QWidget &window, const char *name)
{
    W *control = window.findChild<W *>(QString::fromLatin1(name));
    if (!control) {
        makeLaterPanels(window);
        control = window.findChild<W *>(QString::fromLatin1(name));
    }
    if (!control)
        qFatal("no control named %s in the window", name);
    return *control;
}

// The help window, when one is shown.
inline QTextBrowser *shownHelp()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *b = qobject_cast<QTextBrowser *>(top); b && b->isVisible())
            return b;
    }
    return nullptr;
}

// The search and replace panel, found by its name.
inline SearchPanel *searchPanel(const QObject &window)
{
    makeLaterPanels(window);
    auto *p = window.findChild<SearchPanel *>(QStringLiteral("searchPanel"));
    if (!p)
        qFatal("no search panel");
    return p;
}
