/*
 * Keeps both ends of the ownership link in step: construction enters a component in its owner's
 * list, destruction takes it out again.
 */
#include "platform/component.h"

#include <algorithm>

namespace rotavix::internal {

TComponent::TComponent(TComponent* owner) : OwnerComponent(owner) {
    if (owner != nullptr) owner->Components.push_back(this);
}

TComponent::~TComponent() {
    while (!Components.empty()) {
        TComponent* last = Components.back();
        Components.pop_back();
        // Cleared so that the child's destructor does not search this list for itself.
        last->OwnerComponent = nullptr;
        delete last;
    }
    if (OwnerComponent != nullptr) {
        auto& siblings = OwnerComponent->Components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

}  // namespace rotavix::internal
