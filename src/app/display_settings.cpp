#include "app/display_settings.h"

#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace mombaro {
namespace {

const QString kZoomKey = QStringLiteral("Display/Zoom");

} // namespace

DisplaySettings::DisplaySettings()
    : location_(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Farolli"),
                          QStringLiteral("Mombaro"))
                    .fileName()),
      format_(QSettings::NativeFormat)
{
}

DisplaySettings::DisplaySettings(const QString& iniFilePath)
    : location_(QFileInfo(iniFilePath).absoluteFilePath()), format_(QSettings::IniFormat)
{
}

std::optional<int> DisplaySettings::zoom() const
{
    const QSettings settings(location_, format_);
    bool number = false;
    const int value = settings.value(kZoomKey).toString().toInt(&number);
    if (!number || value < kMinZoom || value > kMaxZoom)
        return std::nullopt;
    return value;
}

std::optional<QString> DisplaySettings::setZoom(int zoom)
{
    const QString problem = QStringLiteral("Cannot remember the zoom in %1").arg(location_);
    const QFileInfo file(location_);
    if (!QDir().mkpath(file.absolutePath()))
        return problem + QStringLiteral(": its folder cannot be made");
    QSettings settings(location_, format_);
    // A file QSettings cannot read would come back holding only the zoom:
    // leave it alone rather than lose what else it holds.
    if (settings.status() != QSettings::NoError)
        return problem + QStringLiteral(": the file cannot be read");
    if (!settings.isWritable())
        return problem + QStringLiteral(": the file cannot be written");
    settings.setValue(kZoomKey, QString::number(zoom));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return problem + QStringLiteral(": the file cannot be written");
    return std::nullopt;
}

} // namespace mombaro
