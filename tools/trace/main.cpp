// mombaro-trace [--store FILE] [SCRIPT]: runs the console in virtual time and
// prints every observable change, one line each.
#include "trace_runner.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string scriptPath = "-";
    mombaro::TraceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--store") {
            std::cerr << "mombaro-trace: --store is not available yet\n";
            return 2;
        } else if (i == argc - 1) {
            scriptPath = arg;
        } else {
            std::cerr << "usage: mombaro-trace [--store FILE] [SCRIPT]\n";
            return 2;
        }
    }
    if (scriptPath == "-")
        return mombaro::runTrace(std::cin, std::cout, std::cerr, options);
    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "mombaro-trace: cannot read " << scriptPath << '\n';
        return 2;
    }
    return mombaro::runTrace(script, std::cout, std::cerr, options);
}
