#include "app/shell_open.h"

#include "platform/program_names.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mombaro {

QString shellOpenTarget(const QString& programPath)
{
    // The program's own rule for the documents it names (".\readme.txt"),
    // the manual included.
    const QString relative = QString::fromStdString(documentPath(programPath.toStdString()));
    const QFileInfo file(QDir::current(), relative);
    if (!file.isFile())
        return {};
    return QDir::cleanPath(file.absoluteFilePath());
}

void shellOpenFile(const QString& programPath)
{
    const QString target = shellOpenTarget(programPath);
    if (!target.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool isOpenableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("mailto") || scheme == QLatin1String("http")
                             || scheme == QLatin1String("https"));
}

void shellOpenAddress(const QString& address)
{
    if (isOpenableAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace mombaro
