// Reading: one value a play script reads from the world or writes as the value it expects, and
// how an actual reading compares with an expected one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace driver {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };

/// The operator as a script writes it ("==", "~=", ...).
std::string_view opText(CompareOp op);
/// The operator a script token names, if it names one.
std::optional<CompareOp> parseOp(std::string_view token);
/// A whole token read as a finite decimal number ("12", "-0.5", "+3"), or nothing.
std::optional<double> parseNumber(std::string_view token);

class Reading {
public:
    enum class Kind { Unresolved, Bool, Number, Text };

    /// A target that names nothing (no such object, no such component, no such field).
    Reading() = default;
    static Reading boolean(bool value);
    static Reading integer(long long value);
    /// A game float, kept as its shortest printed form: what a failure prints is what was compared.
    static Reading real(float value);
    /// A number as a script writes it.
    static Reading number(double value);
    static Reading text(std::string value);

    Kind kind() const { return kind_; }
    bool resolved() const { return kind_ != Kind::Unresolved; }
    bool isInteger() const { return kind_ == Kind::Number && integer_; }
    bool asBool() const { return flag_; }
    /// Numbers, and text that reads as a number (a label showing "12").
    std::optional<double> asNumber() const;
    /// The plain value: "unresolved", "true", "12", "0.78", or the text itself.
    std::string str() const;
    /// As str(), but text that could be misread (empty, spaced, or the word "unresolved") is quoted.
    std::string display() const;

private:
    Kind kind_ = Kind::Unresolved;
    bool flag_ = false;
    bool integer_ = false;
    double number_ = 0.0;
    std::string text_;
};

/// Whether `actual OP expected` holds. Numbers (or text that reads as one) on both sides compare
/// numerically; anything else compares as text, where only == and != can hold. A reading that did
/// not resolve never passes.
bool compare(const Reading& actual, CompareOp op, const Reading& expected);

}  // namespace driver
