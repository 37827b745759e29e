#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Unit.h"

namespace quillon {

// A stream of taps or drags that interrupt the current selection, registered with the base HUD
// while enabled.
class BaseInterruptionSource : public platform::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual platform::Observable<platform::Unit> Source() = 0;

private:
    platform::DisposablePtr _sourceSubscribe;
};

}  // namespace quillon
