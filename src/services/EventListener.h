// A listener of the event bus: a member function bound to its owner component. Owner and
// member function together identify it, so a menu removes what it added by building the same
// listener again:
//
//   EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &MenuShopCtrl::OnEvent_VideoAdsRewarded);
//   EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &MenuShopCtrl::OnEvent_VideoAdsRewarded);
//
// Handlers take (const void* sender, const void* arg), both usually null, or nothing. The
// member function may belong to a base class of the owner.
#pragma once
#include "engine/Component.h"
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

class EventListener {
public:
    template <std::derived_from<Component> T>
    EventListener(std::type_identity_t<T>* owner, void (T::*operation)(const void* sender, const void* arg))
        : owner(owner), operationType(typeid(operation)),
          call([owner, operation](const void* s, const void* a) { (owner->*operation)(s, a); }) {
        StoreOperation(operation);
    }
    template <std::derived_from<Component> T>
    EventListener(std::type_identity_t<T>* owner, void (T::*operation)())
        : owner(owner), operationType(typeid(operation)),
          call([owner, operation](const void*, const void*) { (owner->*operation)(); }) {
        StoreOperation(operation);
    }

    void operator()(const void* sender, const void* arg) const { call(sender, arg); }
    // Same owner, same member function.
    bool SameAs(const EventListener& other) const {
        return owner == other.owner && operationType == other.operationType && operationBytes == other.operationBytes;
    }
    const Component* Owner() const { return owner; }
    std::string OwnerText() const { return owner ? owner->ToString() : std::string("null"); }

private:
    // Room for a pointer to member function of any class (two words on our ABIs).
    using OperationBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class Op> void StoreOperation(Op operation) {
        static_assert(sizeof(Op) <= sizeof(OperationBytes));
        std::memcpy(operationBytes.data(), &operation, sizeof(Op));
    }

    const Component* owner;
    std::type_index operationType;
    OperationBytes operationBytes{};
    std::function<void(const void*, const void*)> call;
};
