#include "app/shell_open.h"

#include "platform/program_names.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mombaro {

QString shellOpenTarget(const QString& programPath)
{
    // The program's own rule for the names it writes (".\readme.txt").
    QString relative = QString::fromStdString(programRelativePath(programPath.toStdString()));
    // The manual is a program on the console's first desktop; here it is an
    // illustrated page, opened in the browser.
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (relative.mid(slash + 1).compare(QLatin1String("Manual.EXE"), Qt::CaseInsensitive) == 0)
        relative = relative.left(slash + 1) + QStringLiteral("manual/index.html");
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
