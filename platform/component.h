#pragma once
// TObject and TComponent: the ownership tree of the form layer. A component
// destroys the components it owns, last created first, when it is destroyed.

#include <vector>

namespace rotavix::internal {

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return OwnerComponent; }

private:
    TComponent* OwnerComponent;
    std::vector<TComponent*> Components;
};

}  // namespace rotavix::internal
