// SPDX-License-Identifier: MIT
#include "platform/directory_completer.h"

#include <QCompleter>
#include <QFileSystemModel>

#include <tuple>

namespace {

class DirectoryCompleter final : public QCompleter {
public:
    explicit DirectoryCompleter(QObject* parent)
        : QCompleter(parent), m_model(new QFileSystemModel(this))
    {
        m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
        m_model->setRootPath(QString());
        setModel(m_model);
        setCaseSensitivity(Qt::CaseSensitive);
        setCompletionMode(QCompleter::PopupCompletion);
    }

    // The model reads a directory on its own thread once asked for it, and
    // the completer offers its names when it is read. Asking for the typed
    // path's directory here, as each completion starts, makes sure it is
    // read: the completer alone does not always ask.
    QStringList splitPath(const QString& path) const override
    {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            std::ignore = m_model->index(slash == 0 ? QStringLiteral("/") : path.left(slash));
        return QCompleter::splitPath(path);
    }

private:
    QFileSystemModel* m_model;
};

} // namespace

QCompleter* directoryCompleter(QObject* parent)
{
    return new DirectoryCompleter(parent);
}
