#pragma once
// The user-defined buttons of the first toolbar: the five quick-character buttons and the
// five memory buttons, each a caption and the text it inserts, kept between runs in the
// button files of the data folder; and the hidden memory button, which has no file. The
// toolbar shows this model; the text lives here alone.

#include "palette/buttonfiles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace palette {

class ButtonModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int quickCount = 5;
    static constexpr int memoryCount = 5;
    static constexpr int fileButtonCount = quickCount + memoryCount;
    // Button numbers: 0..4 the quick-character buttons (b5.txt..b9.txt), 5..9 the memory
    // buttons M1..M5 (m1.txt..m5.txt), in the order of buttonFileNames(); then the hidden
    // memory button.
    static constexpr int hiddenMemory = fileButtonCount;
    static constexpr int quick(int i) { return i; }
    // Memory button i: 0..4 are M1..M5, 5 the hidden one.
    static constexpr int memory(int i) { return quickCount + i; }

    // What a memory button holds until the user gives it a text of its own.
    static QString memoryInstruction();

    // Every button with its start-up caption and text.
    explicit ButtonModel(QObject *parent = nullptr);

    ButtonText button(int n) const { return m_buttons[n]; }
    QString caption(int n) const { return m_buttons[n].caption; }
    QString text(int n) const { return m_buttons[n].text; }
    // changed(n) follows, when anything differs.
    void setButton(int n, const ButtonText &b);
    void setText(int n, const QString &text);

    // Reads the button files of folder. A button whose file is missing keeps what it has, as
    // does one whose file cannot be read: those give the failures, «path»: reason, in order.
    QStringList read(const QString &folder);
    // Writes the ten button files into folder, made again when it is gone; gives the failures
    // as read() does. Every file is tried, whatever failed before it; a file that already holds
    // what it would be given is left untouched.
    QStringList write(const QString &folder) const;

signals:
    void changed(int button);

private:
    std::array<ButtonText, fileButtonCount + 1> m_buttons;
};

} // namespace palette
