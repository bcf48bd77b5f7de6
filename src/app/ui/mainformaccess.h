#pragma once
// The main window with every member in reach, for the tests and benchmarks that drive it
// from outside: build a MainFormAccess where the program builds a MainWindow. The program
// itself never uses it.

#include "app/ui/mainwindow.h"

class MainFormAccess : public MainWindow
{
public:
    using MainWindow::action;
    using MainWindow::alignLeftButton;
    using MainWindow::alignRightButton;
    using MainWindow::applyWholeText;
    using MainWindow::boldButton;
    using MainWindow::bracesButton;
    using MainWindow::bulletsButton;
    using MainWindow::centerButton;
    using MainWindow::commandListButton;
    using MainWindow::copyButton;
    using MainWindow::DataFolder;
    using MainWindow::displayMathButton;
    using MainWindow::editor;
    using MainWindow::exitButton;
    using MainWindow::fileToolbar;
    using MainWindow::inlineMathButton;
    using MainWindow::InsClick;
    using MainWindow::lastFileButton;
    using MainWindow::leaveSelectionOnly;
    using MainWindow::MainWindow;
    using MainWindow::markupToolbar;
    using MainWindow::mboxButton;
    using MainWindow::newButton;
    using MainWindow::noteText;
    using MainWindow::openButton;
    using MainWindow::pasteButton;
    using MainWindow::PasteViaClipboard;
    using MainWindow::printButton;
    using MainWindow::printSetupButton;
    using MainWindow::removeCommandButton;
    using MainWindow::saveAsButton;
    using MainWindow::saveButton;
    using MainWindow::selectedText;
    using MainWindow::showNote;
    using MainWindow::sizeBox;
    using MainWindow::sizedBracesButton;
    using MainWindow::sizedBracketsButton;
    using MainWindow::sizedParenthesesButton;
    using MainWindow::symbolButton;
    using MainWindow::symbolColumn;
    using MainWindow::typeStyleBox;
    using MainWindow::wholeText;
};
