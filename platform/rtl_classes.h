// Component-framework stand-in: class references, persistent objects with
// Assign/AssignTo, and components with the owner model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TObject;
class TComponent;

// A class reference: the class's name, its parent and (for component classes)
// a factory. Compared by address.
struct TClass {
  std::string_view Name;
  const TClass* Parent;
  TComponent* (*Create)(TComponent* owner);  // null for non-component classes

  bool InheritsFrom(const TClass& ancestor) const noexcept;
};

// Declares the class-reference members of a class derived from TObject.
// Use RTL_IMPLEMENT_CLASS / RTL_IMPLEMENT_COMPONENT once in the .cpp.
#define RTL_DECLARE_CLASS(Self)                    \
 public:                                           \
  static const ::rtl::TClass& StaticClass();       \
  const ::rtl::TClass& ClassType() const override; \
                                                   \
 private:

#define RTL_IMPLEMENT_CLASS(Self, ParentClass)                                       \
  const ::rtl::TClass& Self::StaticClass() {                                         \
    static const ::rtl::TClass cls{#Self, &ParentClass::StaticClass(), nullptr};     \
    return cls;                                                                      \
  }                                                                                  \
  const ::rtl::TClass& Self::ClassType() const { return StaticClass(); }

#define RTL_IMPLEMENT_COMPONENT(Self, ParentClass)                                   \
  const ::rtl::TClass& Self::StaticClass() {                                         \
    static const ::rtl::TClass cls{#Self, &ParentClass::StaticClass(),               \
                                   [](::rtl::TComponent* owner) -> ::rtl::TComponent* { \
                                     return new Self(owner);                         \
                                   }};                                               \
    return cls;                                                                      \
  }                                                                                  \
  const ::rtl::TClass& Self::ClassType() const { return StaticClass(); }

class TObject {
 public:
  virtual ~TObject() = default;
  static const TClass& StaticClass();
  virtual const TClass& ClassType() const;
  std::string_view ClassName() const { return ClassType().Name; }
  bool InheritsFrom(const TClass& ancestor) const { return ClassType().InheritsFrom(ancestor); }
};

// Plain notification: the object that fired the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
  RTL_DECLARE_CLASS(TPersistent)
 public:
  // Copies Source into this object. The inherited form asks Source to assign
  // itself (AssignTo); a nil Source or a pair no class handles raises
  // EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void Assign(const TPersistent* Source);

 protected:
  // Copies this object into Dest; the inherited form raises the conversion error.
  virtual void AssignTo(TPersistent* Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// What a Notification reports about a component.
enum TOperation : uint8_t { opInsert, opRemove };

// A component: named, tagged, and owned. The owner deletes the components it
// owns when it is deleted; a component deleted first leaves its owner's list.
//
// Free notification: a component that keeps a pointer to another one it does
// not own registers with it (Other->FreeNotification(this)). The link goes
// both ways: when either of the two is destroyed, the other one's
// Notification(dying, opRemove) is called (the most recently linked first),
// so that it can forget the pointer. A component being destroyed takes no
// new links.
// The call comes from the dying component's TComponent destructor, when its
// derived parts are already gone: a receiver compares the pointer and must
// not use the object. RemoveFreeNotification undoes the link on both sides.
class TComponent : public TPersistent {
  RTL_DECLARE_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const noexcept { return FOwner; }
  const std::string& Name() const noexcept { return FName; }
  void SetName(const std::string& value) { FName = value; }
  intptr_t Tag() const noexcept { return FTag; }
  void SetTag(intptr_t value) noexcept { FTag = value; }
  int32_t ComponentCount() const noexcept { return static_cast<int32_t>(FComponents.size()); }
  // Owned component by 0-based index; null outside the range.
  TComponent* Components(int32_t index) const noexcept;

  // Links this component and AComponent for free notification (once, however
  // often it is called); nil and the component itself are ignored.
  void FreeNotification(TComponent* AComponent);
  // Removes that link on both sides; an unknown component is ignored.
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  // Told about a component this one is linked with. The inherited form does
  // nothing; overriders call it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  // Drops AComponent from this component's links (one side only).
  void ForgetNotify(TComponent* AComponent) noexcept;

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;  // linked for free notification
  bool FDestroying = false;
};

// Creates a component of a class known only by reference (registration uses this).
TComponent* CreateComponent(const TClass& cls, TComponent* owner);

}  // namespace rtl
