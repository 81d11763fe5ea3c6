#include "app/shell_open.h"

#include "platform/program_names.h"
#include "sound/sdl/file_path.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace mombaro {

std::filesystem::path shellOpenTarget(const QString& programPath)
{
    // The program's own rule for the documents it names (".\readme.txt"),
    // the manual included. From the native bytes of the current directory,
    // which need not be text in the locale's encoding (decoded, they would
    // name nothing).
    const std::filesystem::path file = sdl::programPath(documentPath(programPath.toStdString())).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    return file;
}

bool isTextPath(const std::filesystem::path& path)
{
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

namespace {

// Starts the desktop's opener on the path's own bytes; nothing waits for it
// but a thread that collects its end.
void openWithDesktopOpener(const std::filesystem::path& path)
{
    std::string program = "xdg-open";
    std::string target = path.native();
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return; // no opener: silent, as every failure to open is
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace

void shellOpenFile(const QString& programPath)
{
    const std::filesystem::path target = shellOpenTarget(programPath);
    if (target.empty())
        return;
    if (isTextPath(target))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(target.native()))));
    else
        openWithDesktopOpener(target);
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
