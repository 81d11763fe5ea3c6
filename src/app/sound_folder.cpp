#include "app/sound_folder.h"

#include "platform/error.h"
#include "sound/sdl/file_path.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace mombaro {

QString soundFolderProblem(std::string_view fileName)
{
    const std::string_view folderName = sdl::programFolder(fileName);
    if (folderName.empty())
        return {};
    // The folder as the sound layer resolves the name, from the native bytes
    // of the current directory: a folder whose path is not text in the
    // locale's encoding is found all the same (decoded, it would name no
    // folder at all). Only the message decodes it.
    const std::filesystem::path folder = sdl::programPath(folderName).lexically_normal();
    const QString shown = QString::fromLocal8Bit(folder.native().c_str());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        return QStringLiteral("No sound folder at %1: the game plays without sound").arg(shown);
    if (!std::filesystem::is_directory(status))
        return QStringLiteral("%1 is not a folder: the game plays without sound").arg(shown);
    if (::access(folder.c_str(), R_OK | X_OK) != 0)
        return QStringLiteral("The sound folder %1 cannot be read: the game plays without sound").arg(shown);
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
