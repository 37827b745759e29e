#pragma once

#include "platform/object/Behaviour.h"

namespace quillon {

// A view of one piece of data: Populate keeps the data, then lets the view fill its widgets.
template <class T>
class BaseView : public platform::Behaviour {
public:
    const T& Data() const { return data_; }

    void Populate(const T& data) {
        data_ = data;
        PopulateInternal(data_);
    }

protected:
    virtual void PopulateInternal(const T& data) = 0;

private:
    T data_{};
};

}  // namespace quillon
