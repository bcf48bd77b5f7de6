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
    using MainWindow::CerrarClick;
    using MainWindow::closeDocumentButton;
    using MainWindow::commandListButton;
    using MainWindow::copyButton;
    using MainWindow::currentFileName;
    using MainWindow::DataFolder;
    using MainWindow::displayMathButton;
    using MainWindow::documentFlags;
    using MainWindow::documentList;
    using MainWindow::documentsBar;
    using MainWindow::editor;
    using MainWindow::editorChange;
    using MainWindow::exitButton;
    using MainWindow::fileToolbar;
    using MainWindow::inlineMathButton;
    using MainWindow::InsClick;
    using MainWindow::isDocumentModified;
    using MainWindow::larchChange;
    using MainWindow::larchClick;
    using MainWindow::lastFileButton;
    using MainWindow::leaveSelectionOnly;
    using MainWindow::MainWindow;
    using MainWindow::markupToolbar;
    using MainWindow::mboxButton;
    using MainWindow::newButton;
    using MainWindow::noteText;
    using MainWindow::Nuevo1Click;
    using MainWindow::openButton;
    using MainWindow::OpenDialogFileName;
    using MainWindow::pasteButton;
    using MainWindow::PasteViaClipboard;
    using MainWindow::printButton;
    using MainWindow::printer;
    using MainWindow::printSetupButton;
    using MainWindow::removeCommandButton;
    using MainWindow::Salvar1Click;
    using MainWindow::SalveClick;
    using MainWindow::Salvecomo1Click;
    using MainWindow::saveAsButton;
    using MainWindow::saveButton;
    using MainWindow::selectedText;
    using MainWindow::session;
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
