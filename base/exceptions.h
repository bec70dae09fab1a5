#pragma once
// The exception hierarchy that arithmetic faults are raised in, and that the
// application object shows. Exception > EExternal > EMathError > EInvalidOp,
// EZeroDivide, EOverflow; each fault class carries its fixed message.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace rotavix::internal {

// The arithmetic faults, as values (base/fault_record.h), and their messages.
enum class TFaultKind : std::uint8_t { None, InvalidOp, ZeroDivide, Overflow };

// "" for None.
constexpr const char* FaultMessage(TFaultKind kind) {
    switch (kind) {
        case TFaultKind::InvalidOp: return "Invalid floating point operation";
        case TFaultKind::ZeroDivide: return "Floating point division by zero";
        case TFaultKind::Overflow: return "Floating point overflow";
        case TFaultKind::None: break;
    }
    return "";
}

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError(FaultMessage(TFaultKind::InvalidOp)) {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError(FaultMessage(TFaultKind::ZeroDivide)) {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError(FaultMessage(TFaultKind::Overflow)) {}
};

}  // namespace rotavix::internal
