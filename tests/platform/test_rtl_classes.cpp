#include "platform/rtl_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl_sysutils.h"

namespace {

// ---- small classes for the tests ----

// A component that records its destruction in a shared log.
class TLoggedComponent : public rtl::TComponent {
  RTL_DECLARE_CLASS(TLoggedComponent)
 public:
  explicit TLoggedComponent(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  ~TLoggedComponent() override {
    if (log) log->push_back(Name());
  }
  std::vector<std::string>* log = nullptr;
};
RTL_IMPLEMENT_COMPONENT(TLoggedComponent, rtl::TComponent)

// Two unrelated persistent classes; TAlpha copies from TAlpha only.
class TAlpha : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TAlpha)
 public:
  int value = 0;
  void Assign(const rtl::TPersistent* Source) override {
    if (Source != nullptr && Source->InheritsFrom(TAlpha::StaticClass())) {
      value = static_cast<const TAlpha*>(Source)->value;
      return;
    }
    rtl::TPersistent::Assign(Source);
  }
};
RTL_IMPLEMENT_CLASS(TAlpha, rtl::TPersistent)

class TBeta : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TBeta)
 public:
  int value = 0;

 protected:
  // A TBeta knows how to copy itself into a TAlpha (the AssignTo path).
  void AssignTo(rtl::TPersistent* Dest) const override {
    if (Dest->InheritsFrom(TAlpha::StaticClass())) {
      static_cast<TAlpha*>(Dest)->value = value * 10;
      return;
    }
    rtl::TPersistent::AssignTo(Dest);
  }
};
RTL_IMPLEMENT_CLASS(TBeta, rtl::TPersistent)

// A pair that bounces an assignment back and forth: TPing hands a TPong
// source to the inherited Assign (which asks the source to AssignTo), and
// TPong's AssignTo hands the work back to the destination's Assign.
class TPing : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TPing)
 public:
  int calls = 0;
  void Assign(const rtl::TPersistent* Source) override {
    ++calls;
    rtl::TPersistent::Assign(Source);
  }
};
RTL_IMPLEMENT_CLASS(TPing, rtl::TPersistent)

class TPong : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TPong)

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override { Dest->Assign(this); }
};
RTL_IMPLEMENT_CLASS(TPong, rtl::TPersistent)

std::string ConvertErrorOf(rtl::TPersistent& dest, const rtl::TPersistent* source) {
  try {
    dest.Assign(source);
  } catch (const rtl::EConvertError& e) {
    return e.Message;
  }
  return "(no error)";
}

// ---- owner model ----

class OwnerModel : public ::testing::Test {
 protected:
  TLoggedComponent* Make(rtl::TComponent* owner, const std::string& name) {
    auto* c = new TLoggedComponent(owner);
    c->SetName(name);
    c->log = &log;
    return c;
  }
  std::vector<std::string> log;
};

TEST_F(OwnerModel, OwnerListsAndDeletesItsComponents) {
  TLoggedComponent* owner = Make(nullptr, "owner");
  TLoggedComponent* a = Make(owner, "a");
  TLoggedComponent* b = Make(owner, "b");
  TLoggedComponent* c = Make(owner, "c");
  Make(b, "b1");  // owned by b, deleted with it
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(owner->Components(2), c);
  EXPECT_EQ(owner->Components(3), nullptr);
  EXPECT_EQ(owner->Components(-1), nullptr);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(b->ComponentCount(), 1);

  delete owner;
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log.front(), "owner");
  // Every owned component went, b's own component with it.
  for (const char* name : {"a", "b", "c", "b1"})
    EXPECT_NE(std::find(log.begin(), log.end(), name), log.end()) << name;
}

TEST_F(OwnerModel, ComponentDeletedFirstLeavesItsOwnersList) {
  TLoggedComponent* owner = Make(nullptr, "owner");
  TLoggedComponent* a = Make(owner, "a");
  TLoggedComponent* b = Make(owner, "b");
  TLoggedComponent* c = Make(owner, "c");
  delete b;
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(1), c);
  delete owner;  // must not delete b a second time
  EXPECT_EQ(log, (std::vector<std::string>{"b", "owner", "c", "a"}));
}

