#pragma once
// The result of a text command: the text that replaces the selection and where the caret
// goes afterwards, relative to the start of that text.

#include <QString>

namespace app {

struct Edit
{
    QString text;
    qsizetype caret = 0;
    bool operator==(const Edit &) const = default;
};

} // namespace app
