#pragma once
// The headless runner: a script of inputs at virtual times in, one line per
// observable change out. See TRACE.md beside the project for the contract.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace mombaro {

namespace testing {
class PlantableStore;
}

struct TraceOptions {
    // Opens the store the console uses (--store FILE); without it the store
    // lives in memory. The setup's stored values are planted in it first.
    std::function<std::unique_ptr<testing::PlantableStore>()> openStore;
};

// Runs the script; returns 0 for a script that ran and 2 for a malformed one
// (the message, naming the line, goes to err).
int runTrace(std::istream& script, std::ostream& out, std::ostream& err,
             const TraceOptions& options = {});

} // namespace mombaro
