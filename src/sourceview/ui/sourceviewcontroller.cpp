/*
 * Attaches a source view to each editor of the workspace and passes start-up, notes and the loss
 * of the dictionary between the views and the workspace.
 */
#include "sourceview/ui/sourceviewcontroller.h"

#include "app/options.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "sourceview/ui/sourceview.h"

SourceViewController::SourceViewController(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_views(new SourceViews(workspace.options(), this))
{
    // Editors already made announced themselves before the connection below existed, so they are
    // attached by hand.
    for (Editor *e : workspace.editors())
        m_views->attach(e);
    connect(&workspace, &Workspace::editorCreated, m_views, &SourceViews::attach);
    connect(m_views, &SourceViews::dictionaryLost, this, &SourceViewController::dictionaryLost);
}

void SourceViewController::startUp()
{
    m_views->start(m_workspace.dataFolder(),
                   [this](const QString &text) { m_workspace.note(text); });
}

bool SourceViewController::dictionaryFound() const
{
    return m_views->dictionaryFound();
}
