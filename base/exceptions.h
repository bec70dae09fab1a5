#pragma once
// The exception hierarchy that arithmetic faults are raised in, and that the
// application object shows. Exception > EExternal > EMathError > EInvalidOp,
// EZeroDivide, EOverflow; each fault class carries its fixed message.

#include <exception>
#include <string>
#include <utility>

namespace rotavix {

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
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

}  // namespace rotavix
