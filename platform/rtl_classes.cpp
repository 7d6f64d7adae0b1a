#include "platform/rtl_classes.h"

#include <algorithm>

#include "platform/rtl_sysutils.h"

namespace rtl {

bool TClass::InheritsFrom(const TClass& ancestor) const noexcept {
  for (const TClass* c = this; c != nullptr; c = c->Parent)
    if (c == &ancestor) return true;
  return false;
}

const TClass& TObject::StaticClass() {
  static const TClass cls{"TObject", nullptr, nullptr};
  return cls;
}
const TClass& TObject::ClassType() const { return StaticClass(); }

RTL_IMPLEMENT_CLASS(TPersistent, TObject)

namespace {
// Assignments in progress, innermost last. A pair that comes back while it is
// still open (a destination of an ancestor class bouncing the request back to
// the source) is refused instead of recursing for ever.
struct AssignFrame {
  const TPersistent* dest;
  const TPersistent* source;
  const AssignFrame* outer;
};
const AssignFrame* openAssigns = nullptr;
}  // namespace

void TPersistent::Assign(const TPersistent* Source) {
  if (Source == nullptr) AssignError(nullptr);
  for (const AssignFrame* f = openAssigns; f != nullptr; f = f->outer)
    if (f->dest == this && f->source == Source) AssignError(Source);
  AssignFrame frame{this, Source, openAssigns};
  openAssigns = &frame;
  try {
    Source->AssignTo(this);
  } catch (...) {
    openAssigns = frame.outer;
    throw;
  }
  openAssigns = frame.outer;
}

void TPersistent::AssignTo(TPersistent* Dest) const { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  const std::string sourceName = Source ? std::string(Source->ClassName()) : std::string("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + std::string(ClassName()));
}

const TClass& TComponent::StaticClass() {
  static const TClass cls{"TComponent", &TPersistent::StaticClass(),
                          [](TComponent* owner) -> TComponent* { return new TComponent(owner); }};
  return cls;
}
const TClass& TComponent::ClassType() const { return StaticClass(); }

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  FDestroying = true;
  // Tell the linked components first. Each link is dropped on the far side
  // before the call, so a receiver that removes or adds links meanwhile
  // cannot reach this component's list.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    other->ForgetNotify(this);
    other->Notification(this, opRemove);
  }
  // Delete owned components, last first; each one leaves our list as it goes.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner) {
    auto& list = FOwner->FComponents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

TComponent* TComponent::Components(int32_t index) const noexcept {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return FComponents[static_cast<size_t>(index)];
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this || FDestroying || AComponent->FDestroying) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    try {
      if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
          AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
    } catch (...) {
      FFreeNotifies.pop_back();  // keep the link two-sided or absent
      throw;
    }
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  ForgetNotify(AComponent);
  AComponent->ForgetNotify(this);
}

void TComponent::ForgetNotify(TComponent* AComponent) noexcept {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                      FFreeNotifies.end());
}

void TComponent::Notification(TComponent* /*AComponent*/, TOperation /*Operation*/) {}

TComponent* CreateComponent(const TClass& cls, TComponent* owner) {
  if (cls.Create == nullptr)
    throw EConvertError("Class " + std::string(cls.Name) + " is not a component class");
  return cls.Create(owner);
}

}  // namespace rtl