TEST(ClassReferences, InheritsFromAndClassName) {
  using rtl::TComponent;
  using rtl::TObject;
  using rtl::TPersistent;
  EXPECT_TRUE(TComponent::StaticClass().InheritsFrom(TPersistent::StaticClass()));
  EXPECT_TRUE(TComponent::StaticClass().InheritsFrom(TObject::StaticClass()));
  EXPECT_TRUE(TComponent::StaticClass().InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TPersistent::StaticClass().InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TAlpha::StaticClass().InheritsFrom(TBeta::StaticClass()));

  TLoggedComponent comp(nullptr);
  EXPECT_EQ(comp.ClassName(), "TLoggedComponent");
  EXPECT_EQ(&comp.ClassType(), &TLoggedComponent::StaticClass());
  EXPECT_TRUE(comp.InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(comp.InheritsFrom(TAlpha::StaticClass()));
  EXPECT_EQ(TLoggedComponent::StaticClass().Parent, &TComponent::StaticClass());
}

TEST(ClassReferences, CreateComponentThroughAClassReference) {
  rtl::TComponent owner(nullptr);
  const rtl::TClass& cls = TLoggedComponent::StaticClass();
  rtl::TComponent* made = rtl::CreateComponent(cls, &owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TLoggedComponent");
  EXPECT_NE(dynamic_cast<TLoggedComponent*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(owner.ComponentCount(), 1);

  std::unique_ptr<rtl::TComponent> plain(rtl::CreateComponent(rtl::TComponent::StaticClass(), nullptr));
  EXPECT_EQ(plain->ClassName(), "TComponent");

  EXPECT_THROW(rtl::CreateComponent(TAlpha::StaticClass(), nullptr), rtl::EConvertError);
}

// ---- Assign ----

TEST(Assign, RefusesNilAndUnrelatedClasses) {
  rtl::TPersistent persistent;
  EXPECT_EQ(ConvertErrorOf(persistent, nullptr), "Cannot assign a nil to a TPersistent");

  TAlpha alpha;
  TBeta beta;
  TPing ping;
  EXPECT_EQ(ConvertErrorOf(alpha, nullptr), "Cannot assign a nil to a TAlpha");
  EXPECT_EQ(ConvertErrorOf(beta, &alpha), "Cannot assign a TAlpha to a TBeta");
  EXPECT_EQ(ConvertErrorOf(ping, &beta), "Cannot assign a TBeta to a TPing");
  EXPECT_EQ(ConvertErrorOf(persistent, &alpha), "Cannot assign a TAlpha to a TPersistent");
}

TEST(Assign, CopiesThroughAssignAndThroughAssignTo) {
  TAlpha source, dest;
  source.value = 7;
  dest.Assign(&source);
  EXPECT_EQ(dest.value, 7);

  TBeta beta;
  beta.value = 4;
  dest.Assign(&beta);  // TAlpha does not know TBeta; TBeta's AssignTo does the work
  EXPECT_EQ(dest.value, 40);
}

TEST(Assign, PingPongPairIsRefusedInsteadOfRecursing) {
  TPing ping;
  TPong pong;
  EXPECT_EQ(ConvertErrorOf(ping, &pong), "Cannot assign a TPong to a TPing");
  EXPECT_EQ(ping.calls, 2);  // the request came back once, then was refused
  // The refusal leaves no state behind: the same request is refused the same way,
  // and unrelated assignments still work.
  EXPECT_EQ(ConvertErrorOf(ping, &pong), "Cannot assign a TPong to a TPing");
  EXPECT_EQ(ping.calls, 4);
  TAlpha a, b;
  b.value = 3;
  a.Assign(&b);
  EXPECT_EQ(a.value, 3);
}

// ---- free notification ----

// Keeps a pointer to a component it does not own and forgets it when told
// that the component goes; logs every notification it receives.
class TWatcher : public rtl::TComponent {
  RTL_DECLARE_CLASS(TWatcher)
 public:
  explicit TWatcher(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  void Watch(rtl::TComponent* c) {
    watched = c;
    if (c) c->FreeNotification(this);
  }
  rtl::TComponent* watched = nullptr;
  // The notifying component's address (it may be gone by the time it is
  // compared) and the operation.
  std::vector<std::pair<uintptr_t, rtl::TOperation>> received;
  // Called back from within a notification (to test re-entry).
  std::function<void()> onNotified;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    rtl::TComponent::Notification(AComponent, Operation);
    received.emplace_back(reinterpret_cast<uintptr_t>(AComponent), Operation);
    if (Operation == rtl::opRemove && AComponent == watched) watched = nullptr;
    if (onNotified) onNotified();
  }
};
RTL_IMPLEMENT_COMPONENT(TWatcher, rtl::TComponent)

TEST(FreeNotification, DestroyedComponentNotifiesEveryLinkedComponentOnce) {
  auto target = std::make_unique<rtl::TComponent>(nullptr);
  TWatcher a(nullptr), b(nullptr), bystander(nullptr);
  rtl::TComponent* const t = target.get();
  const auto address = reinterpret_cast<uintptr_t>(t);
  a.Watch(t);
  a.Watch(t);  // a second registration adds no second link
  b.Watch(t);
  target.reset();
  ASSERT_EQ(a.received.size(), 1u);
  EXPECT_EQ(a.received[0].first, address);
  EXPECT_EQ(a.received[0].second, rtl::opRemove);
  EXPECT_EQ(a.watched, nullptr);
  ASSERT_EQ(b.received.size(), 1u);
  EXPECT_EQ(b.watched, nullptr);
  EXPECT_TRUE(bystander.received.empty());
}

TEST(FreeNotification, LinkGoesBothWaysAndCanBeRemoved) {
  TWatcher keeper(nullptr);
  auto w = std::make_unique<TWatcher>(nullptr);
  const auto watcher = reinterpret_cast<uintptr_t>(w.get());
  w->Watch(&keeper);
  // The watcher goes first: the component it watched hears of it and keeps
  // no dangling link (its own destruction later must not call the watcher).
  w.reset();
  ASSERT_EQ(keeper.received.size(), 1u);
  EXPECT_EQ(keeper.received[0].first, watcher);

  // A removed link notifies nobody, from either side.
  auto target = std::make_unique<TWatcher>(nullptr);
  TWatcher other(nullptr);
  other.Watch(target.get());
  target->RemoveFreeNotification(&other);
  target->RemoveFreeNotification(nullptr);  // ignored
  target.reset();
  EXPECT_TRUE(other.received.empty());
  EXPECT_NE(other.watched, nullptr);  // never told, so it still holds the (stale) pointer
  other.watched = nullptr;
}

TEST(FreeNotification, NilSelfAndOwnedComponents) {
  TWatcher w(nullptr);
  w.FreeNotification(nullptr);
  w.FreeNotification(&w);
  // An owner deleting what it owns notifies whoever watched those components.
  auto owner = std::make_unique<rtl::TComponent>(nullptr);
  auto* child = new rtl::TComponent(owner.get());
  const auto childAddress = reinterpret_cast<uintptr_t>(child);
  w.Watch(child);
  owner.reset();
  ASSERT_EQ(w.received.size(), 1u);
  EXPECT_EQ(w.received[0].first, childAddress);
}

TEST(FreeNotification, ReceiverMayChangeLinksWhileBeingNotified) {
  auto target = std::make_unique<rtl::TComponent>(nullptr);
  rtl::TComponent* const t = target.get();
  TWatcher a(nullptr), b(nullptr);
  a.Watch(t);
  b.Watch(t);
  // The most recently linked, b, hears first; it unlinks a and tries to link
  // itself again. a is then never told, and the dying component takes no
  // new link (otherwise b would be told for ever).
  b.onNotified = [&] {
    t->RemoveFreeNotification(&a);
    t->FreeNotification(&b);
    b.FreeNotification(t);
  };
  target.reset();
  EXPECT_EQ(b.received.size(), 1u);
  EXPECT_TRUE(a.received.empty());
  a.watched = nullptr;
}

}  // namespace
