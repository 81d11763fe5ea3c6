#include "app/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mombaro {

void shellOpenFile(const QString& programPath)
{
    QString relative = programPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo file(QDir::current(), relative);
    if (!file.exists())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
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
