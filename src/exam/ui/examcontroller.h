#pragma once
// Exam tools behind their hidden entries: "&Barajar" shuffles a multiple-choice question,
// the button "C" ("&Cambiar") makes a letter-renaming variant of the selection, whose scheme
// a right press on the button steps on, and "AR" writes the answer sheet from the exam's
// glossary.

#include <QObject>

class QToolButton;
class Workspace;

class ExamController : public QObject
{
    Q_OBJECT
public:
    // variantButton is the hidden "C" of the toolbar: its tooltip shows the scheme, and a
    // right press on it chooses the next one.
    ExamController(Workspace &workspace, QToolButton *variantButton, QObject *parent = nullptr);

    void shuffleQuestion();  // "&Barajar"
    void makeVariant();      // "&Cambiar", a click on "C"
    void nextScheme();       // a right press on "C"
    void writeAnswerSheet(); // "AR"
    int variantScheme() const { return m_scheme; }

private:
    void showScheme(); // the button's hint "tp = " k

    Workspace &m_workspace;
    QToolButton *m_variantButton;
    int m_scheme = 1; // the scheme of the variants
};
