/*
 * Trims lines, parses command-line indexes, reads whole files as text and turns outcomes into exit
 * statuses.
 */
#include "ToolText.h"

#include "platform/FileIO.h"

#include <stdexcept>

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    // All-blank input leaves a at npos and gives an empty string; "  ab\r" gives a=2, b=3, so
    // "ab".
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool ParseIndex(const std::string& s, int& v)
{
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        // Trailing characters such as "3x" leave used short of the size; empty or overflowing
        // input throws and returns false.
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

int ExitCode(const Outcome& o, std::ostream& err)
{
    if (o) return 0;
    // A failed outcome without a message still returns 1, silently.
    if (!o.message.empty()) err << o.Text() << "\n";
    return 1;
}
