/*
 * Holds one value read from the world or written in a script, and compares two of them. A Reading
 * is unresolved, a bool, a number or text, and the static makers set which. compare() works on
 * numbers when both sides have one and on their printed text otherwise. The number parsing and
 * printing here use to_chars and from_chars, so they do not depend on the locale.
 */
#include "driver/Reading.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace driver {

namespace {

// opText and parseOp both search this table, so an operator missing here can be neither printed
// nor parsed.
constexpr std::array<std::pair<CompareOp, std::string_view>, 7> kOps{{
    {CompareOp::Equal, "=="},
    {CompareOp::NotEqual, "!="},
    {CompareOp::Less, "<"},
    {CompareOp::LessEqual, "<="},
    {CompareOp::Greater, ">"},
    {CompareOp::GreaterEqual, ">="},
    {CompareOp::Near, "~="},
}};

// "Within 0.01" must hold for readings exactly 0.01 apart, which binary doubles miss by a hair.
constexpr double kNear = 0.01 + 1e-9;

template <class T>
std::string shortest(T value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating zero; the end pointer gives the length.
    return std::string(buffer.data(), result.ptr);
}

bool needsQuotes(const std::string& text) {
    // Text that happens to be the word "unresolved" is quoted, to tell it from a Reading with no
    // value.
    if (text.empty() || text == "unresolved") return true;
    for (const char c : text)
        if (c == ' ' || c == '\t' || c == '"') return true;
    return false;
}

}  // namespace

std::string_view opText(CompareOp op) {
    for (const auto& [value, text] : kOps)
        if (value == op) return text;
    return "?";
}

std::optional<CompareOp> parseOp(std::string_view token) {
    for (const auto& [value, text] : kOps)
        if (text == token) return value;
    return std::nullopt;
}

std::optional<double> parseNumber(std::string_view token) {
    // from_chars takes no '+' of its own; one is allowed, but not "+-3".
    if (token.starts_with('+')) {
        token.remove_prefix(1);
        if (token.starts_with('-')) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be a finite number: "12px" stops before its end, an empty token and
    // "1e999" give an error, and "inf" parses but is not finite.
    if (error != std::errc{} || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Reading Reading::boolean(bool value) {
    Reading r;
    r.kind_ = Kind::Bool;
    r.flag_ = value;
    return r;
}

// The value is kept as a double, exact for whole numbers up to 2^53; the integer_ flag only
// changes how it prints.
Reading Reading::integer(long long value) {
    Reading r;
    r.kind_ = Kind::Number;
    r.integer_ = true;
    r.number_ = static_cast<double>(value);
    return r;
}

Reading Reading::real(float value) {
    // 0.78f is 0.7799999713...; going through its shortest text makes it 0.78, as printed.
    return number(parseNumber(shortest(value)).value_or(0.0));
}

Reading Reading::number(double value) {
    Reading r;
    r.kind_ = Kind::Number;
    r.number_ = value;
    return r;
}

Reading Reading::text(std::string value) {
    Reading r;
    r.kind_ = Kind::Text;
    r.text_ = std::move(value);
    return r;
}

// Text that spells a number counts as one, so "3" equals 3.0. A bool does not: true against 1 is
// compared as "true" and "1", and differs.
std::optional<double> Reading::asNumber() const {
    if (kind_ == Kind::Number) return number_;
    if (kind_ == Kind::Text) return parseNumber(text_);
    return std::nullopt;
}

std::string Reading::str() const {
    switch (kind_) {
        case Kind::Unresolved:
            return "unresolved";
        case Kind::Bool:
            return flag_ ? "true" : "false";
        case Kind::Number:
            // Integers avoid the shortest form, which would print 1000000 as "1e+06".
            return integer_ ? std::to_string(static_cast<long long>(number_)) : shortest(number_);
        case Kind::Text:
            return text_;
    }
    return {};
}

// Differs from str() only for text that needs quotes: say "hi" becomes "say \"hi\"". A backslash
// is escaped only inside such quotes, so text without spaces or quotes keeps it as it is.
std::string Reading::display() const {
    if (kind_ != Kind::Text || !needsQuotes(text_)) return str();
    std::string quoted = "\"";
    for (const char c : text_) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

bool compare(const Reading& actual, CompareOp op, const Reading& expected) {
    // An unresolved side fails every operator, so "!=" cannot pass just because something was not
    // found.
    if (!actual.resolved() || !expected.resolved()) return false;
    const std::optional<double> a = actual.asNumber();
    const std::optional<double> e = expected.asNumber();
    if (a && e) {
        switch (op) {
            case CompareOp::Equal:
                return *a == *e;
            case CompareOp::NotEqual:
                return *a != *e;
            case CompareOp::Less:
                return *a < *e;
            case CompareOp::LessEqual:
                return *a <= *e;
            case CompareOp::Greater:
                return *a > *e;
            case CompareOp::GreaterEqual:
                return *a >= *e;
            case CompareOp::Near:
                return std::fabs(*a - *e) <= kNear;
        }
    }
    // Reached when at least one side is not a number. Only equality has a meaning for text, so "<"
    // or "~=" between "abc" and 3 is false.
    if (op == CompareOp::Equal) return actual.str() == expected.str();
    if (op == CompareOp::NotEqual) return actual.str() != expected.str();
    return false;
}

}  // namespace driver
