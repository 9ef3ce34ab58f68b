#include "platform/TComponent.h"

TComponent::TComponent(TComponent* owner) : FOwner(owner) {}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  while (!Components.empty()) {
    // Take it out first, so that a dying component never sees itself in its owner's list.
    std::unique_ptr<TComponent> newest = std::move(Components.back());
    Components.pop_back();
  }
}
