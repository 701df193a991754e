/*
 * Drives the package parser through pkgrt_openFromMemory with text packages. Every malformed
 * package must give a null handle and an error that names the line. Limits on line length, text
 * length and total array elements are enforced. Layouts such as comments, CRLF line ends and a
 * last line without a newline open normally. Random damage to the real test package must never
 * crash. Each case calls reset() first, so packageOpens(), packageReleases() and
 * lastPackageError() reflect only that case.
 */
#include "SimTestSupport.h"

#include <random>

namespace kelo::sim::testing {
namespace {

// Passes the string's size explicitly, so the parser never relies on a terminating zero.
void* openText(const std::string& text) {
    return pkgrt_openFromMemory(text.data(), text.size(), 1);
}

TEST(PackageParsing, MalformedPackagesAreRefusedWithTheLineNamed) {
    struct Case {
        const char* text;
        const char* message; // what lastPackageError() must hold
    };
    const Case cases[] = {
        {"", "line 1: the first line must be 'kelo-package 1'"},
        {"# only a comment\n", "line 2: the first line must be 'kelo-package 1'"},
        {"kelo-package 2\n", "line 1: the first line must be 'kelo-package 1'"},
        {"kelo-package 1\nparam\n", "line 2: missing parameter name"},
        {"kelo-package 1\nparam A uint32\n", "line 2: missing start value"},
        {"kelo-package 1\nparam A float 1\n", "line 2: unknown parameter type 'float'"},
        {"kelo-package 1\nparam A uint32 -1\n", "line 2: bad uint32 value '-1'"},
        {"kelo-package 1\nparam A int32 2147483648\n", "line 2: bad int32 value '2147483648'"},
        {"kelo-package 1\nparam A uint32 12x\n", "line 2: bad uint32 value '12x'"},
        {"kelo-package 1\nparam A double nan\n", "line 2: bad double value 'nan'"},
        {"kelo-package 1\nparam A double 1e999\n", "line 2: bad double value '1e999'"},
        {"kelo-package 1\nparam A uint32 \"1\"\n", "line 2: a number must not be quoted"},
        {"kelo-package 1\nparam A uint32 0\nparam A uint32 0\n", "line 3: parameter 'A' declared twice"},
        {"kelo-package 1\nparam A-B uint32 0\n", "line 2: bad parameter name 'A-B'"},
        {"kelo-package 1\nparam A uint32 0 count=0\n", "line 2: element count outside 1..1048576"},
        {"kelo-package 1\nparam A uint32 0 count=1048577\n", "line 2: element count outside 1..1048576"},
        {"kelo-package 1\nparam A text \"x\" count=2\n", "line 2: a text parameter cannot be an array"},
        {"kelo-package 1\nparam A uint32 0 size=2\n", "line 2: unknown option 'size'"},
        {"kelo-package 1\nparam A uint32 0 count=2 count=3\n", "line 2: option 'count' given twice"},
        {"kelo-package 1\nparam A text \"open\n", "line 2: unterminated quoted text"},
        {"kelo-package 1\nparam A text \"a\\q\"\n", "line 2: unknown escape in a quoted text"},
        {"kelo-package 1\nparam A text \"a\"b\n", "line 2: unexpected character after a closing quote"},
        {"kelo-package 1\nparam A text x\"b\"\n", "line 2: a quote inside a word"},
        {"kelo-package 1\nparam A uint32 1\x01\n", "line 2: control character in the line"},
        {"kelo-package 1\nregister R 5 65 rw\n", "line 2: register width outside 0..64"},
        {"kelo-package 1\nregister R -1 8 rw\n", "line 2: register id outside 0..999999"},
        {"kelo-package 1\nregister R 5 8 wo\n", "line 2: register access must be rw or ro"},
        {"kelo-package 1\nregister R 5 8 rw\nregister S 5 8 rw\n", "line 3: register 'S' or its id declared twice"},
        {"kelo-package 1\nevent 1024 E 1\n", "line 2: event index outside 0..1023"},
        {"kelo-package 1\nevent 0 E 1\nevent 0 F 1\n", "line 3: event index 0 declared twice"},
        {"kelo-package 1\ncategory c\n", "line 2: missing category display name"},
        {"kelo-package 1\ncategory c \"C\" parent=d\n", "line 2: unknown category 'd'"},
        {"kelo-package 1\ncategory c \"C\"\ncategory c \"D\"\n", "line 3: category 'c' declared twice"},
        {"kelo-package 1\ncategory c \"C\"\nfeature uint32 c A \"A\"\n",
         "line 3: feature 'A' names no parameter and gives no id"},
        {"kelo-package 1\ncategory c \"C\"\nfeature bool c A \"A\" id=1\n", "line 3: unknown feature type 'bool'"},
        {"kelo-package 1\ncategory c \"C\"\nfeature uint32 c A \"A\" id=1 min=-1\n", "line 3: bad min '-1'"},
        {"kelo-package 1\ncategory c \"C\"\nfeature string c A \"A\" id=1 max=2\n",
         "line 3: a string feature has no max"},
        {"kelo-package 1\ncategory c \"C\"\nfeature uint32 c A \"A\" id=1 text=\"x\"\n",
         "line 3: only a string feature has a text"},
        {"kelo-package 1\nentry \"Off\" 0\n", "line 2: an entry must follow an enumeration feature or another entry"},
        {"kelo-package 1\ncategory c \"C\"\nfeature enum c A \"A\" id=1\nparam B uint32 0\nentry \"x\" 1\n",
         "line 5: an entry must follow an enumeration feature or another entry"},
        {"kelo-package 1\nwidget x\n", "line 2: unknown keyword 'widget'"},
        {"kelo-package 1\ndesign A\ndesign B\n", "line 3: design given twice"},
        {"kelo-package 1\n=x\n", "line 2: '=' without a key"},
    };
    // SCOPED_TRACE prints the failing package text. packageOpens() staying at 0 proves that no
    // refused package was counted as opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        EXPECT_EQ(openText(c.text), nullptr);
        EXPECT_EQ(lastPackageError(), c.message);
        EXPECT_EQ(packageOpens(), 0u);
    }
}

TEST(PackageParsing, LimitsBoundLinesTextsAndTotals) {
    reset();
    // A start text one character over kMaxTextLength is refused. This is a separate check from the
    // line length limit.
    EXPECT_EQ(openText("kelo-package 1\nparam A text \"" + std::string(kMaxTextLength + 1, 'x') + "\"\n"), nullptr);
    EXPECT_EQ(lastPackageError(), "line 2: start text longer than the limit");
    // The comment line is "# " plus 8192 characters, 8194 bytes in all, which is over the
    // 8192-byte line limit.
    EXPECT_EQ(openText("kelo-package 1\n# " + std::string(8192, 'x') + "\n"), nullptr);
    EXPECT_EQ(lastPackageError(), "line 2: line longer than 8192 bytes");
    std::string many = "kelo-package 1\n";
    for (int k = 0; k < 9; ++k)
        many += "param A" + std::to_string(k) + " uint32 0 count=1048576\n";
    EXPECT_EQ(openText(many), nullptr);
    EXPECT_EQ(lastPackageError(), "line 10: too many array elements in the package");
    // A null buffer with a nonzero size is refused.
    EXPECT_EQ(pkgrt_openFromMemory(nullptr, 5, 1), nullptr);
}

// The header may follow a comment. A CR before LF is dropped, indentation and blank lines are
// skipped, and "#" starts a comment only outside quotes. The last line needs no newline.
TEST(PackageParsing, AcceptsCommentsBlankLinesCarriageReturnsAndTheLastLineWithoutNewline) {
    reset();
    void* package = openText("# head\r\nkelo-package 1\r\n\r\n  param A uint32 3 # trailing comment\r\n"
                             "param B text \"a # not a comment\"");
    ASSERT_NE(package, nullptr) << lastPackageError();
    EXPECT_EQ(lastPackageError(), "");
    EXPECT_EQ(packageOpens(), 1u);
    pkgrt_release(package);
    pkgrt_release(package);
    // Releasing the same handle twice counts as one release.
    EXPECT_EQ(packageReleases(), 1u) << "a second release of the same handle is ignored";
}

// Random damage to a valid package must be refused or accepted, never crash;
// run under the sanitizers this also checks every bound.
TEST(PackageParsing, DamagedPackagesNeverCrash) {
    reset();
    const std::string original(reinterpret_cast<const char*>(kSimTestPackageBytes), kSimTestPackageSize);
    // A fixed seed makes every run apply the same 3000 damaged variants, so a failure reproduces.
    std::mt19937 random(20240611u);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = original;
        // Each round makes 1 to 4 edits. An edit either overwrites a byte with any value, erases 1
        // to 8 bytes (erase stops at the string's end), or inserts one of nine characters: quote,
        // "=", backslash, space, "#", newline, "9", "-" or "x".
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                damaged.erase(at, 1 + random() % 8);
                break;
            default:
                damaged.insert(at, 1, "\"=\\ #\n9-x"[random() % 9]);
                break;
            }
            // An empty string would make random() % damaged.size() divide by zero on the next
            // edit, so it is refilled with one byte.
            if (damaged.empty())
                damaged = "x";
        }
        if (void* package = openText(damaged))
            pkgrt_release(package);
    }
    // Every accepted package was released inside the loop, so the count of open packages must be
    // back to zero.
    EXPECT_EQ(openPackageCount(), 0u);
}

} // namespace
} // namespace kelo::sim::testing
