// mombaro-trace [--store FILE] [--cut-at T]... [SCRIPT]: runs the console in
// virtual time and prints every observable change, one line each.
#include "file_store.h"
#include "trace_runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Turns the command line into TraceOptions and passes a script, from a file or standard input, to
// runTrace, whose result becomes the exit status. The options count only in the order of the usage
// line, and a command line or script path that cannot be used ends with status 2 before anything
// runs.
constexpr const char* kUsage = "usage: mombaro-trace [--store FILE] [--cut-at T]... [SCRIPT]\n";

// A time in whole milliseconds from 0 on, every character a digit.
bool readTime(const std::string& text, mombaro::Millis& time)
{
    // Fifteen digits at most always fit a long long, so stoll cannot throw.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    time = std::stoll(text);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scriptPath = "-";
    mombaro::TraceOptions options;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--store") {
        const std::string storePath = argv[i + 1];
        // The path is captured by value, and the store is opened only when this function is
        // called.
        options.openStore = [storePath] { return mombaro::openFileStore(storePath); };
        i += 2;
    }
    while (i + 1 < argc && std::string(argv[i]) == "--cut-at") {
        mombaro::Millis time = 0;
        if (!readTime(argv[i + 1], time)) {
            std::cerr << "mombaro-trace: --cut-at takes a time in milliseconds, not '" << argv[i + 1] << "'\n";
            return 2;
        }
        options.cutTimes.push_back(time);
        i += 2;
    }
    if (i < argc)
        scriptPath = argv[i++];
    // An option without its value falls through to here as the script path.
    if (i < argc || scriptPath == "--store" || scriptPath == "--cut-at") {
        std::cerr << kUsage;
        return 2;
    }
    if (scriptPath == "-")
        return mombaro::runTrace(std::cin, std::cout, std::cerr, options);
    std::error_code error;
    // With an error code the check does not throw; a missing path gives false and fails at the
    // open below.
    if (std::filesystem::is_directory(scriptPath, error)) {
        std::cerr << "mombaro-trace: " << scriptPath << " is a folder, not a script\n";
        return 2;
    }
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script) {
        std::cerr << "mombaro-trace: cannot read " << scriptPath << '\n';
        return 2;
    }
    return mombaro::runTrace(script, std::cout, std::cerr, options);
}
