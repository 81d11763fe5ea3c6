#pragma once
// The headless runner: a script of inputs at virtual times in, one line per
// observable change out. tools/trace/README.md tells the script language,
// the trace lines and the exit status.

#include "platform/scheduler.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

namespace mombaro {

namespace testing {
class PlantableStore;
}

struct TraceOptions {
    // Opens the store the console uses (--store FILE); without it the store
    // lives in memory. The setup's stored values are planted in it first.
    std::function<std::unique_ptr<testing::PlantableStore>()> openStore;
    // --cut-at T: when virtual time reaches each T (after the timers due at
    // T, before the script's lines at T), the console's state is saved as
    // bytes and read back into a fresh console with a fresh sound backend,
    // which runs on. The trace does not show it: it is the same as without.
    std::vector<Millis> cutTimes;
};

// Runs the script; returns 0 for a script that ran, 2 for a malformed one
// (the message, naming the line, goes to err; nothing runs), and 1 when a
// state cut by cutTimes could not be restored. The script is read twice, a
// line at a time: first to check it whole, then to run it. A script that
// cannot be read again from its start (standard input) is kept in a
// temporary file meanwhile.
int runTrace(std::istream& script, std::ostream& out, std::ostream& err, const TraceOptions& options = {});

} // namespace mombaro
