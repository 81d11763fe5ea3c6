#include "app/sound_folder.h"

#include "platform/error.h"
#include "platform/program_names.h"

#include <QDir>
#include <QFileInfo>

namespace mombaro {

QString soundFolderProblem(std::string_view fileName)
{
    // The folder as the sound layer resolves the name.
    const QString relative = QString::fromStdString(programRelativePath(fileName));
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(relative.left(slash)));
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("No sound folder at %1: the game plays without sound").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder: the game plays without sound").arg(folder);
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("The sound folder %1 cannot be read: the game plays without sound").arg(folder);
    return {};
}

void SoundFolderCheck::open(Channel channel, std::string_view fileName)
{
    // The same text for every file of the folder: the channels tell a text
    // once, so the player reads it once.
    const QString problem = soundFolderProblem(fileName);
    if (!problem.isEmpty())
        throw ConsoleError(problem.toStdString());
    inner_.open(channel, fileName);
}

} // namespace mombaro
