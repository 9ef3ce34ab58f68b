// Owned, named objects: an owner creates its components and destroys them with itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TObject {
public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  std::string Name;

  // Creates a component owned by this one: T(this, args...). It lives until this one dies.
  template <class T, class... Args>
  T& CreateComponent(Args&&... args) {
    auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& result = *component;
    Components.push_back(std::move(component));
    return result;
  }

protected:
  // Destroys the owned components, newest first. A form calls it before its own parts go,
  // so that a dying control can still unhook itself from the form.
  void DestroyComponents();

private:
  TComponent* FOwner;
  std::vector<std::unique_ptr<TComponent>> Components;
};
