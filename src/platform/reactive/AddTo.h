#pragma once

#include <concepts>
#include <utility>

#include "platform/reactive/Disposable.h"

namespace quillon::platform {

// Anything that owns a composite of handles released with it (a component: its handles end
// when it is destroyed).
template <class Owner>
concept DisposableOwner = requires(Owner& owner) {
    { owner.Disposables() } -> std::same_as<CompositeDisposable&>;
};

// Binds a subscription (or any handle) to a composite and hands it back, so it can be both
// kept and bound: `auto sub = AddTo(stream.Subscribe(...), _subscribes);`.
inline DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& composite) {
    composite.Add(item);
    return item;
}

// Binds a subscription to an owner's lifetime: `AddTo(stream.Subscribe(...), *this);`.
template <DisposableOwner Owner>
DisposablePtr AddTo(DisposablePtr item, Owner& owner) {
    return AddTo(std::move(item), owner.Disposables());
}

}  // namespace quillon::platform
