/*
 * Runs a table of texts through MailAddress::Parse and checks that each is either refused or
 * reduced to the bare address.
 */
#include <gtest/gtest.h>

#include "platform/backend/mail_address.h"

namespace {

TEST(MailAddress, ParsesBareAndNamedFormsAndRefusesTheRest) {
    // Surrounding spaces and a display name are dropped, but the quotes of a quoted local part
    // stay in the address. Trimming does not extend to a trailing newline, which is refused.
    struct Case {
        const char* text;
        const char* address;  // nullptr: refused
    } cases[] = {
        {"ann@example.org", "ann@example.org"},
        {"a.b+tag@mail.example.co", "a.b+tag@mail.example.co"},
        {"ann@localhost", "ann@localhost"},
        {"  ann@example.org ", "ann@example.org"},
        {"Ann <ann@example.org>", "ann@example.org"},
        {"\"Ann B\" <ann@example.org>", "ann@example.org"},
        {"\"quoted local\"@example.org", "\"quoted local\"@example.org"},
        {"ann@[127.0.0.1]", "ann@[127.0.0.1]"},
        {"", nullptr},
        {"ann", nullptr},
        {"@example.org", nullptr},
        {"ann@", nullptr},
        {"ann..b@example.org", nullptr},
        {".ann@example.org", nullptr},
        {"ann@example..org", nullptr},
        {"ann b@example.org", nullptr},
        {"ann@exa mple.org", nullptr},
        {"ann@example.org\n", nullptr},
        {"Ann <ann@example.org", nullptr},
        {"Ann <not an address>", nullptr},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::MailAddress::Parse(c.text);
        if (!c.address) {
            EXPECT_FALSE(parsed) << "'" << c.text << "' was taken";
        } else {
            // Must be an ASSERT, since the next line dereferences the result; a wrongly refused
            // row therefore ends the test before the later rows run.
            ASSERT_TRUE(parsed) << "'" << c.text << "' was refused";
            EXPECT_EQ(parsed->address, c.address);
        }
    }
}

}  // namespace
