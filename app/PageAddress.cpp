/*
 * Turns the query string of the page's address into PageOptions. ParsePageAddress cuts it at '&'
 * and at the first '=', decodes the two halves, and picks a reader for the value by the option's
 * name. An unreadable value leaves its field as it was and adds a sentence to problems, so parsing
 * itself never fails. When an option is repeated, the last readable value wins.
 */
#include "app/PageAddress.h"

#include <cstdlib>
#include <set>

namespace app {

namespace {

// The -1 for anything but a hex digit is what Decode tests to tell an escape from a stray '%'.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes and '+' for a space, as forms and browsers write them.
std::string Decode(const std::string& s) {
    // "a%2Bb+c" becomes "a+b c". A '%' without two hex digits after it is kept as it stands, so
    // "100%" comes through unchanged.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool WholeNumber(const std::string& v, long long max, long long& out) {
    // Eighteen digits always fit a long long, so strtoll cannot overflow. Signs and spaces fail
    // the digit check below.
    if (v.empty() || v.size() > 18) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    out = std::strtoll(v.c_str(), nullptr, 10);
    // `out` is already written when the number is above max, so callers must look at the result
    // before using it.
    return out <= max;
}

// A flag is on when present with no value, or with 1, true, yes or on.
bool Flag(const std::string& v, bool& out) {
    if (v.empty() || v == "1" || v == "true" || v == "yes" || v == "on") {
        out = true;
        return true;
    }
    if (v == "0" || v == "false" || v == "no" || v == "off") {
        out = false;
        return true;
    }
    // `out` is untouched here, which lets callers pass an option's field directly and keep its
    // default. Case counts: "TRUE" is not read.
    return false;
}

}  // namespace

// Slashes and backslashes are outside the allowed set, so "a/b.json" is refused, and so is a bare
// ".json". The length test comes first and makes the later substr and name[0] valid.
bool PlainJsonFileName(const std::string& name) {
    return name.size() > 5 && name.substr(name.size() - 5) == ".json" &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
               "0123456789-_.") == std::string::npos &&
           name[0] != '.';
}

PageOptions ParsePageAddress(const std::string& query) {
    PageOptions o;
    // Unknown names already reported, so that one repeated in the address gives a single sentence.
    std::set<std::string> reported;
    std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::size_t eq = part.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its name or
        // value. Without a '=', substr takes the whole part as the name.
        std::string name = Decode(part.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : Decode(part.substr(eq + 1));
        long long n = 0;
        bool ok = true;
        const char* expected = "";
        if (name == "level") {
            // The limit keeps the number within int for the cast below.
            ok = WholeNumber(value, 1 << 30, n), expected = "a level number";
            if (ok) o.level = static_cast<int>(n);
        } else if (name == "seed") {
            // The 18-digit limit is reached before this maximum. A minus sign is refused, so -1
            // can only come from leaving the option out.
            ok = WholeNumber(value, (1LL << 62), n), expected = "a whole number";
            if (ok) o.seed = n;
        } else if (name == "frames") {
            ok = WholeNumber(value, 1 << 30, n), expected = "a whole number";
            if (ok) o.frames = static_cast<int>(n);
        } else if (name == "dt") {
            char* stop = nullptr;
            double d = std::strtod(value.c_str(), &stop);
            // The whole text must be a number: "0.02s" stops at the 's' and is refused. NaN fails
            // both comparisons.
            ok = !value.empty() && stop && *stop == 0 && d > 0 && d <= 1;
            expected = "seconds above 0, at most 1";
            if (ok) o.dt = static_cast<float>(d);
        } else if (name == "pace") {
            ok = WholeNumber(value, 1 << 20, n) && n > 0, expected = "a whole number above 0";
            if (ok) o.pace = static_cast<int>(n);
        } else if (name == "autoplay") {
            ok = Flag(value, o.autoplay), expected = "1 or 0";
        } else if (name == "debug") {
            ok = Flag(value, o.debug), expected = "1 or 0";
        } else if (name == "verbose") {
            ok = Flag(value, o.verbose), expected = "1 or 0";
        } else if (name == "touch") {
            // Read into a local because touch has three states; -1 must survive an unreadable
            // value.
            bool on = false;
            ok = Flag(value, on), expected = "1 or 0";
            if (ok) o.touch = on ? 1 : 0;
        } else if (name == "replay") {
            ok = PlainJsonFileName(value);
            expected = "the file name of a recorded game";
            if (ok) o.replay = value;
        } else if (name == "editor") {
            ok = Flag(value, o.editor), expected = "1 or 0";
        } else if (name == "boosters") {
            ok = Flag(value, o.boosters), expected = "1 or 0";
        } else if (name == "policy") {
            // Only emptiness is checked here; WebMain looks the name up and warns when it is
            // unknown.
            ok = !value.empty(), expected = "a policy name";
            if (ok) o.policy = value;
        } else {
            if (reported.insert(name).second)
                o.problems.push_back("Unknown option \"" + name +
                                     "\" in the page's address; it is ignored");
            continue;
        }
        if (!ok)
            o.problems.push_back("Option \"" + name + "\" in the page's address: expected " +
                                 expected + ", not \"" + value + "\"; it is ignored");
    }
    return o;
}

}  // namespace app
