#pragma once
// A non-owning reference to a callable, for the callbacks the conversions hand
// their results to. Cheaper than std::function: no allocation, one indirect call.

#include <memory>
#include <type_traits>
#include <utility>

namespace rotavix::internal {

template <class Signature>
class TFunctionRef;

template <class R, class... Args>
class TFunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TFunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    TFunctionRef(F&& f) noexcept  // NOLINT: implicit by design
        : Object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          Call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return Call(Object, std::forward<Args>(args)...); }

private:
    void* Object;
    R (*Call)(void*, Args...);
};

}  // namespace rotavix::internal
