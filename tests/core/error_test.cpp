/*
 * Checks that messageBoxText adds a full stop to an error text only when its last character sorts
 * after '.', so letters, digits and '?' gain one while a quote, a comma, a full stop and an empty
 * text stay as they are.
 */
#include "platform/error.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

struct TextCase {
    const char* error;
    const char* shown;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.error << "\" shows \"" << c.shown << '"'; }

class MessageBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageBoxText, addsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    EXPECT_EQ(messageBoxText(GetParam().error), GetParam().shown);
}

// In ASCII the single quote is 39, ',' 44, '.' 46 and '?' 63.
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxText,
    ::testing::Values(TextCase{"No MCI device open", "No MCI device open."},
                      TextCase{"Unknown error code 7", "Unknown error code 7."},
                      TextCase{"Invalid data type for 'HiscoreA'", "Invalid data type for 'HiscoreA'"},
                      TextCase{"Already a sentence.", "Already a sentence."},
                      TextCase{"Ends in a comma,", "Ends in a comma,"},
                      TextCase{"Really?", "Really?."}, // '?' sorts after '.'
                      TextCase{"", ""}));

} // namespace
} // namespace mombaro
