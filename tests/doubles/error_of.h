#pragma once
// The text of the error an action raised, for tests of what a service refuses.

#include "platform/error.h"

#include <functional>
#include <string>

namespace mombaro::testing {

// The text of the error the action raised, or "(no error)".
inline std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ConsoleError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace mombaro::testing
