// mombaro-trace [--store FILE] [SCRIPT]: runs the console in virtual time and
// prints every observable change, one line each.
#include "file_store.h"
#include "trace_runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string scriptPath = "-";
    mombaro::TraceOptions options;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--store") {
        const std::string storePath = argv[i + 1];
        options.openStore = [storePath] { return mombaro::openFileStore(storePath); };
        i += 2;
    }
    if (i < argc)
        scriptPath = argv[i++];
    if (i < argc || scriptPath == "--store") {
        std::cerr << "usage: mombaro-trace [--store FILE] [SCRIPT]\n";
        return 2;
    }
    if (scriptPath == "-")
        return mombaro::runTrace(std::cin, std::cout, std::cerr, options);
    std::error_code error;
    if (std::filesystem::is_directory(scriptPath, error)) {
        std::cerr << "mombaro-trace: " << scriptPath << " is a folder, not a script\n";
        return 2;
    }
    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "mombaro-trace: cannot read " << scriptPath << '\n';
        return 2;
    }
    return mombaro::runTrace(script, std::cout, std::cerr, options);
}
